/*
 * Keeps the gauge register in tarvena.czujniki. It supports a bulk insert of a whole register in
 * order, and a read of the whole register as text in one statement, split back into records here.
 * It also adds, reads, changes and deletes single gauges, each in a transaction of its own. Each
 * gauge field moves through rejestr::kPolaCzujnika by member pointer, in the order of kKolumny,
 * followed by nadmiar. A change is guarded by the row's version. Changing a gauge's number or
 * deleting it also moves or removes the number's lines in tarvena.dane_swiadectw, unless another
 * gauge still holds the old number.
 */
#include "store/server/CzujnikiSql.h"

#include "store/server/Connection.h"
#include "store/server/Wiersze.h"

#include <QDateTime>
#include <QSqlError>

#include <algorithm>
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
    // kolejnosc numbers the gauges from 1 in the vector's order, so the ids read back by ORDER BY
    // kolejnosc line up index by index with czujniki.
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
    // Any row already in the table breaks that pairing and is refused here. For example, inserting
    // 3 gauges into a table holding 2 reads back 5 ids instead of 3.
    if (id.size() != czujniki.size()) {
        blad = QStringLiteral("Rejestr na serwerze ma %1 czujników zamiast %2.").arg(id.size()).arg(czujniki.size());
        return false;
    }
    // New gauges go after these.
    if (!czujniki.empty()) {
        QSqlQuery s(db);
        // setval makes the sequence's next value one past the last kolejnosc written: after 3
        // gauges, 4. It is skipped for an empty register.
        if (!wykonaj(s, QStringLiteral("SELECT setval('tarvena.kolejnosc_czujnikow', ?)"),
                     {QVariant::fromValue<qint64>(static_cast<qint64>(czujniki.size()))}, blad))
            return false;
    }
    return true;
}

bool czytajTekstRejestru(QSqlDatabase& db, TekstRejestru& rejestr, QString& blad) {
    // Taken as 24 values a gauge, 5 000 gauges cost the bench's start several
    // times what the server spends joining them (by "||", which needs no
    // look-up for each value). The schema keeps ";" and line ends out of the
    // fields, and line ends out of the rest, so each line splits back
    // exactly. The state comes in the same statement, so it is the state of
    // the very register read.
    QSqlQuery q = zapytanieWprzod(db);
    // A single row: the state, the count, then one line per gauge of the form
    // "id;wersja;field1;...;field21;nadmiar", joined by newlines in register order.
    const QString sql = QStringLiteral(
                            "SELECT (SELECT stan::text FROM tarvena.stan_rejestru), count(*), "
                            "string_agg(id::text || ';' || wersja::text || ';' || %1 || ';' || "
                            "nadmiar, E'\\n' ORDER BY kolejnosc) FROM tarvena.czujniki")
                            .arg(kolumnyPol().join(QLatin1String(" || ';' || ")));
    // Reset first, so every failure leaves an empty register behind.
    rejestr = TekstRejestru();
    if (!wykonaj(q, sql, {}, blad)) return false;
    if (!q.next()) return przeczytanoDoKonca(q, blad);
    rejestr.stan = q.value(0).toString();
    rejestr.liczba = q.value(1).toLongLong();
    rejestr.tekst = q.value(2).toString();
    return true;
}

// Here a missing state row is an error. In czytajTekstRejestru the same missing row only gives an
// empty stan.
bool czytajStanRejestru(QSqlDatabase& db, QString& stan, QString& blad) {
    QSqlQuery q = zapytanieWprzod(db);
    if (!wykonaj(q, QStringLiteral("SELECT stan::text FROM tarvena.stan_rejestru"), {}, blad)) return false;
    if (!q.next()) {
        if (!przeczytanoDoKonca(q, blad)) return false;
        blad = QStringLiteral("Na serwerze brak stanu rejestru czujników.");
        return false;
    }
    stan = q.value(0).toString();
    return true;
}

