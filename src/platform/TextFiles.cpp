#include "platform/TextFiles.h"

#include <QFile>
#include <QSaveFile>

#include <cstring>

namespace platform {
namespace {
constexpr size_t kChunk = 1 << 16;

std::function<bool(const QString&)>& writeFault() {
    static std::function<bool(const QString&)> fault;
    return fault;
}
}  // namespace

LineReader::LineReader() = default;
LineReader::~LineReader() { close(); }

bool LineReader::open(const QString& path) {
    close();
    file_ = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file_) return false;
    buffer_.resize(kChunk);
    pos_ = end_ = 0;
    eof_ = false;
    return true;
}

void LineReader::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool LineReader::fill() {
    if (eof_ || !file_) return false;
    if (pos_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);  // a line longer than the buffer
    const size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
    if (got == 0) eof_ = true;
    end_ += got;
    return got > 0;
}

bool LineReader::readLine(QByteArray& line) {
    if (!file_) return false;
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
            if (pos_ == end_) return false;
            size_t len = end_ - pos_;
            if (buffer_[pos_ + len - 1] == '\r') --len;
            line = QByteArray(buffer_.data() + pos_, static_cast<qsizetype>(len));
            pos_ = end_;
            return true;
        }
    }
}

AtomicWriter::AtomicWriter(const QString& path) : path_(path) {}

AtomicWriter::~AtomicWriter() {
    if (file_ && file_->isOpen()) file_->cancelWriting();
}

bool AtomicWriter::open() {
    if (writeFaultFor(path_)) return false;
    file_ = std::make_unique<QSaveFile>(path_);
    failed_ = false;
    return file_->open(QIODevice::WriteOnly);
}

void AtomicWriter::write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }

void AtomicWriter::write(const char* data, qsizetype size) {
    if (!file_ || failed_) return;
    if (file_->write(data, size) != size) failed_ = true;
}

bool AtomicWriter::commit() {
    if (!file_ || !file_->isOpen()) return false;
    if (failed_ || writeFaultFor(path_)) {
        file_->cancelWriting();
        file_->commit();  // discards the temporary file
        return false;
    }
    return file_->commit();
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
    AtomicWriter writer(path);
    if (!writer.open()) return false;
    writer.write(bytes);
    return writer.commit();
}

bool readWholeFile(const QString& path, QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    bytes = f.readAll();
    return true;
}

void setWriteFaultForTest(std::function<bool(const QString& path)> fault) { writeFault() = std::move(fault); }

bool writeFaultFor(const QString& path) { return writeFault() && writeFault()(path); }

}  // namespace platform
