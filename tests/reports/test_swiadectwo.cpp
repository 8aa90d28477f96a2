// The certificate's texts in swiadect.tvr: escaping, the file's framing, a
// damaged or missing file, and "Treść świadectwa" saving what was typed.

#include "reports/TrescSwiadectwa.h"
#include "reports/Unit8.h"
#include "support/AppFixture.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Tests the certificate texts file: encoding and decoding a single text, formatting and parsing
// the whole file, and the Form8 dialog that reads and saves it. The file-level tests call the
// reports functions directly on texts built by rozne. The fixture tests write swiadect.tvr into
// the data folder and rebuild the windows so Form8 reads it afresh. Each modal dialog is scripted
// with okna.onNextModal before Edytuj opens it. Shown messages are collected in okna.messages,
// which tests clear before the step they check.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

using reports::OdczytSwiadectwa;
using reports::TekstySwiadectwa;

// Gives each of the kLiczbaTekstow texts its own wording, "Tekst k", so a text lost or moved to
// another memo breaks the comparison. Index 0 is written as Memo1 and each index k from 1 as Memo
// k+2, so "Tekst 3" sits on the Memo5 line.
TekstySwiadectwa rozne() {
    TekstySwiadectwa t;
    for (int k = 0; k < reports::kLiczbaTekstow; ++k) t[k] = q("Tekst %1").arg(k);
    return t;
}

TEST(CertificateFile, EveryTextAMemoCanHoldComesBackExactly) {
    // Each one could end a field or a line, or be mistaken for an escape.
    const char* const teksty[] = {
        "",         "a;b;",        "pierwszy\ndrugi\ntrzeci", "\\",    "\\n is not a line end", "\\s;\\\\",
        "koniec\n", "CR LF\r\nxy", "Zażółć gęślą jaźń °",     "\n\n;;"};
    for (const char* t : teksty) {
        // The encoded form must hold no semicolon, LF or CR, because these end a field and a line
        // in the file.
        const QString zakodowany = reports::zakodujTekstSwiadectwa(q(t));
        EXPECT_FALSE(zakodowany.contains(QLatin1Char(';'))) << t;
        EXPECT_FALSE(zakodowany.contains(QLatin1Char('\n'))) << t;
        EXPECT_FALSE(zakodowany.contains(QLatin1Char('\r'))) << t;
        EXPECT_EQ(reports::odkodujTekstSwiadectwa(zakodowany), q(t)) << t;

        // Index 3 is set among distinct neighbours, so a text that leaks into the next field or
        // line changes a neighbour and fails the equality.
        TekstySwiadectwa zapis = rozne();
        zapis[3] = q(t);
        TekstySwiadectwa odczyt;
        EXPECT_EQ(reports::parsujTrescSwiadectwa(reports::formatujTrescSwiadectwa(zapis), odczyt),
                  OdczytSwiadectwa::Wczytano)
            << t;
        EXPECT_EQ(odczyt, zapis) << t;
    }
    // A trailing lone backslash, or a backslash before anything other than the escapes the encoder
    // emits, decodes to a false result. The escapes are case-sensitive, so \S and \N are refused.
    for (const char* zly : {"abc\\", "\\x", "\\S", "\\N"}) EXPECT_FALSE(reports::odkodujTekstSwiadectwa(q(zly))) << zly;
}

TEST(CertificateFile, BytesAreWindows1250WithCrLf) {
    TekstySwiadectwa t = rozne();
    // In the Memo1 line this text shows ';' written as \s, the line break as \n and the backslash
    // as \\.
    t[0] = q("Łódź;\nx\\");
    const QByteArray plik = reports::formatujTrescSwiadectwa(t);
    EXPECT_TRUE(plik.startsWith("[Tresc swiadectwa]\r\nPole;Tekst;\r\nMemo1;\xA3\xF3\x64\x9F\\s\\nx\\\\;\r\nMemo3;"));
    EXPECT_TRUE(plik.endsWith("\r\nMemo8;Tekst 6;\r\nMemo9;Tekst 7;\r\nMemo10;Tekst 8;\r\nMemo11;Tekst 9;\r\n"));
    // The header, the column line and ten memo lines make 12 lines. The equal CRLF count shows
    // every LF has a CR before it.
    EXPECT_EQ(plik.count('\n'), 12);
    EXPECT_EQ(plik.count("\r\n"), 12);
    // LF-only line ends, as an editor may leave them, read the same.
    QByteArray lf = plik;
    lf.replace("\r\n", "\n");
    TekstySwiadectwa odczyt;
    EXPECT_EQ(reports::parsujTrescSwiadectwa(lf, odczyt), OdczytSwiadectwa::Wczytano);
    EXPECT_EQ(odczyt, t);
}

