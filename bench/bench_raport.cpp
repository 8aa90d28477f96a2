// Times the control report rendered to an A4 PDF file (the chart painted as
// vectors, the page written to disk) for a short check (202 points) and a
// long one (5 002 points), and compares the two.
//
// Usage: bench_raport [repetitions]   (offscreen unless QT_QPA_PLATFORM is set)

#include "PomiarCzasu.h"
#include "SeriaPomiarowa.h"
#include "register/BazaCzujnikow.h"
#include "reports/Unit7.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int powtorzenia = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    QTemporaryDir katalog;
    if (!katalog.isValid()) return 3;

    TQuickReport7 raport;
    reports::raportKontroli(raport.Band);
    raport.Caption(QStringLiteral("QRLabel3")) = QStringLiteral("Laboratorium Pomiarowe, ul. Przykładowa 1");
    raport.QRChart1().bottomAxisTitle = QStringLiteral("mm");
    raport.QRChart1().leftAxisTitle = jednostkaBledow(QStringLiteral("mm"));

    std::printf("%-22s %7s %20s %10s\n", "check", "points", "render ms (best/med)", "PDF kB");
    double najlepszy[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const Sprawdzenie& s = kSprawdzenia[k];
        reports::wypelnijWykresRaportu(raport.QRChart1(), seria(s.punkty), QString::fromLatin1(s.krok));
        const QString plik = katalog.filePath(QStringLiteral("raport%1.pdf").arg(k));
        const Pomiar p = zmierz(
            powtorzenia, [] {},
            [&] {
                if (!platform::writePdf(raport.Document(QString()), plik)) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(plik));
                    std::exit(4);
                }
            });
        najlepszy[k] = p.najlepszy;
        std::printf("%-22s %7d %9.1f / %8.1f %10.1f\n", s.nazwa, s.punkty, p.najlepszy, p.mediana,
                    QFileInfo(plik).size() / 1024.0);
    }
    std::printf("long / short: %.2f (goal: at most 2)\n", najlepszy[1] / najlepszy[0]);
    return 0;
}
