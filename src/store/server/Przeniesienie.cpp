/*
 * Moves a whole data folder to the server and back. importujFolder locks and reads the folder
 * whole and aligns the schema. Then, in one transaction, it locks every table and refuses a
 * database with any row. It inserts the gauges (keeping their server ids), the texts, the budget,
 * the certificate data and the header, streams in the checks mapped to those ids, and writes the
 * column lines last before committing. eksportujFolder reads every table in one read-only
 * snapshot, maps gauge ids back to register rows and writes the folder through ZapisFolderu.
 * policz fills both results for opisImportu and opisEksportu.
 */
#include "store/server/Przeniesienie.h"

#include "platform/TextFiles.h"
#include "store/server/BudzetSql.h"
#include "store/server/Connection.h"
#include "store/server/CzujnikiSql.h"
#include "store/server/DaneSwiadectwSql.h"
#include "store/server/FolderDanych.h"
#include "store/server/NaglowekSql.h"
#include "store/server/Schema.h"
#include "store/server/SprawdzeniaSql.h"
#include "store/server/TekstySwiadectwaSql.h"
#include "store/server/Wiersze.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include <unordered_map>

namespace serwer {

namespace {

// Each table that holds the lab's data, leaving out wersja_schematu and stan_rejestru. Import
// locks all of them and requires each one to be empty.
const char* const kTabele[] = {"tarvena.czujniki", "tarvena.sprawdzenia",    "tarvena.teksty_swiadectwa",
                               "tarvena.budzet",   "tarvena.dane_swiadectw", "tarvena.naglowek_raportu",
                               "tarvena.kolumny"};

// "1 czujnik", "3 czujniki", "5 czujników", "22 czujniki", "12 czujników".
QString ile(qint64 n, const char* jeden, const char* kilka, const char* wiele) {
    // j is the last digit and d the last two. 102 gives j=2, d=2, so `kilka`. 111 gives j=1, so
    // `wiele`. 0 and 21 also fall to `wiele`.
    const qint64 j = n % 10, d = n % 100;
    const char* forma = n == 1 ? jeden : (j >= 2 && j <= 4 && (d < 12 || d > 14)) ? kilka : wiele;
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(forma));
}

// The three counts are always listed, even at zero. The three one-per-lab kinds appear only when
// they were moved.
QString coPrzeniesiono(const WynikPrzeniesienia& w) {
    QStringList czesci{
        ile(w.czujniki, "czujnik", "czujniki", "czujników"),
        ile(w.sprawdzenia, "sprawdzenie", "sprawdzenia", "sprawdzeń"),
        ile(w.daneSwiadectw, "wiersz danych świadectw", "wiersze danych świadectw", "wierszy danych świadectw")};
    if (w.teksty) czesci << QStringLiteral("teksty świadectwa");
    if (w.budzet) czesci << QStringLiteral("budżet niepewności");
    if (w.naglowek) czesci << QStringLiteral("nagłówek raportu");
    return czesci.join(QLatin1String(", "));
}

// Compares against the files policz found, so each missing one is named in the import's message.
QStringList brakujace(const QStringList& pliki) {
    QStringList brak;
    for (const char* plik : kPlikiDanych)
        if (!pliki.contains(QLatin1String(plik))) brak << QLatin1String(plik);
    return brak;
}

// A failure of the server in the middle of a command: the transaction is
// given up, so nothing of the command stays on the server.
QString bladSerwera(QSqlDatabase& db, const QString& slowa, const QString& polecenie) {
    // A closed database counts as lost even when the error itself does not say so. Either way, the
    // caller's rollback has already kept the server unchanged.
    if (polaczenieUtracone(db, db.lastError()) || !db.isOpen())
        return QStringLiteral(
                   "Połączenie z serwerem zostało przerwane (%1). %2 nie został zatwierdzony: na serwerze "
                   "nic się nie zmieniło.")
            .arg(slowa, polecenie);
    return QStringLiteral("Serwer odmówił (%1). %2 nie został zatwierdzony: na serwerze nic się nie zmieniło.")
        .arg(slowa, polecenie);
}

// The commit, whose failure may leave the outcome unknown when the
// connection went in the middle of it.
bool zatwierdz(QSqlDatabase& db, const QString& polecenie, const QString& jakSprawdzic, QString& blad) {
    // Only a failed commit can leave the outcome unknown, because the server may have committed
    // before the link broke. The message then appends `jakSprawdzic`, and `polecenie` is lowered
    // to fit mid-sentence ("Import" becomes "import").
    if (db.commit()) return true;
    const QString slowa = slowaSerwera(db.lastError());
    if (!db.isOpen() || polaczenieUtracone(db, db.lastError()))
        blad = QStringLiteral(
                   "Połączenie z serwerem zostało przerwane w chwili zatwierdzania (%1): nie wiadomo, czy %2 "
                   "został zapisany. %3")
                   .arg(slowa, polecenie.toLower(), jakSprawdzic);
    else
        blad = bladSerwera(db, slowa, polecenie);
    return false;
}

// What was moved but the checks, and which of the files the folder holds.
void policz(const DaneFolderu& dane, const QString& folder, WynikPrzeniesienia& wynik) {
    // Import takes the count of checks from WstawianieSprawdzen, and export counts them as it
    // writes. `pliki` gets each data file present in the folder once the move is over.
    wynik.czujniki = static_cast<qint64>(dane.czujniki.size());
    wynik.daneSwiadectw = static_cast<qint64>(dane.daneSwiadectw.size());
    wynik.teksty = dane.teksty.has_value();
    wynik.budzet = dane.budzet.has_value();
    wynik.naglowek = dane.naglowek.has_value();
    for (const char* plik : kPlikiDanych)
        if (!platform::isMissing(QDir(folder).filePath(QLatin1String(plik)))) wynik.pliki << QLatin1String(plik);
}

bool bazaPusta(QSqlDatabase& db, bool& pusta, QStringList& zDanymi, QString& blad) {
    // `pusta` turns false at the first table with a row, but the loop goes on so that every such
    // table is named in the refusal.
    pusta = true;
    for (const char* tabela : kTabele) {
        QSqlQuery q(db);
        // EXISTS stops at the first row, so each test costs about the same whatever the table's
        // size.
        if (!wykonaj(q, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(QLatin1String(tabela)), {}, blad) ||
            !q.next())
            return false;
        if (q.value(0).toBool()) {
            pusta = false;
            zDanymi << QLatin1String(tabela);
        }
    }
    return true;
}

}  // namespace

