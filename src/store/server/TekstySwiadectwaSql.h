#pragma once
// The certificate's texts on the server (tarvena.teksty_swiadectwa), each
// under the name of its memo, as typed: line ends and ";" included
// (escaping them is the data file's business). An older file imported keeps
// its count: the texts it lacked have no row, until the texts are saved.

#include "reports/TrescSwiadectwa.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace serwer {

// The first `liczba` texts, as many as the file held.
bool wstawTekstySwiadectwa(QSqlDatabase& db, const reports::TekstySwiadectwa& teksty, int liczba, QString& blad);
// Replaces the texts, all of them, in one transaction. Only a manager may: the
// server refuses anyone else. False with the reason, nothing changed, also
// for a text the data file could not hold.
bool zapiszTekstySwiadectwa(QSqlDatabase& db, const reports::TekstySwiadectwa& teksty, QString& blad);
// nullopt when the server holds none (the program then works from its
// samples); false when it lacks one before its last (but for none of the
// first reports::kTekstyWymagane), or holds one of no memo. Those after the
// last take their sample wording; `liczba`, when given, gets how many there are.
bool wczytajTekstySwiadectwa(QSqlDatabase& db, std::optional<reports::TekstySwiadectwa>& teksty, QString& blad,
                             int* liczba = nullptr);

}  // namespace serwer
