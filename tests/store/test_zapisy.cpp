// The lab's texts, budget, report header and each check's certificate data
// saved one at a time on the server: the same edits made on a data folder
// and on the server give the same files; the server decides who may; any
// text is stored as text.

#include "FolderyTestowe.h"
#include "SerwerTestowy.h"
#include "platform/DataFolder.h"
#include "platform/TextFiles.h"
#include "store/server/BudzetSql.h"
#include "store/server/DaneSwiadectwSql.h"
#include "store/server/NaglowekSql.h"
#include "store/server/Przeniesienie.h"
#include "store/server/TekstySwiadectwaSql.h"

#include <QTemporaryDir>

#include <functional>

using namespace serwer;

namespace {

// A text that closes a quoted SQL literal and drops a table. It is saved as texts, as the header,
// as key fields and as a customer, and must come back unchanged each time. The third test ends by
// checking that tarvena.czujniki still exists.
const QString kWstrzykniecie = QStringLiteral("'); DROP TABLE tarvena.czujniki; --");

// Each test here starts on a server database that already has the schema and the people the tests
// connect as ("ola" and "jan").
class Zapisy : public NaSerwerze {
protected:
    void SetUp() override {
        NaSerwerze::SetUp();
        // If the base SetUp failed, making the schema would run with no server to run on, so it
        // stops here and lets the failure stand.
        if (HasFailure()) return;
        zrobSchemat();
        // Runs after zrobSchemat, because jako() connects as these people.
        zrobOsoby();
    }
    void TearDown() override {
        // The first test points the data folder at a temporary directory, which is gone once that
        // test ends. Clearing it keeps later code from writing there.
        platform::setDataFolder(QString());
        // Each connection is closed and then removed by name. database(n, false) looks the
        // connection up without opening it again. By this point the test body's QSqlDatabase
        // copies have already gone out of scope.
        for (const QString& n : polaczenia_) {
            QSqlDatabase::database(n, false).close();
            QSqlDatabase::removeDatabase(n);
        }
        polaczenia_.clear();
        NaSerwerze::TearDown();
    }

    // A bench connected as `osoba`.
    QSqlDatabase jako(const QString& osoba) {
        // The running count keeps every name distinct even when the same person connects again.
        // For example, two edits as "ola" get names ending "-ola0" and "-ola2" if a "jan"
        // connection came in between.
        const QString n = nazwa() + QLatin1Char('-') + osoba + QString::number(polaczenia_.size());
        QSqlDatabase db;
        QString blad;
        // EXPECT is used rather than ASSERT because this function returns a value. The name is
        // still recorded on failure, so TearDown removes the connection either way.
        EXPECT_TRUE(polacz(serwer_->ustawienia(baza_, osoba), n, db, blad)) << blad.toStdString();
        polaczenia_ << n;
        return db;
    }

