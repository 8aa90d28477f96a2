// The file layer on Windows: data files are binary (a written CR LF stays CR
// LF, a byte 0x1A is read like any other), a new version replaces an existing
// file, a read-only file is refused, any folder name works, and a failure at
// any step leaves the old files as they were. Run under Wine.

#include "FaultyDisk.h"
#include "platform/DataFolder.h"
#include "platform/TextFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <windows.h>

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

bool put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

std::vector<QByteArray> linesOf(const QString& path) {
    std::vector<QByteArray> lines;
    platform::LineReader reader;
    QByteArray line;
    if (!reader.open(path)) return lines;
    while (reader.readLine(line)) lines.push_back(line);
    return lines;
}

// Folders of the test: a plain one and one whose name has Polish letters.
class PlikiWindows : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        folder = QDir(root.path()).filePath(QString::fromUtf8(GetParam()));
        ASSERT_TRUE(QDir().mkpath(folder));
        platform::setDataFolder(folder);
    }
    QString path(const char* name) const { return QDir(folder).filePath(QString::fromLatin1(name)); }
    QStringList entries() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir root;
    QString folder;
};

TEST_P(PlikiWindows, WritesAndReadsTheBytesAsTheyAre) {
    // CR LF line ends, Windows-1250 letters, and a byte 0x1A that text mode
    // would take for the end of the file.
    const QByteArray bytes(
        "[Czujniki]\r\n\xA3\xF3\x9F\r\nA\x1A"
        "B;\r\nkoniec\r\n",
        30);
    ASSERT_EQ(platform::writeFileAtomically(path("czujniki.tvr"), bytes), platform::Written::Stored);
    EXPECT_EQ(bytesOf(path("czujniki.tvr")), bytes);
    const std::vector<QByteArray> expected = {"[Czujniki]", "\xA3\xF3\x9F",
                                              QByteArray("A\x1A"
                                                         "B;",
                                                         4),
                                              "koniec"};
    EXPECT_EQ(linesOf(path("czujniki.tvr")), expected);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("czujniki.tvr")});
}

TEST_P(PlikiWindows, ANewVersionReplacesTheFileThatIsThere) {
    ASSERT_TRUE(put(path("czujniki.tvr"), "stary\r\n"));
    ASSERT_EQ(platform::writeFileAtomically(path("czujniki.tvr"), "nowy\r\n"), platform::Written::Stored);
    EXPECT_EQ(bytesOf(path("czujniki.tvr")), "nowy\r\n");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("czujniki.tvr")});
}

TEST_P(PlikiWindows, AnAppendAddsItsBytesAtTheEndAndLeavesNoNote) {
    ASSERT_TRUE(put(path("sprawdze.tvr"), "[Sprawdzenia]\r\n"));
    ASSERT_EQ(platform::appendWhole(path("sprawdze.tvr"), "\r\n1;A;"), platform::Written::Stored);
    ASSERT_EQ(platform::appendWhole(path("sprawdze.tvr"), "\r\n2;B;"), platform::Written::Stored);
    EXPECT_EQ(bytesOf(path("sprawdze.tvr")), "[Sprawdzenia]\r\n\r\n1;A;\r\n2;B;");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("sprawdze.tvr")});
}

