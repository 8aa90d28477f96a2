// Who may do what is the server's rule: a person logs in as their own role,
// a member of the operator's or the manager's role, and the server refuses
// what that role may not do, whichever program sends the statement.

#include "FolderyTestowe.h"
#include "SerwerTestowy.h"
#include "store/server/Przeniesienie.h"

#include <QTemporaryDir>

using namespace serwer;

namespace {

// Fixture for the role tests: each test starts with the schema, the people who log in and a full
// set of files imported, so every statement below has rows to act on.
class Role : public NaSerwerze {
protected:
    void SetUp() override {
        NaSerwerze::SetUp();
        // An ASSERT that fails inside a helper only returns from that helper, so SetUp checks
        // HasFailure itself and stops before building on a broken server or schema.
        if (HasFailure()) return;
        zrobSchemat();
        zrobOsoby();
        // zrobOsoby may fail in the same way; importing without the people would hide the real
        // cause.
        if (HasFailure()) return;
        // Writes a complete set of register files into folder_, which the import below puts on the
        // server as the starting data.
        pelnyFolder(folder_.path());
        WynikPrzeniesienia w;
        QString blad;
        ASSERT_TRUE(importujFolder(db_, folder_.path(), w, blad)) << blad.toStdString();
    }

    // Whether the server lets `osoba` run the statement (taken back at once).
    bool wolno(const QString& osoba, const QString& polecenie, QString* bledy) const {
        // The statement runs between BEGIN and ROLLBACK, so a permitted change is undone and the
        // next statement sees the same data. The answer is true only when psql returns 0; the
        // server's messages go into bledy for the caller to check.
        return serwer_->psql(baza_, osoba, "BEGIN; " + polecenie + "; ROLLBACK", nullptr, bledy) == 0;
    }

    // Kept for the fixture's lifetime, so the imported files stay on disk while the tests run.
    QTemporaryDir folder_;
};

// Adds one check, document KC/9 by Ola, for the sensor that comes first by kolejnosc. It names no
// kolejnosc and no zmienil, leaving both to the server. The role test and the author test below
// both use it.
const char* const kNowySprawdzenia =
    "INSERT INTO tarvena.sprawdzenia (czujnik, nr_dokumentu, data, sprawdzajacy, odchylki, nacisk_max, "
    "rozrzut_nacisku, histereza_nacisku, zmiana_wskazan, rozrzut_wskazan, histereza, blad_pelny_zakres, blad_2_obr, "
    "blad_1_obr, blad_05_obr, blad_01_obr) SELECT id, 'KC/9', '01.01.2027', 'Ola', '{1,-2}', '-', '-', '-', '-', "
    "'-', 0, 0, 0, 0, 0, 0 FROM tarvena.czujniki ORDER BY kolejnosc LIMIT 1";

}  // namespace

