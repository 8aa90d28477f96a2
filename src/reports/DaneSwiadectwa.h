#pragma once
// What was measured with a check and goes on its certificate, kept in
// danesw.tvr in the data folder: one line per check, with a copy of the
// uncertainty budget in force when it was saved, so that a reprint years
// later prints the same numbers.
//
// A line is found by the gauge's registration number and the check's
// document number, date and checker, never by the gauge's row, so deleting
// a gauge (which renumbers the checks of the gauges after it) moves nothing.
//
// The file, Windows-1250, CR LF, each field followed by ";":
//   [Dane swiadectw]
//   <kKolumnyDanychSwiadectw>
//   <one line per check, oldest first>
// Every text field is escaped as the certificate texts are ("\n", "\r",
// "\s" for ";", "\\"), so any text the dialog takes is stored.
// A line of 15 fields, as written before the model, holds the budget's six
// fields (read as model 0 without components) and no number of readings; it
// keeps that form until its check's data are saved again, and lines of both
// forms may stand in one file. A file of such lines alone keeps their column
// line; one with a line of 21 fields takes kKolumnyDanychSwiadectw.

#include "reports/Niepewnosc.h"
#include "reports/OdczytPliku.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace platform {
class AtomicWriter;
}

namespace reports {

inline constexpr char kPlikDanychSwiadectw[] = "danesw.tvr";
inline constexpr char kNaglowekDanychSwiadectw[] = "[Dane swiadectw]";
inline constexpr char kKolumnyDanychSwiadectw[] =
    "Nr_ewidencyjny;Nr_dokumentu;Data;Sprawdzajacy;Temperatura_C;Wilgotnosc_proc;Zglaszajacy;Wzorzec_nr_fabr;"
    "Wzorzec_swiadectwo;U_wzorca_um;k_wzorca;Rozdzielczosc_odczytu;Roznica_temperatur_C;"
    "Roznica_wspolczynnikow_1e-6_K;Regula;Model;U_nacisku_N;k_nacisku;U_wskazan_um;k_wskazan;"
    "Liczba_odczytow_rozrzutu;";
inline constexpr char kKolumnyDanychSwiadectwBezModelu[] =
    "Nr_ewidencyjny;Nr_dokumentu;Data;Sprawdzajacy;Temperatura_C;Wilgotnosc_proc;Zglaszajacy;Wzorzec_nr_fabr;"
    "Wzorzec_swiadectwo;U_wzorca_um;k_wzorca;Rozdzielczosc_odczytu;Roznica_temperatur_C;"
    "Roznica_wspolczynnikow_1e-6_K;Regula;";
inline constexpr int kPolaDanychSwiadectwa = 21;
inline constexpr int kPolaDanychSwiadectwaBezModelu = 15;

// n, the number of repeated readings whose range is the scatter of
// indications, as a line holds it: empty when not given, which the
// certificate takes as kDomyslnaLiczbaOdczytow.
inline constexpr int kNajmniejOdczytow = 2;
inline constexpr int kNajwiecejOdczytow = 10;
inline constexpr int kDomyslnaLiczbaOdczytow = 5;
// Its name in the dialog and the messages (UTF-8).
inline constexpr char kPoleLiczbyOdczytow[] = "Liczba odczytów rozrzutu wskazań";
// n of `tekst`: the default for an empty one; nullopt unless a whole number
// kNajmniejOdczytow to kNajwiecejOdczytow, written plainly ("7", not "07").
std::optional<int> liczbaOdczytowRozrzutu(const QString& tekst);

// The check a line belongs to.
struct KluczSwiadectwa {
    QString nrEwidencyjny;  // the gauge's registration number
    QString nrDokumentu;
    QString data;
    QString sprawdzajacy;

    bool operator==(const KluczSwiadectwa& o) const {
        return nrEwidencyjny == o.nrEwidencyjny && nrDokumentu == o.nrDokumentu && data == o.data &&
               sprawdzajacy == o.sprawdzajacy;
    }
};

struct DaneSwiadectwa {
    KluczSwiadectwa klucz;
    QString temperatura;        // °C, as typed ("20,1"), or empty
    QString wilgotnosc;         // %, as typed, or empty
    QString zglaszajacy;        // the customer, may span lines
    QString wzorzecNr;          // the reference's serial number
    QString wzorzecSwiadectwo;  // the number of the reference's certificate
    BudzetNiepewnosci budzet;   // as in force when the line was saved
    QString liczbaOdczytow;     // n of the scatter of indications, or empty

    bool operator==(const DaneSwiadectwa& o) const;
};

// Whether the line is written as 15 fields: read so (its budget without the
// model) and given no number of readings since.
bool liniaBezModelu(const DaneSwiadectwa& dane);

// One line, without its line end.
QByteArray liniaDanychSwiadectwa(const DaneSwiadectwa& dane);
// The whole file, every line ended by CR LF; under the column line of 15
// names when every line is written so.
QByteArray formatujDaneSwiadectw(const std::vector<DaneSwiadectwa>& linie);

using OdczytDanychSwiadectw = OdczytPliku;
// ZlyFormat for another header or a line that is not 15 or 21 fields, badly
// escaped, with a budget liczbyBudzetu refuses or a number of readings
// liczbaOdczytowRozrzutu refuses; `linie` changes only when
// the file was read whole. Empty lines are skipped.
OdczytDanychSwiadectw parsujDaneSwiadectw(const QByteArray& plik, std::vector<DaneSwiadectwa>& linie);
OdczytDanychSwiadectw czytajDaneSwiadectw(const QString& sciezka, std::vector<DaneSwiadectwa>& linie);
// The data folder's danesw.tvr.
QString sciezkaDanychSwiadectw();

// The line of the check, or nullptr. Several lines of one key cannot be
// made by the program; the last one counts, as a later save would replace it.
const DaneSwiadectwa* znajdzDaneSwiadectwa(const std::vector<DaneSwiadectwa>& linie, const KluczSwiadectwa& klucz);

// Saves the check's line, replacing the line of its key or appending it, the
// file rewritten whole and atomically (a missing file is created). False
// after its message, the file untouched: a text Windows-1250 lacks (the
// storage warning naming the field), a budget or a number of readings the
// reader would refuse, a file there but unreadable ("Nie udało
// się odczytać pliku danesw.tvr...") or not of this format, a failed write.
bool zapiszDaneSwiadectwa(const DaneSwiadectwa& dane);

// The file of these lines written into `nowa` (made for danesw.tvr) beside
// the old one, for the caller to put in place together with another file
// (which syncs them all at once). False after "Nie można otworzyć pliku
// danesw.tvr", with nothing prepared.
bool przygotujDaneSwiadectw(const std::vector<DaneSwiadectwa>& linie, platform::AtomicWriter& nowa);

}  // namespace reports