TEST_P(PlikiWindows, AReadOnlyFileIsNeitherReplacedNorAppendedTo) {
    ASSERT_TRUE(put(path("czujniki.tvr"), "stary\r\n"));
    ASSERT_TRUE(SetFileAttributesW(QDir::toNativeSeparators(path("czujniki.tvr")).toStdWString().c_str(),
                                   FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(platform::writeFileAtomically(path("czujniki.tvr"), "nowy\r\n"), platform::Written::Failed);
    EXPECT_EQ(platform::appendWhole(path("czujniki.tvr"), "dopisek"), platform::Written::Failed);
    EXPECT_EQ(bytesOf(path("czujniki.tvr")), "stary\r\n");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("czujniki.tvr")});
    SetFileAttributesW(QDir::toNativeSeparators(path("czujniki.tvr")).toStdWString().c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_P(PlikiWindows, TwoFilesAreReplacedTogether) {
    ASSERT_TRUE(put(path("czujniki.tvr"), "rejestr stary\r\n"));
    ASSERT_TRUE(put(path("sprawdze.tvr"), "sprawdzenia stare\r\n"));
    platform::AtomicWriter a(path("czujniki.tvr"), platform::AtomicWriter::Checksummed::Yes);
    platform::AtomicWriter b(path("sprawdze.tvr"), platform::AtomicWriter::Checksummed::Yes);
    ASSERT_TRUE(a.open() && a.write("rejestr nowy\r\n") && b.open() && b.write("sprawdzenia nowe\r\n"));
    EXPECT_EQ(platform::replaceTogether({&a, &b}), platform::Replacement::Done);
    EXPECT_EQ(bytesOf(path("czujniki.tvr")), "rejestr nowy\r\n");
    EXPECT_EQ(bytesOf(path("sprawdze.tvr")), "sprawdzenia nowe\r\n");
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("czujniki.tvr"), QStringLiteral("sprawdze.tvr")}));
}

// A failure at each step of each kind of write leaves the old bytes and no
// file beside them, as on Linux.
TEST_P(PlikiWindows, AFailureAtAnyStepLeavesTheOldFiles) {
    using Op = platform::DiskForTest::Op;
    const struct {
        const char* name;
        Op op;
        const char* file;  // where the step fails
    } cases[] = {
        {"the scratch file cannot be opened", Op::Open, "czujniki.tvr.nowy"},
        {"the new version cannot be synced", Op::Sync, "czujniki.tvr.nowy"},
        {"the new version cannot be closed", Op::Close, "czujniki.tvr.nowy"},
        {"the second file cannot be put in place", Op::Rename, "sprawdze.tvr"},
        {"the marker cannot be written", Op::Open, "zamiana.tvr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(put(path("czujniki.tvr"), "rejestr stary\r\n"));
        ASSERT_TRUE(put(path("sprawdze.tvr"), "sprawdzenia stare\r\n"));
        FaultyDisk disk;
        const QString at = path(c.file);
        // Once: taking the files back is not made to fail as well.
        int failures = 1;
        disk.failing = [&](Op op, const QString& p) { return op == c.op && p == at && failures-- > 0; };
        {
            // The writers go as a command's do, with their scratch files.
            platform::AtomicWriter a(path("czujniki.tvr"), platform::AtomicWriter::Checksummed::Yes);
            platform::AtomicWriter b(path("sprawdze.tvr"), platform::AtomicWriter::Checksummed::Yes);
            const bool written = a.open() && a.write("rejestr nowy\r\n") && b.open() && b.write("sprawdzenia nowe\r\n");
            if (written) {
                EXPECT_EQ(platform::replaceTogether({&a, &b}), platform::Replacement::Failed);
            }
        }
        EXPECT_EQ(bytesOf(path("czujniki.tvr")), "rejestr stary\r\n");
        EXPECT_EQ(bytesOf(path("sprawdze.tvr")), "sprawdzenia stare\r\n");
        EXPECT_EQ(entries().join(QLatin1Char(' ')).toStdString(), "czujniki.tvr sprawdze.tvr");
    }
}

TEST_P(PlikiWindows, AFullDiskLeavesAnAppendedFileAsItWas) {
    ASSERT_TRUE(put(path("sprawdze.tvr"), "[Sprawdzenia]\r\n"));
    FaultyDisk disk;
    disk.bytesLeft = 200;  // the note fits, the record does not
    EXPECT_EQ(platform::appendWhole(path("sprawdze.tvr"), QByteArray(1000, 'x')), platform::Written::Failed);
    EXPECT_EQ(bytesOf(path("sprawdze.tvr")), "[Sprawdzenia]\r\n");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("sprawdze.tvr")});
}

INSTANTIATE_TEST_SUITE_P(Foldery, PlikiWindows, testing::Values("dane", "Dane Łódź ząb"));

}  // namespace
