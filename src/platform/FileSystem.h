#pragma once
// The file layer's calls to the system, one implementation per system
// (FileSystemPosix.cpp, FileSystemWindows.cpp), and what every call shares:
// the test disk asked first and the steps reported to a test. Only the file
// layer includes this; the program uses TextFiles.h.

#include "platform/TextFiles.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <vector>

namespace platform::files {

// ---- shared by both systems (FileSystem.cpp)

// The test disk, when a test has put one in place.
DiskForTest* testDisk();
// False, with errno EIO, when the test disk makes the operation fail.
bool allowed(DiskForTest::Op op, const QString& path);
// Reports a step of a write to a test ("zamieniono czujniki.tvr").
void step(const QString& what);

inline QByteArray native(const QString& path) { return QFile::encodeName(path); }
inline QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// Writes all bytes; false when any of them could not be written.
bool writeAll(int fd, const QString& path, const char* data, qsizetype size);
bool sysSync(int fd, const QString& path);
// Closes the descriptor in any case; false when the close reported an error.
bool sysClose(int fd, const QString& path);

// A file (or a folder) to sync, and whether it was.
struct SyncJob {
    int fd;
    QString path;
    DiskForTest::Op op;
    bool synced = false;
};
// Syncs the files at once, so that the system can put them on disk together.
// The test disk is asked here, on this thread, before any sync starts.
void syncTogether(std::vector<SyncJob>& jobs);

// ---- one implementation per system

// Opens a regular file only (O_ flags as POSIX has them): a pipe or a device
// in place of a data file is refused at once (EINVAL) instead of blocking the
// program. `size`, when given, receives the file's size.
int sysOpen(const QString& path, int flags, qint64* size = nullptr);
qint64 rawRead(int fd, char* data, qint64 size);
qint64 rawWrite(int fd, const char* data, qint64 size);
bool rawClose(int fd);
bool rawSync(int fd);
// `size` bytes at `offset` without moving the file's position; -1 on failure.
qint64 rawReadAt(int fd, char* data, qint64 size, qint64 offset);
// The open file's identity, length and times of change; false when they cannot be told.
bool rawStamp(int fd, FileStamp& stamp);
// -1 when it cannot be told.
qint64 fileSize(int fd);
bool truncateTo(int fd, qint64 length);
// Sets bytes of a file on their way to disk without waiting for them (size 0:
// all from `offset` on); false where the system has no such call.
bool startWriteBack(int fd, qint64 offset, qint64 size);

// Replaces `to` by `from`.
bool sysRename(const QString& from, const QString& to);
// Renames `from` to `to` only while nothing is at `to`, in one step that
// never replaces what is there (a plain rename replaces an empty folder);
// false, errno EEXIST, when something is, and false where the system has no
// such rename.
bool sysRenameNoReplace(const QString& from, const QString& to);
// True also when there was nothing to remove.
bool sysRemove(const QString& path);
bool exists(const QString& path);
// Not there at all, as opposed to there but out of reach: a link to a share
// that is offline is there.
bool missingEntry(const QString& path);
// A file the user has marked read-only is never replaced or appended to,
// even by a user whom the system would let write it.
bool readOnly(const QString& path);

// Makes the renames and removals in a folder survive a power loss; false when
// that cannot be made sure of.
bool syncFolder(const QString& folder);
// A folder opened to be synced together with files (syncTogether): false
// when it cannot be; `fd` is -1 on a system that puts the renames on disk
// without it.
bool openFolderForSync(const QString& folder, int& fd);

}  // namespace platform::files
