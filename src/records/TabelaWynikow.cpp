#include "records/TabelaWynikow.h"

#include "check/Obliczenia.h"
#include "platform/Conversions.h"
#include "platform/Errors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tabela {
namespace {

void sprawdzSerie(const TOdchylki& odchylki) {
    if (odchylki.size() > static_cast<size_t>(kMaksLiczbaPunktow))
        throw platform::Exception(QStringLiteral("Seria odchyłek ma %1 punktów, a sprawdzenie może mieć najwyżej %2.")
                                      .arg(odchylki.size())
                                      .arg(kMaksLiczbaPunktow));
}

// The labels of positions 0..m-1 at a step. Every check of a gauge, and of
// any gauge of the same step, has the same ones: those of the last step
// shown are kept, at most as many as the longest check has positions.
const std::vector<QString>& etykietyPozycji(double krok, int m) {
    static double krokEtykiet = 0;
    static std::vector<QString> etykiety;
    if (krok != krokEtykiet) {
        etykiety.clear();
        krokEtykiet = krok;
    }
    etykiety.reserve(static_cast<size_t>(m));
    for (int i = static_cast<int>(etykiety.size()); i < m; ++i) etykiety.push_back(etykietaPozycji(krok, i));
    return etykiety;
}

}  // namespace

Skala skalaCzujnika(const czujnikRecord& czujnik) {
    return {platform::StrToFloat(czujnik.zakres), platform::StrToFloat(czujnik.zakresNaObrot),
            platform::StrToFloat(czujnik.krok), platform::StrToFloat(czujnik.krokObroty)};
}

Rozmiar rozmiarTabeli(const Skala& s) {
    WymagajDodatniej(s.zakres, QStringLiteral("Zakres pomiarowy czujnika musi być większy od zera."));
    SprawdzZakresNaObrot(s.zakresNaObrot);
    SprawdzKrok(s.krok);
    WymagajDodatniej(s.krokObroty,
                     QStringLiteral("Krok pomiarowy czujnika w obrotach wskazówki musi być większy od zera."));
    // In doubles until the size is known to be sane: the quotients of a
    // mistyped gauge overflow any integer.
    const double p = ZaokraglijWGore(s.zakresNaObrot / s.krok);
    const double k = ZaokraglijWGore(s.zakres / s.zakresNaObrot);
    const double komorki = (p + 1) * (2 * k + 3);
    if (!(komorki <= static_cast<double>(kMaksKomorek)))
        throw platform::Exception(
            QStringLiteral("Tabela błędów wskazań tego czujnika miałaby więcej niż %1 komórek. "
                           "Sprawdź zakres pomiarowy, zakres na obrót wskazówki i krok pomiarowy czujnika.")
                .arg(kMaksKomorek));
    Rozmiar r;
    r.pozycjeWObrocie = static_cast<int>(p);
    r.obroty = static_cast<int>(k);
    r.kolumny = r.pozycjeWObrocie + 1;
    r.wiersze = 2 * r.obroty + 3;
    return r;
}

int kolumnaPozycji(int pozycja, int pozycjeWObrocie) { return pozycja % pozycjeWObrocie + 1; }

int wierszGoryPozycji(int pozycja, int pozycjeWObrocie) { return 2 * (pozycja / pozycjeWObrocie) + 1; }

QString naglowekKolumny(const Skala& skala, int kolumna) {
    return platform::FormatC("%.1f", skala.krokObroty * (kolumna - 1));
}

QString etykietaWiersza(const Skala& skala, int wiersz) {
    const int p = (wiersz - 1) / 2;
    return platform::FormatC("%.3f", skala.zakresNaObrot * p) +
           (wiersz % 2 == 1 ? QStringLiteral(" G") : QStringLiteral(" D"));
}

