#include "store/server/TekstySwiadectwaSql.h"

#include "store/server/Wiersze.h"

#include <array>

namespace serwer {

bool wstawTekstySwiadectwa(QSqlDatabase& db, const reports::TekstySwiadectwa& teksty, QString& blad) {
    WstawianieWierszy wstaw(db, QStringLiteral("tarvena.teksty_swiadectwa"), {"pole", "tekst"}, {"?", "?"},
                            reports::kLiczbaTekstow);
    for (int k = 0; k < reports::kLiczbaTekstow; ++k)
        if (!wstaw.dodaj({QLatin1String(reports::kPolaSwiadectwa[k].memo), tekst(teksty[k])}, blad)) return false;
    return wstaw.zakoncz(blad);
}

bool wczytajTekstySwiadectwa(QSqlDatabase& db, std::optional<reports::TekstySwiadectwa>& teksty, QString& blad) {
    QSqlQuery q = zapytanieWprzod(db);
    if (!wykonaj(q, QStringLiteral("SELECT pole, tekst FROM tarvena.teksty_swiadectwa"), {}, blad)) return false;
    reports::TekstySwiadectwa wczytane;
    std::array<bool, reports::kLiczbaTekstow> jest{};
    int ile = 0;
    while (q.next()) {
        const QString pole = q.value(0).toString();
        int k = 0;
        while (k < reports::kLiczbaTekstow && pole != QLatin1String(reports::kPolaSwiadectwa[k].memo)) ++k;
        if (k == reports::kLiczbaTekstow) {
            blad = QStringLiteral("Serwer ma tekst świadectwa nieznanego pola \"%1\".").arg(pole);
            return false;
        }
        wczytane[k] = q.value(1).toString();
        jest[k] = true;
        ++ile;
    }
    if (!przeczytanoDoKonca(q, blad)) return false;
    if (ile == 0) {
        teksty.reset();
        return true;
    }
    for (int k = 0; k < reports::kLiczbaTekstow; ++k)
        if (!jest[k]) {
            blad = QStringLiteral("Serwer nie ma tekstu świadectwa pola %1, choć ma inne.")
                       .arg(QLatin1String(reports::kPolaSwiadectwa[k].memo));
            return false;
        }
    teksty = wczytane;
    return true;
}

}  // namespace serwer
