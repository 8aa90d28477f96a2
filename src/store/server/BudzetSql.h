#pragma once
// The lab's uncertainty budget on the server (tarvena.budzet): one row, its
// six numbers as typed.

#include "reports/Niepewnosc.h"

#include <QSqlDatabase>
#include <QString>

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

}  // namespace serwer
