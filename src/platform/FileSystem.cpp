#include "platform/FileSystem.h"

#include <algorithm>
#include <functional>
#include <thread>

namespace platform {
namespace files {
namespace {

DiskForTest*& testDiskStore() {
    static DiskForTest* disk = nullptr;
    return disk;
}

std::function<void(const QString&)>& stepHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

}  // namespace

DiskForTest* testDisk() { return testDiskStore(); }

bool allowed(DiskForTest::Op op, const QString& path) {
    if (testDisk() && !testDisk()->allows(op, path)) {
        errno = EIO;
        return false;
    }
    return true;
}

void step(const QString& what) {
    if (stepHook()) stepHook()(what);
}

bool writeAll(int fd, const QString& path, const char* data, qsizetype size) {
    while (size > 0) {
        qint64 n = size;
        if (testDisk()) {
            n = std::min<qint64>(n, testDisk()->writable(path, n));
            if (n <= 0) {
                errno = ENOSPC;
                return false;
            }
        }
        const qint64 written = rawWrite(fd, data, n);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool sysSync(int fd, const QString& path) {
    if (!allowed(DiskForTest::Op::Sync, path)) return false;
    return rawSync(fd);
}

bool sysClose(int fd, const QString& path) {
    const bool ok = allowed(DiskForTest::Op::Close, path);
    return rawClose(fd) && ok;
}

void syncTogether(std::vector<SyncJob>& jobs) {
    std::vector<bool> allowedHere;
    for (const SyncJob& j : jobs) allowedHere.push_back(allowed(j.op, j.path));
    const auto run = [&jobs, &allowedHere](size_t i) {
        if (!allowedHere[i]) return;
        int r;
        do r = rawSync(jobs[i].fd) ? 0 : -1;
        while (r != 0 && errno == EINTR);
        // A file system that cannot sync a folder at all (some shares) has no more to give.
        jobs[i].synced = r == 0 || (jobs[i].op == DiskForTest::Op::SyncFolder && (errno == EINVAL || errno == ENOTSUP));
    };
    // Every file's bytes set on their way to disk first; the syncs one after
    // another then wait for writes already under way, and cost less than a
    // thread for each.
    bool started = true;
    for (size_t i = 0; i < jobs.size() && started; ++i)
        if (allowedHere[i] && jobs[i].op == DiskForTest::Op::Sync) started = startWriteBack(jobs[i].fd, 0, 0);
    if (started) {
        for (size_t i = 0; i < jobs.size(); ++i) run(i);
        return;
    }
    // A system that cannot do that: each on a thread of its own but the first.
    std::vector<std::thread> others;
    for (size_t i = 1; i < jobs.size(); ++i) others.emplace_back(run, i);
    if (!jobs.empty()) run(0);
    for (std::thread& t : others) t.join();
}

}  // namespace files

bool moveFolderIfFree(const QString& from, const QString& to) {
    if (!files::sysRenameNoReplace(from, to)) return false;
    // Not synced, the move is done all the same: after a power cut the folder
    // is under one name or the other, whole.
    files::syncFolder(files::folderOf(to));
    files::syncFolder(files::folderOf(from));
    return true;
}

void setDiskForTest(DiskForTest* disk) { files::testDiskStore() = disk; }

void setStepHookForTest(std::function<void(const QString& step)> hook) { files::stepHook() = std::move(hook); }

}  // namespace platform