TEST(CertificateFile, DamagedFileIsRefusedWhole) {
    const QByteArray dobry = reports::formatujTrescSwiadectwa(rozne());
    // Removes one whole memo line, terminator included, from a good file.
    auto bez = [&](const QByteArray& linia) { return QByteArray(dobry).replace(linia, ""); };
    struct Przypadek {
        const char* nazwa;
        QByteArray plik;
    };
    // Each case breaks one rule: the header must match exactly, each memo must appear exactly
    // once, Memo2 is not a memo of the file, and every field must end with an unescaped ';'.
    const Przypadek przypadki[] = {
        {"empty", QByteArray()},
        {"header in other case", QByteArray(dobry).replace("[Tresc swiadectwa]", "[tresc swiadectwa]")},
        {"header with a space", QByteArray(dobry).replace("[Tresc swiadectwa]", "[Tresc swiadectwa] ")},
        {"a memo missing", bez("Memo5;Tekst 3;\r\n")},
        {"the compliance text missing", bez("Memo8;Tekst 6;\r\n")},
        {"the non-compliance text twice", dobry + "Memo9;Tekst 7;\r\n"},
        {"the non-compliance text badly escaped", QByteArray(dobry).replace("Tekst 7", "Tekst \\7")},
        {"a memo twice", dobry + "Memo5;Tekst 3;\r\n"},
        {"unknown memo", dobry + "Memo2;x;\r\n"},
        {"bad escape", QByteArray(dobry).replace("Tekst 3", "Tekst \\3")},
        {"raw semicolon", QByteArray(dobry).replace("Tekst 3", "Tekst;3")},
        {"field not ended", QByteArray(dobry).replace("Tekst 3;", "Tekst 3")},
    };
    for (const Przypadek& p : przypadki) {
        // The target starts as the samples, so a parser that filled some texts before finding the
        // fault would fail the second check.
        TekstySwiadectwa t = reports::przykladoweTekstySwiadectwa();
        EXPECT_EQ(reports::parsujTrescSwiadectwa(p.plik, t), OdczytSwiadectwa::ZlyFormat) << p.nazwa;
        EXPECT_EQ(t, reports::przykladoweTekstySwiadectwa()) << p.nazwa;
    }
}

// A lab's file from before the text of non-compliance (seven texts), or
// before the method's document and the requirements' standard (eight): the texts it
// holds stand, the others take their sample wording, and it is written back
// as it was, with as many texts as it held, until saved.
TEST(CertificateFile, FilesOfTheEarlierTextsStillReadAndComeBackAsTheyWere) {
    const QByteArray dziesiec = reports::formatujTrescSwiadectwa(rozne());
    // Eight drops the last two memo lines, and seven also drops Memo9.
    const QByteArray osiem = QByteArray(dziesiec).replace("Memo10;Tekst 8;\r\nMemo11;Tekst 9;\r\n", "");
    const QByteArray siedem = QByteArray(osiem).replace("Memo9;Tekst 7;\r\n", "");
    const struct {
        const char* dlaczego;
        QByteArray plik;
        int liczba;
    } przypadki[] = {{"seven", siedem, 7}, {"eight", osiem, 8}, {"ten", dziesiec, 10}};
    const TekstySwiadectwa przyklady = reports::przykladoweTekstySwiadectwa();
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.dlaczego);
        // The header and column line, plus one line per text: seven texts give 9 CRLFs.
        ASSERT_EQ(p.plik.count("\r\n"), 2 + p.liczba);
        TekstySwiadectwa odczyt;
        int liczba = 0;
        // The third argument receives how many texts the file held.
        ASSERT_EQ(reports::parsujTrescSwiadectwa(p.plik, odczyt, &liczba), OdczytSwiadectwa::Wczytano);
        EXPECT_EQ(liczba, p.liczba);
        TekstySwiadectwa oczekiwane = rozne();
        // Texts from the held count onward take the sample wording. For eight, indices 8 and 9
        // come from the samples.
        for (int k = p.liczba; k < reports::kLiczbaTekstow; ++k) oczekiwane[k] = przyklady[k];
        EXPECT_EQ(odczyt, oczekiwane);
        // Formatting with the held count gives the file back byte for byte, so a file that is only
        // read is not widened.
        EXPECT_EQ(reports::formatujTrescSwiadectwa(odczyt, liczba), p.plik);
        // Saved, it holds them all.
        EXPECT_EQ(reports::formatujTrescSwiadectwa(odczyt), reports::formatujTrescSwiadectwa(oczekiwane));
    }
    // The sample non-compliance text must contain the kMiejsceNiespelnionych placeholder.
    EXPECT_TRUE(przyklady[reports::kNiezgodnosc].contains(QString::fromUtf8(reports::kMiejsceNiespelnionych)));
    EXPECT_EQ(przyklady[reports::kMetoda], q("Procedura wzorcowania PW-01, wydanie 1"));
    EXPECT_EQ(przyklady[reports::kSpecyfikacja], q("PN-EN ISO 463:2006"));
    // The texts in any order, the tenth among them.
    QList<QByteArray> linie = dziesiec.split('\n');
    // Splitting on LF leaves a CR on each piece. Index 2 is the Memo1 line and index 11 the Memo11
    // line, so the tenth text moves first.
    std::swap(linie[2], linie[11]);
    TekstySwiadectwa odczyt;
    ASSERT_EQ(reports::parsujTrescSwiadectwa(linie, odczyt), OdczytSwiadectwa::Wczytano);
    EXPECT_EQ(odczyt, rozne());
}

