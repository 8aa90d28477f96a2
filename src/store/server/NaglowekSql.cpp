#include "store/server/NaglowekSql.h"

#include "store/server/Wiersze.h"

namespace serwer {

bool wstawNaglowek(QSqlDatabase& db, const QString& naglowek, QString& blad) {
    QSqlQuery q(db);
    return wykonaj(q, QStringLiteral("INSERT INTO tarvena.naglowek_raportu (tekst) VALUES (?)"), {tekst(naglowek)},
                   blad);
}

bool wczytajNaglowek(QSqlDatabase& db, std::optional<QString>& naglowek, QString& blad) {
    QSqlQuery q = zapytanieWprzod(db);
    if (!wykonaj(q, QStringLiteral("SELECT tekst FROM tarvena.naglowek_raportu"), {}, blad)) return false;
    naglowek.reset();
    if (q.next()) naglowek = q.value(0).toString();
    return przeczytanoDoKonca(q, blad);
}

}  // namespace serwer
