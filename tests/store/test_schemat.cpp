// The schema on the server: made by init with its roles, of one version,
// upgraded only forward; a program older than the schema writes nothing.

#include "FolderyTestowe.h"
#include "SerwerTestowy.h"
#include "store/server/Przeniesienie.h"
#include "store/server/TekstySwiadectwaSql.h"

#include <QSqlDriver>
#include <QTemporaryDir>
#include <QTest>

using namespace serwer;

// A first init on an empty database reports version 0 before and kWersjaSchematu after, and the
// version table holds that number.
TEST_F(NaSerwerze, InitMakesTheSchemaAndItsRolesAndARepeatedInitChangesNothing) {
    WynikInit w;
    QString blad;
    ASSERT_TRUE(przygotujSchemat(db_, w, blad)) << blad.toStdString();
    EXPECT_EQ(w.wersjaPrzed, 0);
    EXPECT_EQ(w.wersjaPo, kWersjaSchematu);
    EXPECT_EQ(serwer_->sql(baza_, "SELECT wersja FROM tarvena.wersja_schematu"), QString::number(kWersjaSchematu));
    // Group roles nobody logs in as, the manager holding the operator's rights.
    EXPECT_EQ(serwer_->sql(baza_,
                           "SELECT string_agg(rolname || ':' || rolcanlogin, ',' ORDER BY rolname) FROM "
                           "pg_roles WHERE rolname LIKE 'tarvena\\_%' AND rolname <> 'tarvena_admin'"),
              "tarvena_kierownik:false,tarvena_operator:false");
    // With USAGE, pg_has_role checks that the manager's role holds the operator's rights.
    EXPECT_EQ(serwer_->sql(baza_, "SELECT pg_has_role('tarvena_kierownik', 'tarvena_operator', 'USAGE')"), "t");
    // A second init must report the current version as the one before, create no roles and leave
    // the snapshot of the database exactly as it was.
    const QString po = stanBazy();
    WynikInit drugi;
    ASSERT_TRUE(przygotujSchemat(db_, drugi, blad)) << blad.toStdString();
    EXPECT_EQ(drugi.wersjaPrzed, kWersjaSchematu);
    EXPECT_TRUE(drugi.utworzoneRole.isEmpty());
    EXPECT_EQ(stanBazy(), po);
}

// init is run as the program itself, under a role that is not the server admin, to check that role
// owns what init creates.
TEST_F(NaSerwerze, TheSchemaBelongsToWhoRanInit) {
    serwer_->sql(baza_, "CREATE ROLE wlasciciel LOGIN CREATEROLE");
    const QString baza = serwer_->nowaBaza("wlasciciel");
    QProcess p;
    p.setProcessEnvironment(serwer_->srodowisko(baza, "wlasciciel"));
    // TARVENA_SERWER is the program under test. The run is allowed up to 120 seconds.
    p.start(TARVENA_SERWER, {"init"});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The cast to regrole turns the owner's id into the role's name.
    EXPECT_EQ(serwer_->sql(baza, "SELECT nspowner::regrole::text FROM pg_namespace WHERE nspname = 'tarvena'"),
              "wlasciciel");
    EXPECT_EQ(serwer_->sql(baza, "SELECT tableowner FROM pg_tables WHERE tablename = 'sprawdzenia'"), "wlasciciel");
    // Another person is told who may, before the server refuses anything.
    serwer_->sql(baza, "CREATE ROLE ktos LOGIN IN ROLE tarvena_kierownik");
    const QString przed = serwer_->sql(baza,
                                       "SELECT string_agg(relacl::text, ' ' ORDER BY relname) FROM pg_class "
                                       "WHERE relnamespace = 'tarvena'::regnamespace");
    QProcess ktos;
    ktos.setProcessEnvironment(serwer_->srodowisko(baza, "ktos"));
    ktos.start(TARVENA_SERWER, {"init"});
    ASSERT_TRUE(ktos.waitForFinished(120000));
    // init must fail with exit code 1 and a message naming the owner. Unchanged ACLs show the
    // refusal came before any grant was redone.
    EXPECT_EQ(ktos.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(ktos.readAllStandardError()),
              "Schemat tarvena należy do roli wlasciciel: init uruchamia jego właściciel (lub administrator "
              "serwera).\n");
    EXPECT_EQ(serwer_->sql(baza,
                           "SELECT string_agg(relacl::text, ' ' ORDER BY relname) FROM pg_class WHERE "
                           "relnamespace = 'tarvena'::regnamespace"),
              przed);
}

