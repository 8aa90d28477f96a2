// A data folder moved to the server and back: the same bytes, whatever the
// folder holds; a folder that cannot come back whole is refused with
// nothing changed on the server.

#include "FolderyTestowe.h"
#include "SerwerTestowy.h"
#include "store/server/Przeniesienie.h"

#include <QLockFile>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

using namespace serwer;

namespace {

// Each test starts with the schema created. HasFailure skips this when the base setup already
// failed.
class Przeniesienie : public NaSerwerze {
protected:
    void SetUp() override {
        NaSerwerze::SetUp();
        if (!HasFailure()) zrobSchemat();
    }

    // Import of `zrodlo`, export into a new folder, both folders compared.
    void tamIZPowrotem(const QString& zrodlo) {
        WynikPrzeniesienia w;
        QString blad;
        ASSERT_TRUE(importujFolder(db_, zrodlo, w, blad)) << blad.toStdString();
        // Each export goes to a new folder numbered by eksporty_, so several round trips in one
        // test never overwrite each other in tmp_.
        const QString cel = tmp_.filePath(QStringLiteral("eksport-%1").arg(++eksporty_));
        ASSERT_TRUE(eksportujFolder(db_, cel, w, blad)) << blad.toStdString();
        folderyRowne(zrodlo, cel);
    }

    QTemporaryDir tmp_;
    int eksporty_ = 0;
};

}  // namespace

TEST_F(Przeniesienie, EveryFolderComesBackByteForByte) {
    const QString pelny = tmp_.filePath("pelny");
    pelnyFolder(pelny);
    const QString pusty = tmp_.filePath("pusty");
    QDir().mkpath(pusty);
    // The register alone, the other files missing, and an empty check database.
    const QString rejestr = tmp_.filePath("rejestr");
    // A register of one gauge with an empty checks file, and no other files.
    zapiszW(rejestr, rejestr::kPlikCzujnikow, rejestr::formatujBazeCzujnikow({plainGauge()}));
    zapiszW(rejestr, kPlikSprawdzen, PustaBazaSprawdzen());
    // The certificate's files as written before the model, of eight texts and of seven.
    const QString starszy = tmp_.filePath("starszy"), najstarszy = tmp_.filePath("najstarszy");
    folderStarszychPostaci(starszy, 8);
    folderStarszychPostaci(najstarszy, 7);
    // The folders range from the two named by build macros, through a full, an empty and a
    // register-only folder, to the two older forms.
    const QString przypadki[] = {
        QStringLiteral(TARVENA_DATA), QStringLiteral(TARVENA_EXAMPLES), pelny, pusty, rejestr, starszy, najstarszy};
    for (const QString& folder : przypadki) {
        SCOPED_TRACE(folder.toStdString());
        // A fresh schema for each folder, since an import into a server that already holds data is
        // refused.
        nowaBazaZeSchematem();
        tamIZPowrotem(folder);
    }
}

