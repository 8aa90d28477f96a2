#pragma once
// Reading and writing the data files: Windows-1250 bytes, CR LF line ends.
// Readers also take LF-only files and lines of any length. Every write is
// checked (each write, the sync to disk, the close) before anything is put in
// place, so a full disk, a failing disk or a crash never leaves a data file
// half-written, emptied or torn.

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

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
    bool isOpen() const { return fd_ >= 0; }
    void close();

    // Next line without its CR LF or LF. False at the end of the file, and
    // after a read error (see failed()): a file that ends with a line end
    // yields no empty last line.
    bool readLine(QByteArray& line);
    // A read failed: the lines so far are not the whole file, and whatever was
    // made of them must not be used.
    bool failed() const { return failed_; }

private:
    bool fill();

    int fd_ = -1;
    QString path_;
    qint64 offset_ = 0;
    std::vector<char> buffer_;
    size_t pos_ = 0;
    size_t end_ = 0;
    bool eof_ = false;
    bool failed_ = false;
};

// A new version of a file, built beside it as "<name>.nowy" and put in place
// whole by one rename. A version that is not put in place is removed, so a
// failure leaves the old file byte for byte and no scratch file taking space.
class AtomicWriter {
public:
    explicit AtomicWriter(const QString& path);
    ~AtomicWriter();
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    // False when the new version cannot be started, or the file is read-only.
    bool open();
    // False once any byte could not be written; later writes are ignored.
    bool write(const char* data, qsizetype size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Every byte written, synced to disk and closed; the old file is untouched.
    bool prepare();
    // Prepares (when not yet done) and puts the new version in place. False
    // on any failure, with the old file as it was.
    bool commit();

    const QString& path() const { return path_; }
    QString scratchPath() const;

private:
    friend bool replaceTogether(const std::vector<AtomicWriter*>& files, QString* failedPath);
    // The scratch file is this writer's: being written or prepared.
    bool ownsScratch() const { return state_ == State::Open || state_ == State::Prepared; }
    void discard();
    // Discards the new version for good: later writes are ignored.
    void fail();

    enum class State { Closed, Open, Failed, Prepared, Done };
    QString path_;
    int fd_ = -1;
    State state_ = State::Closed;
};

bool writeFileAtomically(const QString& path, const QByteArray& bytes);

// Appends bytes at the end of an existing file and syncs them. When any byte
// cannot be written, the file is cut back to its old length (and checked to
// be so): the bytes are then either all in the file or none. False on failure,
// also for a missing or read-only file.
bool appendWhole(const QString& path, const QByteArray& bytes);

// A file written from its start, in place, with every write checked; on any
// failure it is removed rather than left partial. For scratch copies that no
// one reads back.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // A file still open from before is removed, as on a failure.
    bool open(const QString& path);
    bool write(const char* data, qsizetype size);
    // True when every byte reached the file; otherwise the file is removed.
    bool close();

private:
    // Closes and removes a file left unfinished.
    void abandon();

    QString path_;
    int fd_ = -1;
    bool failed_ = false;
};

// Puts several prepared new versions (all in one folder) in place together.
// The intent is recorded first in the folder's marker file "zamiana.tvr", so
// that a crash or power loss at any moment leaves the files for the next
// start to finish (finishInterruptedReplacement): they are all replaced or
// none. On a failure here nothing is replaced and the file that could not be
// is named in failedPath.
bool replaceTogether(const std::vector<AtomicWriter*>& files, QString* failedPath = nullptr);

// At start-up, before any data file is read: finishes a replacement that was
// cut short, and removes scratch files that a crash left behind. False when
// it could not be finished; failedPath names the file then.
bool finishInterruptedReplacement(const QString& folder, QString* failedPath = nullptr);

// Test hooks.

// The disk as a test wants it: every open, read, write, sync, close, rename,
// truncation and removal of this layer asks it first.
class DiskForTest {
public:
    enum class Op { Open, Sync, Close, Rename, Truncate, Remove };
    virtual ~DiskForTest() = default;
    // How many of `size` bytes a write to `path` may put on the disk now;
    // fewer makes the write stop there and the next one fail as a full disk.
    virtual qint64 writable(const QString& path, qint64 size) {
        (void)path;
        return size;
    }
    // How many of `size` bytes a read of `path` at `offset` may return; a
    // negative number makes it fail as a bad sector would.
    virtual qint64 readable(const QString& path, qint64 offset, qint64 size) {
        (void)path;
        (void)offset;
        return size;
    }
    // False makes the operation on `path` fail.
    virtual bool allows(Op op, const QString& path) {
        (void)op;
        (void)path;
        return true;
    }
};
// nullptr puts the real disk back.
void setDiskForTest(DiskForTest* disk);

// Called after each step of writing and replacing files ("przygotowano
// czujniki.tvr", "zapisano zamiana.tvr", ...), so a test can end the process
// there as a crash would.
void setStepHookForTest(std::function<void(const QString& step)> hook);

}  // namespace platform
