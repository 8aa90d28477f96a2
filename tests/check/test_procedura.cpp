// A whole check end to end, from "Sprawdź czujnik" through the measurement
// and parameters dialogs to the record's bytes, the check list, the table,
// the chart and the verdict panel; and what each way of stopping leaves.

#include "acquisition/Serial.h"
#include "acquisition/Unit4.h"
#include "check/DataSprawdzenia.h"
#include "check/Obliczenia.h"
#include "check/Unit5.h"
#include "platform/ChartWidget.h"
#include "platform/Grids.h"
#include "platform/Look.h"
#include "register/Unit2.h"
#include "support/AppFixture.h"
#include "support/FaultyDisk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

const QByteArray kPustaBaza =
    "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;Parametry...;Wyniki...;";

// A gauge line: number, unit, range, range per revolution, step, step in revolutions.
QByteArray czujnik(int id, const char* nr, const char* jednostka, const char* zakres, const char* naObrot,
                   const char* krok, const char* krokObroty) {
    return QByteArray::number(id) + ";" + nr + ";Fabryka;" + jednostka + ";" + zakres + ";0,01;" + naObrot + ";" +
           krok + ";" + krokObroty + ";3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;";
}

QByteArray rejestr(const QList<QByteArray>& linie) {
    return "[Baza czujnikow]\r\nId;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;"
           "Zakres_na_obrot_wskazowki;Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;Czekboksy;\r\n" +
           linie.join("\r\n");
}

class CheckProcedure : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // No head: the measurement dialog says so once per opening.
        dane.write("ustawien.tvr", "[Baza ustawien]\r\nk;\r\n0;0;0;0;0;0;0;0;0;0;0;0;;;;;;;\r\n");
        dane.write("offsety.tvr", "[Baza danych offsetow]\r\nk;\r\n4;1;5;4;10;3;\r\n");
        // 0 to 2 mm, 1 mm a revolution, step 0,5 revolution: 10 points, a table of 2 x 2 revolutions.
        dane.write("czujniki.tvr", rejestr({czujnik(0, "A-1", "mm", "2", "1", "0,5", "0,5"),
                                            czujnik(1, "C-2", "cal", "0,1", "0,05", "0,01", "0,2")}));
        dane.write("sprawdze.tvr", kPustaBaza);
        pokaz();
        Form1->ListView1->selectRow(0);
    }
    void TearDown() override {
        glowica.Close();
        AppFixture::TearDown();
    }
    // The operator in the measurement dialog: the values typed, then "Anuluj"
    // unless all points were typed.
    void mierz(const QList<int>& wartosci, bool anuluj = false) {
        okna.onNextModal([wartosci, anuluj](QDialog&) {
            for (int v : wartosci) {
                Form4->Edit1->setText(QString::number(v));
                Form4->Button1->click();
            }
            if (anuluj) Form4->Button3->click();
            return platform::mrNone;
        });
    }
    // The operator in the parameters dialog.
    void parametry(const QStringList& teksty, bool zapisz = true) {
        okna.onNextModal([teksty, zapisz](QDialog&) {
            QLineEdit* const pola[] = {Form5->Edit1, Form5->Edit2, Form5->Edit3, Form5->Edit4,
                                       Form5->Edit5, Form5->Edit6, Form5->Edit7};
            for (int i = 0; i < teksty.size(); ++i) pola[i]->setText(teksty[i]);
            (zapisz ? Form5->Button1 : Form5->Button2)->click();
            return platform::mrNone;
        });
    }
    QStringList komorki() const {
        QStringList out;
        for (int w = 0; w < Form1->StringGrid1->rowCountCells(); ++w) {
            QStringList wiersz;
            for (int k = 0; k < Form1->StringGrid1->colCount(); ++k) wiersz << Form1->StringGrid1->cell(k, w);
            out << wiersz.join('|');
        }
        return out;
    }
};

