// Times start-up to a visible window with an empty register: the program's
// own start-up (UruchomProgram, as main runs it) against a bare QMainWindow
// holding a QTreeWidget, each in a fresh process, the two alternating pair by
// pair; reports the median of the pairs' ratios, of the wall time from the
// spawn to the end of the process and of the processor time the process had
// used when its first window was painted, and the fastest start of each.
//
// Usage: bench_start [pairs]   (offscreen unless QT_QPA_PLATFORM is set)
// The same executable is the child: bench_start --program <folder> runs the
// program on that data folder, bench_start --bare the bare window; either
// ends as soon as its first window has been painted.

#include "KomunikatyNaKonsole.h"
#include "app/Start.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "records/RekordySprawdzen.h"
#include "register/BazaCzujnikow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

bool dziecko = false;

// Ends the child once the first window's paint has gone through: the
// window and all its controls are painted in that one pass.
class PierwszeMalowanie : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::Paint && !widziane_ && obj->isWidgetType() && static_cast<QWidget*>(obj)->isWindow()) {
            widziane_ = true;
            QTimer::singleShot(0, qApp, [] {
                std::printf("cpu %.3f\n", 1000.0 * double(std::clock()) / CLOCKS_PER_SEC);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool widziane_ = false;
};

void przygotujDziecko() {
    if (!dziecko) return;
    static PierwszeMalowanie filtr;
    qApp->installEventFilter(&filtr);
    // A message would wait for an answer no one gives.
    static KomunikatyNaKonsole komunikaty;
    platform::setDialogHandler(&komunikaty);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(przygotujDziecko)

namespace {

int golyProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow okno;
    auto* lista = new QTreeWidget;
    okno.setCentralWidget(lista);
    okno.resize(806, 564);
    okno.show();
    return app.exec();
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Przebieg {
    double wall = 0, cpu = 0;
};

Przebieg uruchom(const QString& program, const QStringList& argumenty) {
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(program, argumenty);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "the child did not end well: %s %s\n", qPrintable(argumenty.join(' ')),
                     p.readAllStandardError().constData());
        std::exit(4);
    }
    Przebieg r;
    r.wall = double(t.nsecsElapsed()) / 1e6;
    const QByteArray wyjscie = p.readAllStandardOutput();
    const qsizetype i = wyjscie.indexOf("cpu ");
    if (i >= 0) r.cpu = std::atof(wyjscie.constData() + i + 4);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc >= 3 && std::strcmp(argv[1], "--program") == 0) {
        dziecko = true;
        platform::setDataFolder(QString::fromLocal8Bit(argv[2]));
        int n = 1;
        return UruchomProgram(n, argv);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--bare") == 0) {
        dziecko = true;
        int n = 1;
        return golyProgram(n, argv);
    }

    const int pary = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    QTemporaryDir katalog;
    if (!katalog.isValid()) return 3;
    {
        // An empty register and an empty check database, as a new installation has.
        QFile r(katalog.filePath(QString::fromLatin1(rejestr::kPlikCzujnikow)));
        QFile s(katalog.filePath(QStringLiteral("sprawdze.tvr")));
        if (!r.open(QIODevice::WriteOnly) || !s.open(QIODevice::WriteOnly)) return 3;
        r.write(rejestr::formatujBazeCzujnikow({}));
        s.write(PustaBazaSprawdzen());
    }
    const QString ja = QString::fromLocal8Bit(argv[0]);
    const QStringList program = {QStringLiteral("--program"), katalog.path()};
    const QStringList goly = {QStringLiteral("--bare")};
    // One of each first, untimed: the libraries come into the page cache.
    uruchom(ja, program);
    uruchom(ja, goly);
    std::vector<double> wp, wg, cp, cg, rw, rc;
    for (int i = 0; i < pary; ++i) {
        // Each goes first in every other pair, so neither gains from what
        // the one before it left warm.
        Przebieg a, b;
        if (i % 2 == 0) {
            a = uruchom(ja, program);
            b = uruchom(ja, goly);
        } else {
            b = uruchom(ja, goly);
            a = uruchom(ja, program);
        }
        wp.push_back(a.wall), wg.push_back(b.wall), rw.push_back(a.wall / b.wall);
        cp.push_back(a.cpu), cg.push_back(b.cpu), rc.push_back(a.cpu / b.cpu);
    }
    std::printf("start-up to a painted window, empty register, %d pairs (median)\n", pary);
    std::printf("%-28s %10s %10s %7s\n", "", "program", "bare", "ratio");
    std::printf("%-28s %10.1f %10.1f %6.2fx\n", "wall ms, spawn to exit", mediana(wp), mediana(wg), mediana(rw));
    std::printf("%-28s %10.1f %10.1f %6.2fx\n", "cpu ms at the first paint", mediana(cp), mediana(cg), mediana(rc));
    // Whatever else runs on the machine only adds time: each one's fastest
    // start is its cost with the least of that.
    const auto najkrotszy = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    std::printf("%-28s %10.1f %10.1f %6.2fx\n", "cpu ms, fastest of each", najkrotszy(cp), najkrotszy(cg),
                najkrotszy(cp) / najkrotszy(cg));
    std::printf("goal: at most 1.1x the bare window\n");
    return 0;
}
