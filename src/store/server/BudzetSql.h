#pragma once
// The lab's uncertainty budget on the server (tarvena.budzet): one row, its
// eleven fields as typed; those after the sixth NULL for a budget of the
// six fields before the model, as an import of such a file stores it.

#include "reports/Niepewnosc.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace serwer {

bool wstawBudzet(QSqlDatabase& db, const reports::BudzetNiepewnosci& budzet, QString& blad);
// Replaces the budget, in one transaction. Only a manager may: the server
// refuses anyone else. False with the reason, nothing changed, also for a
// field that is not a number the budget can be computed with.
bool zapiszBudzet(QSqlDatabase& db, const reports::BudzetNiepewnosci& budzet, QString& blad);
// nullopt when the server holds none (the program then works from the
// shipped budget).
bool wczytajBudzet(QSqlDatabase& db, std::optional<reports::BudzetNiepewnosci>& budzet, QString& blad);

// The budget's eleven columns, in the order of reports::kPolaBudzetuNiepewnosci;
// the certificate data keep their copy in columns of the same names.
QStringList kolumnyBudzetu();
// Their values, NULL beyond the sixth for `bezModelu`.
QVariantList wartosciBudzetu(const reports::BudzetNiepewnosci& budzet, bool bezModelu);
// A budget from the row `q` is on, its eleven columns from `pierwsza`: one
// of six fields when the model is NULL.
reports::BudzetNiepewnosci budzetZWiersza(const QSqlQuery& q, int pierwsza);

}  // namespace serwer
