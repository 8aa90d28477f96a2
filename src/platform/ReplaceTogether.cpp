// Replacing several files together, with the marker "zamiana.tvr" that lets
// the next start finish (or clear) a replacement that a crash cut short.
#include "platform/FileSystem.h"
#include "platform/TextFiles.h"
#include "platform/WriteNotes.h"

#include <QDir>
#include <QDirIterator>

namespace platform {

using namespace files;

namespace {

constexpr size_t kChunk = 1 << 16;
// The marker of this version, which goes to disk together with the new
// versions, and so ends with a line of its own: without it, it was cut short.
constexpr char kMarkerHeader[] = "[Zamiana plikow 2]";
constexpr char kMarkerEnd[] = "[Koniec]";
// The marker of older versions, put in place whole before the new versions
// were on disk.
constexpr char kOldMarkerHeader[] = "[Zamiana plikow]";

QString backupPath(const QString& path) { return path + QLatin1String(kBackupSuffix); }

// One line per new version: its name, length and checksum, so the next start
// puts in place only the very versions this replacement prepared; then the
// end line.
QByteArray markerBytes(const std::vector<AtomicWriter*>& files) {
    QByteArray out = kMarkerHeader;
    for (const AtomicWriter* f : files)
        out += kLineEnd + native(QFileInfo(f->path()).fileName()) + ';' + QByteArray::number(f->size()) + ';' +
               QByteArray::number(f->checksum(), 16) + ';';
    return out + kLineEnd + kMarkerEnd;
}

struct MarkedFile {
    QString name;
    bool verifiable = false;  // a marker of an older version names the files only
    qint64 size = 0;
    quint64 checksum = 0;
};

enum class MarkerRead {
    Whole,
    CutShort,    // cut short while it was written: nothing was moved
    Old,         // an older version's, whole whenever it is there
    Unreadable,  // a read error, or a line that is no marker's
};

// The files a marker lists.
MarkerRead readMarker(const QString& path, std::vector<MarkedFile>& files) {
    LineReader reader;
    if (!reader.open(path)) return MarkerRead::Unreadable;
    QByteArray line;
    if (!reader.readLine(line)) return reader.failed() ? MarkerRead::Unreadable : MarkerRead::CutShort;
    const bool old = line == kOldMarkerHeader;
    if (line != kMarkerHeader && !old) {
        // Only the start of the header: the marker was cut short in its first line.
        if (QByteArray(kMarkerHeader).startsWith(line) && !reader.readLine(line) && !reader.failed())
            return MarkerRead::CutShort;
        return MarkerRead::Unreadable;
    }
    while (reader.readLine(line)) {
        if (line == kMarkerEnd && !old)
            return reader.readLine(line) || reader.failed() ? MarkerRead::Unreadable : MarkerRead::Whole;
        const QList<QByteArray> fields = line.split(';');
        if (fields.isEmpty() || fields[0].isEmpty() || fields[0].contains('/')) continue;
        MarkedFile f;
        f.name = QFile::decodeName(fields[0]);
        if (fields.size() >= 3 && !fields[1].isEmpty()) {
            bool sizeOk = false, sumOk = false;
            f.size = fields[1].toLongLong(&sizeOk);
            f.checksum = fields[2].toULongLong(&sumOk, 16);
            if (!sizeOk || !sumOk) return old ? MarkerRead::Unreadable : MarkerRead::CutShort;
            f.verifiable = true;
        }
        files.push_back(f);
    }
    if (reader.failed()) return MarkerRead::Unreadable;
    return old ? MarkerRead::Old : MarkerRead::CutShort;
}

// The file is exactly the version the marker recorded.
bool matches(const QString& path, const MarkedFile& marked) {
    const int fd = sysOpen(path, O_RDONLY);
    if (fd < 0) return false;
    Checksum sum;
    qint64 size = 0;
    std::vector<char> buffer(kChunk);
    for (;;) {
        const qint64 got = rawRead(fd, buffer.data(), qint64(buffer.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            rawClose(fd);
            return false;
        }
        if (got == 0) break;
        sum.add(buffer.data(), got);
        size += got;
    }
    rawClose(fd);
    return size == marked.size && sum.value() == marked.checksum;
}

// Where each file stands while the replacement runs.
struct Progress {
    AtomicWriter* file;
    bool backedUp = false;  // the old version now lies at backupPath
    bool inPlace = false;   // the new version now lies at the file's path
};

// Takes every rename back in reverse order, so that at each moment every new
// version still lies whole either at its scratch path or in place: should
// this be cut short too, the next start can still finish the replacement.
bool undo(std::vector<Progress>& progress) {
    for (auto it = progress.rbegin(); it != progress.rend(); ++it) {
        if (it->inPlace) {
            if (!sysRename(it->file->path(), it->file->scratchPath())) return false;
            it->inPlace = false;
        }
        if (it->backedUp) {
            if (!sysRename(backupPath(it->file->path()), it->file->path())) return false;
            it->backedUp = false;
        }
    }
    return true;
}

}  // namespace

Replacement replaceTogether(const std::vector<AtomicWriter*>& files, QString* failedPath) {
    const auto fail = [failedPath](const QString& path) {
        if (failedPath) *failedPath = path;
        return Replacement::Failed;
    };
    if (files.empty()) return Replacement::Done;
    const QString folder = folderOf(files.front()->path());
    for (AtomicWriter* f : files) {
        const bool written = f->state_ == AtomicWriter::State::Open || f->state_ == AtomicWriter::State::Prepared;
        if (!f->checksummed_ || !written || folderOf(f->path()) != folder) return fail(f->path());
        if (readOnly(f->path())) return fail(f->path());
    }
    if (notePending(folder)) return fail(files.front()->path());

    // The marker is written in its place and synced together with the new
    // versions and the folder: the system puts them all on disk in one go,
    // where one after another each would wait for the disk in turn. Until
    // all are on disk nothing is moved, so a marker cut short, or one whose
    // versions did not all reach the disk, is only cleared by the next start.
    const QString marker = QDir(folder).filePath(QLatin1String(kMarkerName));
    const QByteArray markerText = markerBytes(files);
    const int markerFd = sysOpen(marker, O_WRONLY | O_CREAT | O_EXCL);
    if (markerFd < 0) return fail(files.front()->path());
    const auto dropMarker = [&] {
        rawClose(markerFd);
        sysRemove(marker);
    };
    if (!writeAll(markerFd, marker, markerText.constData(), markerText.size())) {
        dropMarker();
        return fail(files.front()->path());
    }
    // None on a system that has no folder to sync.
    int folderFd = -1;
    if (!openFolderForSync(folder, folderFd)) {
        dropMarker();
        return fail(files.front()->path());
    }
    std::vector<AtomicWriter*> unsynced;
    for (AtomicWriter* f : files)
        if (f->state_ == AtomicWriter::State::Open) unsynced.push_back(f);
    std::vector<SyncJob> jobs;
    for (AtomicWriter* f : unsynced) jobs.push_back({f->fd_, f->scratchPath(), DiskForTest::Op::Sync});
    jobs.push_back({markerFd, marker, DiskForTest::Op::Sync});
    if (folderFd >= 0) jobs.push_back({folderFd, folder, DiskForTest::Op::SyncFolder});
    syncTogether(jobs);
    const bool folderSynced =
        folderFd >= 0 ? rawClose(folderFd) && jobs.back().synced : allowed(DiskForTest::Op::SyncFolder, folder);
    const bool markerSynced = sysClose(markerFd, marker) && jobs[unsynced.size()].synced;
    bool allSynced = folderSynced && markerSynced;
    QString failed = files.front()->path();
    for (size_t i = 0; i < unsynced.size(); ++i) {
        AtomicWriter* f = unsynced[i];
        const bool closed = sysClose(f->fd_, f->scratchPath());
        f->fd_ = -1;
        if (jobs[i].synced && closed) {
            f->state_ = AtomicWriter::State::Prepared;
            step(QStringLiteral("przygotowano ") + QFileInfo(f->path()).fileName());
            continue;
        }
        f->fail();
        if (allSynced) failed = f->path();
        allSynced = false;
    }
    if (!allSynced) {
        // Nothing was moved: should the marker's removal not reach the disk,
        // the next start finds none of its versions and clears it.
        sysRemove(marker);
        return fail(failed);
    }
    step(QStringLiteral("zapisano ") + QLatin1String(kMarkerName));

    std::vector<Progress> progress;
    for (AtomicWriter* f : files) progress.push_back({f});
    const auto giveUp = [&](const QString& path) {
        // Undone whole: the marker goes, and then the new versions. If the
        // undo itself fails, the marker stays and the next start finishes.
        if (undo(progress) && syncFolder(folder) && sysRemove(marker) && syncFolder(folder)) {
            for (AtomicWriter* f : files) f->discard();
        } else {
            for (AtomicWriter* f : files) f->state_ = AtomicWriter::State::Done;  // its files are the marker's now
        }
        return fail(path);
    };
    for (Progress& p : progress) {
        if (!exists(p.file->path())) continue;
        if (!sysRename(p.file->path(), backupPath(p.file->path()))) return giveUp(p.file->path());
        p.backedUp = true;
        step(QStringLiteral("odlozono ") + QFileInfo(p.file->path()).fileName());
    }
    for (Progress& p : progress) {
        if (!sysRename(p.file->scratchPath(), p.file->path())) return giveUp(p.file->path());
        p.inPlace = true;
        step(QStringLiteral("zamieniono ") + QFileInfo(p.file->path()).fileName());
    }
    for (AtomicWriter* f : files) f->state_ = AtomicWriter::State::Done;
    // The marker goes only once the renames are sure to be on disk; a marker
    // that stays is the next start's to clear, and blocks every write till then.
    if (!syncFolder(folder) || !sysRemove(marker)) return Replacement::MarkerLeft;
    step(QStringLiteral("usunieto ") + QLatin1String(kMarkerName));
    // The removal is not waited for: should a power loss bring the marker
    // back, the next start finds every file it names in place and only clears
    // it, and the next write of this folder syncs the removal anyway.
    for (AtomicWriter* f : files) sysRemove(backupPath(f->path()));
    return Replacement::Done;
}

bool finishInterruptedReplacement(const QString& folder, QString* failedPath) {
    const auto fail = [failedPath](const QString& path) {
        if (failedPath) *failedPath = path;
        return false;
    };
    const QDir dir(folder);
    const QString marker = dir.filePath(QLatin1String(kMarkerName));
    if (exists(marker)) {
        std::vector<MarkedFile> marked;
        const MarkerRead read = readMarker(marker, marked);
        if (read == MarkerRead::Unreadable) return fail(marker);
        // Whether any file was moved yet: an old version set aside, or a new
        // one in place. The marker is on disk whole before the first move.
        const auto moved = [&] {
            for (const MarkedFile& m : marked) {
                const QString path = dir.filePath(m.name);
                if (exists(backupPath(path)) || (m.verifiable && matches(path, m))) return true;
            }
            return false;
        };
        // A marker cut short while it was written: nothing was moved, and nothing will be.
        if (read == MarkerRead::CutShort && moved()) return fail(marker);
        bool abandoned = read == MarkerRead::CutShort;
        // Every file is checked before any is moved: either each new version
        // is whole where the marker expects it, or nothing is touched.
        std::vector<bool> forward(marked.size());
        for (size_t i = 0; i < marked.size() && !abandoned; ++i) {
            const QString path = dir.filePath(marked[i].name);
            const QString scratch = path + QLatin1String(kScratchSuffix);
            if (!marked[i].verifiable) {
                forward[i] = exists(scratch);
            } else if (exists(scratch) && matches(scratch, marked[i])) {
                forward[i] = true;
            } else if (!matches(path, marked[i])) {
                // A version of this marker that never all reached the disk:
                // nothing was moved yet. Any other that is nowhere was
                // changed since by other hands, and is left to them.
                if (read != MarkerRead::Whole || moved()) return fail(path);
                abandoned = true;
            }
        }
        for (size_t i = 0; i < marked.size() && !abandoned; ++i) {
            const QString path = dir.filePath(marked[i].name);
            if (forward[i] && !sysRename(path + QLatin1String(kScratchSuffix), path)) return fail(path);
        }
        if (!syncFolder(folder) || !sysRemove(marker) || !syncFolder(folder)) return fail(marker);
    }
    // Without a marker, new versions never put in place and old ones already
    // replaced are both of no use.
    // Names compared by their ends: patterns would be compiled into regular
    // expressions at every start, for a folder that mostly has no leftovers.
    const QString scratch = QStringLiteral(".tvr") + QLatin1String(kScratchSuffix);
    const QString backup = QStringLiteral(".tvr") + QLatin1String(kBackupSuffix);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        if (name.endsWith(scratch, Qt::CaseInsensitive) || name.endsWith(backup, Qt::CaseInsensitive)) sysRemove(path);
    }
    return true;
}

}  // namespace platform
