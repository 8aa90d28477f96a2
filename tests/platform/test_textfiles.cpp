#include "platform/TextFiles.h"
#include "support/CrashAfterStep.h"
#include "support/FaultyDisk.h"
#include "support/SmallTmpfs.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/stat.h>

using namespace platform;

namespace {
// Files put in place together carry their checksums.
constexpr auto kSum = AtomicWriter::Checksummed::Yes;
}  // namespace

namespace {
QList<QByteArray> readAll(const QString& path) {
    LineReader r;
    EXPECT_TRUE(r.open(path));
    QList<QByteArray> lines;
    QByteArray line;
    while (r.readLine(line)) lines << line;
    return lines;
}
}  // namespace

TEST(LineReader, SplitsCrLfAndLfAlikeWithoutATrailingEmptyLine) {
    TempDataFolder dir;
    const struct {
        QByteArray content;
        QList<QByteArray> lines;
    } cases[] = {
        {"a\r\nb\r\nc", {"a", "b", "c"}},
        {"a\nb\nc\n", {"a", "b", "c"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"", {}},
        {"\r\n", {""}},
        {"only", {"only"}},
    };
    for (const auto& c : cases) {
        dir.write("f.tvr", c.content);
        EXPECT_EQ(readAll(dir.path("f.tvr")), c.lines) << c.content.toStdString();
    }
}

TEST(LineReader, ReadsLinesOfAnyLength) {
    TempDataFolder dir;
    const QByteArray longLine(300000, 'x');
    dir.write("f.tvr", "head\r\n" + longLine + "\r\n" + longLine + "y");
    const auto lines = readAll(dir.path("f.tvr"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], longLine);
    EXPECT_EQ(lines[2], longLine + "y");
}

namespace {
// The lines of a file as the format defines them: split at LF, one CR before
// it dropped, no empty line after a last line end.
QList<QByteArray> expectedLines(const QByteArray& content) {
    QList<QByteArray> lines = content.split('\n');
    if (content.isEmpty() || content.endsWith('\n')) lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    return lines;
}

// Read through the lines seen in place, each copied before the next read.
QList<QByteArray> readViews(const QString& path) {
    LineReader r;
    EXPECT_TRUE(r.open(path));
    QList<QByteArray> lines;
    QByteArrayView line;
    while (r.readLine(line)) lines << line.toByteArray();
    EXPECT_FALSE(r.failed());
    return lines;
}
}  // namespace

TEST(LineReader, FindsEveryLineWhereverAReadEnds) {
    TempDataFolder dir;
    // CR LF and LF alike, empty lines, a CR that is part of the line, a last
    // line with and without its end; every read ending at every byte splits
    // a CR LF, starts a line or stops in one.
    const QByteArray small = "head\r\nbb\n\r\n\nd\r\r\n;e;\r\n" + QByteArray(70, 'x') + "\r\nlast\r";
    // A last line without its end that is longer than what came before it
    // moves onto itself when the reader makes room.
    const QByteArray lastLonger = "a\r\nbcdefghijklmnopqrstuvwxyz";
    for (const QByteArray& content : {small, small + "\n", lastLonger, QByteArray("\r"), QByteArray("\r\n\r\n")}) {
        dir.write("f.tvr", content);
        for (qint64 piece = 1; piece <= content.size() + 1; ++piece) {
            FaultyDisk disk;
            disk.readPiece = piece;
            ASSERT_EQ(readViews(dir.path("f.tvr")), expectedLines(content)) << piece;
        }
    }
    // A file larger than what the reader reads at once: lines cross the end
    // of its buffer at every length, some far longer than the buffer.
    QByteArray large;
    for (int i = 0; large.size() < (3 << 20); ++i) {
        const int length = i % 97 == 0 ? 400000 + i : (i * 7919) % 3001;
        large += QByteArray(length, char('a' + i % 26)) + (i % 5 == 0 ? "\n" : "\r\n");
    }
    dir.write("f.tvr", large);
    const QList<QByteArray> lines = expectedLines(large);
    EXPECT_EQ(readViews(dir.path("f.tvr")), lines);
    FaultyDisk disk;
    disk.readPiece = 65521;
    EXPECT_EQ(readViews(dir.path("f.tvr")), lines);
}

TEST(LineReader, AReadErrorInsideALongLineGivesNoPartOfIt) {
    TempDataFolder dir;
    dir.write("f.tvr", "head\r\n" + QByteArray(1 << 20, 'x') + "\r\ntail");
    FaultyDisk disk;
    disk.badFile = "f.tvr";
    disk.badFrom = 700000;
    LineReader r;
    ASSERT_TRUE(r.open(dir.path("f.tvr")));
    QByteArrayView line;
    ASSERT_TRUE(r.readLine(line));
    EXPECT_EQ(line, "head");
    EXPECT_FALSE(r.readLine(line));
    EXPECT_TRUE(r.failed());
    EXPECT_FALSE(r.readLine(line));
}

TEST(LineReader, MissingFileDoesNotOpen) {
    TempDataFolder dir;
    LineReader r;
    EXPECT_FALSE(r.open(dir.path("none.tvr")));
}

TEST(AtomicWriter, ReplacesTheFileWhole) {
    TempDataFolder dir;
    dir.write("f.tvr", "old content");
    EXPECT_EQ(writeFileAtomically(dir.path("f.tvr"), "new"), Written::Stored);
    EXPECT_EQ(dir.read("f.tvr"), QByteArray("new"));
}

// Numbers of bytes a full disk lets through before it refuses the rest:
// every one for a small file, and around each power of two a buffer could
// have for a large one.
std::vector<qint64> budgets(qint64 size) {
    std::vector<qint64> out;
    for (qint64 b = 0; b < size; ++b) {
        bool near = b < 300 || size - b < 4;
        for (qint64 p = 512; p <= size && !near; p *= 2) near = b + 3 >= p && b <= p + 3;
        if (near) out.push_back(b);
    }
    return out;
}

QByteArray content(qsizetype size, char fill) {
    QByteArray out(size, fill);
    for (qsizetype i = 80; i < size; i += 81) out[i] = '\n';
    return out;
}

TEST(AtomicWriter, AFullDiskAtAnyByteLeavesTheOldFileWholeAndNoScratch) {
    TempDataFolder dir;
    const QByteArray old = content(5000, 'o');
    for (const qsizetype size : {1, 100, 4095, 4096, 4097, 16385, 70000}) {
        const QByteArray fresh = content(size, 'n');
        for (const qint64 budget : budgets(size)) {
            dir.write("f.tvr", old);
            FaultyDisk disk;
            disk.bytesLeft = budget;
            ASSERT_EQ(writeFileAtomically(dir.path("f.tvr"), fresh), Written::Failed) << size << " after " << budget;
            ASSERT_EQ(dir.read("f.tvr"), old) << size << " after " << budget;
            ASSERT_FALSE(dir.exists("f.tvr.nowy")) << size << " after " << budget;
        }
        FaultyDisk disk;
        disk.bytesLeft = size;
        EXPECT_EQ(writeFileAtomically(dir.path("f.tvr"), fresh), Written::Stored) << size;
        EXPECT_EQ(dir.read("f.tvr"), fresh) << size;
    }
}

TEST(AtomicWriter, AFailingSyncCloseOrRenameLeavesTheOldFileWhole) {
    TempDataFolder dir;
    for (const auto op :
         {DiskForTest::Op::Open, DiskForTest::Op::Sync, DiskForTest::Op::Close, DiskForTest::Op::Rename}) {
        dir.write("f.tvr", "old content");
        FaultyDisk disk;
        disk.failing = [op](DiskForTest::Op o, const QString&) { return o == op; };
        EXPECT_EQ(writeFileAtomically(dir.path("f.tvr"), "new"), Written::Failed) << int(op);
        EXPECT_EQ(dir.read("f.tvr"), QByteArray("old content")) << int(op);
        EXPECT_FALSE(dir.exists("f.tvr.nowy")) << int(op);
    }
    EXPECT_EQ(writeFileAtomically(dir.path("missing-dir/f.tvr"), "x"), Written::Failed);
}

TEST(AtomicWriter, AReadOnlyFileIsNeitherReplacedNorAppendedTo) {
    TempDataFolder dir;
    dir.write("f.tvr", "old content");
    ASSERT_TRUE(QFile::setPermissions(dir.path("f.tvr"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    EXPECT_EQ(writeFileAtomically(dir.path("f.tvr"), "new"), Written::Failed);
    EXPECT_EQ(appendWhole(dir.path("f.tvr"), "\r\nmore"), Written::Failed);
    EXPECT_EQ(dir.read("f.tvr"), QByteArray("old content"));
    EXPECT_FALSE(dir.exists("f.tvr.nowy"));
}

TEST(AppendWhole, AFullDiskAtAnyByteLeavesNoTornRecord) {
    TempDataFolder dir;
    const QByteArray old = content(3000, 'o');
    for (const qsizetype size : {2, 60, 4097, 70000}) {
        const QByteArray record = "\r\n" + content(size - 2, 'r');
        for (const qint64 budget : budgets(size)) {
            dir.write("f.tvr", old);
            FaultyDisk disk;
            disk.bytesLeft = budget;
            ASSERT_EQ(appendWhole(dir.path("f.tvr"), record), Written::Failed) << size << " after " << budget;
            ASSERT_EQ(dir.read("f.tvr"), old) << size << " after " << budget;
        }
    }
    dir.write("f.tvr", old);
    EXPECT_EQ(appendWhole(dir.path("f.tvr"), "\r\nlast"), Written::Stored);
    EXPECT_EQ(dir.read("f.tvr"), old + "\r\nlast");
    EXPECT_EQ(appendWhole(dir.path("missing.tvr"), "x"), Written::Failed);
    EXPECT_FALSE(dir.exists("missing.tvr"));
}

TEST(AppendWhole, AFailingSyncOrCloseTakesTheBytesBack) {
    TempDataFolder dir;
    for (const auto op : {DiskForTest::Op::Sync, DiskForTest::Op::Close}) {
        dir.write("f.tvr", "head");
        FaultyDisk disk;
        disk.failing = [op](DiskForTest::Op o, const QString&) { return o == op; };
        EXPECT_EQ(appendWhole(dir.path("f.tvr"), "\r\nrecord"), Written::Failed) << int(op);
        EXPECT_EQ(dir.read("f.tvr"), QByteArray("head")) << int(op);
    }
}

TEST(LineReader, AReadErrorIsNotTheEndOfTheFile) {
    TempDataFolder dir;
    dir.write("f.tvr", "one\r\ntwo\r\nthree\r\nfour");
    FaultyDisk disk;
    disk.badFile = "f.tvr";
    disk.badFrom = 12;
    LineReader r;
    ASSERT_TRUE(r.open(dir.path("f.tvr")));
    QByteArray line;
    QList<QByteArray> lines;
    while (r.readLine(line)) lines << line;
    EXPECT_EQ(lines, (QList<QByteArray>{"one", "two"}));
    EXPECT_TRUE(r.failed());
}

TEST(LineReader, AFolderInPlaceOfAFileFailsToRead) {
    TempDataFolder dir;
    ASSERT_TRUE(QDir(dir.path("")).mkdir("f.tvr"));
    LineReader r;
    QByteArray line;
    if (r.open(dir.path("f.tvr"))) {
        EXPECT_FALSE(r.readLine(line));
        EXPECT_TRUE(r.failed());
    }
}

TEST(OutputFile, AFailedWriteRemovesThePartialFile) {
    TempDataFolder dir;
    FaultyDisk disk;
    disk.bytesLeft = 10;
    OutputFile f;
    ASSERT_TRUE(f.open(dir.path("tmp.tvr")));
    EXPECT_FALSE(f.write("0123456789abcdef", 16));
    EXPECT_FALSE(f.close());
    EXPECT_FALSE(dir.exists("tmp.tvr"));
}

// A writer that failed has no scratch file of its own any more: going away,
// it leaves alone the one another writer of the same file is building now.
TEST(AtomicWriter, AWriterThatFailedLeavesTheNextOnesScratchAlone) {
    TempDataFolder dir;
    for (const auto fails : {DiskForTest::Op::Sync, DiskForTest::Op::Close, DiskForTest::Op::Rename}) {
        SCOPED_TRACE(int(fails));
        dir.write("f.tvr", "old");
        auto first = std::make_unique<AtomicWriter>(dir.path("f.tvr"));
        {
            FaultyDisk disk;
            disk.failing = [fails](DiskForTest::Op o, const QString&) { return o == fails; };
            ASSERT_TRUE(first->open());
            ASSERT_TRUE(first->write("first"));
            ASSERT_EQ(first->commit(), Written::Failed);
        }
        AtomicWriter second(dir.path("f.tvr"));
        ASSERT_TRUE(second.open());
        ASSERT_TRUE(second.write("second"));
        first.reset();
        EXPECT_EQ(second.commit(), Written::Stored);
        EXPECT_EQ(dir.read("f.tvr"), QByteArray("second"));
    }
}

// Opened anew before it was closed, the file lets go of the first one and
// removes it, unfinished as it is.
TEST(OutputFile, OpenedAgainItLetsGoOfTheUnfinishedFile) {
    TempDataFolder dir;
    const auto openFiles = [] {
        return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
    };
    const auto before = openFiles();
    {
        OutputFile f;
        ASSERT_TRUE(f.open(dir.path("a.tvr")));
        ASSERT_TRUE(f.write("partial", 7));
        ASSERT_TRUE(f.open(dir.path("b.tvr")));
        EXPECT_FALSE(dir.exists("a.tvr"));
        ASSERT_TRUE(f.write("whole", 5));
        EXPECT_TRUE(f.close());
    }
    EXPECT_EQ(openFiles(), before);
    EXPECT_EQ(dir.read("b.tvr"), QByteArray("whole"));
}

class ReplaceTogether : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("a.tvr", "old a");
        dir.write("b.tvr", "old b");
    }
    bool replace(QString* failed = nullptr) {
        AtomicWriter a(dir.path("a.tvr"), kSum), b(dir.path("b.tvr"), kSum);
        return a.open() && a.write("new a") && a.prepare() && b.open() && b.write("new b") && b.prepare() &&
               replaceTogether({&a, &b}, failed) == Replacement::Done;
    }
    QStringList files() const { return QDir(dir.path("")).entryList(QDir::Files, QDir::Name); }
    TempDataFolder dir;
};

TEST_F(ReplaceTogether, PutsEveryFileInPlaceAndLeavesNothingElse) {
    ASSERT_TRUE(replace());
    EXPECT_EQ(dir.read("a.tvr"), QByteArray("new a"));
    EXPECT_EQ(dir.read("b.tvr"), QByteArray("new b"));
    EXPECT_EQ(files(), (QStringList{"a.tvr", "b.tvr"}));
}

TEST_F(ReplaceTogether, AFileThatCannotBeReplacedLeavesThemAllAsTheyWere) {
    // The second file's rename fails at each of its two renames in turn.
    for (int failAt : {1, 2}) {
        SetUp();
        FaultyDisk disk;
        int renames = 0;
        disk.failing = [&](DiskForTest::Op op, const QString& path) {
            return op == DiskForTest::Op::Rename && (path.endsWith("b.tvr") || path.endsWith("b.tvr.stary")) &&
                   ++renames == failAt;
        };
        QString failed;
        EXPECT_FALSE(replace(&failed)) << failAt;
        EXPECT_TRUE(failed.endsWith("b.tvr")) << failed.toStdString();
        EXPECT_EQ(dir.read("a.tvr"), QByteArray("old a")) << failAt;
        EXPECT_EQ(dir.read("b.tvr"), QByteArray("old b")) << failAt;
        EXPECT_EQ(files(), (QStringList{"a.tvr", "b.tvr"})) << failAt;
    }
    // A read-only file is refused before anything moves.
    ASSERT_TRUE(QFile::setPermissions(dir.path("b.tvr"), QFile::ReadOwner));
    EXPECT_FALSE(replace());
    EXPECT_EQ(dir.read("a.tvr"), QByteArray("old a"));
    EXPECT_EQ(files(), (QStringList{"a.tvr", "b.tvr"}));
}

TEST_F(ReplaceTogether, TheNextStartFinishesAReplacementCutShortAndClearsLeftovers) {
    // What a crash after the first file was put in place leaves behind.
    dir.write("zamiana.tvr", "[Zamiana plikow]\r\na.tvr;\r\nb.tvr;");
    dir.write("a.tvr", "new a");
    dir.write("a.tvr.stary", "old a");
    dir.write("b.tvr.nowy", "new b");
    dir.write("c.tvr.nowy", "never put in place");
    ASSERT_TRUE(finishInterruptedReplacement(dir.path("")));
    EXPECT_EQ(dir.read("a.tvr"), QByteArray("new a"));
    EXPECT_EQ(dir.read("b.tvr"), QByteArray("new b"));
    EXPECT_EQ(files(), (QStringList{"a.tvr", "b.tvr"}));
    // Without a marker, scratch files are only removed.
    dir.write("a.tvr.nowy", "half");
    dir.write("b.tvr.stary", "old");
    ASSERT_TRUE(finishInterruptedReplacement(dir.path("")));
    EXPECT_EQ(dir.read("a.tvr"), QByteArray("new a"));
    EXPECT_EQ(files(), (QStringList{"a.tvr", "b.tvr"}));
}

// A real full disk.
class OnAFullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.error();
    }
    void fill() { ASSERT_TRUE(disk.fill("filler")); }
    TempDataFolder dir;
    SmallTmpfs disk{dir.path(""), "256k"};
};

