/*
 * Stores and reads the column line of each imported data file in tarvena.kolumny, one row per file
 * name, through the shared row inserter and forward-only query helpers.
 */
#include "store/server/KolumnySql.h"

#include "store/server/Wiersze.h"

namespace serwer {

bool wstawKolumny(QSqlDatabase& db, const LinieKolumn& linie, QString& blad) {
    WstawianieWierszy wstaw(db, QStringLiteral("tarvena.kolumny"), {"plik", "linia"}, {"?", "?"}, 8);
    for (const auto& [plik, linia] : linie)
        if (!wstaw.dodaj({plik, tekst(linia)}, blad)) return false;
    return wstaw.zakoncz(blad);
}

bool wczytajKolumny(QSqlDatabase& db, LinieKolumn& linie, QString& blad) {
    QSqlQuery q = zapytanieWprzod(db);
    if (!wykonaj(q, QStringLiteral("SELECT plik, linia FROM tarvena.kolumny"), {}, blad)) return false;
    linie.clear();
    while (q.next()) linie[q.value(0).toString()] = q.value(1).toString();
    return przeczytanoDoKonca(q, blad);
}

}  // namespace serwer
