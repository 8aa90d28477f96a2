// A bench whose data are on the lab server: the program's own commands,
// from the click to what the server holds, beside another bench working on
// the same data.

#include "SerwerTestowy.h"
#include "app/Start.h"
#include "app/Unit1.h"
#include "check/Unit5.h"
#include "platform/Grids.h"
#include "register/Unit2.h"
#include "store/PlikSerwera.h"
#include "store/server/CzujnikiSql.h"
#include "store/server/KopiaRejestru.h"
#include "store/server/MagazynSerwera.h"
#include "store/server/OknoLogowania.h"
#include "store/server/Przeniesienie.h"
#include "store/server/SprawdzeniaSql.h"
#include "support/Czekanie.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDataFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>

namespace {

const QByteArray kWymagania = ";3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;";

// Seed register: a section header, a column line and three gauges with ids 0, 1 and 2 (A-1, B-2,
// C-3), each ending in the shared requirements tail. The last line has no trailing CRLF. Tests
// address gauges by these rows, for example row 1 is B-2 and row 2 is C-3.
QByteArray rejestrPoczatkowy() {
    return "[Baza czujnikow]\r\nId;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;"
           "Zakres_na_obrot_wskazowki;Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;Czekboksy;\r\n"
           "0;A-1;Fabryka;mm;2;0,01;1;0,5;0,5" +
           kWymagania + "\r\n1;B-2;Fabryka;mm;2;0,01;1;0,5;0,5" + kWymagania + "\r\n2;C-3;Inna;mm;2;0,01;1;0,5;0,5" +
           kWymagania;
}

// One check line for gauge id `czujnik`, with document number `nr` and ten deviations given as
// text. Every other field is fixed, so records differ only in the gauge, the document and the
// deviations.
QByteArray rekord(int czujnik, const char* nr, const char* odchylki) {
    return QByteArray::number(czujnik) + ";" + nr + ";01.02.2026;Ewa;10;" + odchylki + ";-;-;-;1;2;1;2;2;2;1;1;";
}

// Four checks: K1 and K2 on gauge 0, X on gauge 1 and Z on gauge 2. Selecting A-1 therefore lists
// two checks. Z's deviations are all zero, which the second test reads back from the grid.
QByteArray sprawdzeniaPoczatkowe() {
    return "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;Parametry...;"
           "Wyniki...;\r\n" +
           rekord(0, "K1", "0;1;2;1;0;1;2;3;1;0") + "\r\n" + rekord(1, "X", "0;0;0;0;0;0;0;0;0;0") + "\r\n" +
           rekord(0, "K2", "1;1;1;1;1;1;1;1;1;1") + "\r\n" + rekord(2, "Z", "0;0;0;0;0;0;0;0;0;0");
}

// Certificate data exist only for B-2 (document X), so renaming B-2 in the tests must carry this
// row along to the new number.
QByteArray danePoczatkowe() {
    return "[Dane swiadectw]\r\n"
           "Nr_ewidencyjny;Nr_dokumentu;Data;Sprawdzajacy;Temperatura_C;Wilgotnosc_proc;Zglaszajacy;Wzorzec_nr_fabr;"
           "Wzorzec_swiadectwo;U_wzorca_um;k_wzorca;Rozdzielczosc_odczytu;Roznica_temperatur_C;"
           "Roznica_wspolczynnikow_1e-6_K;Regula;\r\n"
           "B-2;X;01.02.2026;Ewa;20,1;45;Zak\xB3"
           "ad;W-1;S-1;0,3;2;0,5;0,5;1;0;\r\n";
}

// Writes the three seed files under their fixed names into `folder`. ASSERT_TRUE in a void helper
// only returns from the helper, so a failed open skips the rest of the files but is still recorded
// as a failure of the running test.
void zapiszPliki(const QString& folder) {
    for (const auto& [nazwa, bajty] :
         {std::pair{"czujniki.tvr", rejestrPoczatkowy()}, std::pair{"sprawdze.tvr", sprawdzeniaPoczatkowe()},
          std::pair{"danesw.tvr", danePoczatkowe()}}) {
        QFile f(QDir(folder).filePath(QLatin1String(nazwa)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bajty);
    }
}

// A file that cannot be opened reads as a marker text instead of empty bytes, so the failure
// message shows the file as missing.
QByteArray czytaj(const QString& sciezka) {
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(brak)");
}

// Events handled until `warunek` holds or the time is up.
bool poczekaj(const std::function<bool()>& warunek, int ms = 1000) { return czekajAz(warunek, ms); }

// Fixture for one bench on the server. It holds the seed folder imported into the server, the
// bench's own data folder, the scripted dialog answers, and a non-owning pointer to the store that
// the global store owns.
class Stanowisko : public NaSerwerze {
protected:
    // Order matters here: the base SetUp provides the server and db_, the schema and users must
    // exist before the import, and language and appearance are set before any window is made. The
    // HasFailure check stops setup when the server fixture failed.
    void SetUp() override {
        NaSerwerze::SetUp();
        ASSERT_FALSE(HasFailure());
        zrobSchemat();
        zrobOsoby();
        // The lab's data moved to the server as a lab would.
        zapiszPliki(zrodlo_.path());
        serwer::WynikPrzeniesienia w;
        QString blad;
        ASSERT_TRUE(serwer::importujFolder(db_, zrodlo_.path(), w, blad)) << blad.toStdString();
        UstawJezykIWyglad(*qApp);
    }
    // Windows go first, while the store they were built on is still installed. The global store is
    // then cleared so the next test starts with none, and only after that is the server fixture
    // torn down.
    void TearDown() override {
        ZniszczOkna();
        magazyn::ustaw(nullptr);
        NaSerwerze::TearDown();
    }

    // This bench on the server as `osoba`, its windows made and shown.
    void stanowisko(const QString& osoba = QStringLiteral("jan")) {
        // Settings for the given login on the test database. polacz must succeed before the store
        // is installed, and ownership then moves to the global store. magazyn_ stays valid only
        // until magazyn::ustaw(nullptr).
        auto m = std::make_unique<serwer::MagazynSerwera>(serwer_->ustawienia(baza_, osoba));
        QString blad;
        ASSERT_TRUE(m->polacz(blad)) << blad.toStdString();
        magazyn_ = m.get();
        magazyn::ustaw(std::move(m));
        pokaz();
    }
    // Waiting until the main window is active makes later selections and clicks land on a live
    // window. processEvents then lets pending work run before the test continues.
    void pokaz() {
        UtworzOkna();
        Form1->show();
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
        QCoreApplication::processEvents();
    }

    // Queues the answer for the next modal, the check-parameters form: three fields become "-",
    // two become 1 and 2, then the document number and checker are set and Button1 confirms.
    // Returning mrNone leaves the dialog's result to the button's own handler.
    void parametry(const QString& dokument) {
        okna.onNextModal([dokument](QDialog&) {
            for (QLineEdit* e : {Form5->Edit1, Form5->Edit2, Form5->Edit3}) e->setText("-");
            Form5->Edit4->setText("1");
            Form5->Edit5->setText("2");
            Form5->Edit6->setText(dokument);
            Form5->Edit7->setText("Jan");
            Form5->Button1->click();
            return platform::mrNone;
        });
    }
    // Queues the gauge dialog: `wpisz` fills its fields from inside the dialog, then Button2
    // saves. Because the callback runs inside the modal, it can read Form1 while the dialog is
    // open.
    void wGaugeDialog(const std::function<void()>& wpisz) {
        okna.onNextModal([wpisz](QDialog&) {
            wpisz();
            Form2->Button2->click();
            return platform::mrNone;
        });
    }

    // A day's work at a bench: a re-saved table, a new gauge, a gauge renamed
    // (its certificate data follow), a check deleted, a gauge deleted (the
    // checks of the gauges after it renumbered in the folder).
    void dzienPracy() {
        // Work on A-1's first check.
        Form1->ListView1->selectRow(0);
        Form1->ListView2->selectRow(0);
        // Turning CheckBox1 on opens the selected check for measuring. After one grid cell is
        // changed, turning it off stores the check through the parameters dialog as a new
        // document, so A-1 goes from two checks to three.
        Form1->CheckBox1->click();
        Form1->StringGrid1->setCell(1, 3, "8");
        parametry(QStringLiteral("K1/popr"));
        Form1->CheckBox1->click();
        ASSERT_EQ(Form1->ListView2->rowCount(), 3);

        // Button1 adds a gauge: the dialog is filled from row 2 (C-3) and given a new number, and
        // the list grows from three rows to four.
        wGaugeDialog([] {
            Form2->UstawDane(Form1->czujnikWiersza(2));
            Form2->Edit1->setText("D-4");
        });
        Form1->Button1->click();
        ASSERT_EQ(Form1->ListView1->rowCount(), 4);

        // Button2 edits the selected gauge. Renaming B-2 makes its certificate row follow the new
        // number.
        Form1->ListView1->selectRow(1);
        wGaugeDialog([] { Form2->Edit1->setText("B-2n"); });
        Form1->Button2->click();
        EXPECT_EQ(Form1->ListView1->caption(1), QStringLiteral("B-2n"));

        // Deletes A-1's second check after the confirmation is answered yes, taking its list from
        // three checks to two.
        Form1->ListView1->selectRow(0);
        Form1->ListView2->selectRow(1);
        okna.answerNext(platform::mrYes);
        Form1->Button9->click();
        ASSERT_EQ(Form1->ListView2->rowCount(), 2);

        // Deleting A-1 moves the renamed B-2 up to row 0. In the folder, the checks of the later
        // gauges get renumbered gauge ids.
        Form1->ListView1->selectRow(0);
        okna.answerNext(platform::mrYes);
        Form1->Button3->click();
        ASSERT_EQ(Form1->ListView1->rowCount(), 3);
        EXPECT_EQ(Form1->ListView1->caption(0), QStringLiteral("B-2n"));
    }

    // Every text the scripted dialogs showed, in order: questions as well as messages.
    QStringList wiadomosci() const { return okna.texts(); }

    // Seed folder written and imported in SetUp. Tests that need a fresh database import it again.
    QTemporaryDir zrodlo_;
    // The bench's own data folder: the register copy, the queue of unstored checks, serwer.tvr,
    // and the .tvr files when no store is installed.
    TempDataFolder dane;
    // Answers modals in the order they were queued and records their texts.
    ScriptedDialogs okna;
    // Raw pointer into the store now owned by the global store, kept only for direct access.
    serwer::MagazynSerwera* magazyn_ = nullptr;
};

// The same day of work is done twice: once on files with no store installed, then on the server.
// The server is then exported back into a folder and must match the files byte for byte.
TEST_F(Stanowisko, TheSameDayOfWorkLeavesTheSameFilesInTheFolderAndOnTheServer) {
    // In the data folder.
    zapiszPliki(QFileInfo(dane.path("czujniki.tvr")).absolutePath());
    // No store has been installed yet, so these windows work on the data folder.
    pokaz();
    dzienPracy();
    ASSERT_FALSE(HasFailure());
    // The folder now holds the file-based result. Fresh windows are needed for the server pass.
    ZniszczOkna();
    // On the server, then exported back into a folder.
    stanowisko();
    dzienPracy();
    ASSERT_FALSE(HasFailure());
    // Nothing said but the questions of the deletions, in each place.
    const QStringList pytania = {QStringLiteral("Usunąć sprawdzenie?"), QStringLiteral("Usunąć czujnik?")};
    // Each pass asked the same two deletion questions and said nothing else, so the list is that
    // pair twice.
    EXPECT_EQ(wiadomosci(), pytania + pytania);
    QTemporaryDir wynik;
    serwer::WynikPrzeniesienia w;
    QString blad;
    // The export writes the server's data as the three files. Each must equal the folder's
    // version, including the renumbering the deletion caused.
    ASSERT_TRUE(serwer::eksportujFolder(db_, wynik.path(), w, blad)) << blad.toStdString();
    for (const char* plik : {"czujniki.tvr", "sprawdze.tvr", "danesw.tvr"})
        EXPECT_EQ(czytaj(QDir(wynik.path()).filePath(QLatin1String(plik))), dane.read(QLatin1String(plik))) << plik;
}

// Another bench changes the data through the fixture's own connection. This bench must pick the
// changes up on its own within the default one-second wait, keep its selection on the same gauge
// and check, and leave the shown check on screen.
TEST_F(Stanowisko, AnotherBenchsWorkShowsWithinASecondWithTheSelectionAndTheCheckOnShowKept) {
    stanowisko();
    Form1->ListView1->selectRow(2);  // C-3
    Form1->ListView2->selectRow(0);  // its check Z on show
    // Z's deviations are all zero, so this cell reads "0" while Z is on show.
    ASSERT_EQ(Form1->StringGrid1->cell(1, 3), QStringLiteral("0"));

    // Another bench (another connection) adds a gauge, stores a check of
    // C-3 and deletes A-1, which moves C-3 up a row.
    std::vector<czujnikRecord> czujniki;
    std::vector<qint64> id;
    QString blad;
    // id[k] is the server id of register row k. The new gauge copies A-1 and changes only its
    // number.
    ASSERT_TRUE(serwer::wczytajCzujniki(db_, czujniki, id, blad));
    czujnikRecord nowy = czujniki[0];
    nowy.nrEwidencyjny = QStringLiteral("E-5");
    qint64 idNowego = 0;
    ASSERT_TRUE(serwer::dodajCzujnik(db_, nowy, idNowego, blad)) << blad.toStdString();
    sprawdzenieRecord s;
    s.nrDokumentu = QStringLiteral("Z2");
    s.data = QStringLiteral("02.02.2026");
    s.sprawdzajacy = QStringLiteral("Ola");
    s.odchylki = TOdchylki(10, 1.0);
    qint64 idSprawdzenia = 0;
    // Stores check Z2 for C-3 by its server id and number, under a fresh UUID, and expects
    // Zapisane.
    ASSERT_EQ(
        serwer::zapiszSprawdzenie(db_, id[2], czujniki[2].nrEwidencyjny, QUuid::createUuid(), s, idSprawdzenia, blad),
        serwer::ZapisSprawdzenia::Zapisane);
    // Removing row 0 moves C-3 from row 2 to row 1, and E-5 is appended as row 2.
    ASSERT_TRUE(serwer::usunCzujnik(db_, id[0], blad)) << blad.toStdString();

    // Both counts must hold at once: three gauges, and C-3's two checks (Z and Z2).
    ASSERT_TRUE(poczekaj([] { return Form1->ListView2->rowCount() == 2 && Form1->ListView1->rowCount() == 3; }))
        << Form1->ListView1->rowCount() << " " << Form1->ListView2->rowCount();
    EXPECT_EQ(Form1->ListView1->caption(2), QStringLiteral("E-5"));
    // The selection followed C-3 from row 2 to row 1, and Z stayed selected. No message was shown.
    EXPECT_EQ(Form1->ListView1->selectedRow(), 1);
    EXPECT_EQ(Form1->ListView1->caption(1), QStringLiteral("C-3"));
    EXPECT_EQ(Form1->ListView2->caption(1), QStringLiteral("Z2"));
    EXPECT_EQ(Form1->ListView2->selectedRow(), 0);
    EXPECT_EQ(Form1->StringGrid1->cell(1, 3), QStringLiteral("0"));  // still on show
    EXPECT_EQ(wiadomosci(), QStringList());
}

// At start, the bench keeps a copy of the register in its data folder with the server's register
// state and the gauge count. On a later start the copy is used only if its state still equals the
// server's, and it is rewritten whenever it is passed over.
TEST_F(Stanowisko, ABenchStartsFromItsCopyOfTheRegisterOnlyWhileTheServerIsAtTheCopysState) {
    stanowisko();
    ASSERT_EQ(Form1->ListView1->rowCount(), 3);
    // kopia is the copy's path in this bench's folder. stan reads the server's current register
    // state.
    const QString kopia = dane.path(QLatin1String(serwer::kPlikKopiiRejestru));
    const auto stan = [&] { return serwer_->sql(baza_, "SELECT stan FROM tarvena.stan_rejestru"); };
    serwer::TekstRejestru t;
    // The first start wrote a copy that holds the server's state and all three gauges.
    ASSERT_TRUE(serwer::wczytajKopieRejestru(kopia, t));
    EXPECT_EQ(t.stan, stan());
    EXPECT_EQ(t.liczba, 3);
    const auto ponownie = [&] {
        ZniszczOkna();
        magazyn::ustaw(nullptr);
        stanowisko();
    };

    // A copy of the server's state is the register: nothing more is read
    // (a copy made different by hand, checksum and all, shows as it is).
    t.tekst.replace(QStringLiteral(";A-1;"), QStringLiteral(";A-1 z kopii;"));
    ASSERT_TRUE(serwer::zapiszKopieRejestru(kopia, t));
    ponownie();
    EXPECT_EQ(Form1->ListView1->caption(0), QStringLiteral("A-1 z kopii"));

    // Another bench changes the register while this one is off: the copy is
    // passed over, the register read, and the copy made anew of it.
    serwer_->sql(baza_, "UPDATE tarvena.czujniki SET producent = 'Nowy' WHERE nr_ewidencyjny = 'B-2'");
    ponownie();
    EXPECT_EQ(Form1->ListView1->caption(0), QStringLiteral("A-1"));
    ASSERT_TRUE(serwer::wczytajKopieRejestru(kopia, t));
    EXPECT_EQ(t.stan, stan());
    EXPECT_TRUE(t.tekst.contains(QStringLiteral(";B-2;Nowy;")));

    // A copy torn by a crash, or not a copy at all, is passed over.
    for (const QByteArray& zla : {dane.read(QLatin1String(serwer::kPlikKopiiRejestru)).chopped(7),
                                  dane.read(QLatin1String(serwer::kPlikKopiiRejestru)).replace("B-2", "B-3"),
                                  QByteArray("[Baza czujnikow]\r\n")}) {
        dane.write(QLatin1String(serwer::kPlikKopiiRejestru), zla);
        ponownie();
        ASSERT_EQ(Form1->ListView1->rowCount(), 3);
        EXPECT_EQ(Form1->ListView1->caption(1), QStringLiteral("B-2"));
        EXPECT_TRUE(serwer::wczytajKopieRejestru(kopia, t));
    }
    EXPECT_EQ(wiadomosci(), QStringList());
}

// The start is split so the server can change between reading the register and przejmij handing
// the result to the store. The bench must still show the change, both when the register came from
// the server and when it came from the copy.
TEST_F(Stanowisko, AChangeOfTheRegisterBetweenTheStartsReadingAndItsListeningShows) {
    stanowisko();  // the copy made
    ZniszczOkna();
    magazyn::ustaw(nullptr);
    const QString kopia = dane.path(QLatin1String(serwer::kPlikKopiiRejestru));
    // The register read at the start from the server, and from the copy.
    for (const bool zKopii : {false, true}) {
        const QString nowy = zKopii ? QStringLiteral("A-1b") : QStringLiteral("A-1a");
        auto m = std::make_unique<serwer::MagazynSerwera>(serwer_->ustawienia(baza_, QStringLiteral("jan")));
        // Runs with the store's name and the current thread. The ASSERT below checks that gauges
        // come back exactly when no copy state was passed.
        serwer::WynikStartu w =
            serwer::zacznijStart(serwer_->ustawienia(baza_, QStringLiteral("jan")), m->nazwa(),
                                 zKopii ? serwer::stanKopiiRejestru(kopia) : QString(), QThread::currentThread());
        ASSERT_TRUE(w.blad.isEmpty()) << w.blad.toStdString();
        ASSERT_EQ(w.czujniki.has_value(), !zKopii);
        std::optional<serwer::RejestrZKopii> zPliku;
        if (zKopii) ASSERT_TRUE(zPliku = serwer::wczytajRejestrZKopii(kopia));
        // The row with kolejnosc 1 is renamed after the read and before przejmij. The first list
        // row must still show the new name.
        serwer_->sql(baza_,
                     QStringLiteral("UPDATE tarvena.czujniki SET nr_ewidencyjny = '%1' WHERE kolejnosc = 1").arg(nowy));
        m->przejmij(std::move(w), std::move(zPliku));
        magazyn::ustaw(std::move(m));
        pokaz();
        EXPECT_EQ(Form1->ListView1->caption(0), nowy) << zKopii;
        ZniszczOkna();
        magazyn::ustaw(nullptr);
    }
}

// A file whose column line differs from the program's keeps that line until the program rewrites
// the file. This must hold both in the folder and on the server, as the export then shows.
TEST_F(Stanowisko, AFilesOwnColumnLineStaysUntilTheProgramRewritesTheFileOnTheServerAsInTheFolder) {
    // The files of an older version, with column lines of their own.
    const auto inna = [](QByteArray b) {
        const qsizetype p = b.indexOf("\r\n") + 2;
        return b.replace(p, b.indexOf("\r\n", p) - p, "Stara linia kolumn;");
    };
    const std::pair<const char*, QByteArray> pliki[] = {{"czujniki.tvr", inna(rejestrPoczatkowy())},
                                                        {"sprawdze.tvr", inna(sprawdzeniaPoczatkowe())},
                                                        {"danesw.tvr", inna(danePoczatkowe())}};
    QTemporaryDir zrodlo;
    // The same files go both into the import source and into the bench's folder, so the folder
    // pass and the server pass start from equal data.
    for (const auto& [nazwa, bajty] : pliki) {
        QFile f(QDir(zrodlo.path()).filePath(QLatin1String(nazwa)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bajty) == bajty.size());
        dane.write(QLatin1String(nazwa), bajty);
    }
    // A fresh schema drops what SetUp imported, so only these files are on the server.
    nowaBazaZeSchematem();
    serwer::WynikPrzeniesienia w;
    QString blad;
    ASSERT_TRUE(serwer::importujFolder(db_, zrodlo.path(), w, blad)) << blad.toStdString();
    // B-2 renamed, its certificate data following it: the register and the
    // certificate data are rewritten, the checks are not.
    const auto zmienNazwe = [this] {
        Form1->ListView1->selectRow(1);
        wGaugeDialog([] { Form2->Edit1->setText("B-2n"); });
        Form1->Button2->click();
        ASSERT_EQ(Form1->ListView1->caption(1), QStringLiteral("B-2n"));
    };
    // First on the folder, since no store is installed yet, then on the server. The export must
    // equal the folder afterwards.
    pokaz();
    zmienNazwe();
    ZniszczOkna();
    stanowisko();
    zmienNazwe();
    QTemporaryDir wynik;
    ASSERT_TRUE(serwer::eksportujFolder(db_, wynik.path(), w, blad)) << blad.toStdString();
    for (const auto& [nazwa, bajty] : pliki)
        EXPECT_EQ(czytaj(QDir(wynik.path()).filePath(QLatin1String(nazwa))), dane.read(QLatin1String(nazwa))) << nazwa;
    // Only the two rewritten files lose the other column line, while the checks file keeps it.
    EXPECT_FALSE(dane.read("czujniki.tvr").contains("Stara linia kolumn"));
    EXPECT_FALSE(dane.read("danesw.tvr").contains("Stara linia kolumn"));
    EXPECT_TRUE(dane.read("sprawdze.tvr").contains("Stara linia kolumn"));
}

// A save based on a gauge version that another bench has since replaced is refused. The message
// names who saved and the date, and the same dialog comes back still holding what was typed.
TEST_F(Stanowisko, ASecondSaveOfAGaugeIsRefusedNamingWhoAndWhenAndTheDialogKeepsWhatWasTyped) {
    stanowisko();
    Form1->ListView1->selectRow(1);
    // Inside the dialog, another save of gauge 1 with its current version succeeds first, so this
    // bench's save starts from a stale version.
    okna.onNextModal([this](QDialog&) {
        Form2->Edit2->setText(QStringLiteral("Wpisane tutaj"));
        // Meanwhile another bench saves the same gauge.
        std::vector<czujnikRecord> czujniki;
        std::vector<qint64> id;
        std::vector<int> wersje;
        QString blad;
        EXPECT_TRUE(serwer::wczytajCzujniki(db_, czujniki, id, blad, &wersje));
        czujniki[1].producent = QStringLiteral("Zmienione gdzie indziej");
        EXPECT_EQ(serwer::zmienCzujnik(db_, id[1], wersje[1], czujniki[1], blad), serwer::ZapisCzujnika::Zapisany);
        Form2->Button2->click();
        return platform::mrNone;
    });
    QString wTymSamymOknie;
    // The second modal is the returned dialog. Saving there writes over the other change.
    okna.onNextModal([&](QDialog&) {
        wTymSamymOknie = Form2->Edit2->text();
        Form2->Button2->click();  // saved over theirs, knowingly
        return platform::mrNone;
    });
    Form1->Button2->click();
    // The refusal is the only message. It names the login the fixture's connection saved with and
    // today's date.
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_TRUE(okna.messages[0].text.contains(QLatin1String(PgServer::kAdmin))) << okna.messages[0].text.toStdString();
    EXPECT_TRUE(okna.messages[0].text.contains(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
    EXPECT_EQ(wTymSamymOknie, QStringLiteral("Wpisane tutaj"));
    // Both queued modals were used, so the dialog came back exactly once.
    EXPECT_EQ(okna.pendingModals(), 0);
    EXPECT_EQ(serwer_->sql(baza_, "SELECT producent FROM tarvena.czujniki WHERE nr_ewidencyjny = 'B-2'"),
              QStringLiteral("Wpisane tutaj"));
    EXPECT_EQ(Form1->ListView1->subItem(1, 0), QStringLiteral("Wpisane tutaj"));
}

// Deleting a gauge under the operator login is refused by the server, while storing a check under
// it is allowed.
TEST_F(Stanowisko, AnOperatorsDeletionIsRefusedByTheServerAndTheListStays) {
    stanowisko(QStringLiteral("ola"));
    const QString przed = stanBazy();
    Form1->ListView1->selectRow(0);
    okna.answerNext(platform::mrYes);
    Form1->Button3->click();
    // Two messages: the deletion question, then the server's refusal, which must contain the given
    // role word. The list and the database stay as they were.
    ASSERT_EQ(okna.messages.size(), 2u);
    EXPECT_TRUE(okna.messages[1].text.contains(QStringLiteral("kierownik"))) << okna.messages[1].text.toStdString();
    EXPECT_EQ(Form1->ListView1->rowCount(), 3);
    EXPECT_EQ(stanBazy(), przed);
    // A check an operator may store.
    Form1->ListView2->selectRow(0);
    Form1->CheckBox1->click();
    parametry(QStringLiteral("K1/ola"));
    Form1->CheckBox1->click();
    EXPECT_EQ(liczba(QStringLiteral("sprawdzenia")), 5);
}

// The server is stopped before a gauge is added. The failure must say it is the server, store
// nothing and leave the list. After the restart the same add must succeed with no new message,
// because the bench connects again by itself.
TEST_F(Stanowisko, AServerThatGoesAwayIsSaidNothingIsHalfStoredAndTheBenchConnectsAgain) {
    stanowisko();
    const QString przed = stanBazy();
    QString blad;
    ASSERT_TRUE(serwer_->zatrzymajNatychmiast(blad)) << blad.toStdString();
    wGaugeDialog([] {
        Form2->UstawDane(Form1->czujnikWiersza(2));
        Form2->Edit1->setText("D-4");
    });
    Form1->Button1->click();
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_TRUE(okna.messages[0].text.contains(QStringLiteral("serwer"))) << okna.messages[0].text.toStdString();
    EXPECT_EQ(Form1->ListView1->rowCount(), 3);
    ASSERT_TRUE(serwer_->uruchomPonownie(blad)) << blad.toStdString();
    // The failed add left no trace in the database.
    EXPECT_EQ(stanBazy(), przed);
    wGaugeDialog([] {
        Form2->UstawDane(Form1->czujnikWiersza(2));
        Form2->Edit1->setText("D-4");
    });
    Form1->Button1->click();
    EXPECT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(Form1->ListView1->rowCount(), 4);
    EXPECT_EQ(liczba(QStringLiteral("czujniki")), 4);
}

// The title carries the login and, further on, the database name.
TEST_F(Stanowisko, TheTitleSaysWhoseDataOnWhichServer) {
    stanowisko(QStringLiteral("ola"));
    EXPECT_TRUE(Form1->windowTitle().startsWith(QStringLiteral("Tarvena 2.9.4 – dane na serwerze: ola@")))
        << Form1->windowTitle().toStdString();
    EXPECT_TRUE(Form1->windowTitle().contains(baza_));
}

}  // namespace

namespace {

// A check stored while the server is stopped is written to kolejka.tvr with one message, and the
// measured value stays on show. Once the server is back, the bench stores it exactly once within
// ten seconds, lists it, and removes it from the queue without saying anything more.
TEST_F(Stanowisko, ACheckMeasuredWhileTheServerIsAwayIsKeptOnTheBenchAndStoredOnceWhenItIsBack) {
    stanowisko();
    Form1->ListView1->selectRow(0);
    Form1->ListView2->selectRow(0);
    QString blad;
    ASSERT_TRUE(serwer_->zatrzymajNatychmiast(blad)) << blad.toStdString();
    Form1->CheckBox1->click();
    Form1->StringGrid1->setCell(1, 3, "8");
    parametry(QStringLiteral("K1/bez-serwera"));
    Form1->CheckBox1->click();
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_TRUE(okna.messages[0].text.contains(QStringLiteral("zachowano na tym stanowisku")))
        << okna.messages[0].text.toStdString();
    EXPECT_TRUE(dane.read(QStringLiteral("kolejka.tvr")).contains(";K1/bez-serwera;"));
    EXPECT_EQ(Form1->StringGrid1->cell(1, 3), QStringLiteral("8"));  // what was measured stays on show

    ASSERT_TRUE(serwer_->uruchomPonownie(blad)) << blad.toStdString();
    // The bench finds the server back by itself, stores the check and lists it.
    ASSERT_TRUE(poczekaj([] { return Form1->ListView2->rowCount() == 3; }, 10000));
    EXPECT_EQ(Form1->ListView2->caption(2), QStringLiteral("K1/bez-serwera"));
    // Exactly one row, so the queued check was not stored twice.
    EXPECT_EQ(serwer_->sql(baza_, "SELECT count(*) FROM tarvena.sprawdzenia WHERE nr_dokumentu = 'K1/bez-serwera'"),
              QStringLiteral("1"));
    EXPECT_FALSE(dane.read(QStringLiteral("kolejka.tvr")).contains(";K1/bez-serwera;"));
    EXPECT_EQ(okna.messages.size(), 1u);
}

// A-1 is deleted by another connection while its check is being typed. Answering yes to the
// question that follows puts A-1 back and stores the check on it; answering no keeps the check in
// kolejka.tvr.
TEST_F(Stanowisko, ACheckOfAGaugeDeletedMeanwhileIsStoredWithTheGaugePutBackOrKeptOnTheBench) {
    for (const bool przywroc : {true, false}) {
        SCOPED_TRACE(przywroc);
        // The second pass needs the seed data back, so the database is recreated and imported
        // again with no store or windows in use.
        if (!przywroc) {
            ZniszczOkna();
            magazyn::ustaw(nullptr);
            nowaBazaZeSchematem();
            serwer::WynikPrzeniesienia w;
            QString blad;
            ASSERT_TRUE(serwer::importujFolder(db_, zrodlo_.path(), w, blad)) << blad.toStdString();
        }
        stanowisko();
        Form1->ListView1->selectRow(0);
        Form1->ListView2->selectRow(0);
        Form1->CheckBox1->click();
        okna.onNextModal([this](QDialog&) {
            // While the operator types, another bench deletes the gauge.
            EXPECT_EQ(serwer_->psql(baza_, QString(), "DELETE FROM tarvena.czujniki WHERE nr_ewidencyjny = 'A-1'"), 0);
            for (QLineEdit* e : {Form5->Edit1, Form5->Edit2, Form5->Edit3}) e->setText("-");
            Form5->Edit4->setText("1");
            Form5->Edit5->setText("2");
            Form5->Edit6->setText("K1/po-usunieciu");
            Form5->Edit7->setText("Jan");
            Form5->Button1->click();
            return platform::mrNone;
        });
        // Answers the question the bench asks after finding its gauge gone.
        okna.answerNext(przywroc ? platform::mrYes : platform::mrNo);
        Form1->CheckBox1->click();
        EXPECT_EQ(serwer_->sql(baza_,
                               "SELECT count(*) FROM tarvena.sprawdzenia s JOIN tarvena.czujniki c ON "
                               "c.id = s.czujnik WHERE s.nr_dokumentu = 'K1/po-usunieciu' AND "
                               "c.nr_ewidencyjny = 'A-1'"),
                  przywroc ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(dane.read(QStringLiteral("kolejka.tvr")).contains(";K1/po-usunieciu;"), !przywroc);
        // The list shows the register as the server holds it.
        ASSERT_TRUE(poczekaj([&] {
            return Form1->ListView1->rowCount() == 3 &&
                   (Form1->ListView1->caption(2) == QStringLiteral("A-1")) == przywroc;
        }));
    }
}

}  // namespace

namespace {

// The bench's serwer.tvr, as a lab writes it.
TEST(PlikSerwera, ItNamesTheServerAndNeverHoldsAPassword) {
    // File bytes, the expected result, and text the error must contain. An empty text is contained
    // in any error.
    struct Przypadek {
        QByteArray plik;
        bool dobry;
        const char* wBledzie;
    };
    // The cases: CRLF and LF line ends with a comment, a blank line and an extra option; a wrong
    // header; an empty file; a password line; a non-numeric port; and a line that is not
    // key=value, reported by its line number.
    const Przypadek przypadki[] = {
        {"[Serwer laboratorium]\r\nservice=lab\r\n", true, ""},
        {"[Serwer laboratorium]\nhost=lab.example\nport=5433\ndbname=tarvena\nuser=ola\n# "
         "uwaga\n\nsslmode=verify-full\n",
         true, ""},
        {"[Serwer]\r\nservice=lab\r\n", false, "pierwszy wiersz"},
        {"", false, "pusty"},
        {"[Serwer laboratorium]\r\nhost=lab\r\npassword=tajne\r\n", false, "hasło"},
        {"[Serwer laboratorium]\r\nport=piec\r\n", false, "port"},
        {"[Serwer laboratorium]\r\nsam tekst\r\n", false, "wiersz 2"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.plik.toStdString());
        magazyn::UstawieniaSerwera u;
        QString blad;
        EXPECT_EQ(magazyn::parsujPlikSerwera(p.plik, u, blad), p.dobry) << blad.toStdString();
        EXPECT_TRUE(blad.contains(QString::fromUtf8(p.wBledzie))) << blad.toStdString();
    }
    magazyn::UstawieniaSerwera u;
    QString blad;
    // The second case is parsed again so its fields can be checked. sslmode is kept as an extra
    // option.
    ASSERT_TRUE(magazyn::parsujPlikSerwera(przypadki[1].plik, u, blad));
    EXPECT_EQ(u.host, QStringLiteral("lab.example"));
    EXPECT_EQ(u.port, 5433);
    EXPECT_EQ(u.baza, QStringLiteral("tarvena"));
    EXPECT_EQ(u.uzytkownik, QStringLiteral("ola"));
    EXPECT_EQ(u.opcje, QStringList{QStringLiteral("sslmode=verify-full")});
}

// Starting through serwer.tvr with TLS verification, with no password available beforehand: the
// log-in dialog asks, a wrong password brings it back with the server's reason, and serwer.tvr is
// never written.
TEST_F(Stanowisko, AtStartTheBenchLogsInOverTlsAskingForThePasswordItIsNotGivenAndKeepsItInMemoryOnly) {
    // Neither the environment nor a pass file (the path points to a file never created) can supply
    // a password.
    qunsetenv("PGPASSWORD");
    qputenv("PGPASSFILE", QFile::encodeName(dane.path(QStringLiteral("brak.pgpass"))));
    // Admin login on the test server over TLS, verified against the test CA.
    const QByteArray plik = "[Serwer laboratorium]\r\nhost=localhost\r\nport=" + QByteArray::number(serwer_->port()) +
                            "\r\ndbname=" + baza_.toUtf8() + "\r\nuser=" + PgServer::kAdmin +
                            "\r\nsslmode=verify-full\r\nsslrootcert=" + QFile::encodeName(serwer_->plikCa()) + "\r\n";
    dane.write(QStringLiteral("serwer.tvr"), plik);
    // With the server opener installed, wybierzMagazyn reads serwer.tvr. It is reset at the end so
    // later tests are not affected.
    magazyn::ustawOtwarcieSerwera(serwer::otworzMagazynSerwera);
    QString drugiPowod;
    // The first dialog must offer the file's user. It is given a wrong password.
    okna.onNextModal([](QDialog& d) {
        auto& okno = dynamic_cast<OknoLogowania&>(d);
        EXPECT_EQ(okno.Edit1->text(), QLatin1String(PgServer::kAdmin));
        okno.Edit2->setText(QStringLiteral("zle-haslo"));
        okno.Button1->click();
        return platform::mrNone;
    });
    // The second dialog's label carries the reason for the repeated ask, and the right password is
    // entered.
    okna.onNextModal([&](QDialog& d) {
        auto& okno = dynamic_cast<OknoLogowania&>(d);
        drugiPowod = okno.Label1->text();
        okno.Edit2->setText(QLatin1String(PgServer::kHasloAdmina));
        okno.Button1->click();
        return platform::mrNone;
    });
    ASSERT_TRUE(magazyn::wybierzMagazyn());
    EXPECT_TRUE(drugiPowod.contains(QStringLiteral("nie przyjął logowania"))) << drugiPowod.toStdString();
    pokaz();
    EXPECT_TRUE(Form1->windowTitle().contains(QStringLiteral("tarvena_admin@%1 (serwer 127.0.0.1:").arg(baza_)))
        << Form1->windowTitle().toStdString();
    EXPECT_EQ(Form1->ListView1->rowCount(), 3);
    // The file is byte for byte as written, so no password was stored in it.
    EXPECT_EQ(dane.read(QStringLiteral("serwer.tvr")), plik);
    // Given up, the log-in ends the start with nothing opened.
    ZniszczOkna();
    // Cancelling the log-in makes the start fail.
    okna.onNextModal([](QDialog&) { return platform::mrCancel; });
    EXPECT_FALSE(magazyn::wybierzMagazyn());
    magazyn::ustawOtwarcieSerwera(nullptr);
}

}  // namespace

namespace {

// The other bench, a process of its own on the same server, with a data
// folder of its own.
class DrugieStanowisko {
public:
    // Writes a serwer.tvr with the server's socket, port, database and login and no password line
    // into a temporary folder that is removed with the object.
    DrugieStanowisko(const PgServer& serwer, const QString& baza, const QString& osoba) {
        QFile f(QDir(folder_.path()).filePath(QStringLiteral("serwer.tvr")));
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("[Serwer laboratorium]\r\nhost=%1\r\nport=%2\r\ndbname=%3\r\nuser=%4\r\n")
                    .arg(serwer.gniazdo())
                    .arg(serwer.port())
                    .arg(baza, osoba)
                    .toUtf8());
    }
    // Kills a process still running and waits up to five seconds, so it does not outlive the test.
    ~DrugieStanowisko() {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(5000);
        }
    }
    // The offscreen platform lets the helper run without a display. Its arguments are its data
    // folder followed by the command words, and it runs the helper program named by the build.
    void uruchom(const QStringList& polecenie) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p_.setProcessEnvironment(env);
        p_.start(QStringLiteral(TARVENA_DRUGIE_STANOWISKO), QStringList{folder_.path()} + polecenie);
        p_.waitForStarted(10000);
    }
    // Waits for a line the bench says; true once it has said it.
    bool czekajNa(const QString& linia, int ms = 15000) {
        // Polls in 50 ms steps. Each line read is kept in wyjscie_, and lines match by prefix.
        // Returns false once the process has ended with nothing left to read, or when `ms` runs
        // out.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            while (p_.canReadLine()) {
                const QString l = QString::fromUtf8(p_.readLine()).trimmed();
                wyjscie_ << l;
                if (l.startsWith(linia)) return true;
            }
            if (p_.state() == QProcess::NotRunning && !p_.canReadLine()) return false;
            p_.waitForReadyRead(50);
            QCoreApplication::processEvents();
        }
        return false;
    }
    // Its exit code once it ends, with all it said.
    int koniec() {
        // Waits with no time limit for the process to end, then keeps its remaining output lines.
        // A crash is reported as -1, not as its exit code.
        while (p_.state() != QProcess::NotRunning) {
            p_.waitForFinished(50);
            QCoreApplication::processEvents();
        }
        for (const QByteArray& l : p_.readAll().split('\n'))
            if (!l.trimmed().isEmpty()) wyjscie_ << QString::fromUtf8(l).trimmed();
        return p_.exitStatus() == QProcess::NormalExit ? p_.exitCode() : -1;
    }
    // Ends the process at once, with no chance to finish its work.
    void zabij() {
        p_.kill();
        p_.waitForFinished(5000);
    }
    // Everything the process said, one line each, for failure messages.
    QString wyjscie() const { return wyjscie_.join(QLatin1Char('\n')); }
    QString folder() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    QProcess p_;
    // Output lines collected by czekajNa and koniec.
    QStringList wyjscie_;
};

