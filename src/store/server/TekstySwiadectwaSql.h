#pragma once
// The certificate's eight texts on the server (tarvena.teksty_swiadectwa),
// each under the name of its memo, as typed: line ends and ";" included
// (escaping them is the data file's business).

#include "reports/TrescSwiadectwa.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace serwer {

bool wstawTekstySwiadectwa(QSqlDatabase& db, const reports::TekstySwiadectwa& teksty, QString& blad);
// Replaces the eight texts, in one transaction. Only a manager may: the
// server refuses anyone else. False with the reason, nothing changed, also
// for a text the data file could not hold.
bool zapiszTekstySwiadectwa(QSqlDatabase& db, const reports::TekstySwiadectwa& teksty, QString& blad);
// nullopt when the server holds none (the program then works from its
// samples); false when it holds some of them only, or one of no memo.
bool wczytajTekstySwiadectwa(QSqlDatabase& db, std::optional<reports::TekstySwiadectwa>& teksty, QString& blad);

}  // namespace serwer