    // The names of every connection jako() has opened in this test, which TearDown closes and
    // removes.
    QStringList polaczenia_;
};

// Certificate data keyed by gauge number, document, a fixed date and a fixed checker. Only the
// customer is chosen by the caller; the environment and standard fields are fixed.
reports::DaneSwiadectwa daneSwiadectwa(const QString& nr, const QString& dokument, const QString& zglaszajacy) {
    reports::DaneSwiadectwa d;
    d.klucz = {nr, dokument, QStringLiteral("02.02.2026"), QStringLiteral("Anna Nowak")};
    d.temperatura = QStringLiteral("20,4");
    d.wilgotnosc = QStringLiteral("41");
    d.zglaszajacy = zglaszajacy;
    d.wzorzecNr = QStringLiteral("G-2");
    d.wzorzecSwiadectwo = QStringLiteral("M-9/2025");
    d.budzet.uWzorca = QStringLiteral("0,6");
    return d;
}

// One edit, made with the data folder's own function and with the server's.
struct Zmiana {
    const char* co;
    // The edit made through the data folder's own save, with the data folder already set.
    std::function<bool()> wFolderze;
    // The same edit made through the server's save on a connection as `osoba`. It fills the string
    // argument on failure.
    std::function<bool(QSqlDatabase&, QString&)> naSerwerze;
    const char* osoba;  // who makes it on the server
};

// The order matters: later entries replace what earlier ones saved. a2 replaces a, the second
// header replaces the first, and `inne` replaces `teksty`.
std::vector<Zmiana> zmiany() {
    reports::TekstySwiadectwa teksty = reports::przykladoweTekstySwiadectwa();
    // The text carries a semicolon, quotes, a backslash, an LF and a CRLF, and the SQL text. The
    // data file has to hold all of these, and the export has to give them back byte for byte.
    teksty[1] = QStringLiteral("Zakres; \"pełny\"\\1\nDruga linia\r\n") + kWstrzykniecie;
    reports::TekstySwiadectwa inne = teksty;
    inne[1] = QStringLiteral("Krótko.");
    inne[reports::kNiezgodnosc] = QStringLiteral("Nie spełnia wymagań: [niespełnione].");
    reports::BudzetNiepewnosci budzet;
    budzet.uWzorca = QStringLiteral("0,7");
    budzet.kWzorca = QStringLiteral("2,5");
    budzet.regula = QStringLiteral("0");
    budzet.model = QStringLiteral("0");
    budzet.uWskazan = QStringLiteral("0,4");
    budzet.kWskazan = QStringLiteral("2");
    const QString naglowek = QStringLiteral("Laboratorium „Żuraw”; ") + kWstrzykniecie;
    const auto zapiszNaglowekWFolderze = [](const QString& n) {
        // The folder side writes the formatted header file atomically. It counts as done only when
        // the write reports Stored.
        return platform::writeFileAtomically(platform::dataPath(QLatin1String(reports::kPlikNaglowka)),
                                             *reports::formatujPlikNaglowka(n)) == platform::Written::Stored;
    };
    const reports::DaneSwiadectwa a =
        daneSwiadectwa("CZ-1", "KC/7", QStringLiteral("Zakład; ul. Długa\n") + kWstrzykniecie);
    reports::DaneSwiadectwa b = daneSwiadectwa("CZ-2", "KC/8", QStringLiteral("Inny"));
    b.liczbaOdczytow = QStringLiteral("3");
    // a2 has a's key (CZ-1, KC/7, same date and checker), so it replaces a's line rather than
    // adding one.
    reports::DaneSwiadectwa a2 = a;
    a2.zglaszajacy = QStringLiteral("Zmieniony \\ zgłaszający");
    a2.budzet.regula = QStringLiteral("0");
    a2.budzet.uNacisku = QStringLiteral("0,03");
    a2.budzet.kNacisku = QStringLiteral("2");
    a2.liczbaOdczytow = QStringLiteral("10");
    // The key of the first line of the full folder's danesw.tvr.
    reports::DaneSwiadectwa pierwsza = daneSwiadectwa("nr", "KC/000001/2026", QStringLiteral("Zastąpiony"));
    // Every certificate data edit is made on the server as "ola". The second test shows the server
    // takes such saves from her.
    const auto dane = [](const reports::DaneSwiadectwa& d) -> Zmiana {
        return {"dane świadectwa", [d] { return reports::zapiszDaneSwiadectwa(d); },
                [d](QSqlDatabase& db, QString& blad) { return zapiszDaneSwiadectwa(db, d, blad); }, "ola"};
    };
    return {
        {"teksty", [teksty] { return reports::zapiszTrescSwiadectwa(teksty); },
         [teksty](QSqlDatabase& db, QString& blad) { return zapiszTekstySwiadectwa(db, teksty, blad); }, "jan"},
        {"budżet", [budzet] { return reports::zapiszBudzet(budzet); },
         [budzet](QSqlDatabase& db, QString& blad) { return zapiszBudzet(db, budzet, blad); }, "jan"},
        dane(a),
        dane(b),
        // Replaced in place: it stays before b.
        dane(a2),
        {"nagłówek", [=] { return zapiszNaglowekWFolderze(naglowek); },
         [naglowek](QSqlDatabase& db, QString& blad) { return zapiszNaglowek(db, naglowek, blad); }, "jan"},
        {"nagłówek zmieniony", [=] { return zapiszNaglowekWFolderze(QStringLiteral("Lab 2")); },
         [](QSqlDatabase& db, QString& blad) { return zapiszNaglowek(db, QStringLiteral("Lab 2"), blad); }, "jan"},
        {"teksty zmienione", [inne] { return reports::zapiszTrescSwiadectwa(inne); },
         [inne](QSqlDatabase& db, QString& blad) { return zapiszTekstySwiadectwa(db, inne, blad); }, "jan"},
        dane(pierwsza),
    };
}

}  // namespace