TEST_F(OnAFullDisk, NeitherARewriteNorAnAppendDamagesAFile) {
    // The old file ends 100 bytes short of a page, so an append starts on it
    // and tears where the next page cannot be had.
    const QByteArray old = content(3 * 4096 - 100, 'o');
    ASSERT_EQ(writeFileAtomically(dir.path("f.tvr"), old), Written::Stored);
    fill();
    EXPECT_EQ(writeFileAtomically(dir.path("f.tvr"), content(20000, 'n')), Written::Failed);
    EXPECT_FALSE(dir.exists("f.tvr.nowy"));
    EXPECT_EQ(appendWhole(dir.path("f.tvr"), "\r\n" + content(3000, 'r')), Written::Failed);
    EXPECT_EQ(dir.read("f.tvr"), old);
    // Room again: both go through.
    QFile::remove(dir.path("filler"));
    EXPECT_EQ(appendWhole(dir.path("f.tvr"), "\r\nr"), Written::Stored);
    EXPECT_EQ(writeFileAtomically(dir.path("f.tvr"), "new"), Written::Stored);
    EXPECT_EQ(dir.read("f.tvr"), QByteArray("new"));
}

// ---- a data file that is there but cannot be read

TEST(LineReader, APipeOrAFolderInPlaceOfAFileIsRefusedAtOnceAndIsNotMissing) {
    TempDataFolder dir;
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.path("pipe.tvr")).constData(), 0666), 0);
    ASSERT_TRUE(QDir(dir.path("")).mkdir("folder.tvr"));
    const struct {
        const char* name;
        bool missing;
    } cases[] = {{"pipe.tvr", false}, {"folder.tvr", false}, {"none.tvr", true}};
    for (const auto& c : cases) {
        LineReader r;
        // A pipe with no writer would hold open() forever without the refusal.
        EXPECT_FALSE(r.open(dir.path(c.name))) << c.name;
        EXPECT_EQ(r.missing(), c.missing) << c.name;
        EXPECT_EQ(isMissing(dir.path(c.name)), c.missing) << c.name;
    }
    // Nor is anything appended to a pipe: it would wait for a reader.
    EXPECT_EQ(appendWhole(dir.path("pipe.tvr"), "x"), Written::Failed);
    // A link to a place that is gone (a share offline) is there, not missing.
    ASSERT_TRUE(QFile::link(dir.path("gone/sprawdze.tvr"), dir.path("link.tvr")));
    EXPECT_FALSE(isMissing(dir.path("link.tvr")));
}