// Raises the stored version one past what the program knows. After that, init, import and export
// must each refuse with the same message.
TEST_F(NaSerwerze, ASchemaNewerThanTheProgramIsNeitherUpgradedNorReadNorWritten) {
    zrobSchemat();
    QTemporaryDir zrodlo;
    pelnyFolder(zrodlo.path());
    serwer_->sql(baza_, QStringLiteral("UPDATE tarvena.wersja_schematu SET wersja = %1").arg(kWersjaSchematu + 1));
    const QString przed = stanBazy();
    WynikInit wi;
    WynikPrzeniesienia wp;
    QString blad;
    EXPECT_FALSE(przygotujSchemat(db_, wi, blad));
    EXPECT_TRUE(blad.contains("nowszej niż ta, którą zna ten program")) << blad.toStdString();
    blad.clear();
    EXPECT_FALSE(importujFolder(db_, zrodlo.path(), wp, blad));
    EXPECT_TRUE(blad.contains("nowszej niż ta, którą zna ten program")) << blad.toStdString();
    QTemporaryDir cel;
    // A path that does not exist yet. Because it is still absent afterwards, the export made
    // nothing before refusing.
    const QString folder = cel.filePath("eksport");
    blad.clear();
    EXPECT_FALSE(eksportujFolder(db_, folder, wp, blad));
    EXPECT_TRUE(blad.contains("nowszej niż ta, którą zna ten program")) << blad.toStdString();
    EXPECT_FALSE(QFile::exists(folder));
    // None of the three attempts changed the database.
    EXPECT_EQ(stanBazy(), przed);
}

// With no schema at all, the import fails with the message telling the user to run init first.
TEST_F(NaSerwerze, ADatabaseWithoutTheSchemaIsToldToRunInit) {
    WynikPrzeniesienia w;
    QString blad;
    EXPECT_FALSE(importujFolder(db_, TARVENA_EXAMPLES, w, blad));
    EXPECT_EQ(blad, "Baza danych nie zawiera schematu programu Tarvena: najpierw uruchom \"tarvena-serwer init\".");
    EXPECT_EQ(stanBazy().count("brak"), 8);
}

TEST_F(NaSerwerze, ADatabaseNotInUtf8IsRefusedBeforeAnythingIsMade) {
    // A database in LATIN2, reached through a connection of its own named "latin2".
    const QString baza = serwer_->nowaBaza(QString(), "LATIN2");
    QSqlDatabase db;
    QString blad;
    ASSERT_TRUE(polacz(serwer_->ustawienia(baza), "latin2", db, blad)) << blad.toStdString();
    WynikInit w;
    EXPECT_FALSE(przygotujSchemat(db, w, blad));
    EXPECT_TRUE(blad.startsWith("Baza danych ma kodowanie LATIN2, a program wymaga UTF8")) << blad.toStdString();
    // The encoding is checked before anything is made: the tarvena schema does not exist
    // afterwards.
    EXPECT_EQ(serwer_->sql(baza, "SELECT count(*) FROM pg_namespace WHERE nspname = 'tarvena'"), "0");
    db.close();
    // Qt's removeDatabase warns that the connection is still in use while any QSqlDatabase still
    // refers to it. So the handle is closed and replaced first.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("latin2");
}

// The first init sets the rights. An extra DELETE is then granted to the operator by hand, and a
// second init must take it away. The manager keeps the DELETE that init gives it.
TEST_F(NaSerwerze, InitSetsTheGrantsAnewWhateverWasGrantedMeanwhile) {
    zrobSchemat();
    serwer_->sql(baza_, "GRANT DELETE ON tarvena.sprawdzenia TO tarvena_operator");
    EXPECT_EQ(serwer_->sql(baza_, "SELECT has_table_privilege('tarvena_operator', 'tarvena.sprawdzenia', 'DELETE')"),
              "t");
    zrobSchemat();
    EXPECT_EQ(serwer_->sql(baza_, "SELECT has_table_privilege('tarvena_operator', 'tarvena.sprawdzenia', 'DELETE')"),
              "f");
    EXPECT_EQ(serwer_->sql(baza_, "SELECT has_table_privilege('tarvena_kierownik', 'tarvena.sprawdzenia', 'DELETE')"),
              "t");
}

