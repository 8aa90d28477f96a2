#pragma once
// The lab's uncertainty budget on the server (tarvena.budzet): one row, its
// six numbers as typed.

#include "reports/Niepewnosc.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace serwer {

bool wstawBudzet(QSqlDatabase& db, const reports::BudzetNiepewnosci& budzet, QString& blad);
// nullopt when the server holds none (the program then works from the
// shipped budget).
bool wczytajBudzet(QSqlDatabase& db, std::optional<reports::BudzetNiepewnosci>& budzet, QString& blad);

}  // namespace serwer