// Any line that does not split, or any difference from the count, empties all three outputs and
// explains the mismatch in blad.
bool rozlozTekstRejestru(const TekstRejestru& rejestr, std::vector<czujnikRecord>& czujniki, std::vector<qint64>& id,
                         std::vector<int>& wersje, QString& blad) {
    const qsizetype liczba = rejestr.liczba;
    czujniki.clear();
    id.clear();
    wersje.clear();
    czujniki.reserve(size_t(std::max<qsizetype>(liczba, 0)));
    id.reserve(czujniki.capacity());
    wersje.reserve(czujniki.capacity());
    const QStringView tekst(rejestr.tekst);
    qsizetype poczatek = 0;
    // The loop ends only when the text runs out, not at the count. For "a\nb" (size 3) the second
    // line ends at 3 and poczatek becomes 4, which stops it. Extra lines give extra records and
    // then fail the count check.
    while (liczba > 0 && poczatek <= tekst.size()) {
        qsizetype koniec = tekst.indexOf(u'\n', poczatek);
        if (koniec < 0) koniec = tekst.size();
        const QStringView linia = tekst.mid(poczatek, koniec - poczatek);
        poczatek = koniec + 1;
        czujnikRecord c;
        qsizetype p = 0;
        bool dobry = true;
        // The identity, the version and the 21 fields, each ended by ";".
        const auto pole = [&]() -> QStringView {
            const qsizetype srednik = linia.indexOf(u';', p);
            if (srednik < 0) {
                dobry = false;
                return {};
            }
            const QStringView w = linia.mid(p, srednik - p);
            p = srednik + 1;
            return w;
        };
        bool liczbaId = false, liczbaWersji = false;
        const qint64 identyfikator = pole().toLongLong(&liczbaId);
        const int wersja = pole().toInt(&liczbaWersji);
        // The fields stop at the first missing ";". Everything after the 21st ";" is nadmiar,
        // taken whole even if it holds a ";" itself.
        for (int i = 0; i < rejestr::kLiczbaPol && dobry; ++i) c.*rejestr::kPolaCzujnika[i].pole = pole().toString();
        // A bad line stops parsing. poczatek is then still inside the text, which the check below
        // reports even if the count happened to match.
        if (!dobry || !liczbaId || !liczbaWersji) break;
        c.nadmiar = linia.mid(p).toString();
        id.push_back(identyfikator);
        wersje.push_back(wersja);
        czujniki.push_back(std::move(c));
    }
    // With liczba above 0 and an empty text, the first line yields no ";" and nothing is read, so
    // the mismatch is reported.
    if (qsizetype(czujniki.size()) != liczba || (liczba > 0 && poczatek <= tekst.size())) {
        blad = QStringLiteral("Nie można odczytać rejestru czujników z serwera: odczytano %1 z %2 czujników.")
                   .arg(czujniki.size())
                   .arg(liczba);
        czujniki.clear();
        id.clear();
        wersje.clear();
        return false;
    }
    return true;
}

bool wczytajCzujniki(QSqlDatabase& db, std::vector<czujnikRecord>& czujniki, std::vector<qint64>& id, QString& blad,
                     std::vector<int>* wersje) {
    TekstRejestru rejestr;
    std::vector<int> w;
    // Versions are handed out only on success. On failure the caller's vectors are emptied, and
    // wersje only when it was given.
    if (!czytajTekstRejestru(db, rejestr, blad) || !rozlozTekstRejestru(rejestr, czujniki, id, w, blad)) {
        czujniki.clear();
        id.clear();
        if (wersje) wersje->clear();
        return false;
    }
    if (wersje) *wersje = std::move(w);
    return true;
}

