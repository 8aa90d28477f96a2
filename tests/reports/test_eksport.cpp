// The CSV export of the check on show: the block's lines and number formats,
// the separator from csv.tvr, the name offered in the save dialog, and the
// whole command from "Eksport tabeli do pliku" to the bytes of the file, the
// messages and the desktop being asked to open it.

#include "platform/Errors.h"
#include "platform/Grids.h"
#include "platform/PrintPreview.h"
#include "platform/Report.h"
#include "platform/Shell.h"
#include "records/RekordySprawdzen.h"
#include "reports/EksportCsv.h"
#include "support/AppFixture.h"
#include "support/FaultyDisk.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <clocale>
#include <functional>
#include <optional>
#include <vector>

namespace {

// The example check: readings 0, 2, 4 upward and 1, 3, 5 downward, the
// downward run stored after the upward one in the order it was measured.
const TOdchylki kPrzyklad = {0, 2, 4, 5, 3, 1};

QByteArray blokPrzykladu(char separator) {
    const QByteArray s(1, separator);
    return "Nr dokumentu sprawdzenia: D-15\r\nWartosc sprawdzana" + s + "Pomiar w gore" + s + "Pomiar w dol\r\n0.0000" +
           s + "0" + s + "1\r\n0.0100" + s + "2" + s + "3\r\n0.0200" + s + "4" + s + "5\r\n";
}

// One gauge, 0 to 0,02 mm with a step of 0,01 mm, so the example check also
// fills the table when it is loaded.
QByteArray rejestrJednegoCzujnika() {
    return "[Baza czujnikow]\r\nId;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;"
           "Zakres_na_obrot_wskazowki;Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;Czekboksy;\r\n"
           "0;A-1;Fabryka;mm;0,02;0,01;0,02;0,01;0,5;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;";
}

QByteArray bazaSprawdzen(const QStringList& dokumenty) {
    QByteArray bajty = PustaBazaSprawdzen();
    for (const QString& nr : dokumenty) {
        sprawdzenieRecord s;
        s.nrDokumentu = nr;
        s.data = QStringLiteral("05.03.2026");
        s.sprawdzajacy = QStringLiteral("Anna Nowak");
        s.odchylki = kPrzyklad;
        s.parametry = {"-", "-", "-", "1", "4"};  // requirements 7 and 8 are in force for the gauge
        bajty += "\r\n" + LiniaSprawdzenia(s);
    }
    return bajty;
}

QByteArray czytaj(const QString& sciezka) {
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void zapisz(const QString& sciezka, const QByteArray& bajty) {
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bajty);
}

class CsvExport : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(wyjscie.isValid());
        // The desktop is never really asked; what it would open is kept, with
        // the file's bytes at that moment.
        platform::setShellOpenerForTest([this](const QUrl& url) {
            otwarte.push_back(url);
            bajtyPrzyOtwarciu.push_back(czytaj(url.toLocalFile()));
            return powlokaOtwiera;
        });
    }
    void TearDown() override {
        platform::setShellOpenerForTest(nullptr);
        AppFixture::TearDown();
    }

    // The register, the checks of its gauge, the window shown, the gauge and
    // (unless told otherwise) the first check selected, the example on show.
    void przygotuj(const QStringList& dokumenty = {QStringLiteral("D-15")}, bool wybierzSprawdzenie = true) {
        dane.write("czujniki.tvr", rejestrJednegoCzujnika());
        dane.write("sprawdze.tvr", bazaSprawdzen(dokumenty));
        pokaz();
        Form1->ListView1->selectRow(0);
        if (wybierzSprawdzenie) Form1->ListView2->selectRow(0);
        ASSERT_EQ(okna.texts(), QStringList());
        Odchylki = kPrzyklad;
    }
    void zmienKrok(const QString& krok) {
        TForm1::czujnikRecord c = Form1->czujnikWiersza(0);
        c.krok = krok;
        Form1->zmienCzujnik(0, c);
    }
    // The operator picks the file and the export runs.
    void eksportuj(const QString& sciezka) {
        okna.saveAsNext(sciezka);
        Form1->Button11->click();
    }
    QStringList plikiWyjscia() const { return QDir(wyjscie.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir wyjscie;
    std::vector<QUrl> otwarte;
    std::vector<QByteArray> bajtyPrzyOtwarciu;
    bool powlokaOtwiera = true;
};

TEST_F(CsvExport, TheExampleCheckWithTheSeparatorOfCsvTvr) {
    struct Przypadek {
        const char* powod;
        std::optional<QByteArray> csvTvr;  // none: no csv.tvr at all
        char separator;
        bool zlySektor = false;
    };
    const Przypadek przypadki[] = {
        {"no csv.tvr: the default", std::nullopt, ';'},
        {"a semicolon", QByteArray(";\r\n"), ';'},
        {"a comma; the numbers keep their point", QByteArray(",\r\n"), ','},
        {"only the first character of the first line counts", QByteArray("\t;,\r\n,\r\n"), '\t'},
        {"a line without a line end", QByteArray(","), ','},
        {"an empty first line: the default", QByteArray("\r\n,\r\n"), ';'},
        {"an empty file: the default", QByteArray(""), ';'},
        {"a UTF-8 byte order mark is no separator", QByteArray("\xEF\xBB\xBF,\r\n"), ','},
        {"a csv.tvr that cannot be read: the default, without a message", QByteArray(",\r\n"), ';', true},
    };
    przygotuj();
    // The Polish setting, where the machine has it, must not bring a decimal comma in.
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    std::setlocale(LC_NUMERIC, "pl_PL.UTF-8");
    int nr = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.powod);
        QFile::remove(dane.path("csv.tvr"));
        if (p.csvTvr) dane.write("csv.tvr", *p.csvTvr);
        FaultyDisk dysk;
        if (p.zlySektor) {
            dysk.badFile = QStringLiteral("csv.tvr");
            dysk.badFrom = 0;
        }
        const QString sciezka = wyjscie.filePath(QStringLiteral("tabela%1.csv").arg(nr++));
        eksportuj(sciezka);
        EXPECT_EQ(czytaj(sciezka), blokPrzykladu(p.separator));
        EXPECT_EQ(okna.texts(), QStringList());
    }
    std::setlocale(LC_NUMERIC, "C");
}

