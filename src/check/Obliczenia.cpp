#include "check/Obliczenia.h"

#include "platform/Conversions.h"
#include "platform/Errors.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

namespace {

// Gauge values are short decimals whose quotients are whole far more often
// than binary floating point shows (0,07 / 0,01 comes out 7.000000000000001):
// a relative error this small is noise of the representation, never a real
// fraction of a step.
constexpr double kTolerancja = 1e-9;

// The spans of figures 2 to 5, in pointer revolutions.
constexpr double kObroty[] = {2.0, 1.0, 0.5, 0.1};

// T: truncation toward zero. Held within a range where the differences
// below cannot overflow, whatever a series holds.
long long T(double v) {
    constexpr double kGranica = 4.0e18;
    if (std::isnan(v)) return 0;
    if (v >= kGranica) return static_cast<long long>(kGranica);
    if (v <= -kGranica) return -static_cast<long long>(kGranica);
    return static_cast<long long>(v);
}

int naWynik(long long v) { return static_cast<int>(std::min<long long>(v, std::numeric_limits<int>::max())); }

void sprawdzDlugosc(const TOdchylki& odchylki) {
    if (odchylki.size() < 2)
        throw platform::Exception(QStringLiteral("Seria odchyłek musi mieć co najmniej 2 punkty."));
}

// Spread of t[b, e): T of the largest value minus T of the smallest. T keeps
// the order of values, so the extremes of the truncated values give the same.
long long rozrzut(const std::vector<long long>& t, size_t b, size_t e) {
    const auto [mn, mx] = std::minmax_element(t.begin() + b, t.begin() + e);
    return *mx - *mn;
}

// Largest spread among all windows of `punkty` consecutive values inside
// t[b, e); false when the stretch is shorter than one window. Running extremes
// of the sliding window keep this linear in the series whatever the span.
bool najwiekszyRozrzutOkien(const std::vector<long long>& t, size_t b, size_t e, size_t punkty, long long& wynik) {
    if (e - b < punkty) return false;
    std::deque<size_t> maks, min;  // indices whose values fall (maks) or rise (min) from the front
    wynik = 0;
    for (size_t i = b; i < e; ++i) {
        while (!maks.empty() && t[maks.back()] <= t[i]) maks.pop_back();
        maks.push_back(i);
        while (!min.empty() && t[min.back()] >= t[i]) min.pop_back();
        min.push_back(i);
        if (i + 1 < b + punkty) continue;
        const size_t poczatek = i + 1 - punkty;
        if (maks.front() < poczatek) maks.pop_front();
        if (min.front() < poczatek) min.pop_front();
        wynik = std::max(wynik, t[maks.front()] - t[min.front()]);
    }
    return true;
}

// Figures 0 and 1, which need nothing of the gauge. Returns T of every point
// for the span errors.
std::vector<long long> histerezaIPelnyZakres(const TOdchylki& odchylki, TWyniki& wyniki) {
    const size_t n = odchylki.size();
    const size_t h = n / 2;
    long long histereza = 0;
    for (size_t i = 0; i < h; ++i) {
        // The difference is truncated, not each value.
        const long long d = T(odchylki[i] - odchylki[n - 1 - i]);
        histereza = std::max(histereza, d < 0 ? -d : d);
    }
    wyniki[0] = naWynik(histereza);

    std::vector<long long> t(n);
    std::transform(odchylki.begin(), odchylki.end(), t.begin(), T);
    // The two runs never count together: the upward and downward readings may
    // be offset by the hysteresis.
    wyniki[1] = naWynik(std::max(rozrzut(t, 0, h), rozrzut(t, h, n)));
    return t;
}

// Figures 2 to 5. One accumulator carries over from each span to the next:
// a span longer than a run repeats the figure before it.
void bledyOdcinkow(const std::vector<long long>& t, double krok, double zakresNaObrot, TWyniki& wyniki) {
    const size_t n = t.size();
    const size_t h = n / 2;
    long long a = wyniki[1];
    for (int i = 0; i < 4; ++i) {
        const double w = KrokiOdcinka(zakresNaObrot, krok, kObroty[i]);
        // A window is w + 1 points and never reaches across from one run into the other.
        if (w < static_cast<double>(n)) {
            const size_t punkty = static_cast<size_t>(w) + 1;
            long long r = 0;
            if (najwiekszyRozrzutOkien(t, 0, h, punkty, r)) a = r;
            if (najwiekszyRozrzutOkien(t, h, n, punkty, r)) a = std::max(a, r);
        }
        wyniki[2 + i] = naWynik(a);
    }
}

}  // namespace

double ZaokraglijWGore(double x) {
    const double calkowita = std::nearbyint(x);
    if (std::fabs(x - calkowita) <= kTolerancja * std::fabs(x)) return calkowita;
    return std::ceil(x);
}

void WymagajDodatniej(double wartosc, const QString& komunikat) {
    if (!(wartosc > 0) || !std::isfinite(wartosc)) throw platform::Exception(komunikat);
}

void SprawdzKrok(double krok) {
    WymagajDodatniej(krok, QStringLiteral("Krok pomiarowy czujnika musi być większy od zera."));
}

void SprawdzZakresNaObrot(double zakresNaObrot) {
    WymagajDodatniej(zakresNaObrot, QStringLiteral("Zakres na obrót wskazówki czujnika musi być większy od zera."));
}

int LiczbaPunktow(double zakres, double krok) {
    SprawdzKrok(krok);
    if (!(zakres >= 0)) throw platform::Exception(QStringLiteral("Zakres pomiarowy czujnika nie może być ujemny."));
    const double x = static_cast<double>(static_cast<long double>(zakres) / krok * 2 + 2);
    const double n = ZaokraglijWGore(x);
    if (!(n <= kMaksLiczbaPunktow))
        throw platform::Exception(
            QStringLiteral("Zakres pomiarowy i krok czujnika dają więcej niż %1 punktów pomiarowych.")
                .arg(kMaksLiczbaPunktow));
    return static_cast<int>(n);
}

int LiczbaPunktow(const QString& zakres, const QString& krok) {
    const double z = platform::StrToFloat(zakres);
    const double k = platform::StrToFloat(krok);
    return LiczbaPunktow(z, k);
}

double KrokiOdcinka(double zakresNaObrot, double krok, double obroty) {
    SprawdzKrok(krok);
    SprawdzZakresNaObrot(zakresNaObrot);
    return ZaokraglijWGore(static_cast<double>(static_cast<long double>(zakresNaObrot) / krok * obroty));
}

void ObliczWyniki(const TOdchylki& odchylki, double krok, double zakresNaObrot, TWyniki& wyniki) {
    sprawdzDlugosc(odchylki);
    const std::vector<long long> t = histerezaIPelnyZakres(odchylki, wyniki);
    bledyOdcinkow(t, krok, zakresNaObrot, wyniki);
}

void ObliczWyniki(const TOdchylki& odchylki, const QString& krok, const QString& zakresNaObrot, TWyniki& wyniki) {
    sprawdzDlugosc(odchylki);
    const std::vector<long long> t = histerezaIPelnyZakres(odchylki, wyniki);
    // Converted only here, where the spans need them.
    const double naObrot = platform::StrToFloat(zakresNaObrot);
    const double k = platform::StrToFloat(krok);
    bledyOdcinkow(t, k, naObrot, wyniki);
}
