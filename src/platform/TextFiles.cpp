#include "platform/TextFiles.h"

#include "platform/DataFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace platform {
namespace {

constexpr size_t kChunk = 1 << 16;
// What a reader reads at once from a large file: few enough calls to the
// system that finding the lines costs little more than the reading, and a
// buffer that stays in the processor's cache while they are found.
constexpr size_t kReadChunk = 1 << 18;
constexpr char kScratchSuffix[] = ".nowy";
constexpr char kBackupSuffix[] = ".stary";
constexpr char kMarkerName[] = "zamiana.tvr";
// The marker of this version, which goes to disk together with the new
// versions, and so ends with a line of its own: without it, it was cut short.
constexpr char kMarkerHeader[] = "[Zamiana plikow 2]";
constexpr char kMarkerEnd[] = "[Koniec]";
// The marker of older versions, put in place whole before the new versions
// were on disk.
constexpr char kOldMarkerHeader[] = "[Zamiana plikow]";
constexpr char kAppendNoteName[] = "dopisanie.tvr";
constexpr char kAppendNoteHeader[] = "[Dopisywanie]";

DiskForTest*& testDisk() {
    static DiskForTest* disk = nullptr;
    return disk;
}

std::function<void(const QString&)>& stepHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

void step(const QString& what) {
    if (stepHook()) stepHook()(what);
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

bool allowed(DiskForTest::Op op, const QString& path) {
    if (testDisk() && !testDisk()->allows(op, path)) {
        errno = EIO;
        return false;
    }
    return true;
}

#ifdef _WIN32
// Windows: binary files through handles that let a file be renamed or
// removed while another handle has it open, wide paths so that any folder
// name works, a forced write through FlushFileBuffers, a replacement through
// MoveFileExW. Windows puts a folder's renames on disk with the files
// (MOVEFILE_WRITE_THROUGH): there is no folder to sync.

std::wstring wide(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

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

// Opens a regular file only: a device in place of a data file is refused at
// once (EINVAL). `size`, when given, receives the file's size.
int sysOpen(const QString& path, int flags, qint64* size = nullptr) {
    if (!allowed(DiskForTest::Op::Open, path)) return -1;
    const int access = flags & (O_RDONLY | O_WRONLY | O_RDWR);
    const DWORD rights = access == O_RDONLY   ? GENERIC_READ
                         : access == O_WRONLY ? GENERIC_WRITE
                                              : GENERIC_READ | GENERIC_WRITE;
    DWORD disposition = OPEN_EXISTING;
    if ((flags & O_CREAT) && (flags & O_EXCL))
        disposition = CREATE_NEW;
    else if ((flags & O_CREAT) && (flags & O_TRUNC))
        disposition = CREATE_ALWAYS;
    else if (flags & O_CREAT)
        disposition = OPEN_ALWAYS;
    else if (flags & O_TRUNC)
        disposition = TRUNCATE_EXISTING;
    const HANDLE h = CreateFileW(wide(path).c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        setErrnoFromSystem();
        return -1;
    }
    LARGE_INTEGER length;
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &length)) {
        CloseHandle(h);
        errno = EINVAL;
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), access | (flags & O_APPEND) | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        errno = EIO;
        return -1;
    }
    if (size) *size = length.QuadPart;
    return fd;
}

qint64 rawRead(int fd, char* data, qint64 size) {
    return _read(fd, data, static_cast<unsigned>(std::min<qint64>(size, 1 << 30)));
}
qint64 rawWrite(int fd, const char* data, qint64 size) {
    return _write(fd, data, static_cast<unsigned>(std::min<qint64>(size, 1 << 30)));
}
bool rawClose(int fd) { return _close(fd) == 0; }
bool rawSync(int fd) { return _commit(fd) == 0; }
qint64 fileSize(int fd) { return _filelengthi64(fd); }
bool truncateTo(int fd, qint64 length) { return _chsize_s(fd, length) == 0; }

bool sysRename(const QString& from, const QString& to) {
    if (!allowed(DiskForTest::Op::Rename, to)) return false;
    if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    setErrnoFromSystem();
    return false;
}

