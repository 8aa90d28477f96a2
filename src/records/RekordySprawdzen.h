#pragma once
// The records of the check database sprawdze.tvr as bytes: formatting a
// record, reading one back, and what a rewrite makes of each line. Nothing
// here opens a file or shows a message.
//
//   [Baza sprawdzen]            header line, compared exactly
//   <column line>               never interpreted, copied by a rewrite
//   <record>                    each preceded by a line end; none after the last
//
// A record is n + 16 fields, each followed by ";": gauge number, document
// number, date, checker, n, the n deviations, the five parameters, the six
// figures. A field that should be an integer and is not throws
// platform::EConvertError naming the text.

#include "check/CheckTypes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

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

// The record parsers take the line where it lies (in the reader's buffer) and
// copy nothing of a record of another gauge.

// The gauge number a record line begins with.
int czujnikLinii(QByteArrayView linia);

// The document number, date and checker of a record line of the gauge; false
// for a record of another gauge.
bool czytajPozycje(QByteArrayView linia, int czujnik, PozycjaSprawdzenia& pozycja);

// The texts a check is looked up by, as they stand in a record.
QByteArray kluczSprawdzenia(const QString& nrDokumentu, const QString& data, const QString& sprawdzajacy);

// The whole record when the line is one of the gauge whose document number,
// date and checker equal `klucz`; false for any other record. A matching
// record is parsed whole before anything is put into `sprawdzenie`.
bool czytajSprawdzenie(QByteArrayView linia, int czujnik, const QByteArray& klucz, sprawdzenieRecord& sprawdzenie);

// What a rewrite makes of the records, one line at a time, in file order.
class Przepisanie {
public:
    explicit Przepisanie(const FiltrPrzepisania& filtr) : filtr_(filtr) {}
    // Appends to `wynik` what the record line becomes: a line end and the line
    // unchanged, a line end and the line renumbered, or nothing when dropped.
    void linia(QByteArrayView linia, std::vector<char>& wynik);

private:
    FiltrPrzepisania filtr_;
    int licznik_ = 0;  // records of the filter's gauge seen so far
};
