#pragma once
// The organisation header of the printed report on the server
// (tarvena.naglowek_raportu): one row, the text itself (the data file keeps
// it scrambled).

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace serwer {

bool wstawNaglowek(QSqlDatabase& db, const QString& naglowek, QString& blad);
// Replaces the header, in one transaction. Only a manager may: the server
// refuses anyone else. False with the reason, nothing changed, also for a
// header zmienne.tvr could not hold.
bool zapiszNaglowek(QSqlDatabase& db, const QString& naglowek, QString& blad);
// nullopt when the server holds none.
bool wczytajNaglowek(QSqlDatabase& db, std::optional<QString>& naglowek, QString& blad);

}  // namespace serwer