TEST(CertificateFile, ShippedFileHoldsTheSampleTexts) {
    // TARVENA_DATA is the build's path to the data folder shipped with the program.
    QFile plik(QStringLiteral(TARVENA_DATA "/swiadect.tvr"));
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    const QByteArray bajty = plik.readAll();
    // The shipped file must equal the formatted samples exactly, so changing any sample wording
    // means rewriting this file too.
    EXPECT_EQ(bajty, reports::formatujTrescSwiadectwa(reports::przykladoweTekstySwiadectwa()));
}

class CertificateTextsFile : public AppFixture {
protected:
    // Types `teksty` into the dialog and presses "&Zapisz"; then "&Anuluj"
    // when the dialog stayed open.
    int zapisz(const TekstySwiadectwa& teksty) {
        // The handler returns mrNone, so the dialog's result comes from the clicked buttons. If
        // the save fails the dialog is still running modally, and Button2 closes it with mrCancel.
        okna.onNextModal([teksty](QDialog&) {
            Form8->UstawTeksty(teksty);
            Form8->Button1->click();
            if (platform::runningModally(*Form8)) Form8->Button2->click();
            return platform::mrNone;
        });
        // Gives mrOk when the texts were saved and mrCancel when the save was refused.
        return Form8->Edytuj();
    }
};

TEST_F(CertificateTextsFile, MissingOrDamagedFileGivesItsMessageAndTheSamples) {
    struct Przypadek {
        const char* nazwa;
        std::optional<QByteArray> plik;
        const char* komunikat;
    };
    const Przypadek przypadki[] = {
        {"missing", std::nullopt, "Nie można otworzyć pliku swiadect.tvr"},
        {"wrong header", QByteArray("[Baza czujnikow]\r\nPole;Tekst;\r\n"), "Nieprawidlowy format pliku swiadect.tvr"},
        {"damaged", reports::formatujTrescSwiadectwa(rozne()).replace("Tekst 2", "\\q"),
         "Nieprawidlowy format pliku swiadect.tvr"},
    };
    for (const Przypadek& p : przypadki) {
        // Rebuilding the windows for each case makes Form8 read the file anew and say its message
        // again.
        ZniszczOkna();
        UtworzOkna();
        if (p.plik)
            dane.write("swiadect.tvr", *p.plik);
        else
            QFile::remove(dane.path("swiadect.tvr"));
        // Drops messages from the setup, so only those from reading the file are counted.
        okna.messages.clear();
        EXPECT_EQ(Form8->ZapisaneTeksty(), reports::przykladoweTekstySwiadectwa()) << p.nazwa;
        // Said once a run, not each time the texts are needed.
        EXPECT_EQ(Form8->ZapisaneTeksty(), reports::przykladoweTekstySwiadectwa()) << p.nazwa;
        // Exactly one message despite two reads, with the samples returned both times.
        ASSERT_EQ(okna.messages.size(), 1u) << p.nazwa;
        EXPECT_EQ(okna.messages[0].text, q(p.komunikat)) << p.nazwa;
        EXPECT_EQ(okna.messages[0].title, q("Tarvena")) << p.nazwa;
        EXPECT_EQ(okna.messages[0].icon, platform::Icon::None) << p.nazwa;
    }
}