TEST(Checksum, IsTheSameWhateverPiecesTheBytesComeIn) {
    const QByteArray bytes = content(1000, 'a') + "tail";
    Checksum whole;
    whole.add(bytes.constData(), bytes.size());
    for (qsizetype piece : {1, 7, 31, 32, 33, 100}) {
        Checksum pieces;
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            pieces.add(bytes.constData() + at, std::min(piece, bytes.size() - at));
        EXPECT_EQ(pieces.value(), whole.value()) << piece;
    }
    Checksum shorter;
    shorter.add(bytes.constData(), bytes.size() - 1);
    EXPECT_NE(shorter.value(), whole.value());
    QByteArray changed = bytes;
    changed[500] = 'b';
    Checksum other;
    other.add(changed.constData(), changed.size());
    EXPECT_NE(other.value(), whole.value());
}

// ---- the note of a replacement

TEST_F(ReplaceTogether, TheNextStartPutsInPlaceOnlyTheVersionsTheMarkerRecorded) {
    // The marker as this replacement writes it, for new versions "new a" and "new b".
    QByteArray marker;
    {
        AtomicWriter a(dir.path("a.tvr"), kSum), b(dir.path("b.tvr"), kSum);
        ASSERT_TRUE(a.open() && a.write("new a") && a.prepare() && b.open() && b.write("new b") && b.prepare());
        marker = "[Zamiana plikow 2]\r\na.tvr;" + QByteArray::number(a.size()) + ';' +
                 QByteArray::number(a.checksum(), 16) + ";\r\nb.tvr;" + QByteArray::number(b.size()) + ';' +
                 QByteArray::number(b.checksum(), 16) + ";\r\n[Koniec]";
    }
    const struct {
        const char* what;
        QByteArray a, aScratch, b, bScratch;  // "-" for no file
        bool finished;
        QByteArray aAfter, bAfter;
    } cases[] = {
        {"cut short before any rename", "old a", "new a", "old b", "new b", true, "new a", "new b"},
        {"cut short after the first rename", "new a", "-", "-", "new b", true, "new a", "new b"},
        {"every file in place, marker left", "new a", "-", "new b", "-", true, "new a", "new b"},
        // A later rewrite cut short beside a marker that was never removed: its
        // half-written version must not replace the good file.
        {"a torn version of a later rewrite", "new a", "-", "new b", "new", true, "new a", "new b"},
        {"a whole but different version", "new a", "-", "new b", "other", true, "new a", "new b"},
        // Neither in place nor beside it: nothing is moved, whatever lies there.
        {"no version the marker knows", "new a", "-", "changed b", "torn", false, "new a", "changed b"},
        // The marker and the new versions go to disk together, so a power
        // loss may keep the marker without them all; nothing was moved yet.
        {"a new version that never reached the disk", "old a", "new a", "old b", "", true, "old a", "old b"},
        {"no new version on disk", "old a", "-", "old b", "-", true, "old a", "old b"},
    };
    for (const auto& c : cases) {
        for (const QString& f : files()) QFile::remove(dir.path(f));
        const auto put = [&](const char* name, const QByteArray& bytes) {
            if (bytes != "-") dir.write(name, bytes);
        };
        put("a.tvr", c.a);
        put("a.tvr.nowy", c.aScratch);
        put("b.tvr", c.b);
        put("b.tvr.nowy", c.bScratch);
        dir.write("zamiana.tvr", marker);
        QString failed;
        EXPECT_EQ(finishInterruptedReplacement(dir.path(""), &failed), c.finished) << c.what;
        EXPECT_EQ(dir.read("a.tvr"), c.aAfter) << c.what;
        EXPECT_EQ(dir.read("b.tvr"), c.bAfter) << c.what;
        if (c.finished) {
            EXPECT_EQ(files(), (QStringList{"a.tvr", "b.tvr"})) << c.what;
        } else {
            // Nothing moved; the file is named and the marker stays for someone to look at.
            EXPECT_TRUE(failed.endsWith("b.tvr")) << c.what;
            EXPECT_TRUE(dir.exists("zamiana.tvr")) << c.what;
        }
    }
}

