/*
 * Converts each certificate data line (reports::DaneSwiadectwa) to the columns of
 * tarvena.dane_swiadectw and back. One column order serves inserting, updating and selecting: the
 * nine named columns of kKolumny, then the budget's columns, then the number of readings. wartosci
 * builds a line's values in that order and zWiersza reads a row back by position, so both depend
 * on every query selecting kolumny() unchanged. wstawDaneSwiadectw bulk-loads lines and moves the
 * order sequence past them. zapiszDaneSwiadectwa checks a line, then, under a lock on its key,
 * replaces the last line of that key or adds one; the readers return lines by kolejnosc.
 */
#include "store/server/DaneSwiadectwSql.h"

#include "platform/Cp1250.h"
#include "store/server/BudzetSql.h"
#include "store/server/Wiersze.h"

#include <array>

namespace serwer {

namespace {

using reports::DaneSwiadectwa;

// The columns before the budget's copy, each with where its text lies in a line's data.
struct Kolumna {
    // The column's name in the table, and a function giving the address of its text inside the
    // line passed, so one table both reads a line's texts and fills them.
    const char* nazwa;
    QString* (*pole)(DaneSwiadectwa&);
};
// Each use becomes a lambda without captures, which converts to the plain function pointer that
// Kolumna::pole holds.
#define TARVENA_POLE(wyrazenie) [](DaneSwiadectwa& d) { return &(wyrazenie); }
// This order fixes the first columns of kolumny(), of wartosci and of zWiersza, which reads them
// back by index, so changing it changes all three together.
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
};
#undef TARVENA_POLE
// Nine with the table as it stands, so the budget's columns start at index 9 of a selected row.
constexpr int kPrzedBudzetem = static_cast<int>(std::size(kKolumny));
// After them the budget's copy, then the number of readings.
constexpr int kLiczbaOdczytow = kPrzedBudzetem + reports::kPolaBudzetu;
// The build fails unless these columns, the budget's fields and the count of readings add up to
// the fields of a line.
static_assert(kLiczbaOdczytow + 1 == reports::kPolaDanychSwiadectwa);

// Column names in the one order shared by INSERT, UPDATE SET and SELECT; wartosci and zWiersza
// must keep in step with it.
QStringList kolumny() {
    QStringList k;
    for (const Kolumna& kol : kKolumny) k << QLatin1String(kol.nazwa);
    return k + kolumnyBudzetu() + QStringList{QStringLiteral("liczba_odczytow_rozrzutu")};
}

// A line's values in the order of kolumny(): NULL beyond the budget's sixth
// for a line of the older form.
QVariantList wartosci(DaneSwiadectwa d) {
    // Decided once, so the budget's values and the count of readings agree on whether the line is
    // of the older form.
    const bool bezModelu = reports::liniaBezModelu(d);
    QVariantList w;
    for (const Kolumna& kol : kKolumny) w << tekst(*kol.pole(d));
    w += wartosciBudzetu(d.budzet, bezModelu);
    w << (bezModelu ? brakWartosci() : tekst(d.liczbaOdczytow));
    return w;
}

// Expects a row selected as kolumny() in order: texts at 0..8, the budget from kPrzedBudzetem, the
// count at kLiczbaOdczytow.
DaneSwiadectwa zWiersza(const QSqlQuery& q) {
    DaneSwiadectwa d;
    for (int i = 0; i < kPrzedBudzetem; ++i) *kKolumny[i].pole(d) = q.value(i).toString();
    d.budzet = budzetZWiersza(q, kPrzedBudzetem);
    d.liczbaOdczytow = q.value(kLiczbaOdczytow).toString();
    return d;
}

}  // namespace