// Builds a version 1 schema with one header text, then lets the start-up step upgrade it.
TEST_F(NaSerwerze, AVersion1DatabaseIsUpgradedAtStartKeepingItsDataAndThenTellsItsChanges) {
    WynikInit w;
    QString blad;
    ASSERT_TRUE(przygotujSchematWWersji(db_, 1, w, blad)) << blad.toStdString();
    // The header text holds non-ASCII quotes and letters, to show the upgrade keeps text byte for
    // byte.
    serwer_->sql(baza_, "INSERT INTO tarvena.naglowek_raportu (tekst) VALUES ('Lab „Śruba”')");
    ASSERT_EQ(serwer_->sql(baza_, "SELECT wersja FROM tarvena.wersja_schematu"), "1");
    // Counts the triggers named powiadom% on the program's tables. A version 1 schema has none.
    const auto wyzwalacze = [&] {
        return serwer_->sql(baza_,
                            "SELECT count(*) FROM pg_trigger WHERE tgname LIKE 'powiadom%' AND tgrelid::regclass::text "
                            "LIKE 'tarvena.%'");
    };
    ASSERT_EQ(wyzwalacze(), "0");

    // What a command does first at start.
    ASSERT_TRUE(uzgodnijSchemat(db_, blad)) << blad.toStdString();
    EXPECT_EQ(serwer_->sql(baza_, "SELECT wersja FROM tarvena.wersja_schematu"), QString::number(kWersjaSchematu));
    // After the upgrade there are 18 such triggers, and stan_rejestru holds one row.
    EXPECT_EQ(wyzwalacze(), "18");
    EXPECT_EQ(serwer_->sql(baza_, "SELECT count(*) FROM tarvena.stan_rejestru"), "1");
    EXPECT_EQ(serwer_->sql(baza_, "SELECT tekst FROM tarvena.naglowek_raportu"), "Lab „Śruba”");

    QSqlDatabase sluchacz;
    // The listener needs a connection name of its own, so it does not take over db_'s connection.
    ASSERT_TRUE(polacz(serwer_->ustawienia(baza_), nazwa() + "-sluchacz", sluchacz, blad)) << blad.toStdString();
    QStringList uslyszane;
    ASSERT_TRUE(sluchacz.driver()->subscribeToNotification("tarvena"));
    QObject::connect(
        sluchacz.driver(), &QSqlDriver::notification,
        [&](const QString&, QSqlDriver::NotificationSource, const QVariant& tresc) { uslyszane << tresc.toString(); });
    serwer_->sql(baza_, "UPDATE tarvena.naglowek_raportu SET tekst = 'Inny'");
    // Notifications arrive through the event loop, so the test waits up to ten seconds for one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !uslyszane.isEmpty(); }, 10000));
    // The payload names the table and the operation, in that order.
    EXPECT_EQ(uslyszane, QStringList{"naglowek_raportu UPDATE"});
    sluchacz.close();
    sluchacz = QSqlDatabase();
    QSqlDatabase::removeDatabase(nazwa() + "-sluchacz");
}

// A database of version 3 holds what the program then wrote: eight texts, a
// budget of six fields and lines of 15. Upgraded, it keeps them, and an
// export gives the files back as that program wrote them.
TEST_F(NaSerwerze, AVersion3DatabaseIsUpgradedKeepingItsDataInTheirOlderForms) {
    WynikInit w;
    QString blad;
    ASSERT_TRUE(przygotujSchematWWersji(db_, 3, w, blad)) << blad.toStdString();
    ASSERT_EQ(serwer_->sql(baza_, "SELECT wersja FROM tarvena.wersja_schematu"), "3");
    QTemporaryDir zrodlo;
    // Writes files in the older forms, with eight certificate texts. The texts are read back from
    // them and put into the version 3 tables.
    folderStarszychPostaci(zrodlo.path(), 8);
    reports::TekstySwiadectwa teksty;
    ASSERT_EQ(reports::czytajTrescSwiadectwa(plikW(zrodlo.path(), reports::kPlikSwiadectwa), teksty),
              reports::OdczytSwiadectwa::Wczytano);
    // The texts are inserted in one transaction, so either all eight are saved or none.
    ASSERT_TRUE(db_.transaction());
    ASSERT_TRUE(wstawTekstySwiadectwa(db_, teksty, 8, blad)) << blad.toStdString();
    ASSERT_TRUE(db_.commit());
    // A budget with only the six older fields.
    serwer_->sql(baza_,
                 "INSERT INTO tarvena.budzet (u_wzorca, k_wzorca, rozdzielczosc, roznica_temperatur, "
                 "roznica_wspolczynnikow, regula) VALUES ('0,8', '2', '0,2', '0,5', '1,0', '0')");
    // One certificate line in the older form. The E'' string turns \n into a real line break, and
    // the sender holds a ";", so both must survive the round trip.
    const QString linia =
        "INSERT INTO tarvena.dane_swiadectw (nr_ewidencyjny, nr_dokumentu, data, sprawdzajacy, temperatura, "
        "wilgotnosc, zglaszajacy, wzorzec_nr, wzorzec_swiadectwo, u_wzorca, k_wzorca, rozdzielczosc, "
        "roznica_temperatur, roznica_wspolczynnikow, regula) VALUES ('%1', '%2', '%3', 'Anna Nowak', '20,1', '45', "
        "E'Zakład; Łód\\nul. 5', 'G-1', 'M-7', '1,0', '2', '0,2', '0,5', '1,0', '1')";
    serwer_->sql(baza_, linia.arg("nr", "KC/000001/2026", "02.02.2026"));
    serwer_->sql(baza_, linia.arg("CZ-3", "KC/000002/2026", "03.03.2026"));

    ASSERT_TRUE(uzgodnijSchemat(db_, blad)) << blad.toStdString();
    // Upgrading from version 3 leads to version 4.
    EXPECT_EQ(serwer_->sql(baza_, "SELECT wersja FROM tarvena.wersja_schematu"), "4");
    // The upgrade leaves the later fields empty (NULL) in both old lines, rather than filling them
    // in.
    EXPECT_EQ(serwer_->sql(baza_,
                           "SELECT count(*) FROM tarvena.dane_swiadectw WHERE model IS NULL AND "
                           "liczba_odczytow_rozrzutu IS NULL"),
              "2");
    QTemporaryDir cel;
    WynikPrzeniesienia wp;
    ASSERT_TRUE(eksportujFolder(db_, cel.path(), wp, blad)) << blad.toStdString();
    // The three files that changed form must export exactly as the older program wrote them.
    for (const char* plik : {reports::kPlikSwiadectwa, reports::kPlikBudzetu, reports::kPlikDanychSwiadectw}) {
        SCOPED_TRACE(plik);
        EXPECT_EQ(fileBytes(plikW(cel.path(), plik)), fileBytes(plikW(zrodlo.path(), plik)));
    }
    // The operator saves the data of a certificate in the new columns too.
    EXPECT_EQ(serwer_->sql(baza_,
                           "SELECT has_column_privilege('tarvena_operator', 'tarvena.dane_swiadectw', "
                           "'liczba_odczytow_rozrzutu', 'UPDATE')"),
              "t");
}