TEST_F(ReplaceTogether, AMarkerCutShortWhileWrittenMovesNothing) {
    // The marker as a replacement leaves it just before it moves anything.
    QByteArray marker;
    {
        FaultyDisk disk;
        disk.failing = [](DiskForTest::Op op, const QString& path) {
            return op == DiskForTest::Op::Rename && path.endsWith("a.tvr.stary");
        };
        AtomicWriter a(dir.path("a.tvr"), kSum), b(dir.path("b.tvr"), kSum);
        ASSERT_TRUE(a.open() && a.write("new a") && b.open() && b.write("new b"));
        setStepHookForTest([&](const QString& step) {
            if (step == "zapisano zamiana.tvr") marker = dir.read("zamiana.tvr");
        });
        EXPECT_EQ(replaceTogether({&a, &b}), Replacement::Failed);
        setStepHookForTest(nullptr);
    }
    ASSERT_TRUE(marker.endsWith("\r\n[Koniec]")) << marker.toStdString();
    // Every length it may have on disk after a power loss: whole, the new
    // versions go in; any shorter, the old files stay and nothing is left.
    for (qsizetype length = 0; length <= marker.size(); ++length) {
        for (const QString& f : files()) QFile::remove(dir.path(f));
        dir.write("a.tvr", "old a");
        dir.write("b.tvr", "old b");
        dir.write("a.tvr.nowy", "new a");
        dir.write("b.tvr.nowy", "new b");
        dir.write("zamiana.tvr", marker.left(length));
        const bool whole = length == marker.size();
        ASSERT_TRUE(finishInterruptedReplacement(dir.path(""))) << length;
        EXPECT_EQ(dir.read("a.tvr"), QByteArray(whole ? "new a" : "old a")) << length;
        EXPECT_EQ(dir.read("b.tvr"), QByteArray(whole ? "new b" : "old b")) << length;
        EXPECT_EQ(files(), (QStringList{"a.tvr", "b.tvr"})) << length;
    }
}