// The helper waits for check K1/tutaj on gauge 0 and says "gotowe" once it is listening. After
// this bench stores the check, the helper must report seeing it, measured from the click.
TEST_F(Stanowisko, TwoBenchesInTwoProcessesACheckStoredHereShowsThereWithinASecond) {
    stanowisko();
    DrugieStanowisko drugie(*serwer_, baza_, QStringLiteral("ola"));
    drugie.uruchom({QStringLiteral("czekaj-na-sprawdzenie"), QStringLiteral("0"), QStringLiteral("K1/tutaj")});
    ASSERT_TRUE(drugie.czekajNa(QStringLiteral("gotowe"))) << drugie.wyjscie().toStdString();
    Form1->ListView1->selectRow(0);
    Form1->ListView2->selectRow(0);
    Form1->CheckBox1->click();
    parametry(QStringLiteral("K1/tutaj"));
    QElapsedTimer t;
    t.start();
    Form1->CheckBox1->click();
    ASSERT_TRUE(drugie.czekajNa(QStringLiteral("widzi K1/tutaj"), 5000)) << drugie.wyjscie().toStdString();
    // The time includes storing the check, so it bounds the whole path from the click to the other
    // bench seeing it.
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(drugie.koniec(), 0) << drugie.wyjscie().toStdString();
}

