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

// The whole register in its order, with each gauge's identity and, when
// asked, the version of its row.
bool wczytajCzujniki(QSqlDatabase& db, std::vector<czujnikRecord>& czujniki, std::vector<qint64>& id, QString& blad,
                     std::vector<int>* wersje = nullptr);

// The whole register as the server sends it: one text, a line a gauge (its
// identity, the version of its row and its 21 fields, each ended by ";",
// then what its line held beyond them), with the number of gauges and the
// register's state it was read at.
struct TekstRejestru {
    QString stan;
    qsizetype liczba = 0;
    QString tekst;
};
bool czytajTekstRejestru(QSqlDatabase& db, TekstRejestru& rejestr, QString& blad);
// Its gauges, identities and versions; false with the reason when the text
// does not hold the gauges it says.
bool rozlozTekstRejestru(const TekstRejestru& rejestr, std::vector<czujnikRecord>& czujniki, std::vector<qint64>& id,
                         std::vector<int>& wersje, QString& blad);
// The register's state now.
bool czytajStanRejestru(QSqlDatabase& db, QString& stan, QString& blad);

// Adds one gauge at the end of the register, in one transaction; its
// identity in `id`.
bool dodajCzujnik(QSqlDatabase& db, const czujnikRecord& czujnik, qint64& id, QString& blad, int* wersja = nullptr);

// One gauge with the version of its row, which an edit names to be saved.
// False with the reason, also when it is no longer there.
bool wczytajCzujnik(QSqlDatabase& db, qint64 id, czujnikRecord& czujnik, int& wersja, QString& blad);

// What became of an edited gauge sent to the server.
enum class ZapisCzujnika {
    Zapisany,
    ZmienionyWMiedzyczasie,  // another bench saved it after `wersja` was read: nothing changed
    Usuniety,                // another bench deleted it: nothing changed
    Blad,                    // refused or not sent: `blad` says why
};

// Saves the gauge `id` as `czujnik` only if its row is still of `wersja`,
// in one transaction; the data of certificates of its old registration
// number follow a new one when no other gauge has the old. Otherwise
// `blad` says who changed it and when, or that it is gone.
ZapisCzujnika zmienCzujnik(QSqlDatabase& db, qint64 id, int wersja, const czujnikRecord& czujnik, QString& blad);

// Deletes one gauge with its checks, and the data of certificates of its
// registration number when no other gauge has it, in one transaction.
// Only a manager may: the server refuses anyone else. False with the
// reason, also when it was gone already.
bool usunCzujnik(QSqlDatabase& db, qint64 id, QString& blad);

}  // namespace serwer
