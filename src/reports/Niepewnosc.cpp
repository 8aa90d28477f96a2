#include "reports/Niepewnosc.h"

#include "platform/Conversions.h"
#include "platform/Cp1250.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/TextFiles.h"
#include "register/BazaCzujnikow.h"

#include <cmath>

namespace reports {

const std::array<PoleBudzetu, kPolaBudzetu> kPolaBudzetuNiepewnosci = {{
    {&BudzetNiepewnosci::uWzorca, "Niepewność wzorca U [µm]"},
    {&BudzetNiepewnosci::kWzorca, "Współczynnik rozszerzenia wzorca k"},
    {&BudzetNiepewnosci::rozdzielczosc, "Rozdzielczość odczytu [działki]"},
    {&BudzetNiepewnosci::roznicaTemperatur, "Różnica temperatur [°C]"},
    {&BudzetNiepewnosci::roznicaWspolczynnikow, "Różnica współczynników rozszerzalności [10⁻⁶/K]"},
    {&BudzetNiepewnosci::regula, "Reguła decyzyjna"},
}};

bool BudzetNiepewnosci::operator==(const BudzetNiepewnosci& o) const {
    for (const PoleBudzetu& p : kPolaBudzetuNiepewnosci)
        if (this->*p.pole != o.*p.pole) return false;
    return true;
}

namespace {

std::optional<double> liczba(const QString& tekst) {
    try {
        const double v = platform::StrToFloat(tekst);
        if (!std::isfinite(v) || v < 0) return std::nullopt;
        return v;
    } catch (const platform::Exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<LiczbyBudzetu> liczbyBudzetu(const BudzetNiepewnosci& b, QString* zlePole) {
    double v[5];
    for (int k = 0; k < 5; ++k) {
        const std::optional<double> x = liczba(b.*kPolaBudzetuNiepewnosci[k].pole);
        // The reference's coverage factor divides.
        if (!x || (k == 1 && *x <= 0)) {
            if (zlePole) *zlePole = QString::fromUtf8(kPolaBudzetuNiepewnosci[k].nazwa);
            return std::nullopt;
        }
        v[k] = *x;
    }
    const QString regula = b.regula.trimmed();
    if (regula != QLatin1String("0") && regula != QLatin1String("1")) {
        if (zlePole) *zlePole = QString::fromUtf8(kPolaBudzetuNiepewnosci[5].nazwa);
        return std::nullopt;
    }
    return LiczbyBudzetu{v[0], v[1], v[2], v[3], v[4], regula == QLatin1String("0") ? Regula::Prosta : Regula::ZPasmem};
}

QByteArray formatujBudzet(const BudzetNiepewnosci& budzet) {
    QByteArray out = QByteArray(kNaglowekBudzetu) + platform::kLineEnd + kKolumnyBudzetu + platform::kLineEnd;
    for (const PoleBudzetu& p : kPolaBudzetuNiepewnosci) out += platform::toCp1250(budzet.*p.pole) + ';';
    return out + platform::kLineEnd;
}

OdczytBudzetu parsujBudzet(const QByteArray& plik, BudzetNiepewnosci& budzet) {
    QList<QByteArray> linie = plik.split('\n');
    for (QByteArray& l : linie)
        if (l.endsWith('\r')) l.chop(1);
    if (linie.isEmpty() || linie[0] != kNaglowekBudzetu) return OdczytBudzetu::ZlyFormat;
    // The first non-empty line after the column line holds the numbers.
    qsizetype n = 2;
    while (n < linie.size() && linie[n].isEmpty()) ++n;
    if (n >= linie.size()) return OdczytBudzetu::ZlyFormat;
    const QByteArray& dane = linie[n];
    for (qsizetype m = n + 1; m < linie.size(); ++m)
        if (!linie[m].isEmpty()) return OdczytBudzetu::ZlyFormat;
    if (!dane.endsWith(';')) return OdczytBudzetu::ZlyFormat;
    const QList<QByteArray> pola = dane.chopped(1).split(';');
    if (pola.size() != kPolaBudzetu) return OdczytBudzetu::ZlyFormat;
    BudzetNiepewnosci wczytany;
    for (int k = 0; k < kPolaBudzetu; ++k) wczytany.*kPolaBudzetuNiepewnosci[k].pole = platform::fromCp1250(pola[k]);
    if (!liczbyBudzetu(wczytany)) return OdczytBudzetu::ZlyFormat;
    budzet = wczytany;
    return OdczytBudzetu::Wczytano;
}

OdczytBudzetu czytajBudzet(const QString& sciezka, BudzetNiepewnosci& budzet) {
    return czytajCalyPlik(sciezka, [&](const QByteArray& bajty) { return parsujBudzet(bajty, budzet); });
}

OdczytBudzetu wczytajBudzet(BudzetNiepewnosci& budzet) {
    return zglosOdczyt(czytajBudzet(platform::dataPath(kPlikBudzetu), budzet), kPlikBudzetu);
}

bool zapiszBudzet(const BudzetNiepewnosci& budzet) {
    if (!platform::storedTellingUnconfirmed(
            platform::writeFileAtomically(platform::dataPath(kPlikBudzetu), formatujBudzet(budzet)),
            QLatin1String(kPlikBudzetu))) {
        platform::ShowMessage(QStringLiteral("Nie można otworzyć pliku ") + QLatin1String(kPlikBudzetu));
        return false;
    }
    return true;
}

int wGoreDoDziesiatych(double x) {
    // Sums of roots in binary are a hair off: 1,6 computed as 1,6000000000000003 is 1,6.
    return int(std::ceil(x * 10.0 - 1e-9));
}

QString dziesiate(int d) {
    const QString znak = d < 0 ? QStringLiteral("-") : QString();
    d = std::abs(d);
    return znak + QString::number(d / 10) + QLatin1Char(',') + QString::number(d % 10);
}

std::optional<SkladoweNiepewnosci> obliczNiepewnosc(const LiczbyBudzetu& b, const czujnikRecord& czujnik,
                                                    const QString& rozrzutWskazan) {
    // f: error units to the gauge's unit; c: µm to the error unit.
    double f, c;
    if (czujnik.jednostka == QLatin1String("mm")) {
        f = 1000.0;
        c = 1.0;
    } else if (czujnik.jednostka == QLatin1String("cal")) {
        f = 100000.0;
        c = 100000.0 / 25400.0;
    } else {
        return std::nullopt;
    }
    const std::optional<double> d = liczba(czujnik.dzialka);
    const std::optional<double> L = liczba(czujnik.zakres);
    if (!d || !L) return std::nullopt;
    SkladoweNiepewnosci s;
    const double pierwiastek3 = std::sqrt(3.0);
    s.wzorzec = b.uWzorca * c / b.kWzorca;
    s.odczyt = b.rozdzielczosc * *d * f / (2.0 * pierwiastek3);
    s.temperatura = *L * f * b.roznicaWspolczynnikow * 1e-6 * b.roznicaTemperatur / pierwiastek3;
    const QString r = rozrzutWskazan.trimmed();
    if (!r.isEmpty() && r != QLatin1String("-")) {
        // A scatter that cannot be read takes nothing else with it: the
        // other components still stand, and the certificate says why it is missing.
        if (const std::optional<double> rozrzut = liczba(r)) {
            s.powtarzalnosc = *rozrzut / (2.0 * pierwiastek3);
            s.zPowtarzalnoscia = true;
        } else {
            s.rozrzutNieczytelny = true;
        }
    }
    s.zlozona = std::sqrt(s.wzorzec * s.wzorzec + s.odczyt * s.odczyt + s.temperatura * s.temperatura +
                          s.powtarzalnosc * s.powtarzalnosc);
    s.rozszerzonaDziesiate = wGoreDoDziesiatych(2.0 * std::sqrt(2.0) * s.zlozona);
    return s;
}

QString opisSpelnienia(Spelnienie s) {
    switch (s) {
        case Spelnienie::Spelnia:
            return QStringLiteral("spełnia");
        case Spelnienie::NieSpelnia:
            return QStringLiteral("nie spełnia");
        case Spelnienie::Nieokreslone:
            return QStringLiteral("nieokreślone");
        case Spelnienie::NieDotyczy:
            break;
    }
    return {};
}

Spelnienie ocenZPasmem(int f, int r, int w) {
    if (f + w <= r) return Spelnienie::Spelnia;
    if (f - w > r) return Spelnienie::NieSpelnia;
    return Spelnienie::Nieokreslone;
}

}  // namespace reports