// Each statement is tried once as the operator and once as the manager, and the server's answer
// must match the expected right for that role.
TEST_F(Role, TheServerRefusesWhatTheRoleMayNotDo) {
    // One statement with whether the operator and the manager may run it.
    struct Polecenie {
        QString sql;
        bool operatorowi;
        bool kierownikowi;
    };
    // The list runs from what both roles may do, through what only the manager may do, to what
    // neither may do, including changes to the schema itself.
    const Polecenie polecenia[] = {
        {"SELECT count(*) FROM tarvena.sprawdzenia", true, true},
        {kNowySprawdzenia, true, true},
        {"UPDATE tarvena.dane_swiadectw SET temperatura = '21,0'", true, true},
        {"INSERT INTO tarvena.dane_swiadectw (nr_ewidencyjny, nr_dokumentu, data, sprawdzajacy, temperatura, "
         "wilgotnosc, zglaszajacy, wzorzec_nr, wzorzec_swiadectwo, u_wzorca, k_wzorca, rozdzielczosc, "
         "roznica_temperatur, roznica_wspolczynnikow, regula) VALUES ('CZ-3', 'KC/9', '01.01.2027', 'Ola', '20', '40', "
         "'', '', '', '1,0', '2', '0,2', '0,5', '1,0', '1')",
         true, true},
        {"INSERT INTO tarvena.dane_swiadectw (nr_ewidencyjny, nr_dokumentu, data, sprawdzajacy, temperatura, "
         "wilgotnosc, zglaszajacy, wzorzec_nr, wzorzec_swiadectwo, u_wzorca, k_wzorca, rozdzielczosc, "
         "roznica_temperatur, roznica_wspolczynnikow, regula, model, u_nacisku, k_nacisku, u_wskazan, k_wskazan, "
         "liczba_odczytow_rozrzutu) VALUES ('CZ-3', 'KC/9', '01.01.2027', 'Ola', '20', '40', '', '', '', '1,0', '2', "
         "'0,2', '0,5', '1,0', '1', '1', '0,02', '2', '', '', '7')",
         true, true},
        {"UPDATE tarvena.dane_swiadectw SET liczba_odczytow_rozrzutu = '5', model = '0', u_nacisku = '', "
         "k_nacisku = '', u_wskazan = '', k_wskazan = ''",
         true, true},
        {"DELETE FROM tarvena.sprawdzenia WHERE kolejnosc = 1", false, true},
        {"DELETE FROM tarvena.czujniki WHERE nr_ewidencyjny = 'CZ-3'", false, true},
        {"UPDATE tarvena.czujniki SET producent = 'Inny'", false, true},
        {"INSERT INTO tarvena.czujniki (nr_ewidencyjny, producent, jednostka, zakres, dzialka, zakres_na_obrot, krok, "
         "krok_obroty, histereza, blad_pelny_zakres, blad_2_obr, blad_1_obr, blad_05_obr, blad_01_obr, "
         "rozrzut_wskazan, zmiana_wskazan, nacisk_od, nacisk_do, histereza_nacisku, rozrzut_nacisku, czekboksy) "
         "SELECT nr_ewidencyjny, producent, jednostka, zakres, dzialka, zakres_na_obrot, krok, krok_obroty, "
         "histereza, blad_pelny_zakres, blad_2_obr, blad_1_obr, blad_05_obr, blad_01_obr, rozrzut_wskazan, "
         "zmiana_wskazan, nacisk_od, nacisk_do, histereza_nacisku, rozrzut_nacisku, czekboksy FROM tarvena.czujniki",
         false, true},
        {"UPDATE tarvena.teksty_swiadectwa SET tekst = 'Inny'", false, true},
        {"UPDATE tarvena.budzet SET regula = '1'", false, true},
        {"UPDATE tarvena.budzet SET model = '0', u_wskazan = '0,5', k_wskazan = '2'", false, true},
        {"UPDATE tarvena.naglowek_raportu SET tekst = 'Inny'", false, true},
        {"DELETE FROM tarvena.dane_swiadectw", false, true},
        // A stored check never changes, and the storage order is the server's.
        {"UPDATE tarvena.sprawdzenia SET histereza = 0", false, false},
        {QString(kNowySprawdzenia).replace("(czujnik,", "(kolejnosc, czujnik,").replace("SELECT id,", "SELECT 0, id,"),
         false, false},
        {"UPDATE tarvena.wersja_schematu SET wersja = 2", false, false},
        {"DELETE FROM tarvena.kolumny", false, false},
        {"DROP TABLE tarvena.sprawdzenia", false, false},
        {"CREATE TABLE tarvena.obca (x integer)", false, false},
    };
    // SCOPED_TRACE puts the statement, and then the person, into every failure message, so a
    // failure points to one statement and one role.
    for (const Polecenie& p : polecenia) {
        SCOPED_TRACE(p.sql.toStdString());
        // "ola" is checked against the operator's right and "jan" against the manager's.
        for (const auto& [osoba, wolnoMu] : {std::pair{"ola", p.operatorowi}, std::pair{"jan", p.kierownikowi}}) {
            SCOPED_TRACE(osoba);
            QString bledy;
            EXPECT_EQ(wolno(osoba, p.sql, &bledy), wolnoMu) << bledy.toStdString();
            // A refusal must come from the rights, not from a constraint or a typing error in the
            // statement. Otherwise a wrong statement would pass as "refused".
            if (!wolnoMu)
                EXPECT_TRUE(bledy.contains("permission denied") || bledy.contains("must be owner"))
                    << bledy.toStdString();
        }
    }
}