bool importujFolder(QSqlDatabase& db, const QString& folder, WynikPrzeniesienia& wynik, QString& blad) {
    // Cleared first, so a failed call reports no counts from an earlier one.
    wynik = WynikPrzeniesienia();
    BlokadaFolderu blokada;
    // The folder is locked and read whole before any server work, so an unreadable folder is
    // refused without a transaction ever being opened.
    if (!blokada.zablokuj(folder, false, blad)) return false;
    OdczytFolderu odczyt(folder);
    if (!odczyt.czytaj(blad)) return false;
    // uzgodnijSchemat may upgrade the schema in a transaction it opens and commits itself, so it
    // has to finish before this command's transaction begins.
    if (!uzgodnijSchemat(db, blad)) return false;

    const QString polecenie = QStringLiteral("Import");
    if (!db.transaction()) {
        blad = bladSerwera(db, slowaSerwera(db.lastError()), polecenie);
        return false;
    }
    QString slowa;
    // Every failure after the transaction starts goes through porzuc, which rolls back, so the
    // server keeps nothing of a partial import.
    const auto porzuc = [&](const QString& powod) {
        db.rollback();
        blad = powod;
        return false;
    };
    // No bench may write while the data come in.
    QStringList tabele;
    for (const char* t : kTabele) tabele << QLatin1String(t);
    QSqlQuery lock(db);
    // EXCLUSIVE mode still lets the benches read but blocks their writes until the commit. The
    // emptiness tested next therefore stays true while the rows go in.
    if (!wykonaj(lock, QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(tabele.join(QLatin1String(", "))), {},
                 slowa))
        return porzuc(bladSerwera(db, slowa, polecenie));
    bool pusta = true;
    QStringList zDanymi;
    if (!bazaPusta(db, pusta, zDanymi, slowa)) return porzuc(bladSerwera(db, slowa, polecenie));
    if (!pusta)
        return porzuc(QStringLiteral("Baza na serwerze zawiera już dane (%1): import przenosi folder tylko do pustej "
                                     "bazy, bez łączenia danych. Nic nie zmieniono.")
                          .arg(zDanymi.join(QLatin1String(", "))));

    const DaneFolderu& dane = odczyt.dane();
    std::vector<qint64> id;
    // `id` receives each gauge's server id in the folder's order. A check's gauge row number
    // indexes into it below.
    if (!wstawCzujniki(db, dane.czujniki, id, slowa) ||
        (dane.teksty && !wstawTekstySwiadectwa(db, *dane.teksty, dane.liczbaTekstow, slowa)) ||
        (dane.budzet && !wstawBudzet(db, *dane.budzet, slowa)) || !wstawDaneSwiadectw(db, dane.daneSwiadectw, slowa) ||
        (dane.naglowek && !wstawNaglowek(db, *dane.naglowek, slowa)))
        return porzuc(bladSerwera(db, slowa, polecenie));

    WstawianieSprawdzen sprawdzenia(db);
    sprawdzenieRecord s;
    QString powod;
    // Checks come one at a time. The loop also ends on a line that cannot be taken, and that case
    // is told apart from the end only by `powod` being set.
    while (odczyt.nastepneSprawdzenie(s, powod))
        if (!sprawdzenia.dodaj(id[static_cast<size_t>(s.czujnik)], s, slowa))
            return porzuc(bladSerwera(db, slowa, polecenie));
    // The period is added only when the reason lacks one, so both "X." and "X" end as "X. Nic nie
    // zmieniono.".
    if (!powod.isEmpty())
        return porzuc(powod + (powod.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) +
                      QStringLiteral(" Nic nie zmieniono."));
    if (!sprawdzenia.zakoncz(slowa)) return porzuc(bladSerwera(db, slowa, polecenie));
    // Last: the rows above put the program's own column lines in place of
    // what a file's rows changing would.
    if (!wstawKolumny(db, dane.kolumny, slowa)) return porzuc(bladSerwera(db, slowa, polecenie));

    // When the outcome is unknown, repeating the import is harmless: had it landed, the database
    // is no longer empty and the repeat refuses.
    if (!zatwierdz(db, polecenie,
                   QStringLiteral("Powtórz import: jeśli dane są już na serwerze, odmówi, a \"tarvena-serwer export\" "
                                  "pokaże, co zawierają."),
                   blad))
        return false;
    // Filled only after the commit, so a failed import reports nothing moved.
    wynik.sprawdzenia = sprawdzenia.wstawione();
    policz(dane, folder, wynik);
    return true;
}