// The helper opens gauge 1 for editing and waits for a marker file before it saves. This bench
// saves first, so the helper's save is refused with a message naming this bench's login, and its
// dialog comes back holding its typed text.
TEST_F(Stanowisko, TwoBenchesInTwoProcessesTheSecondSaveOfAGaugeIsRefusedAndItsDialogComesBack) {
    stanowisko();
    DrugieStanowisko drugie(*serwer_, baza_, QStringLiteral("jan"));
    const QString znacznik = QDir(drugie.folder()).filePath(QStringLiteral("zapisz-teraz"));
    drugie.uruchom({QStringLiteral("edytuj"), QStringLiteral("1"), QStringLiteral("Z drugiego"), znacznik});
    ASSERT_TRUE(drugie.czekajNa(QStringLiteral("okno otwarte"))) << drugie.wyjscie().toStdString();
    // This bench saves the same gauge first.
    Form1->ListView1->selectRow(1);
    wGaugeDialog([] { Form2->Edit2->setText(QStringLiteral("Z pierwszego")); });
    Form1->Button2->click();
    EXPECT_EQ(okna.messages.size(), 0u);
    // Creating the marker file tells the helper to save now.
    QFile(znacznik).open(QIODevice::WriteOnly);
    EXPECT_EQ(drugie.koniec(), 0);
    const QString wyjscie = drugie.wyjscie();
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("wiadomość: Czujnik B-2 zmienił(a) jan "))) << wyjscie.toStdString();
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("okno wróciło: Z drugiego"))) << wyjscie.toStdString();
    EXPECT_EQ(serwer_->sql(baza_, "SELECT producent FROM tarvena.czujniki WHERE nr_ewidencyjny = 'B-2'"),
              QStringLiteral("Z pierwszego"));
}

