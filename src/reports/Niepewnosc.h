#pragma once
// The lab's uncertainty budget for the certificate, kept in niepewn.tvr in
// the data folder, and the arithmetic that turns it into the expanded
// uncertainty of a check's figures and into the certificate's verdicts.
//
// The file, Windows-1250, CR LF, each field followed by ";", decimal commas:
//   [Budzet niepewnosci]
//   U_wzorca_um;k_wzorca;Rozdzielczosc_odczytu;Roznica_temperatur_C;Roznica_wspolczynnikow_1e-6_K;Regula;Model;
//   U_nacisku_N;k_nacisku;U_wskazan_um;k_wskazan;   (one line)
//   1,0;2;0,2;0,5;1,0;1;1;;;;;
// A file of the first six fields only, as written before the model, reads as
// model 0 without the force and indication components, and is written back
// so, with its column line of six names, until the budget is saved anew.
// The column line is not interpreted, so other tools may title it their way.

#include "check/CheckTypes.h"
#include "reports/OdczytPliku.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

struct czujnikRecord;

namespace reports {

inline constexpr char kPlikBudzetu[] = "niepewn.tvr";
inline constexpr char kNaglowekBudzetu[] = "[Budzet niepewnosci]";
inline constexpr char kKolumnyBudzetu[] =
    "U_wzorca_um;k_wzorca;Rozdzielczosc_odczytu;Roznica_temperatur_C;Roznica_wspolczynnikow_1e-6_K;Regula;Model;"
    "U_nacisku_N;k_nacisku;U_wskazan_um;k_wskazan;";
inline constexpr char kKolumnyBudzetuBezModelu[] =
    "U_wzorca_um;k_wzorca;Rozdzielczosc_odczytu;Roznica_temperatur_C;Roznica_wspolczynnikow_1e-6_K;Regula;";

// How a figure is held against its requirement.
enum class Regula {
    Prosta = 0,   // simple acceptance: the figure alone decides
    ZPasmem = 1,  // guarded acceptance, a guard band equal to U
};

// How the expanded uncertainty of an error figure is worked out.
enum class ModelNiepewnosci {
    Prosty = 0,      // U = 2·√2·u
    MonteCarlo = 1,  // by propagating distributions (GUM Supplement 1)
};

// The budget's numbers as typed (decimal comma), so that a file is written
// back byte for byte as it was read. The defaults are the shipped budget.
struct BudzetNiepewnosci {
    QString uWzorca = QStringLiteral("1,0");                // the reference's expanded uncertainty, µm
    QString kWzorca = QStringLiteral("2");                  // its coverage factor
    QString rozdzielczosc = QStringLiteral("0,2");          // reading resolution, a fraction of the division
    QString roznicaTemperatur = QStringLiteral("0,5");      // largest gauge-to-reference difference, °C
    QString roznicaWspolczynnikow = QStringLiteral("1,0");  // of expansion coefficients, 1e-6/K
    QString regula = QStringLiteral("1");                   // "0" or "1", see Regula
    QString model = QStringLiteral("1");                    // "0" or "1", see ModelNiepewnosci
    // The expanded uncertainty of the force measurement, N, and its coverage
    // factor: both empty when not given (the force rows then take simple acceptance).
    QString uNacisku;
    QString kNacisku;
    // The same for the indication rows ("zmiana wskazań", "rozrzut wskazań"), µm.
    QString uWskazan;
    QString kWskazan;
    // Read from a file of the six fields before the model: written back so
    // while the model is "0" and the components are empty, as read.
    bool bezModelu = false;