TEST_F(CsvExport, TheSaveDialogOffersTheDocumentNumberAndKeepsTheNameChosen) {
    przygotuj();
    const QString sciezka = wyjscie.filePath(QStringLiteral("moja tabela.csv"));
    eksportuj(sciezka);
    ASSERT_EQ(okna.saveRequests.size(), 1u);
    const platform::SaveFileRequest& zapytanie = okna.saveRequests[0];
    EXPECT_EQ(zapytanie.title, QStringLiteral("Zapisz tabelę do pliku"));
    EXPECT_EQ(zapytanie.filter, QStringLiteral("Pliki CSV|*.csv|Wszystkie pliki|*.*"));
    EXPECT_EQ(zapytanie.defaultExt, QStringLiteral(".csv"));
    EXPECT_EQ(zapytanie.fileName, QStringLiteral("D-15.csv"));
    // The export appends: the dialog must not ask whether to replace the file.
    EXPECT_TRUE(zapytanie.appends);
    EXPECT_EQ(Form1->SaveDialog1.fileName, sciezka);
}

TEST_F(CsvExport, TheOfferedNameHasNoCharacterThatAFileNameCannotHold) {
    struct Przypadek {
        const char* nrDokumentu;  // UTF-8
        const char* nazwa;
    };
    const Przypadek przypadki[] = {
        {"D-15", "D-15.csv"},
        {"DK/7/2026", "DK-7-2026.csv"},
        {"a\\b:c*d?e\"f<g>h|i", "a-b-c-d-e-f-g-h-i.csv"},
        {"x\ty\x01z", "x-y-z.csv"},
        {"Łódź 3.2026", "Łódź 3.2026.csv"},
        {" ŁÓDŹ/ąę/1 ", "ŁÓDŹ-ąę-1.csv"},
    };
    QStringList dokumenty;
    for (const Przypadek& p : przypadki) dokumenty << QString::fromUtf8(p.nrDokumentu);
    przygotuj(dokumenty, false);
    ASSERT_EQ(Form1->ListView2->rowCount(), int(std::size(przypadki)));
    for (int i = 0; i < int(std::size(przypadki)); ++i) {
        SCOPED_TRACE(przypadki[i].nrDokumentu);
        Form1->ListView2->selectRow(i);
        Odchylki = kPrzyklad;
        okna.saveAsNext(QString());  // cancelled: only the offer is looked at
        Form1->Button11->click();
        ASSERT_EQ(okna.saveRequests.size(), size_t(i + 1));
        EXPECT_EQ(okna.saveRequests.back().fileName, QString::fromUtf8(przypadki[i].nazwa));
        EXPECT_EQ(reports::proponowanaNazwaPliku(dokumenty[i]), QString::fromUtf8(przypadki[i].nazwa));
        // The report's PDF and the certificate offer the same name, by the same rule.
        Form1->Button5->click();
        ASSERT_FALSE(okna.previews.empty());
        QString pdf = QString::fromUtf8(przypadki[i].nazwa);
        pdf.replace(QStringLiteral(".csv"), QStringLiteral(".pdf"));
        EXPECT_EQ(okna.previews.back().pdfFileName, pdf);
        ASSERT_TRUE(okna.previews.back().variant);
        EXPECT_EQ(okna.previews.back().variant(1).pdfFileName, pdf);
    }
    EXPECT_TRUE(plikiWyjscia().isEmpty());
    EXPECT_TRUE(otwarte.empty());
}