TEST_F(Zapisy, TheSameEditsOnAFolderAndOnTheServerExportToTheSameFiles) {
    const struct {
        const char* start;
        void (*folder)(const QString&);  // imported first; nullptr: nothing, so every file is new
    } przypadki[] = {{"an empty server and folder", nullptr},
                     {"a folder imported", pelnyFolder},
                     // Its texts, budget and data lines saved in the present forms, a line left older.
                     {"a folder of the older forms imported", [](const QString& f) { folderStarszychPostaci(f, 8); }}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.start);
        // A fresh database for each case, so no case starts from another's rows.
        nowaBazaZeSchematem();
        QTemporaryDir katalog;
        const QString folder = katalog.filePath("folder"), eksport = katalog.filePath("eksport");
        QDir().mkpath(folder);
        if (p.folder) {
            p.folder(folder);
            WynikPrzeniesienia w;
            QString blad;
            // The folder is imported first, so the server and the folder start from the same
            // contents before any edit.
            ASSERT_TRUE(importujFolder(db_, folder, w, blad)) << blad.toStdString();
        }
        // From here on, the folder-side saves write into `folder`.
        platform::setDataFolder(folder);
        for (const Zmiana& z : zmiany()) {
            SCOPED_TRACE(z.co);
            ASSERT_TRUE(z.wFolderze());
            // A new connection for each edit, as the person that edit names.
            QSqlDatabase db = jako(QLatin1String(z.osoba));
            QString blad;
            ASSERT_TRUE(z.naSerwerze(db, blad)) << blad.toStdString();
        }
        // The data folder is cleared before the export, so only db_ and `eksport` take part in it.
        platform::setDataFolder(QString());
        WynikPrzeniesienia w;
        QString blad;
        ASSERT_TRUE(eksportujFolder(db_, eksport, w, blad)) << blad.toStdString();
        // Every file made by the folder-side edits must equal the file exported from the server.
        folderyRowne(folder, eksport);
        // This shows that a's line, as replaced by a2, reached the exported data file. Without it,
        // the folder comparison could pass on two files that both lack the edits.
        EXPECT_TRUE(fileBytes(plikW(eksport, reports::kPlikDanychSwiadectw)).contains("KC/7"));
    }
}

TEST_F(Zapisy, TheServerRefusesAnOperatorTheTextsTheBudgetAndTheHeaderButTakesCertificateData) {
    struct Przypadek {
        const char* co;
        std::function<bool(QSqlDatabase&, QString&)> zapisz;
        bool operatorMoze;
        // The start of the refusal message. It ends with "(" and is followed by the server's own
        // words.
        QString odmowa;
    };
    const reports::TekstySwiadectwa teksty = reports::przykladoweTekstySwiadectwa();
    const Przypadek przypadki[] = {
        {"teksty", [&](QSqlDatabase& db, QString& blad) { return zapiszTekstySwiadectwa(db, teksty, blad); }, false,
         "Teksty świadectwa zmienia tylko kierownik laboratorium: serwer odmówił ("},
        {"budżet", [](QSqlDatabase& db, QString& blad) { return zapiszBudzet(db, {}, blad); }, false,
         "Budżet niepewności zmienia tylko kierownik laboratorium: serwer odmówił ("},
        {"nagłówek", [](QSqlDatabase& db, QString& blad) { return zapiszNaglowek(db, "Lab", blad); }, false,
         "Nagłówek raportu zmienia tylko kierownik laboratorium: serwer odmówił ("},
        {"dane świadectwa",
         [](QSqlDatabase& db, QString& blad) {
             return zapiszDaneSwiadectwa(db, daneSwiadectwa("CZ-1", "KC/1", "Ktoś"), blad);
         },
         true, ""},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.co);
        // Each save is tried as "ola" and as "jan". "jan" may make every save.
        for (const char* osoba : {"ola", "jan"}) {
            SCOPED_TRACE(osoba);
            // Each attempt starts from a fresh schema, so nothing saved by the previous person
            // carries over into the state compared below.
            nowaBazaZeSchematem();
            // For example, the texts tried as "ola" give false, while the certificate data tried
            // as "ola" give true.
            const bool moze = p.operatorMoze || QLatin1String(osoba) == QLatin1String("jan");
            QSqlDatabase db = jako(QLatin1String(osoba));
            const QString przed = stanBazy();
            QString blad;
            // An allowed save must change what the database holds. A refused one must leave it
            // exactly as it was and say why.
            EXPECT_EQ(p.zapisz(db, blad), moze);
            if (moze) {
                EXPECT_NE(stanBazy(), przed);
            } else {
                EXPECT_TRUE(blad.startsWith(p.odmowa)) << blad.toStdString();
                EXPECT_EQ(stanBazy(), przed);
            }
            // The connection goes on after a refusal.
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec("SELECT 1") && q.next());
        }
    }
}

