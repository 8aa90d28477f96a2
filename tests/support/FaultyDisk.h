#pragma once
// A disk that misbehaves as a test says: full after a number of bytes, a
// failing sync, close, rename or truncation, a bad sector in a file. Installed
// in the file layer for the lifetime of the object.

#include "platform/TextFiles.h"

#include <QString>

#include <algorithm>
#include <functional>

class FaultyDisk : public platform::DiskForTest {
public:
    FaultyDisk() { platform::setDiskForTest(this); }
    ~FaultyDisk() override { platform::setDiskForTest(nullptr); }

    // Bytes that can still be written, over all files; -1 for no limit.
    qint64 bytesLeft = -1;
    // Returns true for an operation that must fail.
    std::function<bool(Op op, const QString& path)> failing;
    // Reads of a file whose path ends with this name fail from this offset on.
    QString badFile;
    qint64 badFrom = -1;
    // Every read returns at most this many bytes, as a slow share may; -1 for no limit.
    qint64 readPiece = -1;

    qint64 writable(const QString&, qint64 size) override {
        if (bytesLeft < 0) return size;
        const qint64 n = std::min(size, bytesLeft);
        bytesLeft -= n;
        return n;
    }
    qint64 readable(const QString& path, qint64 offset, qint64 size) override {
        if (readPiece > 0) size = std::min(size, readPiece);
        if (badFile.isEmpty() || !path.endsWith(badFile)) return size;
        return offset < badFrom ? std::min(size, badFrom - offset) : -1;
    }
    bool allows(Op op, const QString& path) override { return !failing || !failing(op, path); }
};
