/*
 * Keeps the uncertainty budget as the single row of tarvena.budzet, and reads it back. Every field
 * passes through kPolaBudzetuNiepewnosci by member pointer, so kKolumny, the value list and the
 * row reader share one order. A budget saved without a model stores NULL in the columns from the
 * model on, and a NULL model on reading rebuilds a budget of that kind. zapiszBudzet checks every
 * field before it starts its transaction, then upserts the row. wstawBudzet inserts the values
 * without those checks.
 */
#include "store/server/BudzetSql.h"

#include "store/server/Wiersze.h"

#include <array>

namespace serwer {

namespace {
// The columns in the order of reports::kPolaBudzetuNiepewnosci.
constexpr std::array<const char*, reports::kPolaBudzetu> kKolumny = {
    "u_wzorca",  "k_wzorca",  "rozdzielczosc", "roznica_temperatur", "roznica_wspolczynnikow", "regula", "model",
    "u_nacisku", "k_nacisku", "u_wskazan",     "k_wskazan"};

// The values as a save stores them, with NULL from the model on when zapisywanyBezModelu says the
// budget is of the shorter kind.
QVariantList wartosci(const reports::BudzetNiepewnosci& budzet) {
    return wartosciBudzetu(budzet, reports::zapisywanyBezModelu(budzet));
}
}  // namespace

QStringList kolumnyBudzetu() {
    QStringList k;
    for (const char* nazwa : kKolumny) k << QLatin1String(nazwa);
    return k;
}

QVariantList wartosciBudzetu(const reports::BudzetNiepewnosci& budzet, bool bezModelu) {
    QVariantList w;
    for (int i = 0; i < reports::kPolaBudzetu; ++i)
        w << (bezModelu && i >= reports::kPolaBudzetuBezModelu
                  ? brakWartosci()
                  : tekst(budzet.*reports::kPolaBudzetuNiepewnosci[i].pole));
    return w;
}

bool wstawBudzet(QSqlDatabase& db, const reports::BudzetNiepewnosci& budzet, QString& blad) {
    WstawianieWierszy wstaw(db, QStringLiteral("tarvena.budzet"), kolumnyBudzetu(),
                            QStringList(reports::kPolaBudzetu, "?"), 1);
    return wstaw.dodaj(wartosci(budzet), blad) && wstaw.zakoncz(blad);
}

reports::BudzetNiepewnosci budzetZWiersza(const QSqlQuery& q, int pierwsza) {
    // The model is NULL in a budget of six fields alone.
    reports::BudzetNiepewnosci b = q.value(pierwsza + reports::kPolaBudzetuBezModelu).isNull()
                                       ? reports::budzetBezModelu()
                                       : reports::BudzetNiepewnosci{};
    for (int i = 0; i < reports::kPolaBudzetu; ++i) {
        const QVariant v = q.value(pierwsza + i);
        if (!v.isNull()) b.*reports::kPolaBudzetuNiepewnosci[i].pole = v.toString();
    }
    return b;
}

bool zapiszBudzet(QSqlDatabase& db, const reports::BudzetNiepewnosci& budzet, QString& blad) {
    // The first field niedoZapisu complains of stops the save before any statement is sent.
    for (const reports::PoleBudzetu& p : reports::kPolaBudzetuNiepewnosci) {
        blad = niedoZapisu(budzet.*p.pole,
                           QStringLiteral("Pole budżetu niepewności \"%1\"").arg(QString::fromUtf8(p.nazwa)));
        if (!blad.isEmpty()) return false;
    }
    // A budget the reader refuses would make niepewn.tvr of an export unreadable.
    QString zlePole;
    if (!reports::liczbyBudzetu(budzet, &zlePole)) {
        blad = QStringLiteral("Pole \"%1\" budżetu niepewności nie jest prawidłową liczbą; nic nie zapisano.")
                   .arg(zlePole);
        return false;
    }
    QStringList ustaw;
    // EXCLUDED is the row the INSERT proposed. With ON CONFLICT (jedyny) a second save updates the
    // one existing row in place instead of adding another.
    for (const char* kolumna : kKolumny) ustaw << QStringLiteral("%1 = EXCLUDED.%1").arg(QLatin1String(kolumna));
    if (!zacznijPolecenie(db, blad)) return false;
    QSqlQuery q(db);
    if (!wykonaj(q,
                 QStringLiteral("INSERT INTO tarvena.budzet (%1) VALUES (%2) ON CONFLICT (jedyny) DO UPDATE SET %3")
                     .arg(kolumnyBudzetu().join(QLatin1String(", ")),
                          QStringList(reports::kPolaBudzetu, QStringLiteral("?")).join(QLatin1String(", ")),
                          ustaw.join(QLatin1String(", "))),
                 wartosci(budzet), blad))
        return porzucPolecenie(db, blad, odmowaKierownika(q, blad, QStringLiteral("Budżet niepewności")));
    return zatwierdzPolecenie(db, blad);
}

bool wczytajBudzet(QSqlDatabase& db, std::optional<reports::BudzetNiepewnosci>& budzet, QString& blad) {
    QSqlQuery q = zapytanieWprzod(db);
    if (!wykonaj(q, QStringLiteral("SELECT %1 FROM tarvena.budzet").arg(kolumnyBudzetu().join(QLatin1String(", "))), {},
                 blad))
        return false;
    budzet.reset();
    // Only the first row is taken. With none, budzet stays nullopt and the call still succeeds
    // once przeczytanoDoKonca confirms the query ended cleanly.
    if (q.next()) budzet = budzetZWiersza(q, 0);
    return przeczytanoDoKonca(q, blad);
}

}  // namespace serwer
