/*
 * Keeps the uncertainty budget as typed texts and ties each one to its position in the file
 * through kPolaBudzetuNiepewnosci. Comparison, validation, formatting and parsing all index that
 * one table. parsujBudzet picks the data line and fills a fresh budget, which it hands over only
 * after liczbyBudzetu accepts every field; formatujBudzet writes the same order back as six or
 * eleven fields. The validated numbers go with a gauge's unit, division and range into
 * obliczNiepewnosc, which gives standard components and an expanded uncertainty in tenths. The
 * verdict helpers then weigh figures in tenths against requirements.
 */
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

// Order matters: indices 0–4 are the numeric fields liczbyBudzetu loops over, 5 and 6 the rule and
// model, 7–8 and 9–10 the pairs paraNiepewnosci reads as u and u + 1; the first six entries make
// the six-field form.
const std::array<PoleBudzetu, kPolaBudzetu> kPolaBudzetuNiepewnosci = {{
    {&BudzetNiepewnosci::uWzorca, "Niepewność wzorca U [µm]"},
    {&BudzetNiepewnosci::kWzorca, "Współczynnik rozszerzenia wzorca k"},
    {&BudzetNiepewnosci::rozdzielczosc, "Rozdzielczość odczytu [działki]"},
    {&BudzetNiepewnosci::roznicaTemperatur, "Różnica temperatur [°C]"},
    {&BudzetNiepewnosci::roznicaWspolczynnikow, "Różnica współczynników rozszerzalności [10⁻⁶/K]"},
    {&BudzetNiepewnosci::regula, "Reguła decyzyjna"},
    {&BudzetNiepewnosci::model, "Model niepewności"},
    {&BudzetNiepewnosci::uNacisku, "Niepewność pomiaru nacisku U [N]"},
    {&BudzetNiepewnosci::kNacisku, "Współczynnik rozszerzenia nacisku k"},
    {&BudzetNiepewnosci::uWskazan, "Niepewność pomiaru wskazań U [µm]"},
    {&BudzetNiepewnosci::kWskazan, "Współczynnik rozszerzenia wskazań k"},
}};

// Compares only the texts through the member pointers, so bezModelu plays no part; the match is
// exact, so "1,0" and "1" differ.
bool rowneWartosci(const BudzetNiepewnosci& a, const BudzetNiepewnosci& b) {
    for (const PoleBudzetu& p : kPolaBudzetuNiepewnosci)
        if (a.*p.pole != b.*p.pole) return false;
    return true;
}

// Also needs the same form, so a six-field budget and its eleven-field copy with equal texts are
// unequal here yet equal under rowneWartosci.
bool BudzetNiepewnosci::operator==(const BudzetNiepewnosci& o) const {
    return bezModelu == o.bezModelu && rowneWartosci(*this, o);
}

BudzetNiepewnosci budzetBezModelu() {
    BudzetNiepewnosci b;
    b.model = QStringLiteral("0");
    b.bezModelu = true;
    return b;
}

// Once any check fails, for example the model set to "1" after a six-field file was read, the
// budget is written as eleven fields.
bool zapisywanyBezModelu(const BudzetNiepewnosci& b) {
    // Six fields would lose a model or a component set since the file was read.
    return b.bezModelu && b.model == QLatin1String("0") && b.uNacisku.isEmpty() && b.kNacisku.isEmpty() &&
           b.uWskazan.isEmpty() && b.kWskazan.isEmpty();
}

namespace {

// Zero passes here, so callers that divide check for it themselves; a conversion exception, an
// infinity, NaN or a negative gives nullopt.
std::optional<double> liczba(const QString& tekst) {
    try {
        const double v = platform::StrToFloat(tekst);
        if (!std::isfinite(v) || v < 0) return std::nullopt;
        return v;
    } catch (const platform::Exception&) {
        return std::nullopt;
    }
}

// Of the file's fields "0" or "1".
std::optional<bool> zeroJeden(const QString& tekst) {
    // Trimmed first, so " 1 " counts as "1"; any other text is neither.
    const QString t = tekst.trimmed();
    if (t == QLatin1String("0")) return false;
    if (t == QLatin1String("1")) return true;
    return std::nullopt;
}

// The pair of fields `u` and `u` + 1: nullopt in `skladowa` when both are
// empty; false, naming the field at fault, when a number is missing or bad.
bool paraNiepewnosci(const BudzetNiepewnosci& b, int u, std::optional<NiepewnoscRozszerzona>& skladowa,
                     QString* zlePole) {
    const QString& tekstU = b.*kPolaBudzetuNiepewnosci[u].pole;
    const QString& tekstK = b.*kPolaBudzetuNiepewnosci[u + 1].pole;
    skladowa.reset();
    // Texts of only whitespace count as empty, so two blank fields mean the component is not given
    // rather than an error.
    if (tekstU.trimmed().isEmpty() && tekstK.trimmed().isEmpty()) return true;
    const std::optional<double> U = liczba(tekstU);
    const std::optional<double> k = liczba(tekstK);
    // U is blamed first; once U reads, k is blamed when it does not read or is zero. For example,
    // U "2,0" with k "" names the k field, and U "" with k "2" names the U field.
    const int zle = !U ? u : (!k || *k <= 0) ? u + 1 : -1;
    if (zle >= 0) {
        if (zlePole) *zlePole = QString::fromUtf8(kPolaBudzetuNiepewnosci[zle].nazwa);
        return false;
    }
    skladowa = NiepewnoscRozszerzona{*U, *k};
    return true;
}

}  // namespace