TEST_F(ReplaceTogether, AMarkerThatCannotBeRemovedIsReportedAndBlocksEveryWriteUntilTheNextStart) {
    {
        FaultyDisk disk;
        disk.failing = [](DiskForTest::Op op, const QString& path) {
            return op == DiskForTest::Op::Remove && path.endsWith("zamiana.tvr");
        };
        AtomicWriter a(dir.path("a.tvr"), kSum), b(dir.path("b.tvr"), kSum);
        ASSERT_TRUE(a.open() && a.write("new a") && b.open() && b.write("new b"));
        EXPECT_EQ(replaceTogether({&a, &b}), Replacement::MarkerLeft);
    }
    EXPECT_EQ(dir.read("a.tvr"), QByteArray("new a"));
    EXPECT_EQ(dir.read("b.tvr"), QByteArray("new b"));
    EXPECT_TRUE(dir.exists("zamiana.tvr"));
    // Till the next start nothing is written: a new version now would be
    // taken for the marker's and could be put in place half-written.
    EXPECT_TRUE(writesBlocked());
    EXPECT_EQ(writeFileAtomically(dir.path("b.tvr"), "later"), Written::Failed);
    EXPECT_EQ(appendWhole(dir.path("a.tvr"), "later"), Written::Failed);
    EXPECT_FALSE(dir.exists("b.tvr.nowy"));
    EXPECT_EQ(dir.read("b.tvr"), QByteArray("new b"));
    // The next start finds both versions in place and clears the marker.
    EXPECT_TRUE(finishInterruptedReplacement(dir.path("")));
    EXPECT_FALSE(writesBlocked());
    EXPECT_EQ(files(), (QStringList{"a.tvr", "b.tvr"}));
    EXPECT_EQ(writeFileAtomically(dir.path("b.tvr"), "later"), Written::Stored);
}