int obcieta(double odchylka) {
    // Stored checks hold whole micrometres; anything outside int is damaged
    // data and is shown at the nearest end rather than as undefined behaviour.
    if (std::isnan(odchylka)) return 0;
    if (odchylka >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (odchylka <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(odchylka);
}

int miejscaPoPrzecinku(double krok) {
    krok = std::abs(krok);
    // A step of 0.1 and more is told apart in tenths; zero or no number has no finer position to tell.
    if (!(krok < 0.1) || !(krok > 0)) return 1;
    // The fewest decimals that write the step exactly, so 0.05 gives 0.00 0.05 0.10; a step no
    // decimal fraction writes (a third of 0.1) keeps three digits past its first significant one,
    // which still tells every position from its neighbours.
    const int pierwsza = static_cast<int>(std::ceil(-std::log10(krok) - 1e-9));
    for (int d = 2; d < pierwsza + 3; ++d) {
        const double v = krok * std::pow(10.0, d);
        if (std::abs(v - std::round(v)) < 1e-6 * v) return d;
    }
    return pierwsza + 3;
}

QString etykietaPozycji(double krok, int pozycja) {
    return platform::FormatC("%.*f", miejscaPoPrzecinku(krok), krok * pozycja);
}

UkladTabeli ukladTabeli(const Skala& skala, const TOdchylki& odchylki, int histereza) {
    sprawdzSerie(odchylki);
    UkladTabeli u;
    u.rozmiar = rozmiarTabeli(skala);
    const int P = u.rozmiar.pozycjeWObrocie;
    const int n = static_cast<int>(odchylki.size());
    u.pozycje = n / 2;
    // A check stored before its gauge's range was shortened may hold more
    // positions than the table has rows: those show in the chart only.
    const int wTabeli = std::min<long long>(u.pozycje, static_cast<long long>(u.rozmiar.obroty + 1) * P);

    u.komorki.reserve(static_cast<size_t>(P + u.rozmiar.wiersze - 1 + 2 * wTabeli));
    for (int c = 1; c <= P; ++c) u.komorki.push_back({c, 0, naglowekKolumny(skala, c)});
    // The labels run while p < R / Rr + 1, that is for p = 0..K once binary
    // noise is set aside: exactly the K + 1 row pairs of the table.
    for (int w = 1; w < u.rozmiar.wiersze; ++w) u.komorki.push_back({0, w, etykietaWiersza(skala, w)});

    for (int i = 0; i < wTabeli; ++i) {
        const int c = kolumnaPozycji(i, P);
        const int w = wierszGoryPozycji(i, P);
        const int gora = obcieta(odchylki[i]);
        const int dol = obcieta(odchylki[n - 1 - i]);
        u.komorki.push_back({c, w, QString::number(gora)});
        u.komorki.push_back({c, w + 1, QString::number(dol)});
        // Positions run row pair by row pair, left to right: the first match
        // is the first in row-major order.
        if (u.wierszBiezacy < 0 && std::llabs(static_cast<long long>(gora) - dol) == histereza) {
            u.kolumnaBiezaca = c;
            u.wierszBiezacy = w;
        }
    }
    return u;
}

UkladWykresu ukladWykresu(double krok, const TOdchylki& odchylki) {
    SprawdzKrok(krok);
    sprawdzSerie(odchylki);
    UkladWykresu u;
    const int n = static_cast<int>(odchylki.size());
    const int m = n / 2;
    if (m == 0) return u;
    u.gora.reserve(m);
    u.dol.reserve(m);
    u.min = u.max = obcieta(odchylki[0]);
    const auto obejmij = [&u](double v) {
        if (v > u.max) u.max = obcieta(v);
        if (v < u.min) u.min = obcieta(v);
    };
    const std::vector<QString>& etykiety = etykietyPozycji(krok, m);
    for (int i = 0; i < m; ++i) {
        const QString& etykieta = etykiety[static_cast<size_t>(i)];
        u.dol.push_back({odchylki[n - 1 - i], etykieta});
        obejmij(odchylki[n - 1 - i]);
        u.gora.push_back({odchylki[i], etykieta});
        obejmij(odchylki[i]);
    }
    u.margines = static_cast<float>(0.1 * (static_cast<double>(u.max) - u.min));
    u.zakres = {{u.min - static_cast<double>(u.margines), QStringLiteral("0")},
                {u.max + static_cast<double>(u.margines), QStringLiteral("1")}};
    return u;
}

int wierszPary(int wiersz) {
    if (wiersz <= 0) return -1;
    return wiersz % 2 == 1 ? wiersz + 1 : wiersz - 1;
}

bool paraPodswietlona(const QString& gora, const QString& dol, int histereza) {
    bool okGora = false, okDol = false;
    const int a = gora.toInt(&okGora);
    const int b = dol.toInt(&okDol);
    return okGora && okDol && std::llabs(static_cast<long long>(a) - b) == histereza;
}

bool komorkaPodswietlona(int kolumna, int wiersz, const std::function<QString(int, int)>& tekst, int histereza) {
    const int para = wierszPary(wiersz);
    if (kolumna < 1 || para < 0) return false;
    return paraPodswietlona(tekst(kolumna, wiersz), tekst(kolumna, para), histereza);
}

}  // namespace tabela
