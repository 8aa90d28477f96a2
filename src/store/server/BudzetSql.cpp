#include "store/server/BudzetSql.h"

#include "store/server/Wiersze.h"

#include <array>

namespace serwer {

namespace {
// The columns in the order of reports::kPolaBudzetuNiepewnosci.
constexpr std::array<const char*, reports::kPolaBudzetu> kKolumny = {
    "u_wzorca", "k_wzorca", "rozdzielczosc", "roznica_temperatur", "roznica_wspolczynnikow", "regula"};

QStringList kolumny() {
    QStringList k;
    for (const char* nazwa : kKolumny) k << QLatin1String(nazwa);
    return k;
}
}  // namespace

bool wstawBudzet(QSqlDatabase& db, const reports::BudzetNiepewnosci& budzet, QString& blad) {
    WstawianieWierszy wstaw(db, QStringLiteral("tarvena.budzet"), kolumny(), QStringList(reports::kPolaBudzetu, "?"),
                            1);
    QVariantList wiersz;
    for (const reports::PoleBudzetu& p : reports::kPolaBudzetuNiepewnosci) wiersz << tekst(budzet.*p.pole);
    return wstaw.dodaj(wiersz, blad) && wstaw.zakoncz(blad);
}

bool zapiszBudzet(QSqlDatabase& db, const reports::BudzetNiepewnosci& budzet, QString& blad) {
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
    QVariantList wartosci;
    for (int i = 0; i < reports::kPolaBudzetu; ++i) {
        ustaw << QStringLiteral("%1 = EXCLUDED.%1").arg(QLatin1String(kKolumny[i]));
        wartosci << tekst(budzet.*reports::kPolaBudzetuNiepewnosci[i].pole);
    }
    if (!zacznijPolecenie(db, blad)) return false;
    QSqlQuery q(db);
    if (!wykonaj(q,
                 QStringLiteral("INSERT INTO tarvena.budzet (%1) VALUES (%2) ON CONFLICT (jedyny) DO UPDATE SET %3")
                     .arg(kolumny().join(QLatin1String(", ")),
                          QStringList(reports::kPolaBudzetu, QStringLiteral("?")).join(QLatin1String(", ")),
                          ustaw.join(QLatin1String(", "))),
                 wartosci, blad))
        return porzucPolecenie(db, blad, odmowaKierownika(q, blad, QStringLiteral("Budżet niepewności")));
    return zatwierdzPolecenie(db, blad);
}

bool wczytajBudzet(QSqlDatabase& db, std::optional<reports::BudzetNiepewnosci>& budzet, QString& blad) {
    QSqlQuery q = zapytanieWprzod(db);
    if (!wykonaj(q, QStringLiteral("SELECT %1 FROM tarvena.budzet").arg(kolumny().join(QLatin1String(", "))), {}, blad))
        return false;
    budzet.reset();
    if (q.next()) {
        reports::BudzetNiepewnosci b;
        for (int i = 0; i < reports::kPolaBudzetu; ++i)
            b.*reports::kPolaBudzetuNiepewnosci[i].pole = q.value(i).toString();
        budzet = b;
    }
    return przeczytanoDoKonca(q, blad);
}

}  // namespace serwer
