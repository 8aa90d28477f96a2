#pragma once
// What goes on each check's certificate, on the server
// (tarvena.dane_swiadectw): found by the gauge's registration number and the
// check's document number, date and checker, with the budget copied, kept
// in the order saved. Texts as typed, line ends and ";" included. A line of
// the older form (15 fields) has NULL in the columns it lacks.

#include "reports/DaneSwiadectwa.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace serwer {

// Every line in the order given, which becomes their order. Within the
// caller's transaction, into a table without lines.
bool wstawDaneSwiadectw(QSqlDatabase& db, const std::vector<reports::DaneSwiadectwa>& linie, QString& blad);
// Saves one check's line, as the data folder does: the last line of its key
// replaced in place, keeping its order, or the line added at the end; in
// one transaction. An operator may, as may a manager. False with the
// reason, nothing changed, also for a text danesw.tvr could not hold, a
// budget or a number of readings the reader would refuse.
bool zapiszDaneSwiadectwa(QSqlDatabase& db, const reports::DaneSwiadectwa& dane, QString& blad);
bool wczytajDaneSwiadectw(QSqlDatabase& db, std::vector<reports::DaneSwiadectwa>& linie, QString& blad);
// The line of one check, or nullopt when it has none.
bool wczytajDaneSwiadectwa(QSqlDatabase& db, const reports::KluczSwiadectwa& klucz,
                           std::optional<reports::DaneSwiadectwa>& dane, QString& blad);

}  // namespace serwer