TEST_F(Zapisy, AnyTextIsStoredAsTextAndReadBackAsIt) {
    QSqlDatabase jan = jako("jan");
    reports::TekstySwiadectwa teksty = reports::przykladoweTekstySwiadectwa();
    // The SQL text goes into a certificate text, the header, and every key field of a data line.
    teksty[0] = kWstrzykniecie;
    const reports::DaneSwiadectwa d = daneSwiadectwa(kWstrzykniecie, kWstrzykniecie, kWstrzykniecie);
    QString blad;
    ASSERT_TRUE(zapiszTekstySwiadectwa(jan, teksty, blad)) << blad.toStdString();
    ASSERT_TRUE(zapiszNaglowek(jan, kWstrzykniecie, blad)) << blad.toStdString();
    ASSERT_TRUE(zapiszDaneSwiadectwa(jan, d, blad)) << blad.toStdString();
    // Saved again: the same line, replaced.
    ASSERT_TRUE(zapiszDaneSwiadectwa(jan, d, blad)) << blad.toStdString();
    // A line of the older form stays so, one of the present form keeps its number of readings.
    reports::DaneSwiadectwa starsza = daneSwiadectwa("CZ-9", "KC/9", QStringLiteral("Firma"));
    // starsza uses the older budget form. zLiczba has the present form (model "0") and carries a
    // number of readings.
    starsza.budzet = reports::budzetBezModelu();
    reports::DaneSwiadectwa zLiczba = daneSwiadectwa("CZ-9", "KC/10", QStringLiteral("Firma"));
    zLiczba.budzet.model = QStringLiteral("0");
    zLiczba.liczbaOdczytow = QStringLiteral("4");
    ASSERT_TRUE(zapiszDaneSwiadectwa(jan, starsza, blad)) << blad.toStdString();
    ASSERT_TRUE(zapiszDaneSwiadectwa(jan, zLiczba, blad)) << blad.toStdString();

    std::optional<reports::TekstySwiadectwa> wTeksty;
    std::optional<QString> wNaglowek;
    std::vector<reports::DaneSwiadectwa> wDane;
    ASSERT_TRUE(wczytajTekstySwiadectwa(jan, wTeksty, blad)) << blad.toStdString();
    ASSERT_TRUE(wczytajNaglowek(jan, wNaglowek, blad)) << blad.toStdString();
    ASSERT_TRUE(wczytajDaneSwiadectw(jan, wDane, blad)) << blad.toStdString();
    EXPECT_EQ(wTeksty, teksty);
    EXPECT_EQ(wNaglowek, kWstrzykniecie);
    // There are three lines: d once despite two saves, then starsza, then zLiczba, in the order
    // they were saved.
    ASSERT_EQ(wDane.size(), 3u);
    EXPECT_TRUE(wDane[0] == d);
    EXPECT_TRUE(wDane[1] == starsza);
    EXPECT_TRUE(wDane[1].budzet.bezModelu);
    EXPECT_TRUE(wDane[2] == zLiczba);
    EXPECT_FALSE(wDane[2].budzet.bezModelu);

    // The budget of either form, read back as saved.
    reports::BudzetNiepewnosci budzet;
    budzet.uNacisku = QStringLiteral("0,02");
    budzet.kNacisku = QStringLiteral("2");
    // The budget is saved and read back in the present form and in the older form, one after the
    // other.
    for (const reports::BudzetNiepewnosci& b : {budzet, reports::budzetBezModelu()}) {
        std::optional<reports::BudzetNiepewnosci> wBudzet;
        ASSERT_TRUE(zapiszBudzet(jan, b, blad)) << blad.toStdString();
        ASSERT_TRUE(wczytajBudzet(jan, wBudzet, blad)) << blad.toStdString();
        EXPECT_EQ(wBudzet, b);
        EXPECT_EQ(wBudzet->bezModelu, b.bezModelu);
    }
    // "t" is the server's text for true. The table still exists after every save that carried the
    // SQL text.
    EXPECT_EQ(serwer_->sql(baza_, "SELECT to_regclass('tarvena.czujniki') IS NOT NULL"), "t");
}

