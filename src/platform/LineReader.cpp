// Reading the data files: the line reader and a small file read whole.
#include "platform/FileSystem.h"
#include "platform/TextFiles.h"

#include <algorithm>
#include <cstring>

namespace platform {

using namespace files;

namespace {
// What a reader reads at once from a large file: few enough calls to the
// system that finding the lines costs little more than the reading, and a
// buffer that stays in the processor's cache while they are found.
constexpr size_t kReadChunk = 1 << 18;
}  // namespace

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
    lineOffset_ = 0;
    stamp_ = FileStamp();
    // Read from the open file itself, so that it is the version being read.
    if (!rawStamp(fd_, stamp_)) stamp_.size = size;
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
        lineOffset_ = offset_ - static_cast<qint64>(end_) + (begin - buffer_.get());
        if (len > 0 && begin[len - 1] == '\r') --len;
        line = QByteArrayView(begin, static_cast<qsizetype>(len));
        return true;
    }
}

bool LineReader::readAt(qint64 offset, qint64 size, QByteArrayView& bytes) {
    if (fd_ < 0 || failed_ || offset < 0 || size < 0) return false;
    const size_t wanted = static_cast<size_t>(size);
    if (wanted > capacity_) {
        buffer_.reset(new char[wanted]);
        capacity_ = wanted;
    }
    pos_ = end_ = 0;
    eof_ = false;
    offset_ = offset;
    while (end_ < wanted) {
        qint64 room = static_cast<qint64>(wanted - end_);
        if (testDisk()) {
            room = std::min(room, testDisk()->readable(path_, offset_, room));
            if (room < 0) {
                failed_ = true;
                return false;
            }
        }
        const qint64 got = rawReadAt(fd_, buffer_.get() + end_, room, offset_);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            failed_ = true;
            return false;
        }
        if (got == 0) break;
        end_ += static_cast<size_t>(got);
        offset_ += got;
    }
    bytes = QByteArrayView(buffer_.get(), static_cast<qsizetype>(end_));
    // The reading of lines is over: they would not follow on from here.
    pos_ = end_;
    eof_ = true;
    return true;
}

bool LineReader::readLine(QByteArray& line) {
    QByteArrayView view;
    if (!readLine(view)) return false;
    line = view.toByteArray();
    return true;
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

}  // namespace platform
