#pragma once
// The certificate's description texts, kept in swiadect.tvr in the data
// folder across runs of the program.
//
// The file: line 1 "[Tresc swiadectwa]", line 2 the column line, then one
// line "<memo>;<text>;" for each of the ten texts, Windows-1250, CR LF. A
// text may hold line ends and ";", which would end its line and its field, so
// it is stored escaped: "\n" is a line end (LF), "\r" a CR, "\s" a ";" and
// "\\" the backslash itself; no other character follows a backslash.
// A file written before the text of non-compliance was added holds only the
// first seven, one written before the method's document and the
// requirements' standard only the first eight; either reads as valid, the texts it
// lacks taking their sample wording, and is written back so until saved.

#include "reports/OdczytPliku.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace reports {

inline constexpr char kPlikSwiadectwa[] = "swiadect.tvr";
inline constexpr char kNaglowekSwiadectwa[] = "[Tresc swiadectwa]";
inline constexpr char kKolumnySwiadectwa[] = "Pole;Tekst;";

inline constexpr int kLiczbaTekstow = 10;
// In the order of the certificate's headings; the two statements of
// conformity, one of which the certificate prints after its verdict; then
// the document of the method and the standard of the requirements conformity
// is stated against.
using TekstySwiadectwa = std::array<QString, kLiczbaTekstow>;
inline constexpr int kZgodnosc = 6;
inline constexpr int kNiezgodnosc = 7;
inline constexpr int kMetoda = 8;
inline constexpr int kSpecyfikacja = 9;
// Texts a file must hold; those after them may be missing from an older file.
inline constexpr int kTekstyWymagane = 7;
// In the text of non-compliance: where the certificate names the failed
// requirements (they follow the text on a line of their own when it lacks it).
inline constexpr char kMiejsceNiespelnionych[] = "[niespełnione]";

// One text: its memo in the texts dialog, the memo's label (UTF-8) and the
// certificate's text block it is printed in.
struct PoleSwiadectwa {
    const char* memo;
    const char* podpis;
    const char* blok;
};
extern const std::array<PoleSwiadectwa, kLiczbaTekstow> kPolaSwiadectwa;

// The neutral texts shipped with the program and used when the file fails.
TekstySwiadectwa przykladoweTekstySwiadectwa();

QString zakodujTekstSwiadectwa(const QString& tekst);
// nullopt for a backslash followed by anything but n, r, s or a backslash.
std::optional<QString> odkodujTekstSwiadectwa(const QString& zakodowany);

// The whole file, every line ended by CR LF: the first `liczba` texts (from
// kTekstyWymagane on; an older file's count gives it back as it was). The
// texts must be storable in Windows-1250 (see zapiszTrescSwiadectwa).
QByteArray formatujTrescSwiadectwa(const TekstySwiadectwa& teksty, int liczba = kLiczbaTekstow);

// BrakPliku: there is no such file; Nieodczytany: it is there but cannot be
// opened or read through.
using OdczytSwiadectwa = OdczytPliku;

// The texts of a file's lines, each without its LF (a CR left at its end is
// dropped). ZlyFormat for a header other than kNaglowekSwiadectwa, a text
// that is missing (but for the ones after kTekstyWymagane, which take their
// sample wording), repeated, of an unknown memo or badly escaped; `teksty` is
// changed only when the file was read whole. `liczba`, when given, gets how
// many texts the file held up to the last it had, for formatujTrescSwiadectwa.
OdczytSwiadectwa parsujTrescSwiadectwa(const QList<QByteArray>& linie, TekstySwiadectwa& teksty, int* liczba = nullptr);
// The same from a file's bytes (CR LF or LF).
OdczytSwiadectwa parsujTrescSwiadectwa(const QByteArray& plik, TekstySwiadectwa& teksty, int* liczba = nullptr);
// The same from a file.
OdczytSwiadectwa czytajTrescSwiadectwa(const QString& sciezka, TekstySwiadectwa& teksty);

// The data folder's swiadect.tvr into `teksty`; anything but Wczytano after
// showing "Nie można otworzyć pliku swiadect.tvr" or "Nieprawidlowy format
// pliku swiadect.tvr", with `teksty` as it was.
OdczytSwiadectwa wczytajTrescSwiadectwa(TekstySwiadectwa& teksty);
// Replaces swiadect.tvr whole and atomically. False when a text holds a
// character Windows-1250 lacks (the storage warning naming the memo's
// label) or the file cannot be written (its message); the old file stays.
bool zapiszTrescSwiadectwa(const TekstySwiadectwa& teksty);

}  // namespace reports
