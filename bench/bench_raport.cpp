// Times the control report rendered to an A4 PDF file (the chart painted as
// vectors, the page written to disk) for a short check (202 points) and a
// long one (5 002 points), and compares the two.
//
// Usage: bench_raport [repetitions]   (offscreen unless QT_QPA_PLATFORM is set)

#include "SeriaPomiarowa.h"
#include "reports/Unit7.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Sprawdzenie {
    const char* nazwa;
    int punkty;
    const char* krok;
};

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int powtorzenia = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    QTemporaryDir katalog;
    if (!katalog.isValid()) return 3;

    TQuickReport7 raport;
    raport.SetEnabled(QStringLiteral("QRChart1"), true);
    raport.Caption(QStringLiteral("QRLabel1")) = QStringLiteral("RAPORT KONTROLI CZUJNIKA ZEGAROWEGO");
    raport.Caption(QStringLiteral("QRLabel3")) = QStringLiteral("Laboratorium Pomiarowe, ul. Przykładowa 1");
    for (const char* poza :
         {"QRLabel7", "QRLabel8", "QRLabel9", "QRLabel23", "QRLabel24", "QRMemo2", "QRMemo19", "QRShape4"})
        raport.SetEnabled(QString::fromLatin1(poza), false);
    raport.QRChart1().bottomAxisTitle = QStringLiteral("mm");
    raport.QRChart1().leftAxisTitle = QStringLiteral("1/1000 mm");

    const Sprawdzenie sprawdzenia[] = {{"0-10 mm step 0,1 mm", 202, "0,1"}, {"0-25 mm step 0,01 mm", 5002, "0,01"}};
    std::printf("%-22s %7s %20s %10s\n", "check", "points", "render ms (best/med)", "PDF kB");
    double najlepszy[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const Sprawdzenie& s = sprawdzenia[k];
        reports::wypelnijWykresRaportu(raport.QRChart1(), seria(s.punkty), QString::fromLatin1(s.krok));
        const QString plik = katalog.filePath(QStringLiteral("raport%1.pdf").arg(k));
        std::vector<double> czasy;
        for (int i = 0; i < powtorzenia; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            if (!platform::writePdf(raport.Document(QString()), plik)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(plik));
                return 4;
            }
            czasy.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        std::sort(czasy.begin(), czasy.end());
        najlepszy[k] = czasy.front();
        std::printf("%-22s %7d %9.1f / %8.1f %10.1f\n", s.nazwa, s.punkty, czasy.front(), czasy[czasy.size() / 2],
                    QFileInfo(plik).size() / 1024.0);
    }
    std::printf("long / short: %.2f (goal: at most 2)\n", najlepszy[1] / najlepszy[0]);
    return 0;
}
