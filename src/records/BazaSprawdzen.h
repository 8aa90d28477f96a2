#pragma once
// The check database sprawdze.tvr in the data folder: every stored check of
// every gauge, one record a line, oldest first, Windows-1250 with CR LF.
//
//   [Baza sprawdzen]            header line, compared exactly
//   <column line>               never interpreted, copied by a rewrite
//   <record>                    each preceded by a line end; none after the last
//
// A record is n + 16 fields, each followed by ";": gauge number, document
// number, date, checker, n, the n deviations, the five parameters, the six
// figures. The file is only ever appended to, or rewritten whole.
//
// Failures to open a file or a wrong header are shown here with
// platform::ShowMessage. A record field that should be an integer and is not
// throws platform::EConvertError naming the text; the file stays unchanged
// and the caller's state stays as it was (the caller's guard shows it).

#include "check/CheckTypes.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

inline constexpr char kNaglowekBazySprawdzen[] = "[Baza sprawdzen]";
// The column line written when a check is appended to a missing database; the
// shipped empty database carries the same one.
inline constexpr char kKolumnyBazySprawdzen[] =
    "Id_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;Parametry...;Wyniki...;";

// One stored check.
struct sprawdzenieRecord {
    int czujnik = 0;  // gauge number: the gauge's row in the gauge list
    QString nrDokumentu;
    QString data;
    QString sprawdzajacy;
    TOdchylki odchylki;  // n is its size
    TParametry parametry;
    TWyniki wyniki{};
};

// What the check list shows of a check.
struct PozycjaSprawdzenia {
    QString nrDokumentu;
    QString data;
    QString sprawdzajacy;
};

// What a rewrite does with each record.
struct FiltrPrzepisania {
    enum class Rodzaj { UsunSprawdzenie, UsunCzujnik };
    Rodzaj rodzaj;
    int czujnik;      // g
    int sprawdzenie;  // k, for UsunSprawdzenie only
};
// Drops the k-th record of gauge g (0-based, in file order); everything else stays.
FiltrPrzepisania filtrUsunSprawdzenie(int czujnik, int sprawdzenie);
// Drops every record of gauge g and renumbers the records of later gauges to
// g' - 1, so they follow the gauge list; records of earlier gauges stay.
FiltrPrzepisania filtrUsunCzujnik(int czujnik);

// The empty database: header line, line end, column line.
QByteArray PustaBazaSprawdzen();

// A record as it stands in the file, without a line end. Deviations are
// written as plain integers at any magnitude ("-12", "0", "1000000"), so every
// record reads back. Throws platform::Exception for a deviation that is not a
// finite number.
QByteArray LiniaSprawdzenia(const sprawdzenieRecord& sprawdzenie);

// Appends one check at the end of the file. A missing or empty file is first
// given the header line and the column line. Returns true when the record is
// stored; false after a message ("Nie można otworzyć pliku sprawdze.tvr", or a
// text holding ";" or a line end, which the format cannot store): nothing has
// been written then. A deviation that is not a finite number throws
// platform::Exception before anything is written.
bool DopiszSprawdzenie(int czujnik, const QString& nrDokumentu, const QString& data, const QString& sprawdzajacy,
                       const TOdchylki& odchylki, const TParametry& parametry, const TWyniki& wyniki);

// The document number, date and checker of every check of the gauge, in file
// order. std::nullopt after a message (file cannot be opened, wrong header);
// an empty list when the gauge has no checks.
std::optional<std::vector<PozycjaSprawdzenia>> WczytajListeSprawdzen(int czujnik);

// The last check in file order of the gauge whose document number, date and
// checker equal the given texts (compared joined with ";", exactly).
// std::nullopt when there is none, or after a message (file cannot be opened,
// wrong header). A matching record that does not parse throws and returns
// nothing, so only a complete record ever replaces the check on show.
std::optional<sprawdzenieRecord> WczytajSprawdzenie(int czujnik, const QString& nrDokumentu, const QString& data,
                                                    const QString& sprawdzajacy);

// Rewrites the file through tmp.tvr, dropping or renumbering records as the
// filter says; every other line stays byte for byte, empty lines are left
// out. tmp.tvr is written completely first and stays on disk; sprawdze.tvr is
// then replaced by the same bytes in one step, so it is never seen half
// written. Returns true when sprawdze.tvr has been replaced; false after a
// message, with sprawdze.tvr unchanged.
bool PrzepiszBazeSprawdzen(const FiltrPrzepisania& filtr);