// The save dialogs of the CSV export, the report's PDF and the certificate
// open in the user's documents folder the first time, then where the last
// file was saved.
TEST_F(CsvExport, SaveDialogsOpenInTheDocumentsFolderThenInTheLastOneUsed) {
    QTemporaryDir dom;
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", dom.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    const QString dokumenty = dom.filePath(QStringLiteral("Documents"));
    ASSERT_TRUE(QDir().mkpath(dokumenty));
    platform::setLastSaveFolder(QString());
    przygotuj();

    const QString inny = wyjscie.filePath(QStringLiteral("raporty"));
    ASSERT_TRUE(QDir().mkpath(inny));
    eksportuj(inny + QStringLiteral("/tabela.csv"));
    // The report's preview, as the program shows it, saving its PDF.
    okna.whilePreviewOpen = [this](const platform::PrintDocument& d) {
        okna.saveAsNext(QString());
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle() == d.title) {
                    for (QAction* a : w->findChildren<QAction*>())
                        if (a->text() == QString::fromUtf8("Zapisz PDF")) a->trigger();
                    w->close();
                }
        });
        platform::showRealPrintPreview(d);
    };
    Form1->Button5->click();
    eksportuj(QString());

    qputenv("HOME", home);
    if (!config.isNull()) qputenv("XDG_CONFIG_HOME", config);
    platform::setLastSaveFolder(QString());
    ASSERT_EQ(okna.saveRequests.size(), 3u);
    EXPECT_EQ(okna.saveRequests[0].folder, dokumenty);
    EXPECT_EQ(okna.saveRequests[1].title, QString::fromUtf8("Zapisz raport jako PDF"));
    EXPECT_EQ(okna.saveRequests[1].folder, inny);
    EXPECT_EQ(okna.saveRequests[2].folder, inny);
}

TEST_F(CsvExport, TwoExportsIntoOneFileAreAppendedAfterWhatItHeld) {
    przygotuj();
    const QString sciezka = wyjscie.filePath(QStringLiteral("tabele.csv"));
    zapisz(sciezka, "Zestawienie \xB3\xF3\x64zkie\r\n");
    eksportuj(sciezka);
    Odchylki = {7, 8};
    eksportuj(sciezka);
    EXPECT_EQ(czytaj(sciezka), "Zestawienie \xB3\xF3\x64zkie\r\n" + blokPrzykladu(';') +
                                   "Nr dokumentu sprawdzenia: D-15\r\nWartosc sprawdzana;Pomiar w gore;Pomiar w "
                                   "dol\r\n0.0000;7;8\r\n");
    EXPECT_EQ(okna.texts(), QStringList());
    EXPECT_EQ(otwarte.size(), 2u);
}