TEST_F(Przeniesienie, TheRecordsOnTheServerAreTheFolders) {
    const QString pelny = tmp_.filePath("pelny");
    pelnyFolder(pelny);
    WynikPrzeniesienia w;
    QString blad;
    ASSERT_TRUE(importujFolder(db_, pelny, w, blad)) << blad.toStdString();
    // The summary counts what the full folder holds: 3 gauges, 7 checks, 2 certificate-data lines
    // and the three single records.
    EXPECT_EQ(opisImportu(w),
              "Przeniesiono na serwer: 3 czujniki, 7 sprawdzeń, 2 wiersze danych świadectw, teksty "
              "świadectwa, budżet niepewności, nagłówek raportu.");
    // Each check refers to its gauge's identity, in the order stored.
    EXPECT_EQ(serwer_->sql(baza_,
                           "SELECT string_agg(c.nr_ewidencyjny, ',' ORDER BY s.kolejnosc) FROM "
                           "tarvena.sprawdzenia s JOIN tarvena.czujniki c ON c.id = s.czujnik"),
              "nr,CZ-3,ŁÓDŹ-7,nr,CZ-3,CZ-3,nr");
    // Fields beyond the known columns are kept as they are in nadmiar, trailing separators
    // included.
    EXPECT_EQ(serwer_->sql(baza_, "SELECT nadmiar FROM tarvena.czujniki WHERE nr_ewidencyjny = 'CZ-3'"),
              "pole dodatkowe;drugie;");
    // Semicolons, double quotes and a backslash are stored as text, not as file syntax.
    EXPECT_EQ(serwer_->sql(baza_, "SELECT tekst FROM tarvena.teksty_swiadectwa WHERE pole = 'Memo1'"),
              "Czujnik zegarowy; typ \"A\"\\B");
    // A line break inside a field survives the import.
    EXPECT_EQ(serwer_->sql(baza_, "SELECT zglaszajacy FROM tarvena.dane_swiadectw ORDER BY kolejnosc LIMIT 1"),
              "Zakład; Łód\nul. 5");
    // The slice [1:3] gives the first three deviations and cardinality gives their count. The
    // expected text is built from the same generator with 22 deviations, so a lost or reordered
    // value shows.
    EXPECT_EQ(serwer_->sql(baza_,
                           "SELECT odchylki[1:3]::text || ' ' || cardinality(odchylki) FROM "
                           "tarvena.sprawdzenia ORDER BY kolejnosc LIMIT 1"),
              [] {
                  const sprawdzenieRecord s = sprawdzenieTestowe(0, 1, 22);
                  return QStringLiteral("{%1,%2,%3} 22").arg(s.odchylki[0]).arg(s.odchylki[1]).arg(s.odchylki[2]);
              }());
    // The column-header line of each file is stored as its own row, so export can write it back
    // byte for byte.
    EXPECT_EQ(serwer_->sql(baza_, "SELECT linia FROM tarvena.kolumny WHERE plik = 'czujniki.tvr'"),
              "Id;Numer;Wytwórca;Jedn.;Reszta...;");
    // The budget's model and components, and each line of the certificate
    // data in its own form: the older one without them (NULL).
    EXPECT_EQ(serwer_->sql(baza_,
                           "SELECT concat_ws('|', u_wzorca, model, u_nacisku, k_nacisku, u_wskazan, k_wskazan) FROM "
                           "tarvena.budzet"),
              "0,8|1|0,02|2|0,5|1,65");
    // coalesce makes a missing model and reading count visible, while concat_ws drops a NULL
    // u_nacisku and k_nacisku. So the older line gives nr|NULL|NULL and the newer CZ-3 line gives
    // all five values.
    EXPECT_EQ(serwer_->sql(baza_,
                           "SELECT string_agg(concat_ws('|', nr_ewidencyjny, coalesce(model, 'NULL'), u_nacisku, "
                           "k_nacisku, coalesce(liczba_odczytow_rozrzutu, 'NULL')), ',' ORDER BY kolejnosc) FROM "
                           "tarvena.dane_swiadectw"),
              "nr|NULL|NULL,CZ-3|1|0,02|2|7");
    // Ordered by the pole text, Memo10 comes before Memo11.
    EXPECT_EQ(serwer_->sql(baza_,
                           "SELECT string_agg(tekst, '|' ORDER BY pole) FROM tarvena.teksty_swiadectwa WHERE "
                           "pole IN ('Memo10', 'Memo11')"),
              "Procedura wzorcowania PW-01, wydanie 1|PN-EN ISO 463:2006");
}

