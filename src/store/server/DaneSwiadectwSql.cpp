#include "store/server/DaneSwiadectwSql.h"

#include "store/server/Wiersze.h"

#include <array>

namespace serwer {

namespace {

using reports::DaneSwiadectwa;

// Each column with where its text lies in a line's data.
struct Kolumna {
    const char* nazwa;
    QString* (*pole)(DaneSwiadectwa&);
};
#define TARVENA_POLE(wyrazenie) [](DaneSwiadectwa& d) { return &(wyrazenie); }
const Kolumna kKolumny[] = {
    {"nr_ewidencyjny", TARVENA_POLE(d.klucz.nrEwidencyjny)},
    {"nr_dokumentu", TARVENA_POLE(d.klucz.nrDokumentu)},
    {"data", TARVENA_POLE(d.klucz.data)},
    {"sprawdzajacy", TARVENA_POLE(d.klucz.sprawdzajacy)},
    {"temperatura", TARVENA_POLE(d.temperatura)},
    {"wilgotnosc", TARVENA_POLE(d.wilgotnosc)},
    {"zglaszajacy", TARVENA_POLE(d.zglaszajacy)},
    {"wzorzec_nr", TARVENA_POLE(d.wzorzecNr)},
    {"wzorzec_swiadectwo", TARVENA_POLE(d.wzorzecSwiadectwo)},
    {"u_wzorca", TARVENA_POLE(d.budzet.uWzorca)},
    {"k_wzorca", TARVENA_POLE(d.budzet.kWzorca)},
    {"rozdzielczosc", TARVENA_POLE(d.budzet.rozdzielczosc)},
    {"roznica_temperatur", TARVENA_POLE(d.budzet.roznicaTemperatur)},
    {"roznica_wspolczynnikow", TARVENA_POLE(d.budzet.roznicaWspolczynnikow)},
    {"regula", TARVENA_POLE(d.budzet.regula)},
};
#undef TARVENA_POLE
static_assert(std::size(kKolumny) == reports::kPolaDanychSwiadectwa);

QStringList kolumny() {
    QStringList k;
    for (const Kolumna& kol : kKolumny) k << QLatin1String(kol.nazwa);
    return k;
}

}  // namespace

bool wstawDaneSwiadectw(QSqlDatabase& db, const std::vector<DaneSwiadectwa>& linie, QString& blad) {
    const QStringList k = QStringList{QStringLiteral("kolejnosc")} + kolumny();
    WstawianieWierszy wstaw(db, QStringLiteral("tarvena.dane_swiadectw"), k, QStringList(k.size(), "?"), 200);
    qint64 kolejnosc = 0;
    for (DaneSwiadectwa d : linie) {
        QVariantList wiersz{QVariant::fromValue(++kolejnosc)};
        for (const Kolumna& kol : kKolumny) wiersz << tekst(*kol.pole(d));
        if (!wstaw.dodaj(wiersz, blad)) return false;
    }
    if (!wstaw.zakoncz(blad)) return false;
    if (kolejnosc == 0) return true;
    QSqlQuery s(db);
    return wykonaj(s, QStringLiteral("SELECT setval('tarvena.kolejnosc_danych_swiadectw', ?)"),
                   {QVariant::fromValue(kolejnosc)}, blad);
}

bool wczytajDaneSwiadectw(QSqlDatabase& db, std::vector<DaneSwiadectwa>& linie, QString& blad) {
    QSqlQuery q = zapytanieWprzod(db);
    if (!wykonaj(q,
                 QStringLiteral("SELECT %1 FROM tarvena.dane_swiadectw ORDER BY kolejnosc")
                     .arg(kolumny().join(QLatin1String(", "))),
                 {}, blad))
        return false;
    linie.clear();
    while (q.next()) {
        DaneSwiadectwa d;
        for (int i = 0; i < reports::kPolaDanychSwiadectwa; ++i) *kKolumny[i].pole(d) = q.value(i).toString();
        linie.push_back(std::move(d));
    }
    return przeczytanoDoKonca(q, blad);
}

}  // namespace serwer