TEST_F(Zapisy, WhatTheDataFilesCouldNotHoldIsRefusedAndNothingChanges) {
    QSqlDatabase jan = jako("jan");
    reports::TekstySwiadectwa teksty = reports::przykladoweTekstySwiadectwa();
    // A character the data files cannot hold, so the whole save of the texts is refused.
    teksty[2] = QStringLiteral("Duński Ø");
    reports::BudzetNiepewnosci budzet;
    // Not a number, so the budget is refused.
    budzet.kWzorca = QStringLiteral("dwa");
    reports::BudzetNiepewnosci zSrednikiem;
    // ";" is the data files' field separator, so no field may hold it.
    zSrednikiem.uWzorca = QStringLiteral("1;0");
    reports::DaneSwiadectwa dane = daneSwiadectwa("CZ-1", "KC/1", QStringLiteral("Firma Ø"));
    reports::DaneSwiadectwa zlyBudzet = daneSwiadectwa("CZ-1", "KC/1", QStringLiteral("Firma"));
    // A rule of "2" is refused as not a valid number, while "0" is taken in the other tests.
    zlyBudzet.budzet.regula = QStringLiteral("2");
    reports::BudzetNiepewnosci polowaPary;
    // The indications' uncertainty is given without its k. The refusal names the missing k.
    polowaPary.uWskazan = QStringLiteral("0,5");
    reports::BudzetNiepewnosci paraZeSrednikiem;
    paraZeSrednikiem.uNacisku = QStringLiteral("0;02");
    paraZeSrednikiem.kNacisku = QStringLiteral("2");
    reports::DaneSwiadectwa jedenascieOdczytow = daneSwiadectwa("CZ-1", "KC/1", QStringLiteral("Firma"));
    // One more than the 10 readings allowed, the range being 2 to 10 or empty.
    jedenascieOdczytow.liczbaOdczytow = QStringLiteral("11");
    const struct {
        const char* co;
        std::function<bool(QString&)> zapisz;
        QString komunikat;
    } przypadki[] = {
        {"tekst", [&](QString& b) { return zapiszTekstySwiadectwa(jan, teksty, b); },
         "Tekst świadectwa \"Metoda spr./wzorc.\" zawiera znak \"Ø\", którego nie można zapisać w pliku danych; nic "
         "nie "
         "zapisano."},
        {"budżet", [&](QString& b) { return zapiszBudzet(jan, budzet, b); },
         "Pole \"Współczynnik rozszerzenia wzorca k\" budżetu niepewności nie jest prawidłową liczbą; nic nie "
         "zapisano."},
        {"budżet ze średnikiem", [&](QString& b) { return zapiszBudzet(jan, zSrednikiem, b); },
         "Pole budżetu niepewności \"Niepewność wzorca U [µm]\" zawiera znak \";\", którego nie można zapisać w pliku "
         "danych; nic "
         "nie zapisano."},
        {"nagłówek", [&](QString& b) { return zapiszNaglowek(jan, QStringLiteral("Ø"), b); },
         "Nagłówek raportu zawiera znak, którego nie można zapisać w pliku zmienne.tvr; nic nie zapisano."},
        {"dane świadectwa", [&](QString& b) { return zapiszDaneSwiadectwa(jan, dane, b); },
         "Dane świadectwa sprawdzenia KC/1 z 02.02.2026 (czujnik CZ-1) zawierają znak \"Ø\", którego nie można "
         "zapisać w pliku danych; nic nie zapisano."},
        {"budżet danych świadectwa", [&](QString& b) { return zapiszDaneSwiadectwa(jan, zlyBudzet, b); },
         "Pole \"Reguła decyzyjna\" budżetu niepewności nie jest prawidłową liczbą; dane świadectwa nie zostały "
         "zapisane."},
        {"budżet z połową pary", [&](QString& b) { return zapiszBudzet(jan, polowaPary, b); },
         "Pole \"Współczynnik rozszerzenia wskazań k\" budżetu niepewności nie jest prawidłową liczbą; nic nie "
         "zapisano."},
        {"para budżetu ze średnikiem", [&](QString& b) { return zapiszBudzet(jan, paraZeSrednikiem, b); },
         "Pole budżetu niepewności \"Niepewność pomiaru nacisku U [N]\" zawiera znak \";\", którego nie można "
         "zapisać w pliku danych; nic nie zapisano."},
        {"liczba odczytów danych świadectwa",
         [&](QString& b) { return zapiszDaneSwiadectwa(jan, jedenascieOdczytow, b); },
         "Pole \"Liczba odczytów rozrzutu wskazań\" musi być liczbą całkowitą od 2 do 10 albo puste; dane "
         "świadectwa nie zostały zapisane."},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.co);
        // Each case must be refused with exactly its message, and the database state must stay
        // unchanged.
        const QString przed = stanBazy();
        QString blad;
        EXPECT_FALSE(p.zapisz(blad));
        EXPECT_EQ(blad, p.komunikat);
        EXPECT_EQ(stanBazy(), przed);
    }
}
