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