TEST_F(CheckProcedure, AWholeCheckFromTheClickToTheRecordTheListTheTableTheChartAndThePanel) {
    const QList<int> odchylki = {0, 1, 2, 1, 0, 1, 2, 3, 1, 0};
    QStringList punkty;
    okna.onNextModal([&](QDialog&) {
        for (int v : odchylki) {
            punkty << Form4->Label5->text() + " " + Form4->Label3->text();
            Form4->Edit1->setText(QString::number(v));
            Form4->Button1->click();
        }
        return platform::mrNone;
    });
    QString proponowane;
    okna.onNextModal([&](QDialog&) {
        proponowane = QStringList{Form5->Edit1->text(), Form5->Edit2->text(), Form5->Edit3->text()}.join(' ');
        Form5->Edit4->setText("1");
        Form5->Edit5->setText("4");  // above the requirement 3: the check fails
        Form5->Edit6->setText("DK/7/2026");
        Form5->Edit7->setText("Anna Nowak");
        Form5->Button1->click();
        return platform::mrNone;
    });
    Form1->Button4->click();

    EXPECT_EQ(okna.modalRuns, (QStringList{"Form4", "Form5"}));
    EXPECT_EQ(punkty, (QStringList{"w górę 0.0000", "w górę 0.500", "w górę 1.000", "w górę 1.500", "w górę 2.000",
                                   "w dół 2.000", "w dół 1.500", "w dół 1.000", "w dół 0.500", "w dół 0.000"}));
    EXPECT_EQ(proponowane, QStringLiteral("- - -"));  // requirements 9 to 11 are off for this gauge
    TOdchylki seria;
    for (int v : odchylki) seria.push_back(v);
    EXPECT_EQ(Odchylki, seria);
    TWyniki wyniki{};
    ObliczWyniki(seria, 0.5, 1.0, wyniki);
    EXPECT_EQ(Form1->Wyniki, wyniki);
    EXPECT_EQ(Form1->Parametry, (TParametry{"-", "-", "-", "1", "4"}));

    const QString data = krotkaData(QDate::currentDate());
    QByteArray rekord = "0;DK/7/2026;" + data.toLatin1() + ";Anna Nowak;10;0;1;2;1;0;1;2;3;1;0;-;-;-;1;4;";
    for (int w : wyniki) rekord += QByteArray::number(w) + ";";
    EXPECT_EQ(dane.read("sprawdze.tvr"), kPustaBaza + "\r\n" + rekord);

    ASSERT_EQ(Form1->ListView2->rowCount(), 1);
    EXPECT_EQ(Form1->ListView2->caption(0), QStringLiteral("DK/7/2026"));
    EXPECT_EQ(Form1->ListView2->subItem(0, 0), data);
    EXPECT_EQ(Form1->ListView2->subItem(0, 1), QStringLiteral("Anna Nowak"));
    EXPECT_EQ(Form1->ListView2->selectedRow(), -1);

    // Two positions a revolution, two revolutions: the up row above the down row of each position.
    EXPECT_EQ(komorki(), (QStringList{"|0.0|0.5", "0.000 G|0|1", "0.000 D|0|1", "1.000 G|2|1", "1.000 D|3|2",
                                      "2.000 G|0|", "2.000 D|1|"}));
    const platform::ChartModel& wykres = Form1->Chart1->model();
    ASSERT_EQ(wykres.series[0].points.size(), 5u);
    std::vector<double> gora, dol;
    QStringList etykiety;
    for (const auto& p : wykres.series[0].points) {
        gora.push_back(p.y);
        etykiety << p.label;
    }
    for (const auto& p : wykres.series[1].points) dol.push_back(p.y);
    EXPECT_EQ(gora, (std::vector<double>{0, 1, 2, 1, 0}));
    EXPECT_EQ(dol, (std::vector<double>{0, 1, 3, 2, 1}));
    EXPECT_EQ(etykiety, (QStringList{"0.0", "0.5", "1.0", "1.5", "2.0"}));

    EXPECT_EQ(Form1->Panel1->text(), QStringLiteral("Wynik sprawdzenia: NIE"));
    EXPECT_EQ(Form1->Panel1->palette().color(QPalette::Window), platform::clRed);
}

