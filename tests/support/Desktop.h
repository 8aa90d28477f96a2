#pragma once
// A laboratory's desktop for a test: a private Xvfb on a free display with the
// openbox window manager, and xdotool acting as the operator (finding a window
// by its title, typing, clicking, closing a window through the window manager
// as its title-bar button and Alt+F4 do). The program runs as a child process
// on that display, as a copy in a folder of its own with its data files beside
// it, so several copies can run at once.
//
//     Desktop pulpit;
//     if (!pulpit.available()) GTEST_SKIP() << pulpit.why();
//     ProgramCopy program(TARVENA_PROGRAM);
//     program.write("czujniki.tvr", ...);
//     ASSERT_TRUE(program.start(pulpit));
//     const QString okno = pulpit.waitForWindow("^Tarvena");
//     pulpit.closeByWindowManager(okno);
//
// Needs the Debian packages xvfb, openbox and xdotool; without them a test
// skips (GTEST_SKIP with why()).

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

class Desktop {
public:
    Desktop() {
        for (const char* tool : {"Xvfb", "openbox", "xdotool"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                why_ = QStringLiteral("%1 is not installed (apt-get install xvfb openbox xdotool)").arg(tool);
                return;
            }
        }
        // -displayfd: the server takes the first free display itself and says
        // which, so parallel tests and other desktops on the machine never clash.
        xvfb_.setProgram(QStringLiteral("Xvfb"));
        xvfb_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp")});
        xvfb_.setProcessChannelMode(QProcess::SeparateChannels);
        xvfb_.setStandardErrorFile(QProcess::nullDevice());
        xvfb_.start();
        if (!xvfb_.waitForStarted(5000)) {
            why_ = QStringLiteral("Xvfb did not start");
            return;
        }
        const QByteArray numer = readLine(xvfb_, 10000);
        if (numer.isEmpty()) {
            why_ = QStringLiteral("Xvfb gave no display number");
            return;
        }
        display_ = QLatin1Char(':') + QString::fromLatin1(numer);

        // openbox runs its start-up command once it manages windows: the marker says it is ready.
        openbox_.setProcessEnvironment(environment());
        openbox_.setProgram(QStringLiteral("openbox"));
        openbox_.setArguments({QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                               QStringLiteral("echo %1").arg(QLatin1String(kReady))});
        openbox_.setStandardErrorFile(QProcess::nullDevice());
        openbox_.start();
        if (!openbox_.waitForStarted(5000)) {
            why_ = QStringLiteral("openbox did not start");
            return;
        }
        QElapsedTimer czas;
        czas.start();
        while (readLine(openbox_, 10000 - int(czas.elapsed())) != kReady) {
            if (czas.elapsed() > 10000 || openbox_.state() != QProcess::Running) {
                why_ = QStringLiteral("openbox did not become ready on %1").arg(display_);
                return;
            }
        }
        available_ = true;
    }

    ~Desktop() {
        for (QProcess* p : {&openbox_, &xvfb_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool available() const { return available_; }
    // Why the desktop is not available, for GTEST_SKIP.
    QString why() const { return why_; }
    // ":N"
    QString display() const { return display_; }

    // The environment of a program on this desktop: the test's own, with the
    // display set and Qt on X11.
    QProcessEnvironment environment() const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), display_);
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        e.remove(QStringLiteral("WAYLAND_DISPLAY"));
        e.remove(QStringLiteral("SESSION_MANAGER"));
        e.remove(QStringLiteral("XAUTHORITY"));
        return e;
    }

    // Runs xdotool on this desktop; its output without the last line end.
    // `ok` tells whether it ran and exited 0 within the time.
    QString xdotool(const QStringList& arguments, bool* ok = nullptr, int timeoutMs = 10000) const {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(QStringLiteral("xdotool"), arguments);
        bool done = p.waitForStarted(5000) && p.waitForFinished(timeoutMs);
        if (!done) {
            p.kill();
            p.waitForFinished(1000);
        }
        if (ok) *ok = done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }

    // The visible windows whose title matches the regular expression (as
    // xdotool matches it: extended, case-insensitive), oldest first.
    QStringList windows(const QString& titleRegex) const {
        const QString out =
            xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titleRegex});
        return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The newest visible window with such a title once it is there; empty
    // when none comes within the time.
    QString waitForWindow(const QString& titleRegex, int timeoutMs = 10000) const {
        QElapsedTimer czas;
        czas.start();
        do {
            const QStringList w = windows(titleRegex);
            if (!w.isEmpty()) return w.last();
            QThread::msleep(50);
        } while (czas.elapsed() < timeoutMs);
        return QString();
    }

    // True once no visible window has such a title; false when one is still there after the time.
    bool waitForNoWindow(const QString& titleRegex, int timeoutMs = 10000) const {
        QElapsedTimer czas;
        czas.start();
        do {
            if (windows(titleRegex).isEmpty()) return true;
            QThread::msleep(50);
        } while (czas.elapsed() < timeoutMs);
        return false;
    }

    // The window's title.
    QString title(const QString& window) const { return xdotool({QStringLiteral("getwindowname"), window}); }

    // Gives the window the focus through the window manager, as the operator's
    // click on it does; true once the window manager says it has it. A window
    // just mapped may not take it at the first request.
    bool activate(const QString& window, int timeoutMs = 5000) const {
        QElapsedTimer czas;
        czas.start();
        do {
            xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}, nullptr, 2000);
            if (xdotool({QStringLiteral("getactivewindow")}) == window) {
                // A window just mapped can lose the focus again to the window manager's own placing.
                QThread::msleep(100);
                if (xdotool({QStringLiteral("getactivewindow")}) == window) return true;
            }
            QThread::msleep(50);
        } while (czas.elapsed() < timeoutMs);
        return false;
    }

    // Presses keys in the window, with the focus given to it first:
    // xdotool's names, "Return", "Tab", "alt+F4", several separated by blanks.
    bool key(const QString& window, const QString& keys) const {
        if (!activate(window)) return false;
        bool ok = false;
        QStringList arguments{QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"),
                              QStringLiteral("30")};
        arguments += keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        xdotool(arguments, &ok);
        return ok;
    }

    // Types a text in the window, with the focus given to it first.
    bool type(const QString& window, const QString& text) const {
        if (!activate(window)) return false;
        bool ok = false;
        // "--": a text that starts with "-" is no option.
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("--"), text},
                &ok);
        return ok;
    }

    // A left click at (x, y) of the window's inside, as its form lays out controls.
    bool click(const QString& window, int x, int y) const {
        if (!activate(window)) return false;
        bool ok = false;
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("--sync"),
                 QString::number(x), QString::number(y), QStringLiteral("click"), QStringLiteral("1")},
                &ok);
        return ok;
    }

    // What the title bar's close button and Alt+F4 do: the window manager asks
    // the window to close.
    bool closeByWindowManager(const QString& window) const { return key(window, QStringLiteral("alt+F4")); }

    // Closes the window through the window manager and waits until no
    // window of that title shows; false when one is still there. Alt+F4
    // goes once more when the window still shows after a while, for keys the
    // window manager took while it was still settling a window just mapped:
    // a window that refuses to close still refuses the second time.
    bool closeAndWaitUntilGone(const QString& window, const QString& titleRegex, int timeoutMs = 10000) const {
        if (!closeByWindowManager(window)) return false;
        if (waitForNoWindow(titleRegex, 2000)) return true;
        if (!windows(titleRegex).contains(window)) return false;  // another window of that title came
        return closeByWindowManager(window) && waitForNoWindow(titleRegex, timeoutMs);
    }

    // A picture of the whole screen, for looking at a failure (needs ImageMagick's import).
    bool screenshot(const QString& pngPath) const {
        if (QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty()) return false;
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), pngPath});
        return p.waitForFinished(10000) && p.exitCode() == 0;
    }

private:
    static constexpr char kReady[] = "tarvena-desktop-ready";

    // One line of the process's output without its end; empty on time-out or end.
    static QByteArray readLine(QProcess& p, int timeoutMs) {
        QElapsedTimer czas;
        czas.start();
        while (!p.canReadLine()) {
            if (p.state() != QProcess::Running || czas.elapsed() >= timeoutMs) return QByteArray();
            p.waitForReadyRead(qMax(1, timeoutMs - int(czas.elapsed())));
        }
        return p.readLine().trimmed();
    }

    QProcess xvfb_;
    QProcess openbox_;
    QString display_;
    QString why_;
    bool available_ = false;
};

// The program as built, copied into a fresh folder of its own: the program
// reads and writes its data files beside its executable, so each copy keeps
// its own register and checks. Ended (killed) with the object if still running.
class ProgramCopy {
public:
    explicit ProgramCopy(const QString& builtExecutable) {
        const QString kopia = dir_.filePath(QFileInfo(builtExecutable).fileName());
        copied_ = QFile::copy(builtExecutable, kopia) &&
                  QFile::setPermissions(kopia, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        executable_ = kopia;
    }
    ~ProgramCopy() { end(); }

    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    bool valid() const { return dir_.isValid() && copied_; }
    QString folder() const { return dir_.path(); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    bool exists(const QString& name) const { return QFileInfo::exists(path(name)); }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Starts the copy on the desktop, from its own folder.
    bool start(const Desktop& desktop, const QStringList& arguments = {}) {
        if (!valid()) return false;
        process_ = std::make_unique<QProcess>();
        process_->setProcessEnvironment(desktop.environment());
        process_->setWorkingDirectory(folder());
        process_->setProcessChannelMode(QProcess::MergedChannels);
        process_->start(executable_, arguments);
        return process_->waitForStarted(10000);
    }

    bool running() const { return process_ && process_->state() != QProcess::NotRunning; }
    qint64 pid() const { return process_ ? process_->processId() : 0; }

    // Waits for the program to end by itself; true when it did.
    bool waitForExit(int timeoutMs = 10000) {
        return !process_ || process_->state() == QProcess::NotRunning || process_->waitForFinished(timeoutMs);
    }

    // What the program wrote to its console so far.
    QByteArray output() { return process_ ? process_->readAll() : QByteArray(); }

    // Kills the program if it still runs.
    void end() {
        if (!running()) return;
        process_->kill();
        process_->waitForFinished(5000);
    }

private:
    QTemporaryDir dir_;
    QString executable_;
    bool copied_ = false;
    std::unique_ptr<QProcess> process_;
};
