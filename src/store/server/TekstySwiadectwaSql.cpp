/*
 * Stores the certificate's texts in tarvena.teksty_swiadectwa, one row per memo name, and reads
 * them back into an array indexed as reports::kPolaSwiadectwa. Import inserts rows in batches
 * within the caller's transaction. Saving upserts every text in one statement in its own
 * transaction. Reading maps each row to its index by memo name and gives texts past the held count
 * their sample wording.
 */
#include "store/server/TekstySwiadectwaSql.h"

#include "store/server/Wiersze.h"

#include <array>

namespace serwer {

// The batch size is the whole set. A full count therefore goes as one prepared statement, and a
// shorter one as a single shorter statement sent by zakoncz. No transaction is begun here.
bool wstawTekstySwiadectwa(QSqlDatabase& db, const reports::TekstySwiadectwa& teksty, int liczba, QString& blad) {
    WstawianieWierszy wstaw(db, QStringLiteral("tarvena.teksty_swiadectwa"), {"pole", "tekst"}, {"?", "?"},
                            reports::kLiczbaTekstow);
    for (int k = 0; k < liczba; ++k)
        if (!wstaw.dodaj({QLatin1String(reports::kPolaSwiadectwa[k].memo), tekst(teksty[k])}, blad)) return false;
    return wstaw.zakoncz(blad);
}

bool zapiszTekstySwiadectwa(QSqlDatabase& db, const reports::TekstySwiadectwa& teksty, QString& blad) {
    // What an export could not write to swiadect.tvr is not taken.
    for (int k = 0; k < reports::kLiczbaTekstow; ++k) {
        // Each text is checked in its encoded form before anything is sent. The first one the data
        // file cannot hold returns false with the server untouched.
        blad = niedoZapisu(
            reports::zakodujTekstSwiadectwa(teksty[k]),
            QStringLiteral("Tekst świadectwa \"%1\"").arg(QString::fromUtf8(reports::kPolaSwiadectwa[k].podpis)), true);
        if (!blad.isEmpty()) return false;
    }
    QStringList wiersze;
    QVariantList wartosci;
    // Each text gets one "(?, ?)" and its two values in the same order, so positional binding
    // pairs every memo name with its own text.
    for (int k = 0; k < reports::kLiczbaTekstow; ++k) {
        wiersze << QStringLiteral("(?, ?)");
        wartosci << QLatin1String(reports::kPolaSwiadectwa[k].memo) << tekst(teksty[k]);
    }
    if (!zacznijPolecenie(db, blad)) return false;
    QSqlQuery q(db);
    // A text left as it was keeps its row as it was: no change to tell the benches.
    if (!wykonaj(q,
                 QStringLiteral("INSERT INTO tarvena.teksty_swiadectwa (pole, tekst) VALUES %1 "
                                "ON CONFLICT (pole) DO UPDATE SET tekst = EXCLUDED.tekst "
                                "WHERE teksty_swiadectwa.tekst IS DISTINCT FROM EXCLUDED.tekst")
                     .arg(wiersze.join(QLatin1String(", "))),
                 wartosci, blad))
        return porzucPolecenie(db, blad, odmowaKierownika(q, blad, QStringLiteral("Teksty świadectwa")));
    return zatwierdzPolecenie(db, blad);
}

bool wczytajTekstySwiadectwa(QSqlDatabase& db, std::optional<reports::TekstySwiadectwa>& teksty, QString& blad,
                             int* liczba) {
    QSqlQuery q = zapytanieWprzod(db);
    if (!wykonaj(q, QStringLiteral("SELECT pole, tekst FROM tarvena.teksty_swiadectwa"), {}, blad)) return false;
    reports::TekstySwiadectwa wczytane;
    std::array<bool, reports::kLiczbaTekstow> jest{};
    int ile = 0;
    while (q.next()) {
        const QString pole = q.value(0).toString();
        // This is a linear search of the memo names. Reaching kLiczbaTekstow means the row names
        // no known field.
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
    // What an older file lacked follows all it held.
    int ostatni = reports::kTekstyWymagane;
    // ostatni ends one past the highest index held at or above kTekstyWymagane, and never below
    // kTekstyWymagane. For example, if the highest held is kTekstyWymagane+2, ostatni is
    // kTekstyWymagane+3, so an absent kTekstyWymagane+1 fails the read, as does any absent
    // required one.
    for (int k = ostatni; k < reports::kLiczbaTekstow; ++k)
        if (jest[k]) ostatni = k + 1;
    const reports::TekstySwiadectwa przyklady = reports::przykladoweTekstySwiadectwa();
    for (int k = 0; k < reports::kLiczbaTekstow; ++k) {
        if (jest[k]) continue;
        if (k < ostatni) {
            blad = QStringLiteral("Serwer nie ma tekstu świadectwa pola %1, choć ma inne.")
                       .arg(QLatin1String(reports::kPolaSwiadectwa[k].memo));
            return false;
        }
        wczytane[k] = przyklady[k];
    }
    teksty = wczytane;
    // liczba gets the count of texts held in field order, the same meaning wstawTekstySwiadectwa
    // gives its liczba.
    if (liczba) *liczba = ostatni;
    return true;
}

}  // namespace serwer