    // Every text and the form alike.
    bool operator==(const BudzetNiepewnosci& o) const;
    bool operator!=(const BudzetNiepewnosci& o) const { return !(*this == o); }
};

// The same texts, whichever form a file held them in: a budget of six
// fields and its eleven-field copy compute alike.
bool rowneWartosci(const BudzetNiepewnosci& a, const BudzetNiepewnosci& b);
// A budget of the six fields before the model, for a reader to fill in:
// model "0", no components.
BudzetNiepewnosci budzetBezModelu();
// Whether `budzet` is written as six fields: read so and still holding no
// more than six fields can say.
bool zapisywanyBezModelu(const BudzetNiepewnosci& budzet);

inline constexpr int kPolaBudzetu = 11;
inline constexpr int kPolaBudzetuBezModelu = 6;
// The fields in the order of the file, with their names as the dialog and
// the messages give them (UTF-8).
struct PoleBudzetu {
    QString BudzetNiepewnosci::*pole;
    const char* nazwa;
};
extern const std::array<PoleBudzetu, kPolaBudzetu> kPolaBudzetuNiepewnosci;

// An expanded uncertainty with its coverage factor.
struct NiepewnoscRozszerzona {
    double U;
    double k;  // above zero
};

// The budget's numbers, once every text is valid.
struct LiczbyBudzetu {
    double uWzorca, kWzorca, rozdzielczosc, roznicaTemperatur, roznicaWspolczynnikow;
    Regula regula;
    ModelNiepewnosci model = ModelNiepewnosci::Prosty;
    std::optional<NiepewnoscRozszerzona> nacisk;     // N; nullopt: not given
    std::optional<NiepewnoscRozszerzona> wskazania;  // µm; nullopt: not given
};
// The numbers, or the name of the first field that is not one: every field
// a number with a decimal comma, none negative, k above zero, the rule and
// the model "0" or "1"; of the force's and the indications' pair both empty
// or both numbers (the empty one of a half-filled pair is named).
std::optional<LiczbyBudzetu> liczbyBudzetu(const BudzetNiepewnosci& budzet, QString* zlePole = nullptr);

// The whole file, every line ended by CR LF: eleven fields, or six under
// their own column line when zapisywanyBezModelu.
QByteArray formatujBudzet(const BudzetNiepewnosci& budzet);

using OdczytBudzetu = OdczytPliku;
// ZlyFormat for another header, a data line missing or not of six or eleven
// fields, or a field liczbyBudzetu refuses; `budzet` changes only when read whole.
OdczytBudzetu parsujBudzet(const QByteArray& plik, BudzetNiepewnosci& budzet);
OdczytBudzetu czytajBudzet(const QString& sciezka, BudzetNiepewnosci& budzet);
// The data folder's niepewn.tvr; anything but Wczytano after showing
// "Nie można otworzyć pliku niepewn.tvr" or "Nieprawidlowy format pliku
// niepewn.tvr", with `budzet` as it was.
OdczytBudzetu wczytajBudzet(BudzetNiepewnosci& budzet);
// Replaces niepewn.tvr whole and atomically; false after its message, the
// old file untouched.
bool zapiszBudzet(const BudzetNiepewnosci& budzet);

// The standard uncertainties of one deviation, in the gauge's error unit.
struct SkladoweNiepewnosci {
    double wzorzec = 0;        // u_ref
    double odczyt = 0;         // u_read
    double temperatura = 0;    // u_temp
    double powtarzalnosc = 0;  // u_rep, 0 when the scatter was not measured
    bool zPowtarzalnoscia = false;
    // The scatter was typed but is no number: left out as if not measured.
    bool rozrzutNieczytelny = false;
    double zlozona = 0;  // u
    // The expanded uncertainty of a figure (a difference of two deviations,
    // k = 2), rounded up to a tenth of the error unit, in tenths.
    int rozszerzonaDziesiate = 0;
};
// The components for the gauge (its unit, division and range) and the
// scatter of indications (Parametry[4] as typed; "-" or empty: not
// measured; no number: not measured either, and rozrzutNieczytelny). nullopt
// when a number of the gauge cannot be read or the unit is neither "mm" nor "cal".
std::optional<SkladoweNiepewnosci> obliczNiepewnosc(const LiczbyBudzetu& budzet, const czujnikRecord& czujnik,
                                                    const QString& rozrzutWskazan);
// x rounded up to a tenth, in tenths; a hair of floating noise above a tenth
// does not count (1.6 stays 1.6, 1.63 becomes 1.7).
int wGoreDoDziesiatych(double x);
// Tenths with a decimal comma: 17 -> "1,7".
QString dziesiate(int dziesiateCzesci);

// How a requirement in force is met, as the certificate's "Uwagi" says it.
enum class Spelnienie { NieDotyczy, Spelnia, NieSpelnia, Nieokreslone };
QString opisSpelnienia(Spelnienie s);
// A figure F against its requirement R with a guard band w, all in tenths:
// met when F + w <= R, not met when F - w > R, undetermined between.
Spelnienie ocenZPasmem(int figuraDziesiate, int wymaganieDziesiate, int pasmoDziesiate);

}  // namespace reports