// The new bytes in place are stored, whether or not their folder can then be
// synced: a write said to have failed would be made again, and stored twice.
TEST(Written, BytesInPlaceWhoseFolderCannotBeSyncedAreStoredButUnconfirmed) {
    TempDataFolder dir;  // the data folder, where the note of an append lies
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString newFile = QDir(elsewhere.path()).filePath("new.csv");
    const struct {
        const char* what;
        std::function<Written()> write;
        QString file;
        QByteArray after;
        QString unsyncedFolder;  // whose sync fails
        const char* from;        // once this step is past
    } cases[] = {
        {"a new version put in place", [&] { return writeFileAtomically(dir.path("f.tvr"), "new"); }, dir.path("f.tvr"),
         "new", dir.path(""), "zamieniono f.tvr"},
        {"an append whose note's removal may not last", [&] { return appendWhole(dir.path("f.tvr"), "\r\nrecord"); },
         dir.path("f.tvr"), "old\r\nrecord", dir.path(""), "dopisano f.tvr"},
        {"a file an append made, in a folder of its own", [&] { return appendWhole(newFile, "block", true); }, newFile,
         "block", elsewhere.path(), "dopisano new.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("f.tvr", "old");
        QFile::remove(newFile);
        FaultyDisk disk;
        bool past = false;
        setStepHookForTest([&](const QString& step) { past = past || step == c.from; });
        disk.failing = [&](DiskForTest::Op op, const QString& path) {
            return op == DiskForTest::Op::SyncFolder && past && QDir(path) == QDir(c.unsyncedFolder);
        };
        EXPECT_EQ(c.write(), Written::Unconfirmed);
        setStepHookForTest(nullptr);
        QFile file(c.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.after);
        // Nothing left for the next start to take back.
        EXPECT_EQ(QDir(dir.path("")).entryList(QDir::Files), QStringList{"f.tvr"});
        EXPECT_FALSE(writesBlocked());
    }
}

TEST_F(ReplaceTogether, AFolderThatCannotBeSyncedLeavesTheMarkerOrReplacesNothing) {
    dir.write("f.tvr", "old");
    dir.write("g.tvr", "old g");
    FaultyDisk disk;
    bool markerWritten = false;
    setStepHookForTest([&](const QString& step) { markerWritten = markerWritten || step == "zapisano zamiana.tvr"; });
    // A marker that may not survive a power cut replaces nothing.
    {
        AtomicWriter f(dir.path("f.tvr"), kSum), g(dir.path("g.tvr"), kSum);
        ASSERT_TRUE(f.open() && f.write("f2") && g.open() && g.write("g2"));
        disk.failing = [](DiskForTest::Op op, const QString&) { return op == DiskForTest::Op::SyncFolder; };
        EXPECT_EQ(replaceTogether({&f, &g}), Replacement::Failed);
        EXPECT_EQ(dir.read("g.tvr"), QByteArray("old g"));
        EXPECT_FALSE(dir.exists("zamiana.tvr"));
    }
    // Renames that may not survive a power cut leave the marker for the next start.
    disk.failing = [&](DiskForTest::Op op, const QString&) {
        return op == DiskForTest::Op::SyncFolder && markerWritten;
    };
    AtomicWriter f(dir.path("f.tvr"), kSum), g(dir.path("g.tvr"), kSum);
    ASSERT_TRUE(f.open() && f.write("f2") && g.open() && g.write("g2"));
    EXPECT_EQ(replaceTogether({&f, &g}), Replacement::MarkerLeft);
    setStepHookForTest(nullptr);
    EXPECT_EQ(dir.read("g.tvr"), QByteArray("g2"));
    EXPECT_TRUE(dir.exists("zamiana.tvr"));
}

// ---- the note of an append

TEST(AppendWhole, TheNextStartTakesBackAnAppendACrashCutShort) {
    TempDataFolder dir;
    const QByteArray old = "head\r\nrec1";
    const struct {
        const char* what;
        QByteArray file;       // "-": no file, which the append creates
        const char* crash;     // the step after which the append ends; nullptr: in the middle of its bytes
        QByteArray meanwhile;  // what someone else makes of the file before the next start; "" nothing
        QByteArray after;      // "-": no file
    } cases[] = {
        {"the append never began", old, "zapisano dopisanie.tvr", "", old},
        {"a torn record after the old end", old, nullptr, "", old},
        {"the whole append, note not yet removed", old, "dopisano f.csv", "", old},
        {"the file made shorter since by someone else", old, "dopisano f.csv", "head", "head"},
        {"a file the append created, never written", "-", "zapisano dopisanie.tvr", "", "-"},
        {"a file the append created, half written", "-", nullptr, "", "-"},
        {"a file the append created, whole", "-", "dopisano f.csv", "", "-"},
        {"a file the append created, its name on disk", "-", "zsynchronizowano folder f.csv", "", "-"},
    };
    const QByteArray record = "\r\nrec2 " + QByteArray(5000, 'r');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(dir.path("f.csv"));
        if (c.file != "-") dir.write("f.csv", c.file);
        const auto append = [&] { appendWhole(dir.path("f.csv"), record, true); };
        if (c.crash) {
            crashAfterStep(QString::fromLatin1(c.crash), append);
        } else {
            // Write 0 is the note's; write 1 the record's.
            crashInTheMiddleOfWrite(1, append, c.what);
            ASSERT_TRUE(dir.exists("f.csv"));
            ASSERT_NE(dir.read("f.csv"), c.file);
        }
        if (!c.meanwhile.isEmpty()) dir.write("f.csv", c.meanwhile);
        // The note the append wrote, read by the next start.
        EXPECT_TRUE(writesBlocked());
        ASSERT_TRUE(finishInterruptedAppend(dir.path("")));
        EXPECT_EQ(dir.exists("f.csv") ? dir.read("f.csv") : QByteArray("-"), c.after);
        EXPECT_FALSE(dir.exists("dopisanie.tvr"));
        EXPECT_FALSE(writesBlocked());
    }
}

TEST(AppendWhole, ANoteThatCannotBeRemovedTakesTheAppendBack) {
    TempDataFolder dir;
    // Reported as done, the bytes would be taken back by the next start.
    const struct {
        const char* what;
        const char* file;
        QByteArray before;  // "-": no file, which the append creates
    } cases[] = {
        {"appended to", "f.tvr", "old"},
        // Created by the append, the file goes again.
        {"created by the append", "new.csv", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before != "-") dir.write(c.file, c.before);
        {
            FaultyDisk disk;
            int removals = 0;
            disk.failing = [&](DiskForTest::Op op, const QString& path) {
                return op == DiskForTest::Op::Remove && path.endsWith("dopisanie.tvr") && ++removals == 1;
            };
            EXPECT_EQ(appendWhole(dir.path(c.file), "\r\nnew", true), Written::Failed);
        }
        EXPECT_EQ(dir.exists(c.file) ? dir.read(c.file) : QByteArray("-"), c.before);
        EXPECT_FALSE(dir.exists("dopisanie.tvr"));
        EXPECT_FALSE(writesBlocked());
    }
    EXPECT_EQ(appendWhole(dir.path("other.csv"), "block"), Written::Failed);
    EXPECT_FALSE(dir.exists("other.csv"));
}
