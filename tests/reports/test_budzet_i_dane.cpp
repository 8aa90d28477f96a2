// "Budżet niepewności…" and "Dane świadectwa…": the model, the expanded
// uncertainties of the force and of the indications, and the number of
// readings of the scatter, saved as typed and refused with the dialog's
// message when they cannot be computed with; a file of the older form is
// rewritten in the present one only by a save.

#include "reports/Unit10.h"
#include "reports/Unit11.h"
#include "support/AppFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Converts a UTF-8 literal to QString so that expected texts with Polish letters compare equal to
// the dialogs' texts.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// A budget file in the older form: six columns ending at Regula, and one line of values with no
// model and no U/k pairs.
const QByteArray kBudzetBezModelu =
    "[Budzet niepewnosci]\r\nU_wzorca_um;k_wzorca;Rozdzielczosc_odczytu;Roznica_temperatur_C;"
    "Roznica_wspolczynnikow_1e-6_K;Regula;\r\n0,8;2;0,2;0,5;1,0;0;\r\n";
// The header and column line of the present form, which adds Model and the force's and the
// indications' U and k; every file saved in this test is this followed by one value line.
const QByteArray kPoczatekBudzetu =
    "[Budzet niepewnosci]\r\nU_wzorca_um;k_wzorca;Rozdzielczosc_odczytu;Roznica_temperatur_C;"
    "Roznica_wspolczynnikow_1e-6_K;Regula;Model;U_nacisku_N;k_nacisku;U_wskazan_um;k_wskazan;\r\n";

class CertificateDialogs : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Each test starts from the older file, so the dialog's first open must read the older
        // form.
        dane.write("niepewn.tvr", kBudzetBezModelu);
    }
};

TEST_F(CertificateDialogs, TheBudgetShowsAnOlderFileAsTheSimpleModelAndSavesWhatIsTyped) {
    // One case per save: the model index to pick, the four texts to type, and the value line the
    // file must then hold.
    const struct {
        const char* dlaczego;
        int model;
        const char *uN, *kN, *uW, *kW;
        const char* linia;
    } przypadki[] = {
        {"nothing changed but saved", 0, "", "", "", "", "0,8;2;0,2;0,5;1,0;0;0;;;;;"},
        {"Monte Carlo, both pairs empty", 1, "", "", "", "", "0,8;2;0,2;0,5;1,0;0;1;;;;;"},
        {"both pairs", 0, "0,02", "2", "0,5", "1,65", "0,8;2;0,2;0,5;1,0;0;0;0,02;2;0,5;1,65;"},
        {"the indications' pair alone, typed with blanks", 1, " ", "", " 0,5", "2 ", "0,8;2;0,2;0,5;1,0;0;1;;;0,5;2;"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.dlaczego);
        // The file is rewritten and the windows made again so that each case starts from the older
        // file rather than from what the previous case saved.
        dane.write("niepewn.tvr", kBudzetBezModelu);
        ZniszczOkna();
        UtworzOkna();
        // Runs while the dialog is modal. It first checks that the older line opens as model 0
        // with the four new fields empty, then types the case and accepts it.
        okna.onNextModal([&p](QDialog&) {
            EXPECT_EQ(Form10->Edit1->text(), q("0,8"));
            EXPECT_EQ(Form10->ComboBox2->currentText(), q("prosty (U = 2·√2·u)"));
            for (QLineEdit* e : {Form10->Edit6, Form10->Edit7, Form10->Edit8, Form10->Edit9})
                EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
            Form10->ComboBox2->setCurrentIndex(p.model);
            Form10->Edit6->setText(q(p.uN));
            Form10->Edit7->setText(q(p.kN));
            Form10->Edit8->setText(q(p.uW));
            Form10->Edit9->setText(q(p.kW));
            // Button1 saves and closes the dialog; returning mrNone leaves the result to that
            // button.
            Form10->Button1->click();
            return platform::mrNone;
        });
        EXPECT_EQ(Form10->Edytuj(), platform::mrOk);
        EXPECT_TRUE(okna.messages.empty()) << okna.texts().join('|').toStdString();
        // In the last case, the blanks around " 0,5" and "2 " are dropped and the lone " " of the
        // force's U is saved as an empty field, giving ";;;0,5;2;".
        EXPECT_EQ(dane.read("niepewn.tvr"), kPoczatekBudzetu + p.linia + "\r\n");
    }
    // The two models by their Polish names, in the order of the file's numbers.
    ASSERT_EQ(Form10->ComboBox2->count(), 2);
    EXPECT_EQ(Form10->ComboBox2->itemText(1), q("Monte Carlo (GUM-S1)"));
    // Saved, the dialog opens on what it saved.
    okna.onNextModal([](QDialog&) {
        EXPECT_EQ(Form10->ComboBox2->currentIndex(), 1);
        EXPECT_EQ(Form10->Edit8->text(), q("0,5"));
        EXPECT_EQ(Form10->Edit9->text(), q("2"));
        // Cancelled, so nothing is written.
        return platform::mrCancel;
    });
    Form10->Edytuj();
}

