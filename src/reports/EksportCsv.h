#pragma once
// The CSV export of the check on show: a block of lines appended to a file
// that a spreadsheet opens. The block's bytes, the separator from csv.tvr and
// the offered file name are worked out here without windows; the main
// window's Button11Click asks for the file and writes it.

#include "check/CheckTypes.h"
#include "platform/TextFiles.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

namespace reports {

inline constexpr char kPlikUstawienCsv[] = "csv.tvr";
inline constexpr char16_t kDomyslnySeparator = u';';

// The separator for csv.tvr's first line (its bytes, without the line end):
// its first character, ";" for an empty line.
QChar separatorZLinii(const QByteArray& pierwszaLinia);

// The separator of the data folder's csv.tvr; ";" when the file cannot be
// opened or read, without a message: the file is optional.
QChar wczytajSeparator();

// The name offered in the save dialog: the document number with the
// characters a file name cannot hold replaced by "-", and ".csv".
QString proponowanaNazwaPliku(const QString& nrDokumentu);

// The lines of one exported block, without line ends: the document number,
// the column titles, then one line per measuring point. `krok` is the gauge's
// step as typed (decimal comma); it throws platform::EConvertError when it is
// not a number and there is a point to write.
QStringList linieBloku(const QString& nrDokumentu, const QString& krok, const TOdchylki& odchylki, QChar separator);

// The block as it goes into the file: Windows-1250, every line ended by CR LF.
QByteArray bajtyBloku(const QStringList& linie);

// Appends the block to the file, creating the file when it does not exist:
// afterwards the file holds all of the block or, Failed, is as it was (a
// file the export made is gone).
platform::Written dopiszBlok(const QString& sciezka, const QByteArray& blok);

}  // namespace reports