TEST_F(Przeniesienie, TheOlderFormsAreHeldAsSuchAndGoOutSo) {
    // Folders of seven and of eight texts go through the same import and export.
    for (const int teksty : {7, 8}) {
        SCOPED_TRACE(teksty);
        nowaBazaZeSchematem();
        QTemporaryDir folder;
        folderStarszychPostaci(folder.path(), teksty);
        WynikPrzeniesienia w;
        QString blad;
        ASSERT_TRUE(importujFolder(db_, folder.path(), w, blad)) << blad.toStdString();
        // Only the texts the file held, the budget and each line without what came later.
        EXPECT_EQ(liczba("teksty_swiadectwa"), teksty);
        // num_nulls counts its NULL arguments, so 5 means the budget has none of the five later
        // columns.
        EXPECT_EQ(serwer_->sql(baza_,
                               "SELECT num_nulls(model, u_nacisku, k_nacisku, u_wskazan, k_wskazan) FROM "
                               "tarvena.budzet"),
                  "5");
        // Each of the two certificate-data lines lacks all six later columns.
        EXPECT_EQ(serwer_->sql(baza_,
                               "SELECT string_agg(num_nulls(model, u_nacisku, k_nacisku, u_wskazan, k_wskazan, "
                               "liczba_odczytow_rozrzutu)::text, ',') FROM tarvena.dane_swiadectw"),
                  "6,6");
        // The count in the folder name keeps the two rounds' exports apart.
        const QString cel = tmp_.filePath(QStringLiteral("starsze-%1").arg(teksty));
        ASSERT_TRUE(eksportujFolder(db_, cel, w, blad)) << blad.toStdString();
        folderyRowne(folder.path(), cel);
    }
}

TEST_F(Przeniesienie, YearsOfChecksComeBackByteForByte) {
    const QString duzy = tmp_.filePath("duzy");
    // 100000 checks take the import and export through a large file.
    duzyFolder(duzy, 100000);
    // duzyFolder may fail through its own assertions, which end only that helper. This stops the
    // test before it imports a half-written folder.
    ASSERT_FALSE(HasFailure());
    WynikPrzeniesienia w;
    QString blad;
    ASSERT_TRUE(importujFolder(db_, duzy, w, blad)) << blad.toStdString();
    EXPECT_EQ(liczba("sprawdzenia"), 100000);
    const QString cel = tmp_.filePath("eksport");
    ASSERT_TRUE(eksportujFolder(db_, cel, w, blad)) << blad.toStdString();
    folderyRowne(duzy, cel);
}

namespace {

// Changes a full folder so that it can no longer be moved.
struct Odmowa {
    // Shown in the trace of each case.
    const char* nazwa;
    // Corrupts the given full folder in place.
    std::function<void(const QString& folder)> psuj;
    // Each part must appear somewhere in the refusal message.
    QStringList komunikat;  // parts of the message
};

QByteArray bajty(const QString& folder, const char* plik) { return fileBytes(plikW(folder, plik)); }

// Only the first occurrence is replaced. The assertion keeps a case from testing an untouched
// folder, and since it ends only this helper, the loop below catches it with HasFailure.
void zamien(const QString& folder, const char* plik, const QByteArray& co, const QByteArray& naCo) {
    QByteArray b = bajty(folder, plik);
    ASSERT_TRUE(b.contains(co)) << plik;
    zapiszW(folder, plik, b.replace(b.indexOf(co), co.size(), naCo));
}

}  // namespace

