#pragma once
// Opening a document or an address with the desktop's default handler.

#include <QUrl>

#include <functional>

namespace platform {

bool ShellOpen(const QUrl& url);
// Test hook: receives the addresses instead of the desktop.
void setShellOpenerForTest(std::function<bool(const QUrl&)> opener);

}  // namespace platform