std::optional<LiczbyBudzetu> liczbyBudzetu(const BudzetNiepewnosci& b, QString* zlePole) {
    // Writes the name of field k into zlePole when one is given, so each failure reports the first
    // bad field in file order.
    const auto zle = [&](int k) -> std::optional<LiczbyBudzetu> {
        if (zlePole) *zlePole = QString::fromUtf8(kPolaBudzetuNiepewnosci[k].nazwa);
        return std::nullopt;
    };
    double v[5];
    for (int k = 0; k < 5; ++k) {
        const std::optional<double> x = liczba(b.*kPolaBudzetuNiepewnosci[k].pole);
        // The reference's coverage factor divides.
        if (!x || (k == 1 && *x <= 0)) return zle(k);
        v[k] = *x;
    }
    // The rule and the model take only "0" or "1"; any other text names field 5 or field 6.
    const std::optional<bool> zPasmem = zeroJeden(b.regula);
    if (!zPasmem) return zle(5);
    const std::optional<bool> monteCarlo = zeroJeden(b.model);
    if (!monteCarlo) return zle(6);
    LiczbyBudzetu out{v[0],
                      v[1],
                      v[2],
                      v[3],
                      v[4],
                      *zPasmem ? Regula::ZPasmem : Regula::Prosta,
                      *monteCarlo ? ModelNiepewnosci::MonteCarlo : ModelNiepewnosci::Prosty,
                      std::nullopt,
                      std::nullopt};
    // The pairs start at indices 7 and 9; on failure paraNiepewnosci has already filled zlePole.
    if (!paraNiepewnosci(b, 7, out.nacisk, zlePole) || !paraNiepewnosci(b, 9, out.wskazania, zlePole))
        return std::nullopt;
    return out;
}

QByteArray formatujBudzet(const BudzetNiepewnosci& budzet) {
    const bool bezModelu = zapisywanyBezModelu(budzet);
    QByteArray out = QByteArray(kNaglowekBudzetu) + platform::kLineEnd +
                     (bezModelu ? kKolumnyBudzetuBezModelu : kKolumnyBudzetu) + platform::kLineEnd;
    const int pola = bezModelu ? kPolaBudzetuBezModelu : kPolaBudzetu;
    // Every field, the last one included, gets its ';', which parsujBudzet requires at the end of
    // the line.
    for (int k = 0; k < pola; ++k) out += platform::toCp1250(budzet.*kPolaBudzetuNiepewnosci[k].pole) + ';';
    return out + platform::kLineEnd;
}

OdczytBudzetu parsujBudzet(const QByteArray& plik, BudzetNiepewnosci& budzet) {
    // Splitting on '\n' and then dropping a trailing '\r' accepts files with CR LF as well as LF
    // line ends.
    QList<QByteArray> linie = plik.split('\n');
    for (QByteArray& l : linie)
        if (l.endsWith('\r')) l.chop(1);
    if (linie.isEmpty() || linie[0] != kNaglowekBudzetu) return OdczytBudzetu::ZlyFormat;
    // The first non-empty line after the column line holds the numbers.
    qsizetype n = 2;
    while (n < linie.size() && linie[n].isEmpty()) ++n;
    if (n >= linie.size()) return OdczytBudzetu::ZlyFormat;
    const QByteArray& dane = linie[n];
    // Any later non-empty line makes the file invalid; only blank lines may follow the data.
    for (qsizetype m = n + 1; m < linie.size(); ++m)
        if (!linie[m].isEmpty()) return OdczytBudzetu::ZlyFormat;
    if (!dane.endsWith(';')) return OdczytBudzetu::ZlyFormat;
    // The final ';' is cut before splitting, so "a;b;" gives two fields, not a third empty one.
    const QList<QByteArray> pola = dane.chopped(1).split(';');
    if (pola.size() != kPolaBudzetu && pola.size() != kPolaBudzetuBezModelu) return OdczytBudzetu::ZlyFormat;
    // A six-field line starts from budzetBezModelu, so model "0", empty components and bezModelu
    // come with it; an eleven-field line overwrites every field of the defaults.
    BudzetNiepewnosci wczytany = pola.size() == kPolaBudzetu ? BudzetNiepewnosci{} : budzetBezModelu();
    for (int k = 0; k < pola.size(); ++k) wczytany.*kPolaBudzetuNiepewnosci[k].pole = platform::fromCp1250(pola[k]);
    // The caller's budget is replaced only after validation, so a refused file leaves it as it
    // was.
    if (!liczbyBudzetu(wczytany)) return OdczytBudzetu::ZlyFormat;
    budzet = wczytany;
    return OdczytBudzetu::Wczytano;
}

