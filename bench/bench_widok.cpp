// Times the results view of a check: filling the table and the chart
// (WypelnijTabeleIWykres) and one full repaint of the main window, for a
// short check (0-10 mm at 0,1 mm: 202 points) and a long one (0-25 mm at
// 0,01 mm: 5 002 points), and compares their cost per point.
//
// Usage: bench_widok [repetitions]   (offscreen unless QT_QPA_PLATFORM is set)

#include "KomunikatyNaKonsole.h"
#include "PomiarCzasu.h"
#include "SeriaPomiarowa.h"
#include "app/Start.h"
#include "app/Unit1.h"
#include "check/Obliczenia.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/Grids.h"
#include "register/BazaCzujnikow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

czujnikRecord czujnik(const char* nr, const char* zakres, const char* naObrot, const char* krok, const char* obroty) {
    czujnikRecord c;
    c.nrEwidencyjny = QString::fromLatin1(nr);
    c.producent = QStringLiteral("Fabryka");
    c.jednostka = QStringLiteral("mm");
    c.zakres = QString::fromLatin1(zakres);
    c.dzialka = QStringLiteral("0,01");
    c.zakresNaObrot = QString::fromLatin1(naObrot);
    c.krok = QString::fromLatin1(krok);
    c.krokObroty = QString::fromLatin1(obroty);
    for (QString* w :
         {&c.histereza, &c.bladPelnyZakres, &c.blad2Obr, &c.blad1Obr, &c.blad05Obr, &c.blad01Obr, &c.rozrzutWskazan,
          &c.zmianaWskazan, &c.naciskOd, &c.naciskDo, &c.histerezaNacisku, &c.rozrzutNacisku})
        *w = QStringLiteral("10");
    c.czekboksy = QStringLiteral("11111111111");
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int powtorzenia = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    KomunikatyNaKonsole komunikaty;
    platform::setDialogHandler(&komunikaty);
    QTemporaryDir katalog;
    if (!katalog.isValid()) return 3;
    platform::setDataFolder(katalog.path());
    {
        QFile f(platform::dataPath(QString::fromLatin1(rejestr::kPlikCzujnikow)));
        if (!f.open(QIODevice::WriteOnly)) return 3;
        // Gauge k of the list for check k.
        f.write(rejestr::formatujBazeCzujnikow({czujnik("K-10", "10", "1", kSprawdzenia[0].krok, "0,1"),
                                                czujnik("K-25", "25", "1", kSprawdzenia[1].krok, "0,01")}));
    }
    {
        // Selecting a gauge may list its checks: an empty check database.
        QFile f(platform::dataPath(QStringLiteral("sprawdze.tvr")));
        if (!f.open(QIODevice::WriteOnly)) return 3;
        f.write(
            "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;"
            "Parametry...;Wyniki...;");
    }

    UstawJezykIWyglad(app);
    UtworzOkna();
    Form1->show();
    Form1->activateWindow();
    QElapsedTimer czekanie;
    czekanie.start();
    while (Form1->ListView1->rowCount() < 2 && czekanie.elapsed() < 5000) QApplication::processEvents();
    if (Form1->ListView1->rowCount() != 2) {
        std::fprintf(stderr, "the register was not loaded\n");
        return 4;
    }

    std::vector<TOdchylki> serie;
    for (const Sprawdzenie& s : kSprawdzenia) serie.push_back(seria(s.punkty));
    // What a gauge selection and a check load do before the fill: the other
    // gauge's check on show, so every fill resizes the table and makes its cells.
    const auto pokazInne = [&](int ktore) {
        const int inne = 1 - ktore;
        Form1->ListView1->selectRow(inne);
        Odchylki = serie[inne];
        ObliczWyniki(Odchylki, Form1->czujnikWiersza(inne).krok, Form1->czujnikWiersza(inne).zakresNaObrot,
                     Form1->Wyniki);
        Form1->WypelnijTabeleIWykres();
        QApplication::processEvents();
        Form1->ListView1->selectRow(ktore);
        Odchylki = serie[ktore];
        const czujnikRecord c = Form1->czujnikWiersza(ktore);
        ObliczWyniki(Odchylki, c.krok, c.zakresNaObrot, Form1->Wyniki);
        QApplication::processEvents();
    };

    std::printf("%-22s %7s %18s %18s %18s %12s\n", "check", "points", "fill ms (best/med)", "paint ms (best/med)",
                "both ms (best/med)", "us/point");
    double naPunkt[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const Sprawdzenie& s = kSprawdzenia[k];
        const Pomiar wypelnienie = zmierz(
            powtorzenia, [&] { pokazInne(k); }, [] { Form1->WypelnijTabeleIWykres(); });
        // One full repaint of the window as it now stands: the grid's visible
        // cells with their handler, and the chart of every point.
        const Pomiar malowanie = zmierz(
            powtorzenia, [] {}, [] { (void)Form1->grab(); });
        const Pomiar oba = zmierz(
            powtorzenia, [&] { pokazInne(k); },
            [] {
                Form1->WypelnijTabeleIWykres();
                (void)Form1->grab();
            });
        naPunkt[k] = oba.najlepszy * 1e3 / s.punkty;
        std::printf("%-22s %7d %8.2f / %7.2f %8.2f / %7.2f %8.2f / %7.2f %12.2f\n", s.nazwa, s.punkty,
                    wypelnienie.najlepszy, wypelnienie.mediana, malowanie.najlepszy, malowanie.mediana, oba.najlepszy,
                    oba.mediana, naPunkt[k]);
    }
    std::printf("cost per point, long / short: %.2f (goal: at most 1.5)\n", naPunkt[1] / naPunkt[0]);
    ZniszczOkna();
    return 0;
}
