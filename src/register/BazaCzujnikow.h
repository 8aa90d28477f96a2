#pragma once
// The gauge register file czujniki.tvr: one gauge a line, 22 fields each
// ended by ";", the first being the gauge number (its row in the list).

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

// One gauge: fields 2 to 22 of its line, as typed (decimal numbers with a
// decimal comma). rejestr::kPolaCzujnika says where each field goes.
struct czujnikRecord {
    QString nrEwidencyjny;
    QString producent;
    QString jednostka;      // "mm" or "cal"
    QString zakres;         // measuring range 0 - zakres, in the unit
    QString dzialka;        // scale division
    QString zakresNaObrot;  // range of one revolution of the pointer
    QString krok;           // measuring step in the unit
    QString krokObroty;     // measuring step in revolutions: "0,1", "0,2", "0,5", "1"
    // Requirements 1 to 11; 1 to 8 in micrometres (mm) or 0,00001 inch (cal),
    // the force ones in newtons.
    QString histereza;
    QString bladPelnyZakres;
    QString blad2Obr;
    QString blad1Obr;
    QString blad05Obr;
    QString blad01Obr;
    QString rozrzutWskazan;
    QString zmianaWskazan;
    QString naciskOd;  // requirement 9 is the two force limits
    QString naciskDo;
    QString histerezaNacisku;
    QString rozrzutNacisku;
    // Which requirements are in force: 11 characters "0" or "1", character k
    // for requirement k.
    QString czekboksy;
    // What the line holds after the gauge's last field (fields another
    // program added), as read: written back unchanged, never cut.
    QString nadmiar;

    bool operator==(const czujnikRecord& other) const;
    bool operator!=(const czujnikRecord& other) const { return !(*this == other); }
};

// The unit the requirements and errors of a gauge of this unit are given in:
// "1/1000 mm" for "mm", "1/100000 cala" for "cal", empty for any other text
// (the units are told apart exactly, case and all).
QString jednostkaBledow(const QString& jednostka);

namespace platform {
class AtomicWriter;
}

namespace rejestr {

inline constexpr char kPlikCzujnikow[] = "czujniki.tvr";
inline constexpr char kNaglowekCzujnikow[] = "[Baza czujnikow]";
extern const char* const kKolumnyCzujnikow;  // the column line, in Windows-1250 text

// Where a gauge field lives: its place in the record, the gauge list and the
// gauge dialog, and how it is called on screen.
struct PoleCzujnika {
    QString czujnikRecord::*pole;
    int subItem;            // in the gauge list; -1 is the row's caption (column 0)
    const char* kontrolka;  // object name of its control in the gauge dialog; nullptr: the check boxes
    const char* kolumna;    // title of its column in the gauge list (column subItem + 1)
    int szerokosc;          // width of that column
    const char* nazwa;      // the field's name in messages, UTF-8; nullptr where the dialog has no label
};

inline constexpr int kLiczbaPol = 21;
// The gauge's fields in file order, which is also the order of the list's columns.
extern const std::array<PoleCzujnika, kLiczbaPol> kPolaCzujnika;
// The first fields of the table are the gauge's data, which must all be filled;
// the requirements after them may stay empty.
inline constexpr int kLiczbaPolDanych = 8;

// The whole file for a register; the gauges are numbered 0, 1, 2... in order,
// every line but the last ends with CR LF.
QByteArray formatujBazeCzujnikow(const std::vector<czujnikRecord>& czujniki);

// BrakPliku: there is no such file; BladOdczytu: the file is there but cannot
// be opened or read through (no permission, a bad sector, not a regular file).
enum class WynikOdczytu { Wczytano, BrakPliku, ZlyNaglowek, BladOdczytu };

// Reads the register from a file and appends its gauges to `czujniki`; after
// a read error nothing is appended. A gauge line with fewer fields than a
// gauge has is taken with the missing fields empty, so a later rewrite loses
// no gauge; one with more keeps them in `nadmiar`; empty lines are skipped;
// field 1 is ignored.
WynikOdczytu czytajBazeCzujnikow(const QString& sciezka, std::vector<czujnikRecord>& czujniki);

// Like every operation on a data file below: true when it completed; false
// means it failed and has shown its message ("Nie można otworzyć pliku
// czujniki.tvr", also for a read error, or "Nieprawidlowy format pliku
// czujniki.tvr").

// The data folder's czujniki.tvr read into `czujniki`; anything but Wczytano
// has shown its message.
WynikOdczytu wczytajBazeCzujnikow(std::vector<czujnikRecord>& czujniki);
// Replaces the data folder's czujniki.tvr whole and atomically; on failure the
// old file stays as it was.
bool zapiszBazeCzujnikow(const std::vector<czujnikRecord>& czujniki);
// The new register written into `nowa` (made for czujniki.tvr) beside the old
// file, for the caller to put in place together with another (which syncs
// them all at once).
bool przygotujBazeCzujnikow(const std::vector<czujnikRecord>& czujniki, platform::AtomicWriter& nowa);
// The path of czujniki.tvr in the data folder.
QString sciezkaBazyCzujnikow();

}  // namespace rejestr
