#pragma once
// The column line of each data file as it was imported
// (tarvena.kolumny), by file name. The line is never interpreted: an export
// writes it back as it came; a file imported without one, or never
// imported, gets the program's own.

#include <QSqlDatabase>
#include <QString>

#include <map>

namespace serwer {

using LinieKolumn = std::map<QString, QString>;  // file name -> its column line

bool wstawKolumny(QSqlDatabase& db, const LinieKolumn& linie, QString& blad);
bool wczytajKolumny(QSqlDatabase& db, LinieKolumn& linie, QString& blad);

}  // namespace serwer