TEST_F(Przeniesienie, AFolderThatCannotComeBackWholeIsRefusedAndTheServerStaysAsItWas) {
    // sprawdze.tvr of the full folder: header, column line, then lines 3 to 9.
    const Odmowa odmowy[] = {
        {"nagłówek innego pliku",
         [](const QString& f) { zamien(f, rejestr::kPlikCzujnikow, "[Baza czujnikow]", "[Baza Czujnikow]"); },
         {"Nieprawidlowy format pliku czujniki.tvr"}},
        {"potok w miejscu pliku",
         [](const QString& f) {
             QFile::remove(plikW(f, kPlikSprawdzen));
             // The checks file becomes a named pipe, which the import must refuse as a file it
             // cannot open.
             ASSERT_EQ(::mkfifo(QFile::encodeName(plikW(f, kPlikSprawdzen)).constData(), 0600), 0);
         },
         {"Nie można otworzyć pliku sprawdze.tvr"}},
        {"sprawdzenie czujnika spoza rejestru",
         [](const QString& f) {
             zapiszW(f, kPlikSprawdzen,
                     bajty(f, kPlikSprawdzen) + "\r\n" + LiniaSprawdzenia(sprawdzenieTestowe(3, 99, 4)));
         },
         {"sprawdze.tvr, wiersz 10", "czujnika numer 3", "mają numery od 0 do 2"}},
        {"numer czujnika, który program zapisuje inaczej",
         [](const QString& f) { zamien(f, rejestr::kPlikCzujnikow, "\r\n1;", "\r\n7;"); },
         {"Pliku czujniki.tvr", "wiersz 4 to „7;ŁÓDŹ-7;", "program zapisałby „1;ŁÓDŹ-7;", "zapisz dowolny czujnik"}},
        {"wiersze zakończone samym LF",
         [](const QString& f) {
             zapiszW(f, reports::kPlikSwiadectwa, bajty(f, reports::kPlikSwiadectwa).replace("\r\n", "\n"));
         },
         {"Pliku swiadect.tvr", "wiersz 1 kończy się inaczej, niż program kończy wiersze (CR LF)"}},
        {"pusty wiersz między sprawdzeniami",
         [](const QString& f) {
             QByteArray b = bajty(f, kPlikSprawdzen);
             const qsizetype piaty =
                 b.indexOf("\r\n", b.indexOf("\r\n", b.indexOf("\r\n", b.indexOf("\r\n") + 2) + 2) + 2);
             zapiszW(f, kPlikSprawdzen, b.insert(piaty, "\r\n"));
         },
         {"Pliku sprawdze.tvr", "wiersz 5 to „”"}},
        {"odchyłka ze znakiem plus",
         [](const QString& f) {
             const QByteArray linia = LiniaSprawdzenia(sprawdzenieTestowe(1, 3, 22));
             QByteArray zmieniona = linia;
             // The position just past the first ";22;" in the line, where the plus is inserted.
             const qsizetype piate = zmieniona.indexOf(";22;") + 4;
             zmieniona.insert(piate, '+');
             // If the field there already starts with a minus, the plus is taken out again and the
             // minus becomes 0, so the line still differs from the generated one.
             if (zmieniona.mid(piate, 2) == "+-") zmieniona.remove(piate, 1).replace(piate, 1, "0");
             zamien(f, kPlikSprawdzen, linia, zmieniona);
         },
         {"Pliku sprawdze.tvr", "wiersz 5 to „1;KC/000003/2026;"}},
        {"tekst świadectwa po brakującym",
         [](const QString& f) {
             QByteArray b = bajty(f, reports::kPlikSwiadectwa);
             zapiszW(f, reports::kPlikSwiadectwa,
                     b.remove(b.indexOf("Memo9;"), b.indexOf("Memo10;") - b.indexOf("Memo9;")));
         },
         {"Pliku swiadect.tvr", "wiersz 10 to „Memo10;", "a program zapisałby „Memo9;"}},
        {"drugi wiersz nagłówka raportu",
         [](const QString& f) { zapiszW(f, reports::kPlikNaglowka, bajty(f, reports::kPlikNaglowka) + "dalej\r\n"); },
         {"Pliku zmienne.tvr", "od wiersza 2 plik ma jeszcze „dalej”", "tarvena-naglowek"}},
        {"koniec wiersza po ostatnim sprawdzeniu",
         [](const QString& f) { zapiszW(f, kPlikSprawdzen, bajty(f, kPlikSprawdzen) + "\r\n"); },
         {"Pliku sprawdze.tvr", "po wierszu 9 plik ma jeszcze koniec wiersza"}},
        {"bajt zerowy",
         [](const QString& f) { zamien(f, reports::kPlikDanychSwiadectw, "G-1", QByteArray("G\0001", 3)); },
         {"Plik danesw.tvr w wierszu 3 zawiera bajt zerowy"}},
        {"liczba budżetu z kropką",
         [](const QString& f) { zamien(f, reports::kPlikBudzetu, "0,8;", "0.8;"); },
         {"Nieprawidlowy format pliku niepewn.tvr"}},
        {"niedokończony zapis programu",
         [](const QString& f) { zapiszW(f, "zamiana.tvr", "[Zamiana plikow 2]\r\n"); },
         {"niedokończony zapis programu Tarvena"}},
    };
    // Each case starts from a new full folder in its own temporary directory, so one corruption
    // never carries into the next case.
    for (const Odmowa& o : odmowy) {
        SCOPED_TRACE(o.nazwa);
        QTemporaryDir folder;
        pelnyFolder(folder.path());
        o.psuj(folder.path());
        // A failed assertion inside psuj ends only the lambda, so this stops the test instead of
        // importing a folder the case did not corrupt.
        ASSERT_FALSE(HasFailure());
        // The server's state before and after the refused import must be equal, so nothing partial
        // stays behind.
        const QString przed = stanBazy();
        WynikPrzeniesienia w;
        QString blad;
        EXPECT_FALSE(importujFolder(db_, folder.path(), w, blad));
        for (const QString& czesc : o.komunikat) EXPECT_TRUE(blad.contains(czesc)) << blad.toStdString();
        EXPECT_EQ(stanBazy(), przed);
    }
}