TEST_F(CsvExport, AnOddSeriesWritesHalfItsLengthRoundedDown) {
    przygotuj();
    // Seven values: three up, the top point 9, three down; the top point has no partner.
    Odchylki = {1, -2, 12.5, 9, 0.25, -3.5, 12};
    const QString sciezka = wyjscie.filePath(QStringLiteral("nieparzysta.csv"));
    eksportuj(sciezka);
    EXPECT_EQ(czytaj(sciezka),
              "Nr dokumentu sprawdzenia: D-15\r\nWartosc sprawdzana;Pomiar w gore;Pomiar w dol\r\n"
              "0.0000;1;12\r\n0.0100;-2;-3.5\r\n0.0200;12.5;0.25\r\n");
}

TEST_F(CsvExport, TheDesktopIsAskedToOpenTheWholeSavedFileAndItsFailureIsNotReported) {
    przygotuj();
    for (bool otwiera : {true, false}) {
        SCOPED_TRACE(otwiera ? "the desktop opens it" : "the desktop cannot open it");
        powlokaOtwiera = otwiera;
        otwarte.clear();
        bajtyPrzyOtwarciu.clear();
        const QString sciezka = wyjscie.filePath(otwiera ? QStringLiteral("a.csv") : QStringLiteral("b.csv"));
        eksportuj(sciezka);
        ASSERT_EQ(otwarte.size(), 1u);
        EXPECT_EQ(otwarte[0], QUrl::fromLocalFile(sciezka));
        EXPECT_EQ(bajtyPrzyOtwarciu[0], blokPrzykladu(';'));
        EXPECT_EQ(okna.texts(), QStringList());
    }
}

TEST_F(CsvExport, AStepThatIsNoNumberLeavesTheFileAsItWas) {
    przygotuj();
    // An empty step is what the export finds when no gauge is selected; the
    // step is typed with a decimal comma, so a point is no number either.
    for (const char* krok : {"abc", "0.01", ""}) {
        SCOPED_TRACE(krok);
        zmienKrok(QString::fromLatin1(krok));
        okna.messages.clear();
        const QString stary = wyjscie.filePath(QStringLiteral("stary.csv"));
        zapisz(stary, "stare\r\n");
        eksportuj(stary);
        EXPECT_EQ(czytaj(stary), QByteArray("stare\r\n"));
        const QString nowy = wyjscie.filePath(QStringLiteral("nowy.csv"));
        eksportuj(nowy);
        EXPECT_FALSE(QFile::exists(nowy));
        ASSERT_EQ(okna.messages.size(), 2u);
        for (const platform::Message& m : okna.messages) {
            EXPECT_TRUE(m.text.contains(QStringLiteral("'%1'").arg(QString::fromLatin1(krok)))) << m.text.toStdString();
            EXPECT_EQ(m.icon, platform::Icon::Error);
        }
        EXPECT_TRUE(otwarte.empty());
    }
}

TEST_F(CsvExport, AFileThatCannotTakeTheBlockStaysByteForByteAndTheDesktopIsNotAsked) {
    struct Przypadek {
        const char* powod;
        std::function<void(FaultyDisk&)> dysk;
    };
    const Przypadek przypadki[] = {
        {"the disk fills up after 10 bytes", [](FaultyDisk& d) { d.bytesLeft = 10; }},
        {"the sync fails",
         [](FaultyDisk& d) {
             d.failing = [](FaultyDisk::Op op, const QString&) { return op == FaultyDisk::Op::Sync; };
         }},
        {"the file is locked: it cannot be opened",
         [](FaultyDisk& d) {
             d.failing = [](FaultyDisk::Op op, const QString& p) {
                 return op == FaultyDisk::Op::Open && p.contains(QStringLiteral(".csv"));
             };
         }},
        // The faults after a new file is there: the file the export made goes again.
        {"the file made cannot be looked at",
         [](FaultyDisk& d) {
             d.failing = [](FaultyDisk::Op op, const QString& p) {
                 return op == FaultyDisk::Op::Stat && p.endsWith(QStringLiteral(".csv"));
             };
         }},
        {"the block cannot be synced",
         [](FaultyDisk& d) {
             d.failing = [](FaultyDisk::Op op, const QString& p) {
                 return op == FaultyDisk::Op::Sync && p.endsWith(QStringLiteral(".csv"));
             };
         }},
        {"the file cannot be closed",
         [](FaultyDisk& d) {
             d.failing = [](FaultyDisk::Op op, const QString& p) {
                 return op == FaultyDisk::Op::Close && p.endsWith(QStringLiteral(".csv"));
             };
         }},
    };
    przygotuj();
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.powod);
        QDir(wyjscie.path()).removeRecursively();
        QDir().mkpath(wyjscie.path());
        const QString stary = wyjscie.filePath(QStringLiteral("stary.csv"));
        const QByteArray stareBajty = "Zestawienie\r\n" + blokPrzykladu(',');
        zapisz(stary, stareBajty);
        okna.messages.clear();
        {
            FaultyDisk dysk;
            p.dysk(dysk);
            eksportuj(stary);
            eksportuj(wyjscie.filePath(QStringLiteral("nowy.csv")));
        }
        EXPECT_EQ(czytaj(stary), stareBajty);
        // Neither a new file nor a scratch copy of it is left behind.
        EXPECT_EQ(plikiWyjscia(), QStringList{QStringLiteral("stary.csv")});
        ASSERT_EQ(okna.messages.size(), 2u);
        // Each message names its file in full, as the system writes paths.
        const QString pliki[] = {stary, wyjscie.filePath(QStringLiteral("nowy.csv"))};
        for (int i = 0; i < 2; ++i) {
            const platform::Message& m = okna.messages[size_t(i)];
            EXPECT_EQ(m.text, QStringLiteral("Nie można zapisać pliku %1.")
                                  .arg(QDir::toNativeSeparators(QFileInfo(pliki[i]).absoluteFilePath())));
            EXPECT_EQ(m.title, platform::applicationTitle());
            EXPECT_EQ(m.icon, platform::Icon::None);
            EXPECT_EQ(m.buttons, platform::Buttons::Ok);
        }
        EXPECT_TRUE(otwarte.empty());
    }
}

// The block is in the file, but the system did not confirm that the file's
// name reached the disk: it is said so, and not as a failure that the
// operator would answer by exporting the block a second time.
TEST_F(CsvExport, ANewFileWhoseFolderCannotBeSyncedIsStoredAndSaidSo) {
    przygotuj();
    const QString sciezka = wyjscie.filePath(QStringLiteral("nowy.csv"));
    {
        FaultyDisk dysk;
        dysk.failing = [this](FaultyDisk::Op op, const QString& p) {
            return op == FaultyDisk::Op::SyncFolder && QDir(p) == QDir(wyjscie.path());
        };
        eksportuj(sciezka);
    }
    EXPECT_EQ(czytaj(sciezka), blokPrzykladu(';'));
    const QString plik = QDir::toNativeSeparators(QFileInfo(sciezka).absoluteFilePath());
    EXPECT_EQ(okna.texts(), QStringList{QStringLiteral("Dane zostały zapisane w pliku %1, ale system nie potwierdził "
                                                       "zapisu na dysku, więc przy nagłym wyłączeniu zasilania mogą "
                                                       "zostać utracone. Nie zapisuj ich ponownie; sprawdź dysk.")
                                            .arg(plik)});
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(okna.messages[0].title, platform::applicationTitle());
    EXPECT_EQ(okna.messages[0].buttons, platform::Buttons::Ok);
    EXPECT_EQ(okna.messages[0].icon, platform::Icon::None);
    // Stored: the desktop opens it as after any export.
    EXPECT_EQ(otwarte, std::vector<QUrl>{QUrl::fromLocalFile(QFileInfo(sciezka).absoluteFilePath())});
    EXPECT_FALSE(dane.exists("dopisanie.tvr"));
}

