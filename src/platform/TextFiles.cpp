#include "platform/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr size_t kChunk = 1 << 16;
constexpr char kScratchSuffix[] = ".nowy";
constexpr char kBackupSuffix[] = ".stary";
constexpr char kMarkerName[] = "zamiana.tvr";
constexpr char kMarkerHeader[] = "[Zamiana plikow]";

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

int sysOpen(const QString& path, int flags, mode_t mode = 0666) {
    if (!allowed(DiskForTest::Op::Open, path)) return -1;
    int fd;
    do fd = ::open(native(path).constData(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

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
        const ssize_t written = ::write(fd, data, static_cast<size_t>(n));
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
    return ::fsync(fd) == 0;
}

// Closes the descriptor in any case; false when the close reported an error.
bool sysClose(int fd, const QString& path) {
    const bool ok = allowed(DiskForTest::Op::Close, path);
    return ::close(fd) == 0 && ok;
}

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

// A file the user has marked read-only is never replaced or appended to,
// even by a user (root) whom the system would let write it.
bool readOnly(const QString& path) {
    struct stat st;
    if (::stat(native(path).constData(), &st) != 0) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(native(path).constData(), W_OK) != 0;
}

// Makes the renames and removals in a folder survive a power loss.
void syncFolder(const QString& folder) {
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

}  // namespace

// ---- LineReader

LineReader::LineReader() = default;
LineReader::~LineReader() { close(); }

bool LineReader::open(const QString& path) {
    close();
    fd_ = sysOpen(path, O_RDONLY);
    if (fd_ < 0) return false;
    path_ = path;
    offset_ = 0;
    buffer_.resize(kChunk);
    pos_ = end_ = 0;
    eof_ = false;
    failed_ = false;
    return true;
}

void LineReader::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool LineReader::fill() {
    if (eof_ || failed_ || fd_ < 0) return false;
    if (pos_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);  // a line longer than the buffer
    for (;;) {
        qint64 room = static_cast<qint64>(buffer_.size() - end_);
        if (testDisk()) {
            room = std::min(room, testDisk()->readable(path_, offset_, room));
            if (room < 0) {
                failed_ = true;
                return false;
            }
        }
        const ssize_t got = ::read(fd_, buffer_.data() + end_, static_cast<size_t>(room));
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

bool LineReader::readLine(QByteArray& line) {
    if (fd_ < 0 || failed_) return false;
    size_t searched = 0;  // bytes after pos_ already known to hold no line end
    for (;;) {
        const void* nl = std::memchr(buffer_.data() + pos_ + searched, '\n', end_ - pos_ - searched);
        if (nl) {
            const size_t at = static_cast<const char*>(nl) - buffer_.data();
            size_t len = at - pos_;
            if (len > 0 && buffer_[pos_ + len - 1] == '\r') --len;
            line = QByteArray(buffer_.data() + pos_, static_cast<qsizetype>(len));
            pos_ = at + 1;
            return true;
        }
        searched = end_ - pos_;
        if (!fill()) {
            if (failed_ || pos_ == end_) return false;
            size_t len = end_ - pos_;
            if (buffer_[pos_ + len - 1] == '\r') --len;
            line = QByteArray(buffer_.data() + pos_, static_cast<qsizetype>(len));
            pos_ = end_;
            return true;
        }
    }
}

// ---- AtomicWriter

AtomicWriter::AtomicWriter(const QString& path) : path_(path) {}

AtomicWriter::~AtomicWriter() {
    // Only a scratch file still this writer's is removed: after a failure it
    // is gone already, and the name may be another writer's by now.
    if (ownsScratch()) discard();
}

QString AtomicWriter::scratchPath() const { return path_ + QLatin1String(kScratchSuffix); }

void AtomicWriter::discard() {
    if (fd_ >= 0) ::close(fd_);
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
    if (readOnly(path_)) return false;
    // A scratch file a crash left behind is replaced, never appended to.
    fd_ = sysOpen(scratchPath(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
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
    syncFolder(folderOf(path_));
    step(QStringLiteral("zamieniono ") + QFileInfo(path_).fileName());
    return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
    AtomicWriter writer(path);
    return writer.open() && writer.write(bytes) && writer.commit();
}

// ---- appending

namespace {
// Cuts the file back to `length` and makes sure it took effect on disk.
bool cutBack(int fd, const QString& path, off_t length) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (allowed(DiskForTest::Op::Truncate, path) && ::ftruncate(fd, length) == 0) ::fsync(fd);
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_size == length) return true;
    }
    return false;
}
}  // namespace

bool appendWhole(const QString& path, const QByteArray& bytes) {
    if (readOnly(path)) return false;
    const int fd = sysOpen(path, O_WRONLY | O_APPEND);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    const off_t before = st.st_size;
    if (writeAll(fd, path, bytes.constData(), bytes.size()) && sysSync(fd, path)) {
        if (sysClose(fd, path)) return true;
        // The close failed after the sync: take the bytes back all the same.
        const int again = sysOpen(path, O_WRONLY);
        if (again >= 0) {
            cutBack(again, path, before);
            ::close(again);
        }
        return false;
    }
    // A torn record would be an unreadable last line: cut the file back.
    cutBack(fd, path, before);
    ::close(fd);
    return false;
}

// ---- OutputFile

OutputFile::~OutputFile() { abandon(); }

void OutputFile::abandon() {
    if (fd_ < 0) return;
    ::close(fd_);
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
    fd_ = sysOpen(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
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

QByteArray markerBytes(const std::vector<AtomicWriter*>& files) {
    QByteArray out = kMarkerHeader;
    for (const AtomicWriter* f : files) out += kLineEnd + native(QFileInfo(f->path()).fileName()) + ';';
    return out;
}

// The names a marker lists, or false when it cannot be read whole.
bool readMarker(const QString& path, QStringList& names) {
    LineReader reader;
    if (!reader.open(path)) return false;
    QByteArray line;
    if (!reader.readLine(line) || line != kMarkerHeader) return false;
    while (reader.readLine(line)) {
        if (line.endsWith(';')) line.chop(1);
        if (line.isEmpty() || line.contains('/')) continue;
        names << QFile::decodeName(line);
    }
    return !reader.failed();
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

bool replaceTogether(const std::vector<AtomicWriter*>& files, QString* failedPath) {
    const auto fail = [failedPath](const QString& path) {
        if (failedPath) *failedPath = path;
        return false;
    };
    if (files.empty()) return true;
    const QString folder = folderOf(files.front()->path());
    for (AtomicWriter* f : files) {
        if (!f->prepare() || folderOf(f->path()) != folder) return fail(f->path());
        if (readOnly(f->path())) return fail(f->path());
    }
    const QString marker = QDir(folder).filePath(QLatin1String(kMarkerName));
    if (!writeFileAtomically(marker, markerBytes(files))) return fail(files.front()->path());
    step(QStringLiteral("zapisano ") + QLatin1String(kMarkerName));

    std::vector<Progress> progress;
    for (AtomicWriter* f : files) progress.push_back({f});
    const auto giveUp = [&](const QString& path) {
        // Undone whole: the marker goes, and then the new versions. If the
        // undo itself fails, the marker stays and the next start finishes.
        if (undo(progress)) {
            syncFolder(folder);
            sysRemove(marker);
            syncFolder(folder);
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
    syncFolder(folder);
    sysRemove(marker);
    syncFolder(folder);
    step(QStringLiteral("usunieto ") + QLatin1String(kMarkerName));
    for (AtomicWriter* f : files) {
        f->state_ = AtomicWriter::State::Done;
        sysRemove(backupPath(f->path()));
    }
    return true;
}

bool finishInterruptedReplacement(const QString& folder, QString* failedPath) {
    const QDir dir(folder);
    const QString marker = dir.filePath(QLatin1String(kMarkerName));
    if (exists(marker)) {
        QStringList names;
        if (!readMarker(marker, names)) {
            if (failedPath) *failedPath = marker;
            return false;
        }
        // The marker is written only after every new version is complete on
        // disk, so going forward is always right.
        for (const QString& name : names) {
            const QString path = dir.filePath(name);
            if (exists(path + QLatin1String(kScratchSuffix)) &&
                !sysRename(path + QLatin1String(kScratchSuffix), path)) {
                if (failedPath) *failedPath = path;
                return false;
            }
        }
        syncFolder(folder);
        sysRemove(marker);
        syncFolder(folder);
    }
    // Without a marker, new versions never put in place and old ones already
    // replaced are both of no use.
    const QStringList leftovers = dir.entryList({QStringLiteral("*.tvr") + QLatin1String(kScratchSuffix),
                                                 QStringLiteral("*.tvr") + QLatin1String(kBackupSuffix)},
                                                QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : leftovers) sysRemove(dir.filePath(name));
    return true;
}

// ---- test hooks

void setDiskForTest(DiskForTest* disk) { testDisk() = disk; }

void setStepHookForTest(std::function<void(const QString& step)> hook) { stepHook() = std::move(hook); }

}  // namespace platform