TEST_F(CertificateDialogs, TheBudgetRefusesAHalfPairOrAFactorOfZeroAndKeepsTheFile) {
    const struct {
        const char* dlaczego;
        const char *uN, *kN, *uW, *kW;
        // The field's label that the warning names, which is not always the field that was typed:
        // a lone U names the missing k, a lone k names the missing U.
        const char* pole;
    } przypadki[] = {
        {"U of the force alone", "0,02", "", "", "", "Współczynnik rozszerzenia nacisku k"},
        {"k of the indications alone", "", "", "", "2", "Niepewność pomiaru wskazań U [µm]"},
        {"k of the force 0", "0,02", "0", "", "", "Współczynnik rozszerzenia nacisku k"},
        {"a decimal point in U of the indications", "", "", "0.5", "2", "Niepewność pomiaru wskazań U [µm]"},
        {"a negative U of the force", "-0,02", "2", "", "", "Niepewność pomiaru nacisku U [N]"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.dlaczego);
        // Cleared per case so the single expected message belongs to this case.
        okna.messages.clear();
        okna.onNextModal([&p](QDialog&) {
            Form10->Edit6->setText(q(p.uN));
            Form10->Edit7->setText(q(p.kN));
            Form10->Edit8->setText(q(p.uW));
            Form10->Edit9->setText(q(p.kW));
            // A refused input keeps the dialog modal; Button2 then closes it, so Edytuj returns
            // mrCancel.
            Form10->Button1->click();
            EXPECT_TRUE(platform::runningModally(*Form10));
            Form10->Button2->click();
            return platform::mrNone;
        });
        EXPECT_EQ(Form10->Edytuj(), platform::mrCancel);
        ASSERT_EQ(okna.messages.size(), 1u);
        // One template serves every refusal, with only the field's label substituted for %1.
        EXPECT_EQ(okna.messages[0].text, q("Pole \"%1\" musi zawierać liczbę nieujemną z przecinkiem dziesiętnym "
                                           "(np. 0,5); współczynnik rozszerzenia większą od zera.")
                                             .arg(q(p.pole)));
        EXPECT_EQ(okna.messages[0].title, q("Ostrzeżenie"));
        // The file stays in its older form byte for byte: a refusal writes nothing, not even the
        // present header.
        EXPECT_EQ(dane.read("niepewn.tvr"), kBudzetBezModelu);
    }
}

// danesw.tvr of two checks' lines written before the model.
const QByteArray kDaneBezModelu =
    "[Dane swiadectw]\r\nNr_ewidencyjny;Nr_dokumentu;Data;Sprawdzajacy;Temperatura_C;Wilgotnosc_proc;Zglaszajacy;"
    "Wzorzec_nr_fabr;Wzorzec_swiadectwo;U_wzorca_um;k_wzorca;Rozdzielczosc_odczytu;Roznica_temperatur_C;"
    "Roznica_wspolczynnikow_1e-6_K;Regula;\r\n"
    "CZ-1;KC/1;02.02.2026;Anna Nowak;20,1;45;Firma;G-1;M-7;1,0;2;0,2;0,5;1,0;1;\r\n"
    "CZ-2;KC/2;03.02.2026;Anna Nowak;20,2;44;Firma;G-1;M-7;1,0;2;0,2;0,5;1,0;1;\r\n";
// The present column line of danesw.tvr, with 21 columns; the older one stops at Regula after 15.
const QByteArray kKolumnyDanych =
    "Nr_ewidencyjny;Nr_dokumentu;Data;Sprawdzajacy;Temperatura_C;Wilgotnosc_proc;Zglaszajacy;Wzorzec_nr_fabr;"
    "Wzorzec_swiadectwo;U_wzorca_um;k_wzorca;Rozdzielczosc_odczytu;Roznica_temperatur_C;"
    "Roznica_wspolczynnikow_1e-6_K;Regula;Model;U_nacisku_N;k_nacisku;U_wskazan_um;k_wskazan;"
    "Liczba_odczytow_rozrzutu;";