TEST_F(CsvExport, CancellingTheSaveDialogWritesNothing) {
    przygotuj();
    const QString sciezka = wyjscie.filePath(QStringLiteral("tabela.csv"));
    zapisz(sciezka, "stare\r\n");
    okna.saveAsNext(QString());
    Form1->Button11->click();
    EXPECT_EQ(okna.saveRequests.size(), 1u);
    EXPECT_EQ(czytaj(sciezka), QByteArray("stare\r\n"));
    EXPECT_EQ(plikiWyjscia(), QStringList{QStringLiteral("tabela.csv")});
    EXPECT_EQ(okna.texts(), QStringList());
    EXPECT_TRUE(otwarte.empty());
}

TEST_F(CsvExport, WithoutASelectedCheckOnlyTheInformationIsShown) {
    przygotuj({QStringLiteral("D-15")}, false);
    Form1->Button11->click();
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(okna.messages[0].text, QStringLiteral("Nie wybrano sprawdzenia."));
    EXPECT_EQ(okna.messages[0].icon, platform::Icon::Information);
    EXPECT_EQ(okna.messages[0].buttons, platform::Buttons::Ok);
    EXPECT_TRUE(okna.saveRequests.empty());
    EXPECT_TRUE(plikiWyjscia().isEmpty());
    EXPECT_TRUE(otwarte.empty());
}

TEST(LinieBloku, NominalValuesAndReadingsAreWrittenWithAPoint) {
    struct Przypadek {
        const char* powod;
        const char* krok;
        TOdchylki odchylki;
        QStringList dane;  // the lines after the two title lines
    };
    const Przypadek przypadki[] = {
        {"the example", "0,01", kPrzyklad, {"0.0000;0;1", "0.0100;2;3", "0.0200;4;5"}},
        {"four decimals of step x i, rounded",
         "0,00025",
         {0, 0, 0, 0, 0, 0},
         {"0.0000;0;0", "0.0003;0;0", "0.0005;0;0"}},
        {"an inch step with an exponent", "2,5E-3", {0, 0, 0, 0}, {"0.0000;0;0", "0.0025;0;0"}},
        {"readings: no trailing zeros, a point, a sign",
         "1",
         {12, -3.5, 0.25, 12.5},
         {"0.0000;12;12.5", "1.0000;-3.5;0.25"}},
        {"six significant digits", "0,5", {123456.7, -0.0001234567}, {"0.0000;123457;-0.000123457"}},
        {"one value: no point to write, the step is not read", "abc", {4}, {}},
        {"no values", "", {}, {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.powod);
        const QStringList linie =
            reports::linieBloku(QStringLiteral("X"), QString::fromLatin1(p.krok), p.odchylki, u';');
        EXPECT_EQ(linie.mid(0, 2), (QStringList{QStringLiteral("Nr dokumentu sprawdzenia: X"),
                                                QStringLiteral("Wartosc sprawdzana;Pomiar w gore;Pomiar w dol")}));
        EXPECT_EQ(linie.mid(2), p.dane);
    }
    EXPECT_THROW(reports::linieBloku(QStringLiteral("X"), QStringLiteral("0,01 mm"), {1, 2}, u';'),
                 platform::EConvertError);
}

TEST(BajtyBloku, PolishLettersInWindows1250AndEveryLineEndedByCrLf) {
    EXPECT_EQ(reports::bajtyBloku({QStringLiteral("Nr dokumentu sprawdzenia: Łódź/ś"), QStringLiteral("a;b")}),
              QByteArray("Nr dokumentu sprawdzenia: \xA3\xF3\x64\x9F/\x9C\r\na;b\r\n"));
}

}  // namespace
