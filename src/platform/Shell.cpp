/*
 * Opens an address with the desktop's default handler, unless a test has set a replacement opener,
 * which then receives every address instead.
 */
#include "platform/Shell.h"

#include <QDesktopServices>

namespace platform {
namespace {
std::function<bool(const QUrl&)>& opener() {
    static std::function<bool(const QUrl&)> f;
    return f;
}
}  // namespace

bool ShellOpen(const QUrl& url) {
    if (opener()) return opener()(url);
    return QDesktopServices::openUrl(url);
}

void setShellOpenerForTest(std::function<bool(const QUrl&)> f) { opener() = std::move(f); }

}  // namespace platform