// Holding a SHARE lock in an open transaction makes the helper's write to sprawdzenia wait. The
// helper is killed while it waits, and the check must then be there whole and once, or not at all.
TEST_F(Stanowisko, ABenchKilledInTheMiddleOfStoringACheckLeavesItStoredWholeOnceOrNotAtAll) {
    stanowisko();
    const QString przed = stanBazy();
    // The store is held up at the server, so the kill falls in its middle.
    QSqlQuery blokada(db_);
    ASSERT_TRUE(db_.transaction());
    ASSERT_TRUE(blokada.exec(QStringLiteral("LOCK TABLE tarvena.sprawdzenia IN SHARE MODE")));
    DrugieStanowisko drugie(*serwer_, baza_, QStringLiteral("ola"));
    drugie.uruchom({QStringLiteral("zapisz-sprawdzenie"), QStringLiteral("0"), QStringLiteral("K1/zabity")});
    ASSERT_TRUE(drugie.czekajNa(QStringLiteral("zapisuje"))) << drugie.wyjscie().toStdString();
    // Some session is waiting on a lock, so the helper's store is stuck on the server.
    ASSERT_TRUE(poczekaj(
        [&] {
            return serwer_->sql(baza_, "SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'") !=
                   QLatin1String("0");
        },
        10000));
    drugie.zabij();
    EXPECT_FALSE(drugie.wyjscie().contains(QStringLiteral("zapisano")));
    // Releases the lock, so the server can finish or drop the dead session's statement.
    ASSERT_TRUE(db_.rollback());
    // The server finishes or drops the dead bench's statement on its own:
    // the check is there whole, once, or not at all, and nothing else moved.
    ASSERT_TRUE(poczekaj(
        [&] {
            return serwer_->sql(baza_, "SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'") ==
                   QLatin1String("0");
        },
        10000));
    const QString ile =
        serwer_->sql(baza_, "SELECT count(*) FROM tarvena.sprawdzenia WHERE nr_dokumentu = 'K1/zabity'");
    // Stored whole means all ten deviations are present and there are five checks in all;
    // otherwise the database is as it was before.
    if (ile == QLatin1String("1")) {
        EXPECT_EQ(serwer_->sql(baza_,
                               "SELECT array_length(odchylki, 1) FROM tarvena.sprawdzenia WHERE nr_dokumentu = "
                               "'K1/zabity'"),
                  QStringLiteral("10"));
        EXPECT_EQ(liczba(QStringLiteral("sprawdzenia")), 5);
    } else {
        EXPECT_EQ(ile, QStringLiteral("0"));
        EXPECT_EQ(stanBazy(), przed);
    }
}

}  // namespace