TEST_F(CertificateTextsFile, SavedTextsComeBackInTheNextRun) {
    dane.write("swiadect.tvr", reports::formatujTrescSwiadectwa(reports::przykladoweTekstySwiadectwa()));
    TekstySwiadectwa t = reports::przykladoweTekstySwiadectwa();
    // Index 2 is shown in Memo4. The text mixes ';', line breaks and a backslash, so all three
    // escapes are saved and read back.
    t[2] = q("Metoda; wg instrukcji\nwiersz drugi\nwiersz trzeci \\ koniec");
    EXPECT_EQ(zapisz(t), platform::mrOk);
    EXPECT_TRUE(okna.messages.empty()) << okna.texts().join('|').toStdString();
    EXPECT_EQ(dane.read("swiadect.tvr"), reports::formatujTrescSwiadectwa(t));
    // The save must leave no swiadect.tvr.nowy behind in the data folder.
    EXPECT_FALSE(dane.exists("swiadect.tvr.nowy"));

    ZniszczOkna();
    UtworzOkna();
    // New windows read the saved file, and the memo shows the text decoded.
    EXPECT_EQ(Form8->ZapisaneTeksty(), t);
    okna.onNextModal([](QDialog&) {
        EXPECT_EQ(Form8->Memo4->toPlainText(), q("Metoda; wg instrukcji\nwiersz drugi\nwiersz trzeci \\ koniec"));
        return platform::mrCancel;
    });
    EXPECT_EQ(Form8->Edytuj(), platform::mrCancel);
}

// The lab's file of eight texts stays so while the dialog only looks;
// saved, it holds the method's document and the requirements' standard as typed.
TEST_F(CertificateTextsFile, AFileOfEightTextsShowsTheTwoNewOnesAndSavedHoldsTen) {
    const QByteArray osiem =
        reports::formatujTrescSwiadectwa(rozne()).replace("Memo10;Tekst 8;\r\nMemo11;Tekst 9;\r\n", "");
    dane.write("swiadect.tvr", osiem);
    okna.onNextModal([](QDialog&) {
        EXPECT_EQ(Form8->Memo9->toPlainText(), q("Tekst 7"));
        EXPECT_EQ(Form8->Memo10->toPlainText(), q("Procedura wzorcowania PW-01, wydanie 1"));
        EXPECT_EQ(Form8->Memo11->toPlainText(), q("PN-EN ISO 463:2006"));
        return platform::mrCancel;
    });
    EXPECT_EQ(Form8->Edytuj(), platform::mrCancel);
    // Opening and cancelling leaves the eight-text file untouched.
    EXPECT_EQ(dane.read("swiadect.tvr"), osiem);

    okna.onNextModal([](QDialog&) {
        Form8->Memo10->setPlainText(q("PW-07; wydanie 3"));
        Form8->Memo11->setPlainText(q("PN-EN ISO 463:2006\nwymagania producenta"));
        Form8->Button1->click();
        return platform::mrNone;
    });
    EXPECT_EQ(Form8->Edytuj(), platform::mrOk);
    EXPECT_TRUE(okna.messages.empty()) << okna.texts().join('|').toStdString();
    // The first eight lines stay as they were, and the two new texts are appended as Memo10 and
    // Memo11, with "; " as \s and the line break as \n.
    EXPECT_EQ(dane.read("swiadect.tvr"),
              osiem + "Memo10;PW-07\\s wydanie 3;\r\nMemo11;PN-EN ISO 463:2006\\nwymagania producenta;\r\n");
}

TEST_F(CertificateTextsFile, WhatCannotBeSavedLeavesTheFileAsItWas) {
    const QByteArray przed = reports::formatujTrescSwiadectwa(rozne());
    dane.write("swiadect.tvr", przed);
    TekstySwiadectwa t = rozne();
    // '°' fits the file's encoding, as its round trip in the first test shows; 'Ø' does not, and
    // it sits in index 3, shown as Memo5.
    t[3] = q("Temperatura 20 °C, Ø 8");
    EXPECT_EQ(zapisz(t), platform::mrCancel);
    ASSERT_EQ(okna.messages.size(), 1u);
    // The warning names the field by its caption and quotes the character that cannot be written.
    EXPECT_EQ(okna.messages[0].text,
              q("Pole \"Warunki środowiskowe\" zawiera znak \"Ø\", którego nie można zapisać w pliku danych."));
    EXPECT_EQ(okna.messages[0].title, q("Ostrzeżenie"));
    EXPECT_EQ(dane.read("swiadect.tvr"), przed);

    // Cancelled typing is gone the next time the dialog opens.
    okna.onNextModal([](QDialog&) {
        // The dialog shows the file's "Tekst 3", not the refused text.
        EXPECT_EQ(Form8->Memo5->toPlainText(), q("Tekst 3"));
        return platform::mrCancel;
    });
    Form8->Edytuj();

    // A file marked read-only is not replaced.
    okna.messages.clear();
    // With only owner read permission, the save gets the same message as a missing file, and the
    // file keeps its bytes.
    QFile::setPermissions(dane.path("swiadect.tvr"), QFile::ReadOwner);
    EXPECT_EQ(zapisz(rozne()), platform::mrCancel);
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(okna.messages[0].text, q("Nie można otworzyć pliku swiadect.tvr"));
    EXPECT_EQ(dane.read("swiadect.tvr"), przed);
    // Write permission is given back to the owner after the check.
    QFile::setPermissions(dane.path("swiadect.tvr"), QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace
