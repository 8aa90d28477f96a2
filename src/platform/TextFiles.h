#pragma once
// Reading and writing the data files: Windows-1250 bytes, CR LF line ends.
// Readers also take LF-only files and lines of any length. Every write is
// checked (each write, the sync to disk, the close) before anything is put in
// place, so a full disk, a failing disk or a crash never leaves a data file
// half-written, emptied or torn.
//
// Its parts, each in a file of its own: the line reader (LineReader.cpp), a
// single file written whole (AtomicWriter.cpp), files replaced together with
// their marker "zamiana.tvr" (ReplaceTogether.cpp), an append with its note
// "dopisanie.tvr" (AppendWhole.cpp), all over the calls to the system
// (FileSystem.h, one implementation for POSIX and one for Windows).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

inline constexpr char kLineEnd[] = "\r\n";

// A fast checksum of bytes, the same whatever pieces they come in; it tells a
// whole new version of a file from a torn or different one, nothing more.
class Checksum {
public:
    void add(const char* data, qsizetype size);
    quint64 value() const;

private:
    void stripe(const unsigned char* p);
    quint64 lanes_[4] = {0x9E3779B185EBCA87ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x85EBCA77C2B2AE63ull};
    unsigned char pending_[32];
    int pendingSize_ = 0;
    quint64 total_ = 0;
};

// What tells one version of a file from another without reading it: its
// identity (a file put in place by a rename is another file), its length,
// and the times of its last change of content and of any change (the
// latter cannot be set back by whoever changes the file).
struct FileStamp {
    quint64 device = 0;
    quint64 file = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;  // since 1970
    qint64 changedNs = 0;   // 0 where the system does not keep it
    bool operator==(const FileStamp& o) const {
        return device == o.device && file == o.file && size == o.size && modifiedNs == o.modifiedNs &&
               changedNs == o.changedNs;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
};

// Streams a file line by line without loading it whole.
class LineReader {
public:
    LineReader();
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // False when the file cannot be opened for reading: missing (see
    // missing()), not readable, or not a regular file (a folder, a pipe or a
    // device is refused at once, never waited on).
    bool open(const QString& path);
    bool isOpen() const { return fd_ >= 0; }
    // The last open() failed because there is no such file: a file the first
    // change may create, unlike one that is there but cannot be read.
    bool missing() const { return missing_; }
    void close();

    // Next line without its CR LF or LF. False at the end of the file, and
    // after a read error (see failed()): a file that ends with a line end
    // yields no empty last line.
    bool readLine(QByteArray& line);
    // The same line seen in place in the reader's buffer, without a copy: it
    // stays valid until the next read or close. Most lines are looked at
    // only for their first field, so copying every one would cost more than
    // reading the file.
    bool readLine(QByteArrayView& line);
    // A read failed: the lines so far are not the whole file, and whatever was
    // made of them must not be used.
    bool failed() const { return failed_; }

    // Where in the file the line last read begins, in bytes.
    qint64 lineOffset() const { return lineOffset_; }
    // The open file's stamp, taken when it was opened: what was read is this
    // version of the file.
    const FileStamp& stamp() const { return stamp_; }
    // `size` bytes from `offset`, or fewer at the end of the file, seen in
    // place until the next read. For a reader that knows where its lines
    // lie: readLine() finds no more lines after it. False after a read
    // error (see failed()).
    bool readAt(qint64 offset, qint64 size, QByteArrayView& bytes);

private:
    bool fill();

    int fd_ = -1;
    QString path_;
    qint64 offset_ = 0;
    // Not zeroed: only the bytes read are ever looked at.
    std::unique_ptr<char[]> buffer_;
    size_t capacity_ = 0;
    size_t pos_ = 0;
    size_t end_ = 0;
    bool eof_ = false;
    bool failed_ = false;
    bool missing_ = false;
    qint64 lineOffset_ = 0;
    FileStamp stamp_;
};

enum class Replacement;

// What a write of one file came to.
enum class Written {
    Failed,       // nothing changed: the file is as it was
    Stored,       // the new bytes are in the file, and on the disk
    Unconfirmed,  // the new bytes are in the file, but the system did not
                  // confirm that they reached the disk: a power cut may
                  // still take them away; storing them again would store
                  // them twice
};

// A new version of a file, built beside it as "<name>.nowy" and put in place
// whole by one rename. A version that is not put in place is removed, so a
// failure leaves the old file byte for byte and no scratch file taking space.
class AtomicWriter {
public:
    // Whether the writer keeps a checksum of what it writes: replaceTogether
    // needs one of each of its files, a single replacement none.
    enum class Checksummed { No, Yes };
    explicit AtomicWriter(const QString& path, Checksummed checksummed = Checksummed::No);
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
    // Prepares (when not yet done) and puts the new version in place. Failed
    // with the old file as it was; Unconfirmed when it is in place but its
    // folder could not be synced.
    Written commit();

