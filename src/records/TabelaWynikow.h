#pragma once
// The results table and the chart of a check as data: sizes, the text of
// every cell written, the chart's points and which cells mark the largest
// hysteresis. Pure: the main window writes what these functions compute into
// its grid and chart, and its cell painter asks komorkaPodswietlona.

#include "check/CheckTypes.h"
#include "register/BazaCzujnikow.h"

#include <QString>

#include <functional>
#include <vector>

namespace tabela {

// The scale data of a gauge, converted from its fields.
struct Skala {
    double zakres;         // R: measuring range, from 0, in the unit
    double zakresNaObrot;  // Rr: range of one revolution of the pointer
    double krok;           // S: measuring step in the unit
    double krokObroty;     // Sr: measuring step in revolutions of the pointer
};

// The scale of a gauge, its fields read with the decimal comma; a field that
// is no number throws platform::EConvertError naming it.
Skala skalaCzujnika(const czujnikRecord& czujnik);

// Largest table shown. The finest real gauge, 50 mm at 0,001 mm, gives about
// 100 000 cells; a grid of 300 000 still fills in about 0.2 s and holds some
// 80 MB. A larger one comes from a typing error in the gauge's data, and at
// the millions of cells such an error easily asks for, the window would
// freeze for seconds and run out of memory.
inline constexpr long long kMaksKomorek = 300000;

// Sizes of the table for a gauge.
struct Rozmiar {
    int pozycjeWObrocie;  // P = ceil(Rr / S): positions of one revolution, one per column
    int obroty;           // K = ceil(R / Rr)
    int kolumny;          // P + 1, with the fixed column of row labels
    int wiersze;          // 2K + 3: the header and one pair of rows per label 0..K
};
// Throws platform::Exception with a message for the operator when a scale
// value is zero, negative or not finite, or when the table would exceed
// kMaksKomorek cells: nothing of that size is ever made.
Rozmiar rozmiarTabeli(const Skala& skala);

// Where position i stands: column (i mod P) + 1; its upward value in row
// 2(i div P) + 1 and its downward value in the row below.
int kolumnaPozycji(int pozycja, int pozycjeWObrocie);
int wierszGoryPozycji(int pozycja, int pozycjeWObrocie);

// Texts the program formats itself, always with a point.
QString naglowekKolumny(const Skala& skala, int kolumna);  // column 1..P: Sr * (c - 1), "%.1f"
QString etykietaWiersza(const Skala& skala, int wiersz);   // row 1..2K+2: Rr * p, "%.3f", " G" or " D"
// Chart label of position i: S * i, "%.1f" for a step of 0.1 and more; a
// finer step gets the decimals it needs, so neighbours never share a label.
QString etykietaPozycji(double krok, int pozycja);
int miejscaPoPrzecinku(double krok);
// A deviation truncated toward zero, as its cell shows it ("%d").
int obcieta(double odchylka);

struct Komorka {
    int kolumna;
    int wiersz;
    QString tekst;
};

struct UkladTabeli {
    Rozmiar rozmiar;
    // Positions of the series (n div 2); the table holds those that fit in it.
    int pozycje = 0;
    // Every cell written, in this order: the header, the row labels, then for
    // each position its upward and its downward cell. Cells after the last
    // position are not listed, so they keep what they held.
    std::vector<Komorka> komorki;
    // The upward cell of the first position, in row-major order, whose two
    // values differ by exactly the hysteresis; -1 and -1 when none does.
    int kolumnaBiezaca = -1;
    int wierszBiezacy = -1;
};

// Throws like rozmiarTabeli, and when the series is longer than any check can
// be (kMaksLiczbaPunktow), before anything is computed.
UkladTabeli ukladTabeli(const Skala& skala, const TOdchylki& odchylki, int histereza);

struct PunktWykresu {
    double wartosc;
    QString etykieta;
};

struct UkladWykresu {
    std::vector<PunktWykresu> gora;  // upward value at position i, i = 0..m-1
    std::vector<PunktWykresu> dol;   // downward value at position i (element n-1-i)
    // The invisible series that pads the vertical scale: min - margin labelled
    // "0" and max + margin labelled "1"; empty when there is no position.
    std::vector<PunktWykresu> zakres;
    int min = 0, max = 0;  // of the truncated values
    float margines = 0;    // 0.1 * (max - min), in single precision
};

// Throws for a step that is not above zero or a series longer than any check.
UkladWykresu ukladWykresu(double krok, const TOdchylki& odchylki);

// Row of the other run at the same position: the down row under an up row,
// the up row above a down row; -1 for the header row.
int wierszPary(int wiersz);
// Both texts whole numbers that differ by exactly the hysteresis. An empty
// text or one that is not an integer (typed into an unlocked table) never is.
bool paraPodswietlona(const QString& gora, const QString& dol, int histereza);
// Whether cell (kolumna, wiersz) is painted as part of the largest hysteresis,
// judged from the texts the grid holds now; fixed cells never are.
bool komorkaPodswietlona(int kolumna, int wiersz, const std::function<QString(int kolumna, int wiersz)>& tekst,
                         int histereza);

}  // namespace tabela