bool eksportujFolder(QSqlDatabase& db, const QString& folder, WynikPrzeniesienia& wynik, QString& blad) {
    wynik = WynikPrzeniesienia();
    if (!uzgodnijSchemat(db, blad)) return false;
    BlokadaFolderu blokada;
    if (!blokada.zablokuj(folder, true, blad)) return false;

    const QString polecenie = QStringLiteral("Eksport");
    const auto porzuc = [&](const QString& powod) {
        db.rollback();
        blad = powod;
        return false;
    };
    // The same test for a lost link as bladSerwera uses. It always rolls back, then says whether
    // the server refused or the connection went.
    const auto zSerwera = [&](const QString& slowa) {
        const bool utracone = polaczenieUtracone(db, db.lastError()) || !db.isOpen();
        return porzuc(QStringLiteral("%1 (%2). Pliki folderu zostały bez zmian.")
                          .arg(utracone ? QStringLiteral("Połączenie z serwerem zostało przerwane")
                                        : QStringLiteral("Serwer odmówił odczytu danych"),
                               slowa));
    };
    if (!db.transaction()) return zSerwera(slowaSerwera(db.lastError()));
    QString slowa;
    // Every table as of one moment, whatever the benches store meanwhile.
    QSqlQuery tryb(db);
    // It has to be the transaction's first statement, because PostgreSQL refuses SET TRANSACTION
    // after any query has run.
    if (!wykonaj(tryb, QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"), {}, slowa))
        return zSerwera(slowa);

    DaneFolderu dane;
    std::vector<qint64> id;
    if (!wczytajKolumny(db, dane.kolumny, slowa) || !wczytajCzujniki(db, dane.czujniki, id, slowa) ||
        !wczytajTekstySwiadectwa(db, dane.teksty, slowa, &dane.liczbaTekstow) ||
        !wczytajBudzet(db, dane.budzet, slowa) || !wczytajDaneSwiadectw(db, dane.daneSwiadectw, slowa) ||
        !wczytajNaglowek(db, dane.naglowek, slowa))
        return zSerwera(slowa);
    QSqlQuery jest(db);
    if (!wykonaj(jest, QStringLiteral("SELECT EXISTS (SELECT 1 FROM tarvena.sprawdzenia)"), {}, slowa) || !jest.next())
        return zSerwera(slowa);
    // The checks' file is written when the server holds any check, or when an import kept a column
    // line for that file, even if it held no checks.
    const bool zeSprawdzeniami = jest.value(0).toBool() || dane.kolumny.count(QLatin1String(kPlikSprawdzen)) > 0;

    std::unordered_map<qint64, int> wiersz;
    // Turns a server id back into the gauge's row in the register as read. For example, ids {7, 3,
    // 9} map 7→0, 3→1 and 9→2.
    for (size_t i = 0; i < id.size(); ++i) wiersz[id[i]] = static_cast<int>(i);
    ZapisFolderu zapis(folder);
    if (!zapis.zacznij(dane, zeSprawdzeniami, blad)) return porzuc(blad);
    bool bladZapisu = false;
    // Called for each check as it is read; returning false stops the reading. bladZapisu marks a
    // stop caused here (a check of an unknown gauge, or a failed write), so the reason is reported
    // as it stands rather than as a server failure.
    const bool przeczytano = wczytajSprawdzenia(
        db,
        [&](qint64 idCzujnika, const sprawdzenieRecord& s, QString& powod) {
            const auto it = wiersz.find(idCzujnika);
            if (it == wiersz.end()) {
                powod = QStringLiteral("Sprawdzenie %1 z %2 należy do czujnika, którego nie ma w rejestrze.")
                            .arg(s.nrDokumentu, s.data);
                bladZapisu = true;
                return false;
            }
            sprawdzenieRecord doPliku = s;
            doPliku.czujnik = it->second;
            bladZapisu = !zapis.dopiszSprawdzenie(doPliku, powod);
            // Counted whether or not the write succeeded; a failed write ends the export anyway.
            ++wynik.sprawdzenia;
            return !bladZapisu;
        },
        slowa);
    if (!przeczytano) return bladZapisu ? porzuc(slowa) : zSerwera(slowa);
    db.rollback();  // read only: nothing to keep
    // Runs after the transaction has ended. `usuniete` gets the files removed because the server
    // holds none of their kind.
    if (!zapis.zakoncz(wynik.usuniete, blad)) return false;
    policz(dane, folder, wynik);
    return true;
}

QString opisImportu(const WynikPrzeniesienia& w) {
    QString opis = QStringLiteral("Przeniesiono na serwer: %1.").arg(coPrzeniesiono(w));
    const QStringList brak = brakujace(w.pliki);
    // Naming the absent files tells the user that the server has no data of those kinds, rather
    // than having lost them.
    if (!brak.isEmpty())
        opis += QStringLiteral(" W folderze nie było plików: %1; na serwerze nie ma więc ich danych.")
                    .arg(brak.join(QLatin1String(", ")));
    return opis;
}

QString opisEksportu(const WynikPrzeniesienia& w, const QString& folder) {
    // The folder is shown absolute, with the platform's separators, even when it was given as a
    // relative path.
    QString opis = QStringLiteral("Zapisano w folderze %1: %2.")
                       .arg(QDir::toNativeSeparators(QDir(folder).absolutePath()), coPrzeniesiono(w));
    if (!w.usuniete.isEmpty())
        opis += QStringLiteral(" Usunięto z folderu pliki, których danych nie ma na serwerze: %1.")
                    .arg(w.usuniete.join(QLatin1String(", ")));
    return opis;
}

}  // namespace serwer