// Checks that the server itself fills in who changed a row, the row's version and when it was
// changed, whichever person writes.
TEST_F(Role, TheServerSaysWhoChangedARowAndWhenWhoeverWritesIt) {
    // The manager changes one sensor. The statement names neither zmienil nor wersja.
    ASSERT_EQ(
        serwer_->psql(baza_, "jan", "UPDATE tarvena.czujniki SET producent = 'Inny' WHERE nr_ewidencyjny = 'CZ-3'"), 0);
    // The three values are joined into one text. After the import and this one update it must read
    // "jan 2 true": the name of whoever wrote, a version raised to 2, and a time within the last
    // minute.
    EXPECT_EQ(serwer_->sql(baza_,
                           "SELECT zmienil || ' ' || wersja || ' ' || (zmieniono > now() - interval '1 "
                           "minute') FROM tarvena.czujniki WHERE nr_ewidencyjny = 'CZ-3'"),
              "jan 2 true");
    // The operator adds a check. zmienil must come out as "ola" although kNowySprawdzenia gives no
    // value for it.
    ASSERT_EQ(serwer_->psql(baza_, "ola", kNowySprawdzenia), 0);
    EXPECT_EQ(serwer_->sql(baza_, "SELECT zmienil FROM tarvena.sprawdzenia WHERE nr_dokumentu = 'KC/9'"), "ola");
    // Nobody writes another's name: the server puts the writer's own in.
    ASSERT_EQ(serwer_->psql(baza_, "jan", "UPDATE tarvena.czujniki SET zmienil = 'ola' WHERE nr_ewidencyjny = 'CZ-3'"),
              0);
    EXPECT_EQ(serwer_->sql(baza_, "SELECT zmienil FROM tarvena.czujniki WHERE nr_ewidencyjny = 'CZ-3'"), "jan");
}

// Texts that look like SQL must go through import and export unchanged as data, and must never run
// as statements.
TEST_F(Role, ATextThatLooksLikeSqlIsStoredAndGivenBackAsText) {
    QTemporaryDir zrodlo;
    // The register number holds two semicolons, and the manufacturer holds an unbalanced quote.
    czujnikRecord c = plainGauge(QStringLiteral("'); DROP TABLE tarvena.sprawdzenia; --"));
    c.producent = QStringLiteral("x' OR '1'='1");
    zapiszW(zrodlo.path(), rejestr::kPlikCzujnikow, rejestr::formatujBazeCzujnikow({c}));
    sprawdzenieRecord s = sprawdzenieTestowe(0, 1, 4);
    s.nrDokumentu = QStringLiteral("KC') OR 1=1 --");
    s.sprawdzajacy = QStringLiteral("Robert\\') DROP SCHEMA tarvena CASCADE --");
    // The checks file is an empty base plus one line, joined by CRLF.
    zapiszW(zrodlo.path(), kPlikSprawdzen, PustaBazaSprawdzen() + "\r\n" + LiniaSprawdzenia(s));
    // The import goes into a database built again with the schema, so the count of checks below
    // sees only this file's single line.
    nowaBazaZeSchematem();
    WynikPrzeniesienia w;
    QString blad;
    ASSERT_TRUE(importujFolder(db_, zrodlo.path(), w, blad)) << blad.toStdString();
    // The register's ";" ends its field, as in the program: the texts stay texts.
    EXPECT_EQ(serwer_->sql(baza_,
                           "SELECT concat_ws('|', nr_ewidencyjny, producent, jednostka, zakres) FROM "
                           "tarvena.czujniki"),
              "')| DROP TABLE tarvena.sprawdzenia| --|x' OR '1'='1");
    // The backslash, quote and bracket are stored exactly as written, with nothing escaped or
    // taken off.
    EXPECT_EQ(serwer_->sql(baza_, "SELECT sprawdzajacy FROM tarvena.sprawdzenia"),
              "Robert\\') DROP SCHEMA tarvena CASCADE --");
    // The table named in the DROP TABLE text still exists and holds the one imported line.
    EXPECT_EQ(liczba("sprawdzenia"), 1);
    QTemporaryDir cel;
    ASSERT_TRUE(eksportujFolder(db_, cel.path(), w, blad)) << blad.toStdString();
    // Exporting must give back files equal to the source, so the round trip keeps every such text.
    folderyRowne(zrodlo.path(), cel.path());
}
