// The file layer's calls to Windows: binary files through handles that let a
// file be renamed or removed while another handle has it open, wide paths so
// that any folder name works, a forced write through FlushFileBuffers, a
// replacement through MoveFileExW. Windows puts a folder's renames on disk
// with the files (MOVEFILE_WRITE_THROUGH): there is no folder to sync.
#ifdef _WIN32

#include "platform/FileSystem.h"

#include <QDir>

#include <algorithm>
#include <io.h>
#include <string>
#include <windows.h>

namespace platform::files {
namespace {

// Native separators and a wide string, so the W calls below get the path as Windows spells it,
// whatever characters its folders have.
std::wstring wide(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

// Turns the last Windows error into the errno values the shared layer and its callers test
// (ENOENT, EEXIST, EACCES, ENOSPC); every other error becomes EIO.
void setErrnoFromSystem() {
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            errno = ENOENT;
            break;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            errno = EEXIST;
            break;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            errno = EACCES;
            break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            errno = ENOSPC;
            break;
        default:
            errno = EIO;
    }
}

}  // namespace

int sysOpen(const QString& path, int flags, qint64* size) {
    if (!allowed(DiskForTest::Op::Open, path)) return -1;
    // Only O_WRONLY and O_RDWR are looked at: with neither set, the file opens for reading alone.
    const int access = flags & (O_RDONLY | O_WRONLY | O_RDWR);
    const DWORD rights = access == O_RDONLY   ? GENERIC_READ
                         : access == O_WRONLY ? GENERIC_WRITE
                                              : GENERIC_READ | GENERIC_WRITE;
    // Mirrors POSIX open: O_CREAT|O_EXCL fails on an existing file, O_CREAT|O_TRUNC creates or
    // empties, O_CREAT alone opens or creates, O_TRUNC alone empties an existing file, and no flag
    // needs the file to be there.
    DWORD disposition = OPEN_EXISTING;
    if ((flags & O_CREAT) && (flags & O_EXCL))
        disposition = CREATE_NEW;
    else if ((flags & O_CREAT) && (flags & O_TRUNC))
        disposition = CREATE_ALWAYS;
    else if (flags & O_CREAT)
        disposition = OPEN_ALWAYS;
    else if (flags & O_TRUNC)
        disposition = TRUNCATE_EXISTING;
    // The share modes let other handles read, write, rename or delete the file while this one
    // stays open.
    const HANDLE h = CreateFileW(wide(path).c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        setErrnoFromSystem();
        return -1;
    }
    // A file this open made goes with its failure, not left behind empty.
    const auto giveUp = [&](int error) {
        CloseHandle(h);
        // Only CREATE_NEW proves that this open made the file; with the other dispositions it may
        // have been there before.
        if (disposition == CREATE_NEW) DeleteFileW(wide(path).c_str());
        errno = error;
        return -1;
    };
    LARGE_INTEGER length;
    // A pipe, console or device gives a type other than FILE_TYPE_DISK and is refused with EINVAL,
    // as S_ISREG does on POSIX.
    if (!allowed(DiskForTest::Op::Stat, path) || GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &length))
        return giveUp(EINVAL);
    // From here on the CRT descriptor owns the handle, so closing it through _close closes the
    // handle; _O_BINARY keeps newlines untranslated and O_APPEND sends each write to the end.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), access | (flags & O_APPEND) | _O_BINARY);
    if (fd < 0) return giveUp(EIO);
    if (size) *size = length.QuadPart;
    return fd;
}

qint64 rawRead(int fd, char* data, qint64 size) {
    // The count is clamped to 1 GiB for the unsigned parameter; a caller that loops (writeAll)
    // finishes a 3 GiB write in three calls.
    return _read(fd, data, static_cast<unsigned>(std::min<qint64>(size, 1 << 30)));
}
qint64 rawWrite(int fd, const char* data, qint64 size) {
    return _write(fd, data, static_cast<unsigned>(std::min<qint64>(size, 1 << 30)));
}
bool rawClose(int fd) { return _close(fd) == 0; }
bool rawSync(int fd) { return _commit(fd) == 0; }
qint64 fileSize(int fd) { return _filelengthi64(fd); }
bool truncateTo(int fd, qint64 length) { return _chsize_s(fd, length) == 0; }
qint64 rawReadAt(int fd, char* data, qint64 size, qint64 offset) {
    return _lseeki64(fd, offset, SEEK_SET) == offset ? rawRead(fd, data, size) : -1;
}
bool rawStamp(int fd, FileStamp& stamp) {
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    BY_HANDLE_FILE_INFORMATION info;
    if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &info)) return false;
    // FILETIME counts 100 ns from 1601.
    const auto unixNs = [](qint64 t) { return (t - 116444736000000000LL) * 100; };
    stamp.device = info.dwVolumeSerialNumber;
    // The two halves make one 64-bit index, which with the volume's serial number tells files
    // apart.
    stamp.file = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stamp.size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    stamp.modifiedNs = unixNs((qint64(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime);
    // Stays 0 unless the build targets a system that offers FileBasicInfo and the call succeeds.
    stamp.changedNs = 0;
#if defined(_WIN32_WINNT) && _WIN32_WINNT >= 0x0600
    FILE_BASIC_INFO basic;
    if (GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic))
        stamp.changedNs = unixNs(basic.ChangeTime.QuadPart);
#endif
    return true;
}

bool startWriteBack(int fd, qint64 offset, qint64 size) {
    (void)fd;
    (void)offset;
    (void)size;
    // Always false here, so syncTogether syncs the files on threads.
    return false;
}

bool sysRename(const QString& from, const QString& to) {
    if (!allowed(DiskForTest::Op::Rename, to)) return false;
    // Write-through returns only once the move is on disk, which is why syncFolder has nothing
    // left to do.
    if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    setErrnoFromSystem();
    return false;
}

bool sysRenameNoReplace(const QString& from, const QString& to) {
    if (!allowed(DiskForTest::Op::Rename, to)) return false;
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` is there.
    if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    setErrnoFromSystem();
    return false;
}

bool sysRemove(const QString& path) {
    if (!allowed(DiskForTest::Op::Remove, path)) return false;
    if (DeleteFileW(wide(path).c_str())) return true;
    const DWORD error = GetLastError();
    // A file or path already missing counts as removed.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool exists(const QString& path) { return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool missingEntry(const QString& path) {
    if (GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    // Any other failure, such as access denied or an offline share, counts as an entry that is
    // there.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool readOnly(const QString& path) {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    // Only the read-only attribute counts; a path whose attributes cannot be read is not reported
    // read-only.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// The renames are on disk already: MOVEFILE_WRITE_THROUGH.
bool syncFolder(const QString& folder) { return allowed(DiskForTest::Op::SyncFolder, folder); }

bool openFolderForSync(const QString& folder, int& fd) {
    (void)folder;
    // -1 tells the caller there is no folder descriptor to add to syncTogether.
    fd = -1;
    return true;
}

}  // namespace platform::files

#endif
