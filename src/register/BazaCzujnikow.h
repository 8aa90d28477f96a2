#pragma once
// The gauge register file czujniki.tvr: one gauge a line, 22 fields each
// ended by ";", the first being the gauge number (its row in the list).

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

// One gauge: fields 2 to 22 of its line, that is the registration number
// (the list row's caption) and sub-items 0 to 19 of the gauge list.
struct czujnikRecord {
    std::array<QString, 21> pola;
};

namespace rejestr {

inline constexpr char kPlikCzujnikow[] = "czujniki.tvr";
inline constexpr char kNaglowekCzujnikow[] = "[Baza czujnikow]";
extern const char* const kKolumnyCzujnikow;  // the column line, in Windows-1250 text

// Sub-items of the gauge list, by the field they hold.
enum SubItem {
    siProducent = 0,
    siJednostka = 1,
    siZakres = 2,
    siDzialka = 3,
    siZakresNaObrot = 4,
    siKrok = 5,
    siKrokObroty = 6,
    siHistereza = 7,
    siCzekboksy = 19,
};

// The whole file for a register; the gauges are numbered 0, 1, 2... in order,
// every line but the last ends with CR LF.
QByteArray formatujBazeCzujnikow(const std::vector<czujnikRecord>& czujniki);

enum class WynikOdczytu { Wczytano, BrakPliku, ZlyNaglowek };

// Reads the register from a file. A gauge line with fewer fields than a gauge
// has is taken with the missing fields empty, so a later rewrite loses no
// gauge; empty lines are skipped; field 1 is ignored.
WynikOdczytu czytajBazeCzujnikow(const QString& sciezka, std::vector<czujnikRecord>& czujniki);

// The same for the data folder's czujniki.tvr, with the program's messages.
bool wczytajBazeCzujnikow(std::vector<czujnikRecord>& czujniki);
// Replaces the data folder's czujniki.tvr whole and atomically; on failure the
// message and the old file stays as it was.
bool zapiszBazeCzujnikow(const std::vector<czujnikRecord>& czujniki);

}  // namespace rejestr