OdczytBudzetu czytajBudzet(const QString& sciezka, BudzetNiepewnosci& budzet) {
    // parsujBudzet is passed as the callback that turns the file's bytes into the result.
    return czytajCalyPlik(sciezka, [&](const QByteArray& bajty) { return parsujBudzet(bajty, budzet); });
}

OdczytBudzetu wczytajBudzet(BudzetNiepewnosci& budzet) {
    // zglosOdczyt shows the message for any failure and passes the result on unchanged.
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

// The tolerance is 1e-9 of a tenth after scaling; anything further above a tenth still rounds up.
int wGoreDoDziesiatych(double x) {
    // Sums of roots in binary are a hair off: 1,6 computed as 1,6000000000000003 is 1,6.
    return int(std::ceil(x * 10.0 - 1e-9));
}

// The sign is split off before dividing, so -17 gives "-1,7" rather than "-1,-7".
QString dziesiate(int d) {
    const QString znak = d < 0 ? QStringLiteral("-") : QString();
    d = std::abs(d);
    return znak + QString::number(d / 10) + QLatin1Char(',') + QString::number(d % 10);
}

std::optional<SkladoweNiepewnosci> obliczNiepewnosc(const LiczbyBudzetu& b, const czujnikRecord& czujnik,
                                                    const QString& rozrzutWskazan) {
    // f: error units to the gauge's unit; c: µm to the error unit.
    double f, c;
    // For mm the error unit is the µm: f = 1000 and c = 1. For cal it is a hundred-thousandth of
    // an inch: f = 100000, and one µm is 100000/25400 ≈ 3.937 of them.
    if (czujnik.jednostka == QLatin1String("mm")) {
        f = 1000.0;
        c = 1.0;
    } else if (czujnik.jednostka == QLatin1String("cal")) {
        f = 100000.0;
        c = 100000.0 / 25400.0;
    } else {
        return std::nullopt;
    }
    // The division and the range must read as non-negative numbers; if either fails there is no
    // result at all.
    const std::optional<double> d = liczba(czujnik.dzialka);
    const std::optional<double> L = liczba(czujnik.zakres);
    if (!d || !L) return std::nullopt;
    SkladoweNiepewnosci s;
    const double pierwiastek3 = std::sqrt(3.0);
    // The reference's expanded U converted to the error unit and divided by its k; for example 1,0
    // µm with k 2 on a mm gauge gives 0.5.
    s.wzorzec = b.uWzorca * c / b.kWzorca;
    // The resolution as a rectangular spread of width rozdzielczosc·d: half of it over √3. For
    // example, 0,2 of a 0,001 mm division is 0.2 µm, which gives 0.2/(2√3) ≈ 0.058.
    s.odczyt = b.rozdzielczosc * *d * f / (2.0 * pierwiastek3);
    // For example, a range of 10 mm with 1,0·10⁻⁶/K and 0,5 °C gives 10000·1e-6·0.5/√3 ≈ 0.0029
    // µm.
    s.temperatura = *L * f * b.roznicaWspolczynnikow * 1e-6 * b.roznicaTemperatur / pierwiastek3;
    const QString r = rozrzutWskazan.trimmed();
    // An empty scatter or "-" means it was not measured; powtarzalnosc then stays 0 and adds
    // nothing.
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
    // The root of the sum of squares; a repeatability left out enters as zero.
    s.zlozona = std::sqrt(s.wzorzec * s.wzorzec + s.odczyt * s.odczyt + s.temperatura * s.temperatura +
                          s.powtarzalnosc * s.powtarzalnosc);
    // k = 2 times √2, because the figure is a difference of two deviations that each carry u. For
    // example, u = 0.5 gives 1.414, rounded up to 15 tenths.
    s.rozszerzonaDziesiate = wGoreDoDziesiatych(2.0 * std::sqrt(2.0) * s.zlozona);
    return s;
}

// NieDotyczy gives an empty text, as does any value outside the enumeration.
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

// With w = 15 and R = 50: F = 35 is met (50 <= 50), F = 66 is not met (51 > 50), and F = 40 is
// undetermined. With w = 0 no figure is undetermined.
Spelnienie ocenZPasmem(int f, int r, int w) {
    if (f + w <= r) return Spelnienie::Spelnia;
    if (f - w > r) return Spelnienie::NieSpelnia;
    return Spelnienie::Nieokreslone;
}

}  // namespace reports
