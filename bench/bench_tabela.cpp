// Times filling the results table of a 50 002-point check into a table that
// had the shape of another gauge's table (the operator switched gauges of
// different scales), against the same fill into a fresh table, interleaved
// pair by pair in one process; reports the median of the pairs' ratios. The
// grid alone, shown, as the main window fills it: what the window adds around
// it (clearing on a gauge selection, the chart) is not in here.
//
// Usage: bench_tabela [pairs]   (offscreen unless QT_QPA_PLATFORM is set)

#include "platform/Grids.h"
#include "records/TabelaWynikow.h"
#include "register/BazaCzujnikow.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

czujnikRecord czujnik(const char* zakres, const char* naObrot, const char* krok, const char* obroty) {
    czujnikRecord c;
    c.jednostka = QStringLiteral("mm");
    c.zakres = QString::fromLatin1(zakres);
    c.zakresNaObrot = QString::fromLatin1(naObrot);
    c.krok = QString::fromLatin1(krok);
    c.krokObroty = QString::fromLatin1(obroty);
    return c;
}

std::unique_ptr<platform::TStringGrid> nowaTabela() {
    auto t = std::make_unique<platform::TStringGrid>();
    t->setDefaultCellSize(41, 16);
    t->setColCount(12);
    t->setRowCountCells(9);
    t->resize(489, 201);
    t->show();
    return t;
}

// What the main window does with a check's table.
void wypelnij(platform::TStringGrid& t, const tabela::UkladTabeli& u) {
    t.setSize(u.rozmiar.kolumny, u.rozmiar.wiersze);
    for (const tabela::Komorka& k : u.komorki) t.setCell(k.kolumna, k.wiersz, k.tekst);
}

double ms(const std::chrono::steady_clock::time_point& t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int pary = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    // 0-25 mm at 0,001 mm: 50 002 points; the other gauge turns its pointer
    // once in half the range, so its table is half as wide.
    const TOdchylki odchylki(50002, 3.0);
    const tabela::UkladTabeli a =
        tabela::ukladTabeli(tabela::skalaCzujnika(czujnik("25", "0,2", "0,001", "0,005")), odchylki, 0);
    const tabela::UkladTabeli b =
        tabela::ukladTabeli(tabela::skalaCzujnika(czujnik("25", "0,1", "0,001", "0,01")), odchylki, 0);
    std::printf("table %d x %d after one of %d x %d, %zu cells written\n", a.rozmiar.kolumny, a.rozmiar.wiersze,
                b.rozmiar.kolumny, b.rozmiar.wiersze, a.komorki.size());

    std::vector<double> swieze, poZmianie, stosunki;
    for (int i = 0; i < pary; ++i) {
        auto t1 = nowaTabela();
        auto s = std::chrono::steady_clock::now();
        wypelnij(*t1, a);
        const double swieza = ms(s);
        auto t2 = nowaTabela();
        wypelnij(*t2, b);
        s = std::chrono::steady_clock::now();
        wypelnij(*t2, a);
        const double zmiana = ms(s);
        swieze.push_back(swieza);
        poZmianie.push_back(zmiana);
        stosunki.push_back(zmiana / swieza);
    }
    const auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("fresh table          %8.1f ms\n", mediana(swieze));
    std::printf("after another shape  %8.1f ms   %.2fx fresh (median of %d pairs)\n", mediana(poZmianie),
                mediana(stosunki), pary);
    std::printf("goal: within 1.2x a fresh table\n");
    return 0;
}
