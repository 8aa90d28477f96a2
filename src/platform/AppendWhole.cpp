// Appending to a file whole, with the note "dopisanie.tvr" that lets the next
// start take back an append that a crash cut short.
#include "platform/DataFolder.h"
#include "platform/FileSystem.h"
#include "platform/TextFiles.h"
#include "platform/WriteNotes.h"

#include <QDir>

namespace platform {

using namespace files;

namespace {
constexpr char kAppendNoteHeader[] = "[Dopisywanie]";

QString dataFolderPath() { return QDir(dataFolder()).absolutePath(); }

// Cuts the file back to `length` and makes sure it took effect on disk.
bool cutBack(int fd, const QString& path, qint64 length) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (allowed(DiskForTest::Op::Truncate, path) && truncateTo(fd, length)) rawSync(fd);
        if (fileSize(fd) == length) return true;
    }
    return false;
}

QString appendNotePath() { return QDir(dataFolderPath()).filePath(QLatin1String(kAppendNoteName)); }

// The note: the file appended to, and its length before, -1 when the append creates it.
QByteArray appendNoteBytes(const QString& path, qint64 before) {
    return QByteArray(kAppendNoteHeader) + kLineEnd + QFileInfo(path).absoluteFilePath().toUtf8().toPercentEncoding() +
           ';' + QByteArray::number(before) + ';';
}

bool removeNote(const QString& note) {
    if (!sysRemove(note)) return false;
    step(QStringLiteral("usunieto ") + QFileInfo(note).fileName());
    return syncFolder(folderOf(note));
}

// Takes the append back: the file cut to its old length, or removed when the append made it.
bool takeBack(int fd, const QString& path, qint64 before) {
    if (before >= 0) return cutBack(fd, path, before);
    return sysRemove(path) && syncFolder(folderOf(path));
}
}  // namespace

bool writesBlocked() { return notePending(dataFolderPath()); }

Written appendWhole(const QString& path, const QByteArray& bytes, bool createIfMissing) {
    if (writesBlocked()) return Written::Failed;
    const bool create = missingEntry(path);
    if (create && !createIfMissing) return Written::Failed;
    if (!create && readOnly(path)) return Written::Failed;
    // An existing file is opened first, for its length; a new one is made
    // only once the note is there, so that a crash in between never leaves
    // an empty file behind.
    int fd = create ? -1 : sysOpen(path, O_WRONLY | O_APPEND);
    if (!create && fd < 0) return Written::Failed;
    const qint64 size = create ? 0 : fileSize(fd);
    if (size < 0) {
        rawClose(fd);
        return Written::Failed;
    }
    const qint64 before = create ? -1 : size;
    // The note goes first: from here on a crash leaves the file for the next
    // start to take back to where it ended, or to remove.
    // A note that may not survive a power cut could not take a torn append back.
    const QString note = appendNotePath();
    if (writeFileAtomically(note, appendNoteBytes(path, before)) != Written::Stored) {
        if (fd >= 0) rawClose(fd);
        sysRemove(note);
        return Written::Failed;
    }
    step(QStringLiteral("zapisano ") + QLatin1String(kAppendNoteName));
    if (create) {
        // A file made but then found unusable is removed by the open itself.
        fd = sysOpen(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL);
        if (fd < 0) {
            removeNote(note);
            return Written::Failed;
        }
    }
    // Takes the bytes back once the descriptor is closed, and the note with them.
    const auto takeBackClosed = [&] {
        const int again = before >= 0 ? sysOpen(path, O_WRONLY) : -1;
        if (before >= 0 && again < 0) return;
        if (takeBack(again, path, before)) removeNote(note);
        if (again >= 0) rawClose(again);
    };
    const bool written = writeAll(fd, path, bytes.constData(), bytes.size()) && sysSync(fd, path);
    step(QStringLiteral("dopisano ") + QFileInfo(path).fileName());
    if (!written) {
        // A torn record would be an unreadable last line: the file goes back.
        if (takeBack(fd, path, before)) removeNote(note);
        rawClose(fd);
        return Written::Failed;
    }
    // A close that fails after the sync takes the bytes back all the same.
    if (!sysClose(fd, path)) {
        takeBackClosed();
        return Written::Failed;
    }
    // The name of a file the append made is on disk only with its folder.
    const bool nameSynced = !create || syncFolder(folderOf(path));
    if (create) step(QStringLiteral("zsynchronizowano folder ") + QFileInfo(path).fileName());
    if (!sysRemove(note)) {
        // A note that stays would make the next start take back an append
        // that was reported as done: the append is taken back now instead.
        takeBackClosed();
        return Written::Failed;
    }
    step(QStringLiteral("usunieto ") + QLatin1String(kAppendNoteName));
    // A removal that is not sure to be on disk may be undone by a power cut,
    // and the next start would then take the append back: the bytes are in,
    // but not yet for sure.
    const bool noteGone = syncFolder(folderOf(note));
    return nameSynced && noteGone ? Written::Stored : Written::Unconfirmed;
}

bool finishInterruptedAppend(const QString& folder, QString* failedPath) {
    const QString note = QDir(folder).filePath(QLatin1String(kAppendNoteName));
    const auto fail = [failedPath](const QString& path) {
        if (failedPath) *failedPath = path;
        return false;
    };
    if (!exists(note)) return true;
    LineReader reader;
    QByteArray line;
    if (!reader.open(note) || !reader.readLine(line) || line != kAppendNoteHeader) {
        // A note that was never whole: its append had not begun.
        if (reader.failed() || !reader.isOpen()) return fail(note);
        return removeNote(note) || fail(note);
    }
    if (!reader.readLine(line)) return reader.failed() ? fail(note) : (removeNote(note) || fail(note));
    const QList<QByteArray> fields = line.split(';');
    bool ok = fields.size() >= 2;
    const qint64 before = ok ? fields[1].toLongLong(&ok) : 0;
    if (!ok) return removeNote(note) || fail(note);
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(fields[0]));
    if (!missingEntry(path)) {
        const int fd = sysOpen(path, O_WRONLY);
        if (fd < 0) return fail(path);
        const qint64 size = fileSize(fd);
        bool back = size >= 0;
        // A file shorter than before was changed by someone else since: left alone.
        if (back && (before < 0 || size > before)) back = takeBack(fd, path, before);
        rawClose(fd);
        if (!back) return fail(path);
    }
    return removeNote(note) || fail(note);
}

}  // namespace platform
