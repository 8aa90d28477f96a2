#pragma once
// Reading and writing the data files: Windows-1250 bytes, CR LF line ends.
// Readers also take LF-only files and lines of any length; a rewritten file
// is replaced whole and atomically.

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

class QSaveFile;

namespace platform {

inline constexpr char kLineEnd[] = "\r\n";

// Streams a file line by line without loading it whole.
class LineReader {
public:
    LineReader();
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool open(const QString& path);
    bool isOpen() const { return file_ != nullptr; }
    void close();

    // Next line without its CR LF or LF. False at the end of the file: a file
    // that ends with a line end yields no empty last line.
    bool readLine(QByteArray& line);

private:
    bool fill();

    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    size_t pos_ = 0;
    size_t end_ = 0;
    bool eof_ = false;
};

// Builds a new version of a file beside it and puts it in place in one
// rename, so a crash or a full disk never leaves the file half-written.
class AtomicWriter {
public:
    explicit AtomicWriter(const QString& path);
    ~AtomicWriter();  // discards the new version unless committed
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    bool open();
    void write(const QByteArray& bytes);
    void write(const char* data, qsizetype size);
    // Puts the new version in place; false (old file untouched) on any failure.
    bool commit();

private:
    QString path_;
    std::unique_ptr<QSaveFile> file_;
    bool failed_ = false;
};

// Whole-file conveniences.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);
bool readWholeFile(const QString& path, QByteArray& bytes);

// Test hook: when set and it returns true for a path, opening or committing an
// AtomicWriter for that path fails as a full disk or a locked file would.
void setWriteFaultForTest(std::function<bool(const QString& path)> fault);
bool writeFaultFor(const QString& path);

}  // namespace platform