bool sysRemove(const QString& path) {
    if (!allowed(DiskForTest::Op::Remove, path)) return false;
    if (DeleteFileW(wide(path).c_str())) return true;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool exists(const QString& path) { return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// Not there at all, as opposed to there but out of reach.
bool missingEntry(const QString& path) {
    if (GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// A file the user has marked read-only is never replaced or appended to.
bool readOnly(const QString& path) {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// The renames are on disk already: MOVEFILE_WRITE_THROUGH.
bool syncFolder(const QString& folder) { return allowed(DiskForTest::Op::SyncFolder, folder); }

#else

// Opens a regular file only: a pipe or a device in place of a data file is
// refused at once (EINVAL) instead of blocking the program in open().
// `size`, when given, receives the file's size.
int sysOpen(const QString& path, int flags, qint64* size = nullptr) {
    if (!allowed(DiskForTest::Op::Open, path)) return -1;
    int fd;
    do fd = ::open(native(path).constData(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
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

bool sysRename(const QString& from, const QString& to) {
    if (!allowed(DiskForTest::Op::Rename, to)) return false;
    return ::rename(native(from).constData(), native(to).constData()) == 0;
}

bool sysRemove(const QString& path) {
    if (!allowed(DiskForTest::Op::Remove, path)) return false;
    return ::unlink(native(path).constData()) == 0 || errno == ENOENT;
}

bool exists(const QString& path) {
    struct stat st;
    return ::stat(native(path).constData(), &st) == 0;
}

// Not there at all, as opposed to there but out of reach: a link to a share
// that is offline is there.
bool missingEntry(const QString& path) {
    struct stat st;
    return ::lstat(native(path).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// A file the user has marked read-only is never replaced or appended to,
// even by a user (root) whom the system would let write it.
bool readOnly(const QString& path) {
    struct stat st;
    if (::stat(native(path).constData(), &st) != 0) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(native(path).constData(), W_OK) != 0;
}

// Makes the renames and removals in a folder survive a power loss; false when
// that cannot be made sure of, which is a failed write like any other.
bool syncFolder(const QString& folder) {
    if (!allowed(DiskForTest::Op::SyncFolder, folder)) return false;
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // A file system that cannot sync a folder at all (some shares) has no more to give.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    return ::close(fd) == 0 && synced;
}

#endif

// Writes all bytes; false when any of them could not be written.
bool writeAll(int fd, const QString& path, const char* data, qsizetype size) {
    while (size > 0) {
        qint64 n = size;
        if (testDisk()) {
            n = std::min<qint64>(n, testDisk()->writable(path, n));
            if (n <= 0) {
                errno = ENOSPC;
                return false;
            }
        }
        const qint64 written = rawWrite(fd, data, n);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool sysSync(int fd, const QString& path) {
    if (!allowed(DiskForTest::Op::Sync, path)) return false;
    return rawSync(fd);
}

// Closes the descriptor in any case; false when the close reported an error.
bool sysClose(int fd, const QString& path) {
    const bool ok = allowed(DiskForTest::Op::Close, path);
    return rawClose(fd) && ok;
}

// A file (or a folder) to sync, and whether it was.
struct SyncJob {
    int fd;
    QString path;
    DiskForTest::Op op;
    bool synced = false;
};

// Syncs the files at once, so that the system can put them on disk together.
// The test disk is asked here, on this thread, before any sync starts.
void syncTogether(std::vector<SyncJob>& jobs) {
    std::vector<bool> allowedHere;
    for (const SyncJob& j : jobs) allowedHere.push_back(allowed(j.op, j.path));
    const auto run = [&jobs, &allowedHere](size_t i) {
        if (!allowedHere[i]) return;
        int r;
        do r = rawSync(jobs[i].fd) ? 0 : -1;
        while (r != 0 && errno == EINTR);
        // A file system that cannot sync a folder at all (some shares) has no more to give.
        jobs[i].synced = r == 0 || (jobs[i].op == DiskForTest::Op::SyncFolder && (errno == EINVAL || errno == ENOTSUP));
    };
#ifdef __linux__
    // Every file's bytes set on their way to disk first; the syncs one after
    // another then wait for writes already under way, and cost less than a
    // thread for each.
    for (size_t i = 0; i < jobs.size(); ++i)
        if (allowedHere[i] && jobs[i].op == DiskForTest::Op::Sync)
            ::sync_file_range(jobs[i].fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    for (size_t i = 0; i < jobs.size(); ++i) run(i);
#else
    // Each on a thread of its own but the first.
    std::vector<std::thread> others;
    for (size_t i = 1; i < jobs.size(); ++i) others.emplace_back(run, i);
    if (!jobs.empty()) run(0);
    for (std::thread& t : others) t.join();
#endif
}

QString dataFolderPath() { return QDir(dataFolder()).absolutePath(); }

// A note of an unfinished write lies in the folder.
bool notePending(const QString& folder) {
    const QDir dir(folder);
    return exists(dir.filePath(QLatin1String(kMarkerName))) || exists(dir.filePath(QLatin1String(kAppendNoteName)));
}

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

}  // namespace

// ---- Checksum

namespace {
constexpr quint64 kPrime1 = 0x9E3779B185EBCA87ull;
constexpr quint64 kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr quint64 kPrime3 = 0x165667B19E3779F9ull;

quint64 rotl(quint64 x, int r) { return (x << r) | (x >> (64 - r)); }

quint64 load64(const unsigned char* p) {
    quint64 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

quint64 mixLane(quint64 lane, quint64 input) { return rotl(lane + input * kPrime2, 31) * kPrime1; }
}  // namespace

void Checksum::stripe(const unsigned char* p) {
    for (int i = 0; i < 4; ++i) lanes_[i] = mixLane(lanes_[i], load64(p + 8 * i));
}

void Checksum::add(const char* data, qsizetype size) {
    auto p = reinterpret_cast<const unsigned char*>(data);
    total_ += static_cast<quint64>(size);
    if (pendingSize_ > 0) {
        const qsizetype take = std::min<qsizetype>(size, 32 - pendingSize_);
        std::memcpy(pending_ + pendingSize_, p, static_cast<size_t>(take));
        pendingSize_ += static_cast<int>(take);
        p += take;
        size -= take;
        if (pendingSize_ < 32) return;
        stripe(pending_);
        pendingSize_ = 0;
    }
    for (; size >= 32; p += 32, size -= 32) stripe(p);
    std::memcpy(pending_, p, static_cast<size_t>(size));
    pendingSize_ = static_cast<int>(size);
}

quint64 Checksum::value() const {
    quint64 h = rotl(lanes_[0], 1) + rotl(lanes_[1], 7) + rotl(lanes_[2], 12) + rotl(lanes_[3], 18);
    h ^= total_ * kPrime3;
    for (int i = 0; i < pendingSize_; ++i) h = rotl(h ^ (pending_[i] * kPrime3), 11) * kPrime1;
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    return h ^ (h >> 32);
}

// ---- LineReader

LineReader::LineReader() = default;
LineReader::~LineReader() { close(); }

bool LineReader::open(const QString& path) {
    close();
    missing_ = false;
    qint64 size = 0;
    fd_ = sysOpen(path, O_RDONLY, &size);
    if (fd_ < 0) {
        missing_ = missingEntry(path);
        return false;
    }
    path_ = path;
    offset_ = 0;
    // A small file gets a buffer of its size: many are notes of a few lines.
    const size_t wanted = static_cast<size_t>(std::clamp<qint64>(size + 1, 4096, kReadChunk));
    if (capacity_ != wanted) {
        buffer_.reset(new char[wanted]);
        capacity_ = wanted;
    }
    pos_ = end_ = 0;
    eof_ = false;
    failed_ = false;
    return true;
}

void LineReader::close() {
    if (fd_ >= 0) rawClose(fd_);
    fd_ = -1;
}

bool LineReader::fill() {
    if (eof_ || failed_ || fd_ < 0) return false;
    if (pos_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    if (end_ == capacity_) {
        // A line longer than the buffer.
        std::unique_ptr<char[]> larger(new char[capacity_ * 2]);
        std::memcpy(larger.get(), buffer_.get(), end_);
        buffer_ = std::move(larger);
        capacity_ *= 2;
    }
    for (;;) {
        qint64 room = static_cast<qint64>(capacity_ - end_);
        if (testDisk()) {
            room = std::min(room, testDisk()->readable(path_, offset_, room));
            if (room < 0) {
                failed_ = true;
                return false;
            }
        }
        const qint64 got = rawRead(fd_, buffer_.get() + end_, room);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            failed_ = true;
            return false;
        }
        if (got == 0) eof_ = true;
        end_ += static_cast<size_t>(got);
        offset_ += got;
        return got > 0;
    }
}

bool LineReader::readLine(QByteArrayView& line) {
    if (fd_ < 0 || failed_) return false;
    size_t searched = 0;  // bytes after pos_ already known to hold no line end
    for (;;) {
        // A fill may move or reallocate the buffer: the line is found afresh after one.
        const char* begin = buffer_.get() + pos_;
        const void* nl = std::memchr(begin + searched, '\n', end_ - pos_ - searched);
        size_t len;
        if (nl) {
            len = static_cast<size_t>(static_cast<const char*>(nl) - begin);
            pos_ += len + 1;
        } else {
            searched = end_ - pos_;
            if (fill()) continue;
            // The last line, without a line end.
            if (failed_ || pos_ == end_) return false;
            begin = buffer_.get() + pos_;
            len = end_ - pos_;
            pos_ = end_;
        }
        if (len > 0 && begin[len - 1] == '\r') --len;
        line = QByteArrayView(begin, static_cast<qsizetype>(len));
        return true;
    }
}

bool LineReader::readLine(QByteArray& line) {
    QByteArrayView view;
    if (!readLine(view)) return false;
    line = view.toByteArray();
    return true;
}

// ---- AtomicWriter

AtomicWriter::AtomicWriter(const QString& path, Checksummed checksummed)
    : path_(path), checksummed_(checksummed == Checksummed::Yes) {}

AtomicWriter::~AtomicWriter() {
    // Only a scratch file still this writer's is removed: after a failure it
    // is gone already, and the name may be another writer's by now.
    if (ownsScratch()) discard();
}

QString AtomicWriter::scratchPath() const { return path_ + QLatin1String(kScratchSuffix); }

quint64 AtomicWriter::checksum() const { return sum_.value(); }

void AtomicWriter::discard() {
    if (fd_ >= 0) rawClose(fd_);
    fd_ = -1;
    sysRemove(scratchPath());
    state_ = State::Closed;
}

void AtomicWriter::fail() {
    discard();
    state_ = State::Failed;
}

bool AtomicWriter::open() {
    if (ownsScratch()) discard();
    state_ = State::Closed;
    size_ = 0;
    sum_ = Checksum();
    if (readOnly(path_)) return false;
    // An unfinished replacement or append in the folder is the next start's
    // to finish; a new version now could be taken for one of its files.
    const QString name = QFileInfo(path_).fileName();
    if (name != QLatin1String(kMarkerName) && name != QLatin1String(kAppendNoteName) && notePending(folderOf(path_)))
        return false;
    // A scratch file a crash left behind is replaced, never appended to.
    fd_ = sysOpen(scratchPath(), O_WRONLY | O_CREAT | O_TRUNC);
    if (fd_ < 0) {
        // The scratch file may have been created before the failure.
        sysRemove(scratchPath());
        return false;
    }
    state_ = State::Open;
    return true;
}

bool AtomicWriter::write(const char* data, qsizetype size) {
    if (state_ != State::Open) return false;
    if (!writeAll(fd_, scratchPath(), data, size)) {
        fail();
        return false;
    }
    size_ += size;
    if (checksummed_) sum_.add(data, size);
#ifdef __linux__
    // Large versions start on their way to disk while the rest is built, so
    // the sync at the end has little left to wait for.
    if (size >= (1 << 20)) {
        const off_t end = ::lseek(fd_, 0, SEEK_CUR);
        if (end >= size) ::sync_file_range(fd_, end - size, size, SYNC_FILE_RANGE_WRITE);
    }
#endif
    return true;
}

bool AtomicWriter::prepare() {
    if (state_ == State::Prepared) return true;
    if (state_ != State::Open) return false;
    const bool synced = sysSync(fd_, scratchPath());
    const bool closed = sysClose(fd_, scratchPath());
    fd_ = -1;
    if (!synced || !closed) {
        fail();
        return false;
    }
    state_ = State::Prepared;
    step(QStringLiteral("przygotowano ") + QFileInfo(path_).fileName());
    return true;
}

bool AtomicWriter::commit() {
    if (!prepare()) return false;
    if (readOnly(path_) || !sysRename(scratchPath(), path_)) {
        fail();
        return false;
    }
    state_ = State::Done;
    step(QStringLiteral("zamieniono ") + QFileInfo(path_).fileName());
    // In place, but not sure to stay there after a power loss: reported as failed.
    return syncFolder(folderOf(path_));
}

bool isMissing(const QString& path) { return missingEntry(path); }

WholeFile readWholeFile(const QString& path, QByteArray& bytes) {
    LineReader file;
    if (!file.open(path)) return file.missing() ? WholeFile::Missing : WholeFile::Unreadable;
    QByteArray read, line;
    while (file.readLine(line)) read += line + '\n';
    if (file.failed()) return WholeFile::Unreadable;
    bytes = read;
    return WholeFile::Read;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
    AtomicWriter writer(path);
    return writer.open() && writer.write(bytes) && writer.commit();
}

// ---- appending

namespace {
// Cuts the file back to `length` and makes sure it took effect on disk.
bool cutBack(int fd, const QString& path, qint64 length) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (allowed(DiskForTest::Op::Truncate, path) && truncateTo(fd, length)) rawSync(fd);
        if (fileSize(fd) == length) return true;
    }
    return false;
}

QString appendNotePath() { return QDir(dataFolderPath()).filePath(QLatin1String(kAppendNoteName)); }

// The note: the file appended to, and its length before, -1 when the append creates it.
QByteArray appendNoteBytes(const QString& path, qint64 before) {
    return QByteArray(kAppendNoteHeader) + kLineEnd + QFileInfo(path).absoluteFilePath().toUtf8().toPercentEncoding() +
           ';' + QByteArray::number(before) + ';';
}

bool removeNote(const QString& note) {
    if (!sysRemove(note)) return false;
    step(QStringLiteral("usunieto ") + QFileInfo(note).fileName());
    return syncFolder(folderOf(note));
}

// Takes the append back: the file cut to its old length, or removed when the append made it.
bool takeBack(int fd, const QString& path, qint64 before) {
    if (before >= 0) return cutBack(fd, path, before);
    return sysRemove(path) && syncFolder(folderOf(path));
}
}  // namespace

bool writesBlocked() { return notePending(dataFolderPath()); }

bool appendWhole(const QString& path, const QByteArray& bytes, bool createIfMissing) {
    if (writesBlocked()) return false;
    const bool create = missingEntry(path);
    if (create && !createIfMissing) return false;
    if (!create && readOnly(path)) return false;
    // An existing file is opened first, for its length; a new one is made
    // only once the note is there, so that a crash in between never leaves
    // an empty file behind.
    int fd = create ? -1 : sysOpen(path, O_WRONLY | O_APPEND);
    if (!create && fd < 0) return false;
    const qint64 size = create ? 0 : fileSize(fd);
    if (size < 0) {
        rawClose(fd);
        return false;
    }
    const qint64 before = create ? -1 : size;
    // The note goes first: from here on a crash leaves the file for the next
    // start to take back to where it ended, or to remove.
    const QString note = appendNotePath();
    if (!writeFileAtomically(note, appendNoteBytes(path, before))) {
        if (fd >= 0) rawClose(fd);
        sysRemove(note);
        return false;
    }
    step(QStringLiteral("zapisano ") + QLatin1String(kAppendNoteName));
    if (create) {
        fd = sysOpen(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL);
        if (fd < 0) {
            removeNote(note);
            return false;
        }
    }
    // Takes the bytes back once the descriptor is closed, and the note with them.
    const auto takeBackClosed = [&] {
        const int again = before >= 0 ? sysOpen(path, O_WRONLY) : -1;
        if (before >= 0 && again < 0) return;
        if (takeBack(again, path, before)) removeNote(note);
        if (again >= 0) rawClose(again);
    };
    const bool written = writeAll(fd, path, bytes.constData(), bytes.size()) && sysSync(fd, path);
    step(QStringLiteral("dopisano ") + QFileInfo(path).fileName());
    if (!written) {
        // A torn record would be an unreadable last line: the file goes back.
        if (takeBack(fd, path, before)) removeNote(note);
        rawClose(fd);
        return false;
    }
    // A close that fails after the sync takes the bytes back all the same.
    if (!sysClose(fd, path)) {
        takeBackClosed();
        return false;
    }
    if (removeNote(note)) return true;
    // A note that stays would make the next start take back an append that
    // was reported as done: the append is taken back now and reported failed.
    takeBackClosed();
    return false;
}

bool finishInterruptedAppend(const QString& folder, QString* failedPath) {
    const QString note = QDir(folder).filePath(QLatin1String(kAppendNoteName));
    const auto fail = [failedPath](const QString& path) {
        if (failedPath) *failedPath = path;
        return false;
    };
    if (!exists(note)) return true;
    LineReader reader;
    QByteArray line;
    if (!reader.open(note) || !reader.readLine(line) || line != kAppendNoteHeader) {
        // A note that was never whole: its append had not begun.
        if (reader.failed() || !reader.isOpen()) return fail(note);
        return removeNote(note) || fail(note);
    }
    if (!reader.readLine(line)) return reader.failed() ? fail(note) : (removeNote(note) || fail(note));
    const QList<QByteArray> fields = line.split(';');
    bool ok = fields.size() >= 2;
    const qint64 before = ok ? fields[1].toLongLong(&ok) : 0;
    if (!ok) return removeNote(note) || fail(note);
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(fields[0]));
    if (!missingEntry(path)) {
        const int fd = sysOpen(path, O_WRONLY);
        if (fd < 0) return fail(path);
        const qint64 size = fileSize(fd);
        bool back = size >= 0;
        // A file shorter than before was changed by someone else since: left alone.
        if (back && (before < 0 || size > before)) back = takeBack(fd, path, before);
        rawClose(fd);
        if (!back) return fail(path);
    }
    return removeNote(note) || fail(note);
}

// ---- OutputFile

OutputFile::~OutputFile() { abandon(); }

void OutputFile::abandon() {
    if (fd_ < 0) return;
    rawClose(fd_);
    fd_ = -1;
    sysRemove(path_);
}

bool OutputFile::open(const QString& path) {
    // A file still open was never finished: it goes as it would on a failure.
    abandon();
    path_ = path;
    failed_ = false;
    // A fresh file rather than an emptied one: emptying an old file makes some
    // file systems flush the whole new content on closing.
    sysRemove(path);
    fd_ = sysOpen(path, O_WRONLY | O_CREAT | O_TRUNC);
    return fd_ >= 0;
}

bool OutputFile::write(const char* data, qsizetype size) {
    if (fd_ < 0 || failed_) return false;
    if (!writeAll(fd_, path_, data, size)) failed_ = true;
    return !failed_;
}

bool OutputFile::close() {
    if (fd_ < 0) return false;
    const bool closed = sysClose(fd_, path_);
    fd_ = -1;
    if (failed_ || !closed) {
        sysRemove(path_);
        return false;
    }
    step(QStringLiteral("zapisano ") + QFileInfo(path_).fileName());
    return true;
}

// ---- replacing files together

namespace {

QString backupPath(const QString& path) { return path + QLatin1String(kBackupSuffix); }

// One line per new version: its name, length and checksum, so the next start
// puts in place only the very versions this replacement prepared; then the
// end line.
QByteArray markerBytes(const std::vector<AtomicWriter*>& files) {
    QByteArray out = kMarkerHeader;
    for (const AtomicWriter* f : files)
        out += kLineEnd + native(QFileInfo(f->path()).fileName()) + ';' + QByteArray::number(f->size()) + ';' +
               QByteArray::number(f->checksum(), 16) + ';';
    return out + kLineEnd + kMarkerEnd;
}

struct MarkedFile {
    QString name;
    bool verifiable = false;  // a marker of an older version names the files only
    qint64 size = 0;
    quint64 checksum = 0;
};

enum class MarkerRead {
    Whole,
    CutShort,    // cut short while it was written: nothing was moved
    Old,         // an older version's, whole whenever it is there
    Unreadable,  // a read error, or a line that is no marker's
};

// The files a marker lists.
MarkerRead readMarker(const QString& path, std::vector<MarkedFile>& files) {
    LineReader reader;
    if (!reader.open(path)) return MarkerRead::Unreadable;
    QByteArray line;
    if (!reader.readLine(line)) return reader.failed() ? MarkerRead::Unreadable : MarkerRead::CutShort;
    const bool old = line == kOldMarkerHeader;
    if (line != kMarkerHeader && !old) {
        // Only the start of the header: the marker was cut short in its first line.
        if (QByteArray(kMarkerHeader).startsWith(line) && !reader.readLine(line) && !reader.failed())
            return MarkerRead::CutShort;
        return MarkerRead::Unreadable;
    }
    while (reader.readLine(line)) {
        if (line == kMarkerEnd && !old)
            return reader.readLine(line) || reader.failed() ? MarkerRead::Unreadable : MarkerRead::Whole;
        const QList<QByteArray> fields = line.split(';');
        if (fields.isEmpty() || fields[0].isEmpty() || fields[0].contains('/')) continue;
        MarkedFile f;
        f.name = QFile::decodeName(fields[0]);
        if (fields.size() >= 3 && !fields[1].isEmpty()) {
            bool sizeOk = false, sumOk = false;
            f.size = fields[1].toLongLong(&sizeOk);
            f.checksum = fields[2].toULongLong(&sumOk, 16);
            if (!sizeOk || !sumOk) return old ? MarkerRead::Unreadable : MarkerRead::CutShort;
            f.verifiable = true;
        }
        files.push_back(f);
    }
    if (reader.failed()) return MarkerRead::Unreadable;
    return old ? MarkerRead::Old : MarkerRead::CutShort;
}

// The file is exactly the version the marker recorded.
bool matches(const QString& path, const MarkedFile& marked) {
    const int fd = sysOpen(path, O_RDONLY);
    if (fd < 0) return false;
    Checksum sum;
    qint64 size = 0;
    std::vector<char> buffer(kChunk);
    for (;;) {
        const qint64 got = rawRead(fd, buffer.data(), qint64(buffer.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            rawClose(fd);
            return false;
        }
        if (got == 0) break;
        sum.add(buffer.data(), got);
        size += got;
    }
    rawClose(fd);
    return size == marked.size && sum.value() == marked.checksum;
}

// Where each file stands while the replacement runs.
struct Progress {
    AtomicWriter* file;
    bool backedUp = false;  // the old version now lies at backupPath
    bool inPlace = false;   // the new version now lies at the file's path
};

// Takes every rename back in reverse order, so that at each moment every new
// version still lies whole either at its scratch path or in place: should
// this be cut short too, the next start can still finish the replacement.
bool undo(std::vector<Progress>& progress) {
    for (auto it = progress.rbegin(); it != progress.rend(); ++it) {
        if (it->inPlace) {
            if (!sysRename(it->file->path(), it->file->scratchPath())) return false;
            it->inPlace = false;
        }
        if (it->backedUp) {
            if (!sysRename(backupPath(it->file->path()), it->file->path())) return false;
            it->backedUp = false;
        }
    }
    return true;
}

}  // namespace

Replacement replaceTogether(const std::vector<AtomicWriter*>& files, QString* failedPath) {
    const auto fail = [failedPath](const QString& path) {
        if (failedPath) *failedPath = path;
        return Replacement::Failed;
    };
    if (files.empty()) return Replacement::Done;
    const QString folder = folderOf(files.front()->path());
    for (AtomicWriter* f : files) {
        const bool written = f->state_ == AtomicWriter::State::Open || f->state_ == AtomicWriter::State::Prepared;
        if (!f->checksummed_ || !written || folderOf(f->path()) != folder) return fail(f->path());
        if (readOnly(f->path())) return fail(f->path());
    }
    if (notePending(folder)) return fail(files.front()->path());

    // The marker is written in its place and synced together with the new
    // versions and the folder: the system puts them all on disk in one go,
    // where one after another each would wait for the disk in turn. Until
    // all are on disk nothing is moved, so a marker cut short, or one whose
    // versions did not all reach the disk, is only cleared by the next start.
    const QString marker = QDir(folder).filePath(QLatin1String(kMarkerName));
    const QByteArray markerText = markerBytes(files);
    const int markerFd = sysOpen(marker, O_WRONLY | O_CREAT | O_EXCL);
    if (markerFd < 0) return fail(files.front()->path());
    const auto dropMarker = [&] {
        rawClose(markerFd);
        sysRemove(marker);
    };
    if (!writeAll(markerFd, marker, markerText.constData(), markerText.size())) {
        dropMarker();
        return fail(files.front()->path());
    }
#ifdef _WIN32
    // No folder to sync there: the renames go to disk with MOVEFILE_WRITE_THROUGH.
    const int folderFd = -1;
#else
    const int folderFd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        dropMarker();
        return fail(files.front()->path());
    }
#endif
    std::vector<AtomicWriter*> unsynced;
    for (AtomicWriter* f : files)
        if (f->state_ == AtomicWriter::State::Open) unsynced.push_back(f);
    std::vector<SyncJob> jobs;
    for (AtomicWriter* f : unsynced) jobs.push_back({f->fd_, f->scratchPath(), DiskForTest::Op::Sync});
    jobs.push_back({markerFd, marker, DiskForTest::Op::Sync});
    if (folderFd >= 0) jobs.push_back({folderFd, folder, DiskForTest::Op::SyncFolder});
    syncTogether(jobs);
    const bool folderSynced =
        folderFd >= 0 ? rawClose(folderFd) && jobs.back().synced : allowed(DiskForTest::Op::SyncFolder, folder);
    const bool markerSynced = sysClose(markerFd, marker) && jobs[unsynced.size()].synced;
    bool allSynced = folderSynced && markerSynced;
    QString failed = files.front()->path();
    for (size_t i = 0; i < unsynced.size(); ++i) {
        AtomicWriter* f = unsynced[i];
        const bool closed = sysClose(f->fd_, f->scratchPath());
        f->fd_ = -1;
        if (jobs[i].synced && closed) {
            f->state_ = AtomicWriter::State::Prepared;
            step(QStringLiteral("przygotowano ") + QFileInfo(f->path()).fileName());
            continue;
        }
        f->fail();
        if (allSynced) failed = f->path();
        allSynced = false;
    }
    if (!allSynced) {
        // Nothing was moved: should the marker's removal not reach the disk,
        // the next start finds none of its versions and clears it.
        sysRemove(marker);
        return fail(failed);
    }
    step(QStringLiteral("zapisano ") + QLatin1String(kMarkerName));

    std::vector<Progress> progress;
    for (AtomicWriter* f : files) progress.push_back({f});
    const auto giveUp = [&](const QString& path) {
        // Undone whole: the marker goes, and then the new versions. If the
        // undo itself fails, the marker stays and the next start finishes.
        if (undo(progress) && syncFolder(folder) && sysRemove(marker) && syncFolder(folder)) {
            for (AtomicWriter* f : files) f->discard();
        } else {
            for (AtomicWriter* f : files) f->state_ = AtomicWriter::State::Done;  // its files are the marker's now
        }
        return fail(path);
    };
    for (Progress& p : progress) {
        if (!exists(p.file->path())) continue;
        if (!sysRename(p.file->path(), backupPath(p.file->path()))) return giveUp(p.file->path());
        p.backedUp = true;
        step(QStringLiteral("odlozono ") + QFileInfo(p.file->path()).fileName());
    }
    for (Progress& p : progress) {
        if (!sysRename(p.file->scratchPath(), p.file->path())) return giveUp(p.file->path());
        p.inPlace = true;
        step(QStringLiteral("zamieniono ") + QFileInfo(p.file->path()).fileName());
    }
    for (AtomicWriter* f : files) f->state_ = AtomicWriter::State::Done;
    // The marker goes only once the renames are sure to be on disk; a marker
    // that stays is the next start's to clear, and blocks every write till then.
    if (!syncFolder(folder) || !sysRemove(marker)) return Replacement::MarkerLeft;
    step(QStringLiteral("usunieto ") + QLatin1String(kMarkerName));
    // The removal is not waited for: should a power loss bring the marker
    // back, the next start finds every file it names in place and only clears
    // it, and the next write of this folder syncs the removal anyway.
    for (AtomicWriter* f : files) sysRemove(backupPath(f->path()));
    return Replacement::Done;
}

bool finishInterruptedReplacement(const QString& folder, QString* failedPath) {
    const auto fail = [failedPath](const QString& path) {
        if (failedPath) *failedPath = path;
        return false;
    };
    const QDir dir(folder);
    const QString marker = dir.filePath(QLatin1String(kMarkerName));
    if (exists(marker)) {
        std::vector<MarkedFile> marked;
        const MarkerRead read = readMarker(marker, marked);
        if (read == MarkerRead::Unreadable) return fail(marker);
        // Whether any file was moved yet: an old version set aside, or a new
        // one in place. The marker is on disk whole before the first move.
        const auto moved = [&] {
            for (const MarkedFile& m : marked) {
                const QString path = dir.filePath(m.name);
                if (exists(backupPath(path)) || (m.verifiable && matches(path, m))) return true;
            }
            return false;
        };
        // A marker cut short while it was written: nothing was moved, and nothing will be.
        if (read == MarkerRead::CutShort && moved()) return fail(marker);
        bool abandoned = read == MarkerRead::CutShort;
        // Every file is checked before any is moved: either each new version
        // is whole where the marker expects it, or nothing is touched.
        std::vector<bool> forward(marked.size());
        for (size_t i = 0; i < marked.size() && !abandoned; ++i) {
            const QString path = dir.filePath(marked[i].name);
            const QString scratch = path + QLatin1String(kScratchSuffix);
            if (!marked[i].verifiable) {
                forward[i] = exists(scratch);
            } else if (exists(scratch) && matches(scratch, marked[i])) {
                forward[i] = true;
            } else if (!matches(path, marked[i])) {
                // A version of this marker that never all reached the disk:
                // nothing was moved yet. Any other that is nowhere was
                // changed since by other hands, and is left to them.
                if (read != MarkerRead::Whole || moved()) return fail(path);
                abandoned = true;
            }
        }
        for (size_t i = 0; i < marked.size() && !abandoned; ++i) {
            const QString path = dir.filePath(marked[i].name);
            if (forward[i] && !sysRename(path + QLatin1String(kScratchSuffix), path)) return fail(path);
        }
        if (!syncFolder(folder) || !sysRemove(marker) || !syncFolder(folder)) return fail(marker);
    }
    // Without a marker, new versions never put in place and old ones already
    // replaced are both of no use.
    // Names compared by their ends: patterns would be compiled into regular
    // expressions at every start, for a folder that mostly has no leftovers.
    const QString scratch = QStringLiteral(".tvr") + QLatin1String(kScratchSuffix);
    const QString backup = QStringLiteral(".tvr") + QLatin1String(kBackupSuffix);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        if (name.endsWith(scratch, Qt::CaseInsensitive) || name.endsWith(backup, Qt::CaseInsensitive)) sysRemove(path);
    }
    return true;
}

// ---- test hooks

void setDiskForTest(DiskForTest* disk) { testDisk() = disk; }

void setStepHookForTest(std::function<void(const QString& step)> hook) { stepHook() = std::move(hook); }

}  // namespace platform
