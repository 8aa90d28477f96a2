/*
 * Reads and writes the one row of tarvena.naglowek_raportu. wstawNaglowek only inserts, inside
 * whatever transaction the caller already has open, as import does. zapiszNaglowek opens a command
 * of its own, upserts, and then commits or gives the command up. wczytajNaglowek reads the row if
 * there is one.
 */
#include "store/server/NaglowekSql.h"

#include "reports/NaglowekRaportu.h"
#include "store/server/Wiersze.h"

namespace serwer {

bool wstawNaglowek(QSqlDatabase& db, const QString& naglowek, QString& blad) {
    QSqlQuery q(db);
    return wykonaj(q, QStringLiteral("INSERT INTO tarvena.naglowek_raportu (tekst) VALUES (?)"), {tekst(naglowek)},
                   blad);
}

bool zapiszNaglowek(QSqlDatabase& db, const QString& naglowek, QString& blad) {
    // The file check comes before any transaction, so a header the file format could not hold is
    // refused with nothing sent to the server.
    if (!reports::formatujPlikNaglowka(naglowek)) {
        blad = QStringLiteral("Nagłówek raportu zawiera znak, którego nie można zapisać w pliku %1; nic nie zapisano.")
                   .arg(QLatin1String(reports::kPlikNaglowka));
        return false;
    }
    if (!zacznijPolecenie(db, blad)) return false;
    QSqlQuery q(db);
    // jedyny is always true, so the table has at most one row: the first save inserts it and every
    // later save overwrites its text.
    if (!wykonaj(q,
                 QStringLiteral("INSERT INTO tarvena.naglowek_raportu (tekst) VALUES (?) "
                                "ON CONFLICT (jedyny) DO UPDATE SET tekst = EXCLUDED.tekst"),
                 {tekst(naglowek)}, blad))
        return porzucPolecenie(db, blad, odmowaKierownika(q, blad, QStringLiteral("Nagłówek raportu")));
    return zatwierdzPolecenie(db, blad);
}

bool wczytajNaglowek(QSqlDatabase& db, std::optional<QString>& naglowek, QString& blad) {
    QSqlQuery q = zapytanieWprzod(db);
    if (!wykonaj(q, QStringLiteral("SELECT tekst FROM tarvena.naglowek_raportu"), {}, blad)) return false;
    // Reset first, so a table with no row leaves nullopt even when the caller passed in a value.
    naglowek.reset();
    if (q.next()) naglowek = q.value(0).toString();
    return przeczytanoDoKonca(q, blad);
}

}  // namespace serwer