TEST_F(CheckProcedure, EachWayOfStoppingLeavesWhatItShould) {
    const TWyniki staraWyniki{9, 9, 9, 9, 9, 9};
    const TParametry stareParametry{"a", "b", "c", "d", "e"};
    const auto nowyStan = [&] {
        Odchylki = {7, 7};
        Form1->Wyniki = staraWyniki;
        Form1->Parametry = stareParametry;
        okna.messages.clear();
        okna.modalRuns.clear();
    };
    const QStringList tabelaPrzed = komorki();

    // No gauge selected: nothing at all.
    nowyStan();
    Form1->ListView1->clearSelection();
    Form1->Button4->click();
    EXPECT_EQ(okna.texts(), QStringList{"Nie wybrano czujnika z listy"});
    EXPECT_EQ(okna.messages[0].title, QStringLiteral("Ostrzeżenie"));
    EXPECT_EQ(Odchylki, (TOdchylki{7, 7}));
    Form1->ListView1->selectRow(0);

    // "Anuluj" in the measurement dialog: the new length, the values typed so far.
    nowyStan();
    mierz({4, 5, 6}, true);
    Form1->Button4->click();
    EXPECT_EQ(Odchylki, (TOdchylki{4, 5, 6, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Form1->Wyniki, staraWyniki);
    EXPECT_EQ(Form1->Parametry, stareParametry);

    // "Anuluj" in the parameters dialog: the new series and figures, nothing stored.
    nowyStan();
    mierz({0, 1, 2, 1, 0, 1, 2, 3, 1, 0});
    parametry({"-", "-", "-", "1", "2", "N", "S"}, false);
    Form1->Button4->click();
    EXPECT_EQ(Odchylki.size(), 10u);
    EXPECT_NE(Form1->Wyniki, staraWyniki);
    EXPECT_EQ(Form1->Parametry, stareParametry);

    // The database cannot take the record: the new texts, nothing stored.
    nowyStan();
    ASSERT_TRUE(QFile::setPermissions(dane.path("sprawdze.tvr"), QFile::ReadOwner));
    mierz({0, 1, 2, 1, 0, 1, 2, 3, 1, 0});
    parametry({"-", "-", "-", "1", "2", "N", "S"});
    Form1->Button4->click();
    EXPECT_EQ(okna.texts().last(), QStringLiteral("Nie można otworzyć pliku sprawdze.tvr"));
    EXPECT_EQ(Form1->Parametry, (TParametry{"-", "-", "-", "1", "2"}));

    // In every case the file, the list, the table and the panel are as they were.
    EXPECT_EQ(dane.read("sprawdze.tvr"), kPustaBaza);
    EXPECT_EQ(Form1->ListView2->rowCount(), 0);
    EXPECT_EQ(komorki(), tabelaPrzed);
    // No check was on show before, nor is one now: no verdict.
    EXPECT_EQ(Form1->Panel1->text(), QStringLiteral("Wynik sprawdzenia: ?"));
}

// A series goes on to the parameters and the database only when the dialog
// took every point: not when its window is closed midway, nor whatever result
// a dialog that took fewer points comes back with.
TEST_F(CheckProcedure, ASeriesWithoutAllItsPointsIsNeverStored) {
    const struct {
        const char* co;
        std::function<int()> konczy;  // after three of the ten points
    } przypadki[] = {
        {"the window closed by the window manager (a close event)",
         [] {
             Form4->show();
             Form4->close();
             return platform::mrNone;
         }},
        {"the dialog ended as a complete series would end it", [] { return platform::mrCancel; }},
        {"the dialog ended with OK", [] { return platform::mrOk; }},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.co);
        okna.messages.clear();
        okna.modalRuns.clear();
        const TWyniki stare{9, 9, 9, 9, 9, 9};
        Form1->Wyniki = stare;
        okna.onNextModal([&](QDialog&) {
            for (int v : {4, 5, 6}) {
                Form4->Edit1->setText(QString::number(v));
                Form4->Button1->click();
            }
            return p.konczy();
        });
        Form1->Button4->click();
        EXPECT_EQ(okna.modalRuns, QStringList{"Form4"});
        EXPECT_EQ(okna.pendingModals(), 0);
        EXPECT_FALSE(Form4->isVisible());
        EXPECT_EQ(Form1->Wyniki, stare);
        EXPECT_EQ(dane.read("sprawdze.tvr"), kPustaBaza);
        EXPECT_EQ(Form1->ListView2->rowCount(), 0);
    }
}

TEST_F(CheckProcedure, AGaugeWhoseScaleMakesNoTableIsRefusedBeforeAnythingIsMeasured) {
    const struct {
        QByteArray linia;
        const char* poczatek;  // of the message
    } przypadki[] = {
        {czujnik(0, "Z-0", "mm", "10", "1", "0", "0,1"), ""},
        {czujnik(0, "Z-1", "mm", "10", "0", "0,1", "0,1"), ""},
        {czujnik(0, "Z-2", "mm", "100000", "1", "0,000001", "0,1"), ""},
        {czujnik(0, "Z-3", "mm", "abc", "1", "0,1", "0,1"), "'abc' nie jest"},
    };
    for (const auto& p : przypadki) {
        dane.write("czujniki.tvr", rejestr({p.linia}));
        ZniszczOkna();
        UtworzOkna();
        pokaz();
        Form1->ListView1->selectRow(0);
        okna.messages.clear();
        okna.modalRuns.clear();
        Odchylki = {7, 7};
        Form1->Button4->click();
        EXPECT_TRUE(okna.modalRuns.isEmpty()) << p.linia.constData();
        ASSERT_EQ(okna.messages.size(), 1u) << p.linia.constData();
        EXPECT_EQ(okna.messages[0].title, QStringLiteral("Tarvena"));
        EXPECT_TRUE(okna.messages[0].text.startsWith(QString::fromUtf8(p.poczatek)))
            << okna.messages[0].text.toStdString();
        EXPECT_EQ(Odchylki, (TOdchylki{7, 7})) << p.linia.constData();
        EXPECT_EQ(dane.read("sprawdze.tvr"), kPustaBaza);
    }
}

// A check appended to a file that is not the check database would be stored
// where no list ever shows it: refused before the operator measures, and a
// re-saved table before its parameters are typed.
TEST_F(CheckProcedure, ACheckDatabaseThatIsNotOneRefusesTheCheckBeforeAnythingIsMeasured) {
    const struct {
        QByteArray plik;
        bool bladOdczytu;
        const char* komunikat;
    } przypadki[] = {
        {QByteArray(kPustaBaza).replace("[Baza sprawdzen]", "[Baza czujnikow]"), false,
         "Nieprawidlowy format pliku sprawdze.tvr"},
        {"\x01\x7f garbage;;;\r\n0;1;2;", false, "Nieprawidlowy format pliku sprawdze.tvr"},
        {kPustaBaza, true, "Nie można otworzyć pliku sprawdze.tvr"},
    };
    for (const auto& p : przypadki) {
        dane.write("sprawdze.tvr", p.plik);
        for (const bool zTabeli : {false, true}) {
            okna.messages.clear();
            okna.modalRuns.clear();
            {
                FaultyDisk dysk;
                if (p.bladOdczytu) {
                    dysk.badFile = "sprawdze.tvr";
                    dysk.badFrom = 0;
                }
                if (zTabeli) {
                    Form1->CheckBox1->click();  // unlocked
                    Form1->CheckBox1->click();  // locked again: the table is stored as a new check
                } else {
                    Form1->Button4->click();
                }
            }
            EXPECT_TRUE(okna.modalRuns.isEmpty()) << p.komunikat << zTabeli;
            EXPECT_EQ(okna.texts(), QStringList{QString::fromUtf8(p.komunikat)}) << zTabeli;
            EXPECT_EQ(dane.read("sprawdze.tvr"), p.plik) << p.komunikat << zTabeli;
            EXPECT_EQ(Form1->ListView2->rowCount(), 0);
        }
    }
}

// The check list: a gauge's stored checks, and a stored check loaded.
class CheckList : public CheckProcedure {
protected:
    void SetUp() override {
        CheckProcedure::SetUp();
        // Gauge 0 has two checks with one key; gauge 1 one check.
        const QByteArray reszta = ";0;1;1;0;-;-;-;1;2;0;0;0;0;0;0;";
        dane.write("sprawdze.tvr", kPustaBaza + "\r\n0;K;01.02.2026;Ewa;4" + reszta + "\r\n1;C/1;03.02.2026;Jan;4" +
                                       reszta + "\r\n0;K;01.02.2026;Ewa;4;5;6;7;8;-;-;-;1;2;3;0;0;0;0;0;");
        ZniszczOkna();
        UtworzOkna();
        pokaz();
    }
};

TEST_F(CheckList, SelectingAGaugeListsOnlyItsChecksInTheirOrder) {
    Form1->ListView1->selectRow(0);
    ASSERT_EQ(Form1->ListView2->rowCount(), 2);
    EXPECT_EQ(Form1->ListView2->caption(1), QStringLiteral("K"));
    Form1->ListView2->selectRow(1);  // shown in the table
    ASSERT_EQ(Form1->StringGrid1->cell(1, 1), QStringLiteral("5"));
    Form1->ListView1->selectRow(1);
    ASSERT_EQ(Form1->ListView2->rowCount(), 1);
    EXPECT_EQ(Form1->ListView2->caption(0), QStringLiteral("C/1"));
    EXPECT_EQ(Form1->ListView2->subItem(0, 1), QStringLiteral("Jan"));
    EXPECT_EQ(Form1->StringGrid1->cell(1, 1), QString());                  // the data cells are emptied
    EXPECT_EQ(Form1->StringGrid1->cell(0, 1), QStringLiteral("0.000 G"));  // the labels stay
    EXPECT_TRUE(okna.messages.empty());
}

TEST_F(CheckList, ACheckIsLoadedTheLaterOfTwoEqualKeysWithItsUnitsAxisTitles) {
    Form1->ListView1->selectRow(0);
    Form1->ListView2->selectRow(0);
    EXPECT_EQ(Odchylki, (TOdchylki{5, 6, 7, 8}));
    EXPECT_EQ(Form1->Wyniki, (TWyniki{3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Form1->Chart1->model().bottomAxisTitle, QStringLiteral("mm"));
    EXPECT_EQ(Form1->Chart1->model().leftAxisTitle, QStringLiteral("1/1000 mm"));
    EXPECT_EQ(Form1->StringGrid1->cell(1, 1), QStringLiteral("5"));
    EXPECT_EQ(Form1->StringGrid1->cell(1, 2), QStringLiteral("8"));

    Form1->ListView1->selectRow(1);
    Form1->ListView2->selectRow(0);
    EXPECT_EQ(Odchylki, (TOdchylki{0, 1, 1, 0}));
    EXPECT_EQ(Form1->Chart1->model().bottomAxisTitle, QStringLiteral("cal"));
    EXPECT_EQ(Form1->Chart1->model().leftAxisTitle, QStringLiteral("1/100000 cala"));
    EXPECT_TRUE(okna.messages.empty()) << okna.texts().join('|').toStdString();
}

TEST_F(CheckList, EveryWayOfFillingTheChartTitlesItInTheUnitsOfTheGaugeOnShow) {
    const auto tytuly = [] {
        const platform::ChartModel& m = Form1->Chart1->model();
        return (m.bottomAxisTitle + " | " + m.leftAxisTitle).toStdString();
    };
    const std::string mm = "mm | 1/1000 mm";
    const auto wczytajCalowe = [&] {
        Form1->ListView1->selectRow(1);
        Form1->ListView2->selectRow(0);
        ASSERT_EQ(tytuly(), "cal | 1/100000 cala");
        Form1->ListView1->selectRow(0);
    };

    // The first check of a run, with nothing loaded before it.
    Form1->ListView1->selectRow(0);
    mierz({0, 1, 2, 1, 0, 1, 2, 3, 1, 0});
    parametry({"1", "1", "1", "1", "1", "N/1", "Ola"});
    Form1->Button4->click();
    ASSERT_EQ(okna.modalRuns, (QStringList{"Form4", "Form5"}));
    EXPECT_EQ(tytuly(), mm) << "first check";

    // A check run after an inch check was on show.
    wczytajCalowe();
    mierz({0, 1, 2, 1, 0, 1, 2, 3, 1, 0});
    parametry({"1", "1", "1", "1", "1", "N/2", "Ola"});
    Form1->Button4->click();
    EXPECT_EQ(tytuly(), mm) << "new check";

    // A table typed in and re-saved after an inch check was on show.
    wczytajCalowe();
    Form1->CheckBox1->click();
    Form1->StringGrid1->setCell(1, 1, "4");
    parametry({"1", "1", "1", "1", "1", "N/3", "Ola"});
    Form1->CheckBox1->click();
    EXPECT_EQ(Form1->ListView2->caption(Form1->ListView2->rowCount() - 1), QStringLiteral("N/3"));
    EXPECT_EQ(tytuly(), mm) << "re-saved table";
}

TEST_F(CheckList, AGaugeWithChecksChosenByAClickKeepsItsScaleInTheGaugeDialog) {
    const QRect wiersz = Form1->ListView1->visualItemRect(Form1->ListView1->topLevelItem(0));
    QTest::mouseClick(Form1->ListView1->viewport(), Qt::LeftButton, {}, wiersz.center());
    ASSERT_EQ(Form1->ListView1->selectedRow(), 0);
    ASSERT_EQ(Form1->ListView2->rowCount(), 2);
    okna.onNextModal([](QDialog&) {
        EXPECT_TRUE(Form2->Edit4->isReadOnly() && Form2->Edit5->isReadOnly() && Form2->Edit6->isReadOnly());
        EXPECT_FALSE(Form2->ComboBox2->isEnabled());
        return platform::mrCancel;
    });
    Form1->Button2->click();
    EXPECT_EQ(okna.pendingModals(), 0);
}

}  // namespace