bool wstawDaneSwiadectw(QSqlDatabase& db, const std::vector<DaneSwiadectwa>& linie, QString& blad) {
    const QStringList k = QStringList{QStringLiteral("kolejnosc")} + kolumny();
    WstawianieWierszy wstaw(db, QStringLiteral("tarvena.dane_swiadectw"), k, QStringList(k.size(), "?"), 200);
    qint64 kolejnosc = 0;
    for (const DaneSwiadectwa& d : linie)
        if (!wstaw.dodaj(QVariantList{QVariant::fromValue(++kolejnosc)} + wartosci(d), blad)) return false;
    // Rows still pending are sent before the sequence is moved; a failure here stops before
    // setval.
    if (!wstaw.zakoncz(blad)) return false;
    // With no lines the sequence is left as it was.
    if (kolejnosc == 0) return true;
    // setval to the last number used, e.g. 3 after three lines, so the sequence next hands out 4,
    // after the loaded lines.
    QSqlQuery s(db);
    return wykonaj(s, QStringLiteral("SELECT setval('tarvena.kolejnosc_danych_swiadectw', ?)"),
                   {QVariant::fromValue(kolejnosc)}, blad);
}

// All checks run before the transaction opens, so a refused line needs no rollback.
bool zapiszDaneSwiadectwa(QSqlDatabase& db, const DaneSwiadectwa& dane, QString& blad) {
    DaneSwiadectwa d = dane;
    // Escaped in the file, a text holds anything but a letter of another code page.
    QString wszystkieTeksty;
    // The nine texts and every budget field are joined into one string so a single search finds
    // the first character CP1250 lacks.
    for (const Kolumna& kol : kKolumny) wszystkieTeksty += *kol.pole(d);
    for (const reports::PoleBudzetu& p : reports::kPolaBudzetuNiepewnosci) wszystkieTeksty += d.budzet.*p.pole;
    if (const QString znak = platform::firstCharacterOutsideCp1250(wszystkieTeksty); !znak.isEmpty()) {
        blad = QStringLiteral(
                   "Dane świadectwa sprawdzenia %1 z %2 (czujnik %3) zawierają znak \"%4\", którego nie można "
                   "zapisać w pliku danych; nic nie zapisano.")
                   .arg(d.klucz.nrDokumentu, d.klucz.data, d.klucz.nrEwidencyjny, znak);
        return false;
    }
    // A line the reader refuses would make the whole of danesw.tvr unreadable.
    QString zlePole;
    // liczbyBudzetu puts the name of the field it refuses into zlePole for the message.
    if (!reports::liczbyBudzetu(d.budzet, &zlePole)) {
        blad = QStringLiteral(
                   "Pole \"%1\" budżetu niepewności nie jest prawidłową liczbą; dane świadectwa nie "
                   "zostały zapisane.")
                   .arg(zlePole);
        return false;
    }
    if (!reports::liczbaOdczytowRozrzutu(d.liczbaOdczytow)) {
        blad = QStringLiteral(
                   "Pole \"%1\" musi być liczbą całkowitą od %2 do %3 albo puste; dane świadectwa nie zostały "
                   "zapisane.")
                   .arg(QString::fromUtf8(reports::kPoleLiczbyOdczytow))
                   .arg(reports::kNajmniejOdczytow)
                   .arg(reports::kNajwiecejOdczytow);
        return false;
    }
    // The key's values in the order of the WHERE tuple below; they are bound after the SET values.
    const QVariantList klucz{tekst(d.klucz.nrEwidencyjny), tekst(d.klucz.nrDokumentu), tekst(d.klucz.data),
                             tekst(d.klucz.sprawdzajacy)};
    const QVariantList wszystkie = wartosci(d);
    // From here on each failure returns through porzucPolecenie instead of plain false.
    if (!zacznijPolecenie(db, blad)) return false;
    // Two benches saving one check's line at once would otherwise both add it.
    QSqlQuery blokada(db);
    // A lock held until commit or rollback, on a hash of the table's name and the four key fields
    // joined by ";"; two benches saving the same key wait for each other, so only one can find no
    // line and insert.
    if (!wykonaj(blokada, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"),
                 {QStringLiteral("tarvena.dane_swiadectw ") +
                  QStringList{d.klucz.nrEwidencyjny, d.klucz.nrDokumentu, d.klucz.data, d.klucz.sprawdzajacy}.join(
                      QLatin1Char(';'))},
                 blad))
        return porzucPolecenie(db, blad, blad);
    // The line that counts is the last of its key, so that is the one replaced.
    QStringList ustaw;
    // The SET placeholders come first in the statement, matching wszystkie bound before klucz.
    for (const QString& k : kolumny()) ustaw << k + QStringLiteral(" = ?");
    QSqlQuery zmiana(db);
    if (!wykonaj(
            zmiana,
            QStringLiteral("UPDATE tarvena.dane_swiadectw SET %1 WHERE id = (SELECT id FROM tarvena.dane_swiadectw "
                           "WHERE (nr_ewidencyjny, nr_dokumentu, data, sprawdzajacy) = (?, ?, ?, ?) "
                           "ORDER BY kolejnosc DESC LIMIT 1) RETURNING id")
                .arg(ustaw.join(QLatin1String(", "))),
            wszystkie + klucz, blad))
        return porzucPolecenie(db, blad, blad);
    // No row returned means the key had no line yet; przeczytanoDoKonca tells that apart from a
    // failed read before the line is added.
    if (!zmiana.next()) {
        if (!przeczytanoDoKonca(zmiana, blad)) return porzucPolecenie(db, blad, blad);
        QSqlQuery dodanie(db);
        // The INSERT names no kolejnosc, so that column takes the table's default and the line
        // lands at the end.
        if (!wykonaj(dodanie,
                     QStringLiteral("INSERT INTO tarvena.dane_swiadectw (%1) VALUES (%2)")
                         .arg(kolumny().join(QLatin1String(", ")),
                              QStringList(kolumny().size(), QStringLiteral("?")).join(QLatin1String(", "))),
                     wszystkie, blad))
            return porzucPolecenie(db, blad, blad);
    }
    return zatwierdzPolecenie(db, blad);
}