// A budget or a line of certificate data is whole in one form or the other,
// whoever writes it: the older one lacks all the later fields, never some.
TEST_F(NaSerwerze, TheServerTakesTheLaterFieldsAllOrNone) {
    // One budget and one certificate line in the older form are the starting point. Each case
    // below must fail and leave them as they were.
    zrobSchemat();
    serwer_->sql(baza_,
                 "INSERT INTO tarvena.budzet (u_wzorca, k_wzorca, rozdzielczosc, roznica_temperatur, "
                 "roznica_wspolczynnikow, regula) VALUES ('1,0', '2', '0,2', '0,5', '1,0', '1')");
    serwer_->sql(baza_,
                 "INSERT INTO tarvena.dane_swiadectw (nr_ewidencyjny, nr_dokumentu, data, sprawdzajacy, temperatura, "
                 "wilgotnosc, zglaszajacy, wzorzec_nr, wzorzec_swiadectwo, u_wzorca, k_wzorca, rozdzielczosc, "
                 "roznica_temperatur, roznica_wspolczynnikow, regula) VALUES ('CZ-1', 'KC/1', '01.01.2027', 'Ola', "
                 "'', '', '', '', '', '1,0', '2', '0,2', '0,5', '1,0', '1')");
    const QString przed = stanBazy();
    const struct {
        const char* sql;
        const char* ograniczenie;
    } przypadki[] = {
        {"UPDATE tarvena.budzet SET model = '1'", "budzet_caly_albo_bez_modelu"},
        {"UPDATE tarvena.budzet SET model = '1', u_nacisku = '', k_nacisku = '', u_wskazan = '', k_wskazan = ';'",
         "nowe_pola_budzetu_w_wierszu"},
        {"UPDATE tarvena.dane_swiadectw SET liczba_odczytow_rozrzutu = '5'", "dane_cale_albo_bez_modelu"},
        {"UPDATE tarvena.dane_swiadectw SET model = '0', u_nacisku = '', k_nacisku = '', u_wskazan = '', "
         "k_wskazan = ''",
         "dane_cale_albo_bez_modelu"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.sql);
        QString bledy;
        // Every case must fail, and its error must name the constraint that refused it, so a
        // failure for some other reason does not count.
        EXPECT_NE(serwer_->psql(baza_, QString(), p.sql, nullptr, &bledy), 0);
        EXPECT_TRUE(bledy.contains(QLatin1String(p.ograniczenie))) << bledy.toStdString();
    }
    // None of the refused statements left any change behind.
    EXPECT_EQ(stanBazy(), przed);
}