TEST_F(Przeniesienie, AFolderOfARunningProgramIsNeitherReadNorWritten) {
    QTemporaryDir folder;
    pelnyFolder(folder.path());
    QLockFile program(plikW(folder.path(), "blokada.lck"));
    // Holds the lock file as a running program would. tryLock(0) either takes it at once or fails.
    ASSERT_TRUE(program.tryLock(0));
    const QString przed = stanBazy();
    WynikPrzeniesienia w;
    QString blad;
    EXPECT_FALSE(importujFolder(db_, folder.path(), w, blad));
    EXPECT_TRUE(blad.contains("pracuje program Tarvena")) << blad.toStdString();
    EXPECT_EQ(stanBazy(), przed);

    QTemporaryDir inny;
    pelnyFolder(inny.path());
    // A second folder is imported so that the server has something to export.
    ASSERT_TRUE(importujFolder(db_, inny.path(), w, blad)) << blad.toStdString();
    const QByteArray rejestr = bajty(folder.path(), rejestr::kPlikCzujnikow);
    // A marker in the locked folder's register shows whether export touched the folder.
    zapiszW(folder.path(), rejestr::kPlikCzujnikow, "stary rejestr");
    EXPECT_FALSE(eksportujFolder(db_, folder.path(), w, blad));
    EXPECT_TRUE(blad.contains("pracuje program Tarvena")) << blad.toStdString();
    // The marker is still there, so export wrote nothing into the locked folder.
    EXPECT_EQ(bajty(folder.path(), rejestr::kPlikCzujnikow), "stary rejestr");
}

TEST_F(Przeniesienie, AServerWithDataTakesNoImport) {
    QTemporaryDir pierwszy, drugi;
    pelnyFolder(pierwszy.path());
    // A register of one other gauge, as a second folder.
    zapiszW(drugi.path(), rejestr::kPlikCzujnikow, rejestr::formatujBazeCzujnikow({plainGauge("INNY")}));
    WynikPrzeniesienia w;
    QString blad;
    ASSERT_TRUE(importujFolder(db_, pierwszy.path(), w, blad)) << blad.toStdString();
    const QString przed = stanBazy();
    // The second import is refused because the server already holds the first, and nothing of it
    // is added.
    EXPECT_FALSE(importujFolder(db_, drugi.path(), w, blad));
    EXPECT_TRUE(blad.contains("zawiera już dane")) << blad.toStdString();
    EXPECT_EQ(stanBazy(), przed);
}

TEST_F(Przeniesienie, ExportReplacesTheFilesWholeAndRemovesThoseTheServerHasNothingOf) {
    WynikPrzeniesienia w;
    QString blad;
    // The example folder holds only the register and the checks, so the server has no data for the
    // other four files.
    ASSERT_TRUE(importujFolder(db_, QStringLiteral(TARVENA_EXAMPLES), w, blad)) << blad.toStdString();
    QTemporaryDir cel;
    // The target starts as a full folder plus a settings file.
    pelnyFolder(cel.path());
    zapiszW(cel.path(), "ustawien.tvr", "ustawienia stanowiska");
    ASSERT_TRUE(eksportujFolder(db_, cel.path(), w, blad)) << blad.toStdString();
    folderyRowne(QStringLiteral(TARVENA_EXAMPLES), cel.path());
    // The bench's own settings are not the server's business.
    EXPECT_EQ(bajty(cel.path(), "ustawien.tvr"), "ustawienia stanowiska");
    // After export only the two exported files and the settings file remain, because the four
    // files without server data are removed.
    EXPECT_EQ(QDir(cel.path()).entryList(QDir::Files, QDir::Name),
              QStringList({"czujniki.tvr", "sprawdze.tvr", "ustawien.tvr"}));
    EXPECT_EQ(opisEksportu(w, cel.path()),
              QStringLiteral("Zapisano w folderze %1: 4 czujniki, 5 sprawdzeń, 0 wierszy danych świadectw. Usunięto z "
                             "folderu pliki, których danych nie ma na serwerze: swiadect.tvr, niepewn.tvr, danesw.tvr, "
                             "zmienne.tvr.")
                  .arg(cel.path()));
}