    const QString& path() const { return path_; }
    QString scratchPath() const;
    // What has been written so far: its length and (when Checksummed) its checksum.
    qint64 size() const { return size_; }
    quint64 checksum() const;

private:
    friend Replacement replaceTogether(const std::vector<AtomicWriter*>& files, QString* failedPath);
    // The scratch file is this writer's: being written or prepared.
    bool ownsScratch() const { return state_ == State::Open || state_ == State::Prepared; }
    void discard();
    // Discards the new version for good: later writes are ignored.
    void fail();

    enum class State { Closed, Open, Failed, Prepared, Done };
    QString path_;
    int fd_ = -1;
    State state_ = State::Closed;
    qint64 size_ = 0;
    bool checksummed_;
    Checksum sum_;
};

Written writeFileAtomically(const QString& path, const QByteArray& bytes);

// There is no file (nor anything else) at the path: one the first change may
// create. A file that is there but cannot be read, or a link to a share that
// is offline, is not missing.
bool isMissing(const QString& path);

// Moves a folder whole to a name where nothing is, by one rename: the folder
// is then under its old name or under the new one, never split between them,
// and nothing at the new name (even an empty folder) is ever replaced. The
// folders holding both names are synced, so the move outlasts a power cut.
// False, with everything as it was, when it cannot be done.
bool moveFolderIfFree(const QString& from, const QString& to);

// A small data file read whole: its lines, each without its CR LF or LF,
// every one followed by LF. Missing and Unreadable as LineReader tells them;
// `bytes` is set only when Read.
enum class WholeFile { Read, Missing, Unreadable };
WholeFile readWholeFile(const QString& path, QByteArray& bytes);

// Appends bytes at the end of an existing file (or of a new one, with
// createIfMissing) and syncs them. When any byte cannot be written, the file
// is cut back to its old length (and checked to be so): the bytes are then
// either all in the file or none. A note in the data folder ("dopisanie.tvr")
// names the file and its old length while the bytes go in, so that after a
// crash the next start takes a torn append back (finishInterruptedAppend).
// Failed, with the file as it was (a file it created removed), also for a
// missing file (without createIfMissing), a read-only one, or one that is
// not a regular file; Unconfirmed when the bytes are in but the folder (of
// the file it created, or of the note) could not be synced.
Written appendWhole(const QString& path, const QByteArray& bytes, bool createIfMissing = false);

// The data folder holds a note of an append or a replacement that was not
// finished: until the next start has dealt with it, no file is written.
bool writesBlocked();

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

// Puts several new versions (all in one folder, each written whole by a
// Checksummed writer, prepared or not yet) in place together.
// The intent is recorded in the folder's marker file "zamiana.tvr", with the
// length and checksum of each new version, and is on disk together with the
// new versions before any file is moved (all are synced at once), so that a
// crash or power loss at any moment leaves the files for the next start to
// finish or to clear (finishInterruptedReplacement): they are all replaced or
// none.
enum class Replacement {
    Done,        // every file in place, the marker gone
    Failed,      // nothing replaced; failedPath names the file that could not be
    MarkerLeft,  // every file in place, but the marker could not be removed (or
                 // the folder not synced): writes stay blocked until the next start
};
Replacement replaceTogether(const std::vector<AtomicWriter*>& files, QString* failedPath = nullptr);

// At start-up, before any data file is read: finishes a replacement that was
// cut short, putting in place only new versions whose length and checksum
// are those the marker recorded, and removes scratch files that a crash left
// behind. A replacement that had moved nothing yet, and whose marker or new
// versions had not all reached the disk, is cleared instead. False when it
// could not be finished; failedPath names the file then and everything stays
// as it was.
bool finishInterruptedReplacement(const QString& folder, QString* failedPath = nullptr);

// At start-up: takes back an append that a crash cut short, so the file ends
// where it ended before (a file the append created is removed). False when it
// could not; failedPath names the file then.
bool finishInterruptedAppend(const QString& folder, QString* failedPath = nullptr);

// Test hooks.

// The disk as a test wants it: every open, read, write, sync, close, rename,
// truncation and removal of this layer asks it first.
class DiskForTest {
public:
    // Stat: the look at a file just opened (its kind and size).
    enum class Op { Open, Stat, Sync, Close, Rename, Truncate, Remove, SyncFolder };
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
