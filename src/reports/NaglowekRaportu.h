#pragma once
// The organisation header of the printed report is kept in zmienne.tvr with
// every byte XOR-ed with one key byte, so that it is not edited by accident.

#include <QByteArray>
#include <QString>

#include <optional>

namespace reports {

// Control character, so that no printable Windows-1250 letter scrambles to
// the zero byte or the line-end byte.
inline constexpr unsigned char kKluczNaglowka = 0x1F;

// The scrambled line for a header text; empty when the text holds a character
// that cannot be stored (one Windows-1250 lacks, or one that would scramble
// to 0 or to a line end).
QByteArray zaszyfrujNaglowek(const QString& naglowek);

// The header text of a scrambled line, decoded up to its first zero byte.
QString odszyfrujNaglowek(const QByteArray& linia);

inline constexpr char kPlikNaglowka[] = "zmienne.tvr";
// Only so much of the line is read.
inline constexpr int kNajdluzszyNaglowek = 4095;

// The header from the first line of zmienne.tvr in the data folder; false,
// with `naglowek` as it was, when the file cannot be opened or read.
bool czytajNaglowek(QString& naglowek);

// The header text of the file's first line (without its line end), as the
// report reads it: only kNajdluzszyNaglowek bytes of it count.
QString naglowekZLinii(QByteArray linia);

// The whole file zmienne.tvr for a header: its scrambled line and a line
// end; nullopt when the header cannot be stored (see zaszyfrujNaglowek).
std::optional<QByteArray> formatujPlikNaglowka(const QString& naglowek);

}  // namespace reports