TEST_F(Przeniesienie, ExportWritesNothingWhenAFileCannotHoldATextOfTheServer) {
    QTemporaryDir zrodlo, cel;
    pelnyFolder(zrodlo.path());
    pelnyFolder(cel.path());
    WynikPrzeniesienia w;
    QString blad;
    ASSERT_TRUE(importujFolder(db_, zrodlo.path(), w, blad)) << blad.toStdString();
    // Each update puts into one field a character that export must refuse to write.
    const QString przypadki[] = {
        "UPDATE tarvena.czujniki SET producent = 'Øresund' WHERE nr_ewidencyjny = 'CZ-3'",
        "UPDATE tarvena.sprawdzenia SET sprawdzajacy = 'Ærø' WHERE kolejnosc = 4",
        "UPDATE tarvena.teksty_swiadectwa SET tekst = '€ i ∑' WHERE pole = 'Memo4'",
    };
    const QString komunikaty[] = {"Czujnik CZ-3 (wiersz 3 rejestru), pole \"Producent\", zawiera znak \"Ø\"",
                                  "Sprawdzenie KC/000004/2026 z 05.05.2026 (wiersz 1 rejestru), pole "
                                  "\"Sprawdzający\", zawiera znak \"Æ\"",
                                  "Tekst świadectwa"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(przypadki[i].toStdString());
        // The update commits on the server before the export runs.
        serwer_->sql(baza_, "BEGIN; " + przypadki[i] + "; COMMIT");
        // Export fails before writing anything. The folder still equals the source, and no .nowy
        // file is left.
        EXPECT_FALSE(eksportujFolder(db_, cel.path(), w, blad));
        EXPECT_TRUE(blad.contains(komunikaty[i])) << blad.toStdString();
        folderyRowne(zrodlo.path(), cel.path());
        EXPECT_EQ(QDir(cel.path()).entryList({"*.nowy"}, QDir::Files), QStringList());
        // A fresh schema and a new import undo the bad value, so each case carries only its own.
        nowaBazaZeSchematem();
        ASSERT_TRUE(importujFolder(db_, zrodlo.path(), w, blad)) << blad.toStdString();
    }
}

TEST_F(Przeniesienie, TheToolSaysWhatItMovedAndExitsWithZeroOnlyOnSuccess) {
    nowaBazaZeSchematem();
    // Dropping the schema leaves a database for init to create it in.
    serwer_->sql(baza_, "DROP SCHEMA tarvena CASCADE");
    WynikNarzedzia w = narzedzie({"init"});
    // Exit code 0 means success. Further down, 1 means refused and 2 means a wrong command line.
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_TRUE(w.wyjscie.startsWith(
        QStringLiteral("Utworzono schemat programu Tarvena w wersji %1 w bazie tarvena_admin@").arg(kWersjaSchematu) +
        baza_))
        << w.wyjscie.toStdString();
    w = narzedzie({"import", TARVENA_EXAMPLES});
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_EQ(w.wyjscie,
              "Przeniesiono na serwer: 4 czujniki, 5 sprawdzeń, 0 wierszy danych świadectw. W folderze nie "
              "było plików: swiadect.tvr, niepewn.tvr, danesw.tvr, zmienne.tvr; na serwerze nie ma więc "
              "ich danych.");
    // Importing again is refused with code 1 because the server already holds data.
    w = narzedzie({"import", TARVENA_EXAMPLES});
    EXPECT_EQ(w.kod, 1);
    EXPECT_TRUE(w.bledy.startsWith("Baza na serwerze zawiera już dane")) << w.bledy.toStdString();
    const QString cel = tmp_.filePath("z-narzedzia");
    w = narzedzie({"export", cel});
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_TRUE(w.wyjscie.startsWith("Zapisano w folderze")) << w.wyjscie.toStdString();
    folderyRowne(TARVENA_EXAMPLES, cel);
    // No arguments, import without a folder and an unknown command each give code 2 with the usage
    // text.
    for (const QStringList& zle : {QStringList{}, QStringList{"import"}, QStringList{"eksport", cel}}) {
        w = narzedzie(zle);
        EXPECT_EQ(w.kod, 2);
        EXPECT_TRUE(w.bledy.startsWith("Użycie: tarvena-serwer")) << w.bledy.toStdString();
    }
}

