// Writing one file whole: a new version put in place by one rename, and a
// scratch copy written in place.
#include "platform/FileSystem.h"
#include "platform/TextFiles.h"
#include "platform/WriteNotes.h"

namespace platform {

using namespace files;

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
    // Large versions start on their way to disk while the rest is built, so
    // the sync at the end has little left to wait for.
    if (size >= (1 << 20)) startWriteBack(fd_, size_ - size, size);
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

Written AtomicWriter::commit() {
    if (!prepare()) return Written::Failed;
    if (readOnly(path_) || !sysRename(scratchPath(), path_)) {
        fail();
        return Written::Failed;
    }
    state_ = State::Done;
    step(QStringLiteral("zamieniono ") + QFileInfo(path_).fileName());
    // In place, but not sure to stay there after a power loss. Not a failure:
    // the old version is gone, and a caller that said so would invite the
    // same change again.
    return syncFolder(folderOf(path_)) ? Written::Stored : Written::Unconfirmed;
}

Written writeFileAtomically(const QString& path, const QByteArray& bytes) {
    AtomicWriter writer(path);
    if (!writer.open() || !writer.write(bytes)) return Written::Failed;
    return writer.commit();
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

}  // namespace platform