namespace {

// While a dialog is open, another connection deletes the gauge above the edited one. The list must
// not change under the dialog, the typed text must stay, and the list catches up only after the
// command ends.
TEST_F(Stanowisko, WhileADialogIsOpenTheOthersWorkWaitsAndWhatIsTypedStays) {
    stanowisko();
    Form1->ListView1->selectRow(1);
    int wierszeWOknie = -1;
    QString wpisane;
    okna.onNextModal([&](QDialog&) {
        Form2->Edit2->setText(QStringLiteral("Wpisywane"));
        // Another bench deletes the gauge above while the operator types;
        // the dialog's own event loop runs meanwhile.
        EXPECT_EQ(serwer_->psql(baza_, QString(), "DELETE FROM tarvena.czujniki WHERE nr_ewidencyjny = 'A-1'"), 0);
        // Waits 800 ms with events processed, so the bench has time to react to the deletion while
        // the dialog is open.
        QTest::qWait(800);
        wierszeWOknie = Form1->ListView1->rowCount();
        wpisane = Form2->Edit2->text();
        Form2->Button2->click();
        return platform::mrNone;
    });
    Form1->Button2->click();
    EXPECT_EQ(wierszeWOknie, 3);  // the row the command holds did not move under it
    EXPECT_EQ(wpisane, QStringLiteral("Wpisywane"));
    EXPECT_EQ(serwer_->sql(baza_, "SELECT producent FROM tarvena.czujniki WHERE nr_ewidencyjny = 'B-2'"),
              QStringLiteral("Wpisywane"));
    // Once the command is over, the list shows what the server holds.
    ASSERT_TRUE(poczekaj([] { return Form1->ListView1->rowCount() == 2; }));
    EXPECT_EQ(Form1->ListView1->caption(0), QStringLiteral("B-2"));
    EXPECT_EQ(Form1->ListView1->subItem(0, 0), QStringLiteral("Wpisywane"));
    EXPECT_EQ(Form1->ListView1->selectedRow(), 0);
}

}  // namespace