TEST_F(Przeniesienie, RecordsOfAFileNeverImportedGoOutWithTheProgramsOwnLinesNumberedByTheRegistersOrder) {
    // Gauges stored on the server in another order than the register's,
    // then a check of the one that comes first in the register.
    const QString wstaw =
        "INSERT INTO tarvena.czujniki (kolejnosc, nr_ewidencyjny, producent, jednostka, zakres, dzialka, "
        "zakres_na_obrot, krok, krok_obroty, histereza, blad_pelny_zakres, blad_2_obr, blad_1_obr, blad_05_obr, "
        "blad_01_obr, rozrzut_wskazan, zmiana_wskazan, nacisk_od, nacisk_do, histereza_nacisku, rozrzut_nacisku, "
        "czekboksy) VALUES (%1, '%2', 'Fabryka', 'mm', '10', '0,01', '1', '0,1', '0,1', '3', '20', '15', '12', '10', "
        "'5', '3', '5', '0,4', '1,5', '0,6', '0,7', '11111111000')";
    // Inserted second-then-first, so kolejnosc, not insertion order, must decide the register's
    // order.
    serwer_->sql(baza_, wstaw.arg(2).arg("DRUGI"));
    serwer_->sql(baza_, wstaw.arg(1).arg("PIERWSZY"));
    // The check's gauge comes from a subquery on the registration number, so it belongs to the
    // gauge that is first in the register.
    serwer_->sql(baza_,
                 "INSERT INTO tarvena.sprawdzenia (czujnik, nr_dokumentu, data, sprawdzajacy, odchylki, nacisk_max, "
                 "rozrzut_nacisku, histereza_nacisku, zmiana_wskazan, rozrzut_wskazan, histereza, blad_pelny_zakres, "
                 "blad_2_obr, blad_1_obr, blad_05_obr, blad_01_obr) SELECT id, 'KC/1', '01.02.2027', 'Jan', "
                 "'{0,-3,7}', '-', '-', '-', '-', '-', 1, 2, 3, 4, 5, 6 FROM tarvena.czujniki WHERE nr_ewidencyjny = "
                 "'PIERWSZY'");
    QTemporaryDir cel;
    WynikPrzeniesienia w;
    QString blad;
    ASSERT_TRUE(eksportujFolder(db_, cel.path(), w, blad)) << blad.toStdString();
    // No register was ever imported, so the file is written in the program's own format, with
    // PIERWSZY first.
    EXPECT_EQ(bajty(cel.path(), rejestr::kPlikCzujnikow),
              rejestr::formatujBazeCzujnikow({plainGauge("PIERWSZY"), plainGauge("DRUGI")}));
    sprawdzenieRecord s;
    // Numbered by register order, the check's gauge is 0.
    s.czujnik = 0;
    s.nrDokumentu = "KC/1";
    s.data = "01.02.2027";
    s.sprawdzajacy = "Jan";
    s.odchylki = {0, -3, 7};
    s.parametry = {"-", "-", "-", "-", "-"};
    s.wyniki = {1, 2, 3, 4, 5, 6};
    // The program's empty checks file, one CRLF, then the line.
    EXPECT_EQ(bajty(cel.path(), kPlikSprawdzen), PustaBazaSprawdzen() + "\r\n" + LiniaSprawdzenia(s));
    // Only the two files the server has data for are written.
    EXPECT_EQ(QDir(cel.path()).entryList(QDir::Files, QDir::Name), QStringList({"czujniki.tvr", "sprawdze.tvr"}));
}
