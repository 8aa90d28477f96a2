// The file layer's calls to a POSIX system (Linux and the like).
#ifndef _WIN32

#include "platform/FileSystem.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

int sysOpen(const QString& path, int flags, qint64* size) {
    if (!allowed(DiskForTest::Op::Open, path)) return -1;
    int fd;
    do fd = ::open(native(path).constData(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st;
    if (!allowed(DiskForTest::Op::Stat, path) || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // A file this open made goes with its failure, not left behind empty.
        if ((flags & O_CREAT) && (flags & O_EXCL)) ::unlink(native(path).constData());
        errno = EINVAL;
        return -1;
    }
    if (size) *size = st.st_size;
    // Status flags are only those asked for: no need to read them back first.
    ::fcntl(fd, F_SETFL, flags);
    return fd;
}

qint64 rawRead(int fd, char* data, qint64 size) { return ::read(fd, data, static_cast<size_t>(size)); }
qint64 rawWrite(int fd, const char* data, qint64 size) { return ::write(fd, data, static_cast<size_t>(size)); }
bool rawClose(int fd) { return ::close(fd) == 0; }
bool rawSync(int fd) { return ::fsync(fd) == 0; }
qint64 fileSize(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? qint64(st.st_size) : -1;
}
bool truncateTo(int fd, qint64 length) { return ::ftruncate(fd, length) == 0; }
qint64 rawReadAt(int fd, char* data, qint64 size, qint64 offset) {
    return ::pread(fd, data, static_cast<size_t>(size), static_cast<off_t>(offset));
}
bool rawStamp(int fd, FileStamp& stamp) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    stamp.device = quint64(st.st_dev);
    stamp.file = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}

bool startWriteBack(int fd, qint64 offset, qint64 size) {
#ifdef __linux__
    ::sync_file_range(fd, offset, size, SYNC_FILE_RANGE_WRITE);
    return true;
#else
    (void)fd;
    (void)offset;
    (void)size;
    return false;
#endif
}

bool sysRename(const QString& from, const QString& to) {
    if (!allowed(DiskForTest::Op::Rename, to)) return false;
    return ::rename(native(from).constData(), native(to).constData()) == 0;
}

bool sysRenameNoReplace(const QString& from, const QString& to) {
    if (!allowed(DiskForTest::Op::Rename, to)) return false;
#ifdef RENAME_NOREPLACE
    return ::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(), RENAME_NOREPLACE) == 0;
#else
    // A check followed by a rename could replace what comes in between.
    (void)from;
    errno = ENOTSUP;
    return false;
#endif
}

bool sysRemove(const QString& path) {
    if (!allowed(DiskForTest::Op::Remove, path)) return false;
    return ::unlink(native(path).constData()) == 0 || errno == ENOENT;
}

bool exists(const QString& path) {
    struct stat st;
    return ::stat(native(path).constData(), &st) == 0;
}

bool missingEntry(const QString& path) {
    struct stat st;
    return ::lstat(native(path).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// Root, whom the system lets write anything, is held to the file's mode too.
bool readOnly(const QString& path) {
    struct stat st;
    if (::stat(native(path).constData(), &st) != 0) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(native(path).constData(), W_OK) != 0;
}

bool syncFolder(const QString& folder) {
    if (!allowed(DiskForTest::Op::SyncFolder, folder)) return false;
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // A file system that cannot sync a folder at all (some shares) has no more to give.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    return ::close(fd) == 0 && synced;
}

bool openFolderForSync(const QString& folder, int& fd) {
    fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd >= 0;
}

}  // namespace platform::files

#endif
