#pragma once
// A real full disk for a test: a small tmpfs mounted over a folder, when the
// machine lets the test mount one (as root, outside a locked-down container).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/mount.h>

class SmallTmpfs {
public:
    SmallTmpfs(const QString& folder, const char* size) : folder_(QFile::encodeName(folder)) {
        const std::string options = std::string("size=") + size;
        if (::mount("tmpfs", folder_.constData(), "tmpfs", 0, options.c_str()) == 0)
            mounted_ = true;
        else
            error_ = std::strerror(errno);
    }
    ~SmallTmpfs() {
        if (mounted_) ::umount2(folder_.constData(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }

    // Fills the disk with a file of this name until it takes no more bytes.
    bool fill(const QString& name) const {
        std::FILE* f = std::fopen((folder_ + '/' + QFile::encodeName(name)).constData(), "wb");
        if (!f) return false;
        std::setvbuf(f, nullptr, _IONBF, 0);
        const QByteArray block(512, 'x');
        while (std::fwrite(block.constData(), 1, block.size(), f) == size_t(block.size())) {
        }
        while (std::fputc('x', f) != EOF) {
        }
        std::fclose(f);
        return true;
    }

private:
    QByteArray folder_;
    bool mounted_ = false;
    std::string error_;
};
