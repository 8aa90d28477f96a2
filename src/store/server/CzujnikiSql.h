#pragma once
// The gauge register on the server (tarvena.czujniki): each gauge with an
// identity of its own, the checks refer to it; the row of the list is its
// place in the register order.

#include "register/BazaCzujnikow.h"

#include <QSqlDatabase>
#include <QString>

#include <vector>

namespace serwer {

// Every gauge in list order, the first in the register order; `id`
// receives each one's identity. Within the caller's transaction.
bool wstawCzujniki(QSqlDatabase& db, const std::vector<czujnikRecord>& czujniki, std::vector<qint64>& id,
                   QString& blad);

// The whole register in its order, with each gauge's identity.
bool wczytajCzujniki(QSqlDatabase& db, std::vector<czujnikRecord>& czujniki, std::vector<qint64>& id, QString& blad);

}  // namespace serwer
