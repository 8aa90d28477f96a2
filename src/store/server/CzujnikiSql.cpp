#include "store/server/CzujnikiSql.h"

#include "store/server/Wiersze.h"

#include <array>

namespace serwer {

namespace {

// The column of each gauge field, in the order of rejestr::kPolaCzujnika.
constexpr std::array<const char*, rejestr::kLiczbaPol> kKolumny = {
    "nr_ewidencyjny",
    "producent",
    "jednostka",
    "zakres",
    "dzialka",
    "zakres_na_obrot",
    "krok",
    "krok_obroty",
    "histereza",
    "blad_pelny_zakres",
    "blad_2_obr",
    "blad_1_obr",
    "blad_05_obr",
    "blad_01_obr",
    "rozrzut_wskazan",
    "zmiana_wskazan",
    "nacisk_od",
    "nacisk_do",
    "histereza_nacisku",
    "rozrzut_nacisku",
    "czekboksy",
};

QStringList kolumnyPol() {
    QStringList k;
    for (const char* nazwa : kKolumny) k << QLatin1String(nazwa);
    return k;
}

}  // namespace

bool wstawCzujniki(QSqlDatabase& db, const std::vector<czujnikRecord>& czujniki, std::vector<qint64>& id,
                   QString& blad) {
    const QStringList kolumny = QStringList{QStringLiteral("kolejnosc")} + kolumnyPol() + QStringList{"nadmiar"};
    WstawianieWierszy wstaw(db, QStringLiteral("tarvena.czujniki"), kolumny, QStringList(kolumny.size(), "?"), 200);
    for (size_t i = 0; i < czujniki.size(); ++i) {
        QVariantList wiersz;
        wiersz.reserve(kolumny.size());
        wiersz << QVariant::fromValue<qint64>(static_cast<qint64>(i) + 1);
        for (const rejestr::PoleCzujnika& p : rejestr::kPolaCzujnika) wiersz << tekst(czujniki[i].*p.pole);
        wiersz << tekst(czujniki[i].nadmiar);
        if (!wstaw.dodaj(wiersz, blad)) return false;
    }
    if (!wstaw.zakoncz(blad)) return false;
    QSqlQuery q = zapytanieWprzod(db);
    if (!wykonaj(q, QStringLiteral("SELECT id FROM tarvena.czujniki ORDER BY kolejnosc"), {}, blad)) return false;
    id.clear();
    while (q.next()) id.push_back(q.value(0).toLongLong());
    if (!przeczytanoDoKonca(q, blad)) return false;
    if (id.size() != czujniki.size()) {
        blad = QStringLiteral("Rejestr na serwerze ma %1 czujników zamiast %2.").arg(id.size()).arg(czujniki.size());
        return false;
    }
    // New gauges go after these.
    if (!czujniki.empty()) {
        QSqlQuery s(db);
        if (!wykonaj(s, QStringLiteral("SELECT setval('tarvena.kolejnosc_czujnikow', ?)"),
                     {QVariant::fromValue<qint64>(static_cast<qint64>(czujniki.size()))}, blad))
            return false;
    }
    return true;
}

bool wczytajCzujniki(QSqlDatabase& db, std::vector<czujnikRecord>& czujniki, std::vector<qint64>& id, QString& blad) {
    QSqlQuery q = zapytanieWprzod(db);
    const QString sql = QStringLiteral("SELECT id, %1, nadmiar FROM tarvena.czujniki ORDER BY kolejnosc")
                            .arg(kolumnyPol().join(QLatin1String(", ")));
    if (!wykonaj(q, sql, {}, blad)) return false;
    czujniki.clear();
    id.clear();
    while (q.next()) {
        czujnikRecord c;
        id.push_back(q.value(0).toLongLong());
        for (int i = 0; i < rejestr::kLiczbaPol; ++i) c.*rejestr::kPolaCzujnika[i].pole = q.value(i + 1).toString();
        c.nadmiar = q.value(rejestr::kLiczbaPol + 1).toString();
        czujniki.push_back(std::move(c));
    }
    return przeczytanoDoKonca(q, blad);
}

}  // namespace serwer
