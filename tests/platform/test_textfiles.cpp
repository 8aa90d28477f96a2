#include "platform/TextFiles.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace platform;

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
    const struct { QByteArray content; QList<QByteArray> lines; } cases[] = {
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

TEST(LineReader, MissingFileDoesNotOpen) {
    TempDataFolder dir;
    LineReader r;
    EXPECT_FALSE(r.open(dir.path("none.tvr")));
}

TEST(AtomicWriter, ReplacesTheFileWhole) {
    TempDataFolder dir;
    dir.write("f.tvr", "old content");
    EXPECT_TRUE(writeFileAtomically(dir.path("f.tvr"), "new"));
    EXPECT_EQ(dir.read("f.tvr"), QByteArray("new"));
}

TEST(AtomicWriter, AFailedWriteLeavesTheOldFileWhole) {
    TempDataFolder dir;
    dir.write("f.tvr", "old content");
    setWriteFaultForTest([](const QString& p) { return p.endsWith("f.tvr"); });
    AtomicWriter w(dir.path("f.tvr"));
    EXPECT_FALSE(w.open() && (w.write("partial"), w.commit()));
    setWriteFaultForTest(nullptr);
    EXPECT_EQ(dir.read("f.tvr"), QByteArray("old content"));
    EXPECT_FALSE(writeFileAtomically(dir.path("missing-dir/f.tvr"), "x"));
}