// Lines come back in kolejnosc order, the order wstawDaneSwiadectw and later saves gave them.
bool wczytajDaneSwiadectw(QSqlDatabase& db, std::vector<DaneSwiadectwa>& linie, QString& blad) {
    QSqlQuery q = zapytanieWprzod(db);
    if (!wykonaj(q,
                 QStringLiteral("SELECT %1 FROM tarvena.dane_swiadectw ORDER BY kolejnosc")
                     .arg(kolumny().join(QLatin1String(", "))),
                 {}, blad))
        return false;
    // Cleared only after the query ran, so a failing query leaves the caller's vector as it was; a
    // failure while reading leaves the lines read so far.
    linie.clear();
    while (q.next()) linie.push_back(zWiersza(q));
    return przeczytanoDoKonca(q, blad);
}

// Picks the greatest kolejnosc among the lines of the key, the same line zapiszDaneSwiadectwa
// would replace.
bool wczytajDaneSwiadectwa(QSqlDatabase& db, const reports::KluczSwiadectwa& klucz,
                           std::optional<reports::DaneSwiadectwa>& dane, QString& blad) {
    QSqlQuery q = zapytanieWprzod(db);
    // The last line of its key counts, as in the data folder.
    if (!wykonaj(q,
                 QStringLiteral("SELECT %1 FROM tarvena.dane_swiadectw WHERE (nr_ewidencyjny, nr_dokumentu, data, "
                                "sprawdzajacy) = (?, ?, ?, ?) ORDER BY kolejnosc DESC LIMIT 1")
                     .arg(kolumny().join(QLatin1String(", "))),
                 {tekst(klucz.nrEwidencyjny), tekst(klucz.nrDokumentu), tekst(klucz.data), tekst(klucz.sprawdzajacy)},
                 blad))
        return false;
    // Reset before reading, so a key without a line gives nullopt with true.
    dane.reset();
    if (q.next()) dane = zWiersza(q);
    return przeczytanoDoKonca(q, blad);
}

}  // namespace serwer