namespace {

// The 21 fields then nadmiar, matching the column lists dodajCzujnik and zmienCzujnik build from
// kolumnyPol() plus nadmiar.
QVariantList polaDoZapisu(const czujnikRecord& c) {
    QVariantList w;
    for (const rejestr::PoleCzujnika& p : rejestr::kPolaCzujnika) w << tekst(c.*p.pole);
    w << tekst(c.nadmiar);
    return w;
}

// The server refuses what the person's role may not do.
QString odmowaRoli(const QSqlQuery& q, const QString& blad) {
    // 42501 is PostgreSQL's SQLSTATE for insufficient privilege. Every other failure keeps the
    // reason already in blad.
    if (q.lastError().nativeErrorCode() == QLatin1String("42501"))
        return QStringLiteral("Rejestr czujników zmienia tylko kierownik laboratorium: serwer odmówił (%1).").arg(blad);
    return blad;
}

QString usunietyGdzieIndziej(const QString& nr) {
    return QStringLiteral("Czujnika %1 nie ma już na serwerze: usunięto go na innym stanowisku.").arg(nr);
}

const char kBrakCzujnika[] = "Tego czujnika nie ma już na serwerze: usunięto go na innym stanowisku.";

}  // namespace

// RETURNING hands back the new id and the server-assigned version in the same statement, so no
// second read is needed. The version is written out only when wersja is given.
bool dodajCzujnik(QSqlDatabase& db, const czujnikRecord& c, qint64& id, QString& blad, int* wersja) {
    if (!zacznijPolecenie(db, blad)) return false;
    const QStringList kolumny = kolumnyPol() + QStringList{QStringLiteral("nadmiar")};
    QSqlQuery q(db);
    const QString sql = QStringLiteral("INSERT INTO tarvena.czujniki (%1) VALUES (%2) RETURNING id, wersja")
                            .arg(kolumny.join(QLatin1String(", ")),
                                 QStringList(kolumny.size(), QStringLiteral("?")).join(QLatin1String(", ")));
    if (!wykonaj(q, sql, polaDoZapisu(c), blad)) return porzucPolecenie(db, blad, odmowaRoli(q, blad));
    if (!q.next()) return porzucPolecenie(db, blad, slowaSerwera(q.lastError()));
    id = q.value(0).toLongLong();
    if (wersja) *wersja = q.value(1).toInt();
    return zatwierdzPolecenie(db, blad);
}

bool wczytajCzujnik(QSqlDatabase& db, qint64 id, czujnikRecord& c, int& wersja, QString& blad) {
    QSqlQuery q = zapytanieWprzod(db);
    const QString sql = QStringLiteral("SELECT wersja, %1, nadmiar FROM tarvena.czujniki WHERE id = ?")
                            .arg(kolumnyPol().join(QLatin1String(", ")));
    if (!wykonaj(q, sql, {QVariant::fromValue(id)}, blad)) return false;
    if (!q.next()) {
        if (!przeczytanoDoKonca(q, blad)) return false;
        blad = QString::fromUtf8(kBrakCzujnika);
        return false;
    }
    wersja = q.value(0).toInt();
    for (int i = 0; i < rejestr::kLiczbaPol; ++i) c.*rejestr::kPolaCzujnika[i].pole = q.value(i + 1).toString();
    c.nadmiar = q.value(rejestr::kLiczbaPol + 1).toString();
    return true;
}