// The key of the first check's line: register number, document, date and checker.
const reports::KluczSwiadectwa kPierwszy{"CZ-1", "KC/1", "02.02.2026", "Anna Nowak"};

TEST_F(CertificateDialogs, TheCertificateDataTakeTheNumberOfReadingsAndTheLineSavedTakesThePresentForm) {
    dane.write("danesw.tvr", kDaneBezModelu);
    // Types the number of readings and saves. If the save is refused, the dialog is still modal
    // and Button2 cancels it. Returns what Edytuj returned.
    const auto zapisz = [&](const char* n) {
        okna.onNextModal([n](QDialog&) {
            Form11->Edit5->setText(q(n));
            Form11->Button1->click();
            if (platform::runningModally(*Form11)) Form11->Button2->click();
            return platform::mrNone;
        });
        return Form11->Edytuj(kPierwszy);
    };
    // The older line has no number of readings, so the field opens empty.
    okna.onNextModal([](QDialog&) {
        EXPECT_TRUE(Form11->Edit5->text().isEmpty());
        // The budget the older line keeps, as the certificate takes it.
        EXPECT_TRUE(
            Form11->Label2->text().contains(q("model: prosty, nacisku: prosta akceptacja, wskazań: prosta "
                                              "akceptacja")))
            << Form11->Label2->text().toStdString();
        return platform::mrCancel;
    });
    Form11->Edytuj(kPierwszy);
    // Opening and cancelling leaves the older file untouched.
    EXPECT_EQ(dane.read("danesw.tvr"), kDaneBezModelu);

    // Saved as it was, the line takes the present form with the budget it
    // kept; the other check's line stays as it was written.
    const QByteArray druga = "CZ-2;KC/2;03.02.2026;Anna Nowak;20,2;44;Firma;G-1;M-7;1,0;2;0,2;0,5;1,0;1;\r\n";
    // The expected file after saving CZ-1: the present header, CZ-1's 15 fields followed by model
    // 0, four empty components and n, and CZ-2 still in its older 15-field form. One file thus
    // mixes both forms.
    const auto plik = [&](const char* n) {
        return "[Dane swiadectw]\r\n" + kKolumnyDanych + "\r\nCZ-1;KC/1;02.02.2026;Anna Nowak;20,1;45;Firma;G-1;M-7;" +
               "1,0;2;0,2;0,5;1,0;1;0;;;;;" + n + ";\r\n" + druga;
    };
    // Even an unchanged, empty number rewrites the saved line in the present form.
    EXPECT_EQ(zapisz(""), platform::mrOk);
    EXPECT_EQ(dane.read("danesw.tvr"), plik(""));
    EXPECT_EQ(zapisz("7"), platform::mrOk);
    EXPECT_EQ(dane.read("danesw.tvr"), plik("7"));

    // 1 and 11 lie outside 2 to 10, 7,5 is not a whole number and siedem is not a number at all.
    for (const char* zla : {"1", "11", "7,5", "siedem"}) {
        SCOPED_TRACE(zla);
        okna.messages.clear();
        EXPECT_EQ(zapisz(zla), platform::mrCancel);
        ASSERT_EQ(okna.messages.size(), 1u);
        EXPECT_EQ(okna.messages[0].text, q("Pole \"Liczba odczytów rozrzutu wskazań\" zawiera \"%1\". Wpisz liczbę "
                                           "całkowitą od 2 do 10 albo zostaw je puste.")
                                             .arg(q(zla)));
        EXPECT_EQ(okna.messages[0].title, q("Ostrzeżenie"));
        // Each refusal leaves the file as the last accepted save wrote it, with 7.
        EXPECT_EQ(dane.read("danesw.tvr"), plik("7"));
    }

    // Reopened, the dialog shows the number it saved.
    okna.onNextModal([](QDialog&) {
        EXPECT_EQ(Form11->Edit5->text(), q("7"));
        return platform::mrCancel;
    });
    Form11->Edytuj(kPierwszy);
    // Emptied, the line keeps its present form: the certificate takes 5.
    okna.messages.clear();
    EXPECT_EQ(zapisz(""), platform::mrOk);
    EXPECT_EQ(dane.read("danesw.tvr"), plik(""));
    EXPECT_TRUE(okna.messages.empty()) << okna.texts().join('|').toStdString();
}

}  // namespace