// The steps run in order: lock the row, compare the version, update the fields, move the
// certificate data, commit. A missing row gives Usuniety, and a version other than the one the
// caller read gives ZmienionyWMiedzyczasie. Each failure abandons the transaction, so nothing is
// half saved.
ZapisCzujnika zmienCzujnik(QSqlDatabase& db, qint64 id, int wersja, const czujnikRecord& c, QString& blad) {
    if (!zacznijPolecenie(db, blad)) return ZapisCzujnika::Blad;
    // The row held until the end, so no other save slips in between.
    QSqlQuery z(db);
    if (!wykonaj(z,
                 QStringLiteral("SELECT nr_ewidencyjny, wersja, zmienil, zmieniono FROM tarvena.czujniki "
                                "WHERE id = ? FOR UPDATE"),
                 {QVariant::fromValue(id)}, blad)) {
        porzucPolecenie(db, blad, odmowaRoli(z, blad));
        return ZapisCzujnika::Blad;
    }
    if (!z.next()) {
        // The caller's number names the gauge in the message when it has one, and the generic text
        // is used otherwise.
        porzucPolecenie(
            db, blad,
            c.nrEwidencyjny.isEmpty() ? QString::fromUtf8(kBrakCzujnika) : usunietyGdzieIndziej(c.nrEwidencyjny));
        return ZapisCzujnika::Usuniety;
    }
    const QString staryNr = z.value(0).toString();
    // For example, a gauge read here at version 3 but now at 4 is refused. The message names who
    // changed it and when, shown in local time.
    if (z.value(1).toInt() != wersja) {
        porzucPolecenie(
            db, blad,
            QStringLiteral("Czujnik %1 zmienił(a) %2 %3 na innym stanowisku, po jego odczytaniu tutaj: zmian nie "
                           "zapisano.")
                .arg(staryNr, z.value(2).toString(),
                     z.value(3).toDateTime().toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))));
        return ZapisCzujnika::ZmienionyWMiedzyczasie;
    }
    QStringList ustaw;
    for (const QString& k : kolumnyPol() + QStringList{QStringLiteral("nadmiar")}) ustaw << k + QStringLiteral(" = ?");
    QSqlQuery q(db);
    if (!wykonaj(q, QStringLiteral("UPDATE tarvena.czujniki SET %1 WHERE id = ?").arg(ustaw.join(QLatin1String(", "))),
                 polaDoZapisu(c) << QVariant::fromValue(id), blad)) {
        porzucPolecenie(db, blad, odmowaRoli(q, blad));
        return ZapisCzujnika::Blad;
    }
    // The certificates' data follow the gauge to its new number, unless
    // another gauge still has the old one.
    if (c.nrEwidencyjny != staryNr) {
        QSqlQuery d(db);
        // Runs after the gauge's UPDATE in the same transaction, so NOT EXISTS already sees the
        // new number. If two gauges shared "A" and one became "B", the other still holds "A" and
        // no line moves.
        if (!wykonaj(d,
                     QStringLiteral("UPDATE tarvena.dane_swiadectw SET nr_ewidencyjny = ? WHERE nr_ewidencyjny = ? "
                                    "AND NOT EXISTS (SELECT 1 FROM tarvena.czujniki WHERE nr_ewidencyjny = ?)"),
                     {tekst(c.nrEwidencyjny), tekst(staryNr), tekst(staryNr)}, blad)) {
            // The reason given is the one wykonaj left in blad, unchanged.
            porzucPolecenie(db, blad, blad);
            return ZapisCzujnika::Blad;
        }
    }
    if (!zatwierdzPolecenie(db, blad)) return ZapisCzujnika::Blad;
    return ZapisCzujnika::Zapisany;
}

bool usunCzujnik(QSqlDatabase& db, qint64 id, QString& blad) {
    if (!zacznijPolecenie(db, blad)) return false;
    // Its checks go with it (the foreign key cascades).
    QSqlQuery q(db);
    if (!wykonaj(q, QStringLiteral("DELETE FROM tarvena.czujniki WHERE id = ? RETURNING nr_ewidencyjny"),
                 {QVariant::fromValue(id)}, blad))
        return porzucPolecenie(db, blad, odmowaRoli(q, blad));
    // No row deleted means the id is gone already, reported as deleted at another bench.
    if (!q.next()) return porzucPolecenie(db, blad, QString::fromUtf8(kBrakCzujnika));
    const QString nr = q.value(0).toString();
    QSqlQuery d(db);
    // The gauge's own row is already deleted in this transaction. Its certificate data therefore
    // go only when no other gauge shares its number.
    if (!wykonaj(d,
                 QStringLiteral("DELETE FROM tarvena.dane_swiadectw WHERE nr_ewidencyjny = ? "
                                "AND NOT EXISTS (SELECT 1 FROM tarvena.czujniki WHERE nr_ewidencyjny = ?)"),
                 {tekst(nr), tekst(nr)}, blad))
        return porzucPolecenie(db, blad, blad);
    return zatwierdzPolecenie(db, blad);
}

}  // namespace serwer
