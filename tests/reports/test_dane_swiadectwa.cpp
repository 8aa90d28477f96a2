// danesw.tvr, what was measured with each check for its certificate: the
// bytes of the file, the files refused, and saving a check's line.

#include "reports/DaneSwiadectwa.h"
#include "support/FaultyDisk.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

using reports::DaneSwiadectwa;
using reports::OdczytDanychSwiadectw;

const QByteArray kPoczatek =
    "[Dane swiadectw]\r\nNr_ewidencyjny;Nr_dokumentu;Data;Sprawdzajacy;Temperatura_C;Wilgotnosc_proc;Zglaszajacy;"
    "Wzorzec_nr_fabr;Wzorzec_swiadectwo;U_wzorca_um;k_wzorca;Rozdzielczosc_odczytu;Roznica_temperatur_C;"
    "Roznica_wspolczynnikow_1e-6_K;Regula;\r\n";

DaneSwiadectwa dane(const char* nr, const char* dokument) {
    DaneSwiadectwa d;
    d.klucz = {QString::fromUtf8(nr), QString::fromUtf8(dokument), "12.01.2026", QString::fromUtf8("Łucja Żak")};
    d.temperatura = "20,1";
    d.wilgotnosc = "45";
    d.zglaszajacy = QString::fromUtf8("Zakład; Łódź\nul. Długa 5");
    d.wzorzecNr = "G\\123";
    d.wzorzecSwiadectwo = "M-7/2025";
    return d;
}

// dane("CZ-1", "Św/1") as its line: Windows-1250 letters, ";", the line end
// and the backslash escaped, the budget's texts as typed.
const QByteArray kLiniaCz1 =
    "CZ-1;\x8Cw/1;12.01.2026;\xA3ucja \xAF"
    "ak;20,1;45;Zak\xB3"
    "ad\\s \xA3\xF3"
    "d\x9F\\nul. D\xB3uga 5;G\\\\123;"
    "M-7/2025;1,0;2;0,2;0,5;1,0;1;";

TEST(CertificateDataFile, TheBytesOfAFileAndBackAgain) {
    DaneSwiadectwa druga = dane("CZ-2", "D/2");
    druga.zglaszajacy.clear();
    druga.budzet.uWzorca = "0,80";  // a copy of another budget, as typed
    druga.budzet.regula = "0";
    const std::vector<DaneSwiadectwa> linie = {dane("CZ-1", "Św/1"), druga};
    const QByteArray plik = reports::formatujDaneSwiadectw(linie);
    EXPECT_EQ(plik, kPoczatek + kLiniaCz1 +
                        "\r\nCZ-2;D/2;12.01.2026;\xA3ucja \xAF"
                        "ak;20,1;45;;G\\\\123;M-7/2025;"
                        "0,80;2;0,2;0,5;1,0;0;\r\n");
    EXPECT_EQ(reports::liniaDanychSwiadectwa(linie[0]), kLiniaCz1);

    for (const QByteArray& wersja : {plik, QByteArray(plik).replace("\r\n", "\n") + "\n\n"}) {
        std::vector<DaneSwiadectwa> wczytane;
        ASSERT_EQ(reports::parsujDaneSwiadectw(wersja, wczytane), OdczytDanychSwiadectw::Wczytano);
        EXPECT_EQ(wczytane, linie);
    }
    std::vector<DaneSwiadectwa> pusty;
    EXPECT_EQ(reports::parsujDaneSwiadectw(reports::formatujDaneSwiadectw({}), pusty), OdczytDanychSwiadectw::Wczytano);
    EXPECT_TRUE(pusty.empty());
}

TEST(CertificateDataFile, AFileNotOfThisFormatIsRefusedWhole) {
    const struct {
        QByteArray plik;
        const char* dlaczego;
    } przypadki[] = {
        {QByteArray(kPoczatek).replace("[Dane swiadectw]", "[dane swiadectw]") + kLiniaCz1, "another header"},
        {"", "an empty file"},
        {kPoczatek + QByteArray(kLiniaCz1).replace("CZ-1;", ""), "14 fields"},
        {kPoczatek + "X;" + kLiniaCz1, "16 fields"},
        {kPoczatek + kLiniaCz1.chopped(1), "the last field without its \";\""},
        {kPoczatek + QByteArray(kLiniaCz1).replace("\\n", "\\x"), "an escape that is none"},
        {kPoczatek + QByteArray(kLiniaCz1).replace("M-7/2025;", "M-7/2025\\;"), "a backslash ending a field"},
        {kPoczatek + QByteArray(kLiniaCz1).replace(";1,0;2;", ";1,0x;2;"), "a budget field that is no number"},
        {kPoczatek + QByteArray(kLiniaCz1).replace(";1,0;2;", ";1,0;0;"), "a coverage factor of 0"},
        {kPoczatek + QByteArray(kLiniaCz1).replace(";1,0;1;", ";1,0;2;"), "a rule that is neither 0 nor 1"},
        {kPoczatek + kLiniaCz1 + "\r\n" + QByteArray(kLiniaCz1).replace(";45;", ";-1;1;45;"),
         "a good line, then a bad one"},
    };
    for (const auto& p : przypadki) {
        std::vector<DaneSwiadectwa> linie = {dane("ZOSTAJE", "1")};
        EXPECT_EQ(reports::parsujDaneSwiadectw(p.plik, linie), OdczytDanychSwiadectw::ZlyFormat) << p.dlaczego;
        ASSERT_EQ(linie.size(), 1u) << p.dlaczego;
        EXPECT_EQ(linie[0].klucz.nrEwidencyjny, QStringLiteral("ZOSTAJE")) << p.dlaczego;
    }
}

TEST(CertificateDataFile, TheLastLineOfAKeyCounts) {
    DaneSwiadectwa pozniejsza = dane("CZ-1", "Św/1");
    pozniejsza.temperatura = "19,8";
    const std::vector<DaneSwiadectwa> linie = {dane("CZ-1", "Św/1"), dane("CZ-2", "Św/1"), pozniejsza};
    const DaneSwiadectwa* znaleziona = reports::znajdzDaneSwiadectwa(linie, pozniejsza.klucz);
    ASSERT_TRUE(znaleziona);
    EXPECT_EQ(znaleziona->temperatura, QStringLiteral("19,8"));
    reports::KluczSwiadectwa innaData = pozniejsza.klucz;
    innaData.data = "13.01.2026";
    EXPECT_EQ(reports::znajdzDaneSwiadectwa(linie, innaData), nullptr);
}

class SavingCertificateData : public ::testing::Test {
protected:
    TempDataFolder folder;
    ScriptedDialogs okna;
};

TEST_F(SavingCertificateData, ALineReplacesItsKeysLineAndAnotherKeyIsAppended) {
    ASSERT_TRUE(reports::zapiszDaneSwiadectwa(dane("CZ-1", "Św/1")));  // no file yet: made
    EXPECT_EQ(folder.read("danesw.tvr"), kPoczatek + kLiniaCz1 + "\r\n");

    const QByteArray obca = "INNY;D;01.01.2025;Jan;;;;;;1,0;2;0,2;0,5;1,0;1;";
    folder.write("danesw.tvr", kPoczatek + kLiniaCz1 + "\r\n" + obca + "\r\n");
    DaneSwiadectwa poprawiona = dane("CZ-1", "Św/1");
    poprawiona.temperatura = "19,8";
    ASSERT_TRUE(reports::zapiszDaneSwiadectwa(poprawiona));
    ASSERT_TRUE(reports::zapiszDaneSwiadectwa(dane("CZ-1", "Św/2")));
    EXPECT_EQ(folder.read("danesw.tvr"), kPoczatek + QByteArray(kLiniaCz1).replace(";20,1;", ";19,8;") + "\r\n" + obca +
                                             "\r\n" + QByteArray(kLiniaCz1).replace("w/1;", "w/2;") + "\r\n");
    EXPECT_TRUE(okna.messages.empty());
}

TEST_F(SavingCertificateData, NothingIsWrittenAfterARefusal) {
    const QByteArray przed = kPoczatek + kLiniaCz1 + "\r\n";
    DaneSwiadectwa zla = dane("CZ-1", "Św/1");
    zla.wzorzecSwiadectwo = QStringLiteral("Ø-7");
    DaneSwiadectwa zlyBudzet = dane("CZ-1", "Św/2");
    zlyBudzet.budzet.kWzorca = "0";
    const struct {
        QByteArray plik;
        DaneSwiadectwa zapisywane;
        QString komunikat;
    } przypadki[] = {
        {przed, zla,
         QStringLiteral("Pole \"Wzorzec - nr świadectwa\" zawiera znak \"Ø\", którego nie można zapisać w pliku "
                        "danych.\nDane świadectwa nie zostaną zapisane.")},
        {QByteArray(przed).replace("[Dane", "[Dane "), dane("CZ-1", "Św/1"),
         QStringLiteral("Nieprawidlowy format pliku danesw.tvr")},
        // A line the reader refuses would cost every other line of the file.
        {przed, zlyBudzet,
         QStringLiteral("Pole \"Współczynnik rozszerzenia wzorca k\" budżetu niepewności nie jest prawidłową "
                        "liczbą.\nDane świadectwa nie zostaną zapisane.")},
    };
    for (const auto& p : przypadki) {
        folder.write("danesw.tvr", p.plik);
        okna.messages.clear();
        EXPECT_FALSE(reports::zapiszDaneSwiadectwa(p.zapisywane));
        EXPECT_EQ(okna.texts(), QStringList{p.komunikat});
        EXPECT_EQ(folder.read("danesw.tvr"), p.plik);
    }

    // A replacement left unfinished by a crash: nothing goes beside its note.
    folder.write("danesw.tvr", przed);
    folder.write("zamiana.tvr", "[Zamiana plikow]\r\n");
    okna.messages.clear();
    EXPECT_FALSE(reports::zapiszDaneSwiadectwa(dane("CZ-1", "Św/2")));
    EXPECT_EQ(okna.texts(), QStringList{"Nie można otworzyć pliku danesw.tvr"});
    EXPECT_EQ(folder.read("danesw.tvr"), przed);
    EXPECT_FALSE(folder.exists("danesw.tvr.nowy"));
}

TEST_F(SavingCertificateData, AFileThatCannotBeReadIsKeptByteForByte) {
    const QByteArray przed = kPoczatek + kLiniaCz1 + "\r\n" + QByteArray(kLiniaCz1).replace("w/1;", "w/2;") + "\r\n";
    folder.write("danesw.tvr", przed);
    {
        FaultyDisk dysk;
        dysk.badFile = "danesw.tvr";
        dysk.badFrom = przed.size() / 2;  // a bad sector in the middle
        EXPECT_FALSE(reports::zapiszDaneSwiadectwa(dane("CZ-1", "Św/3")));
    }
    EXPECT_EQ(okna.texts(),
              QStringList{"Nie udało się odczytać pliku danesw.tvr, więc program go nie zmieni, aby nie utracić "
                          "zapisanych w nim danych. Sprawdź plik (uprawnienia, dysk) i uruchom program ponownie."});
    EXPECT_EQ(folder.read("danesw.tvr"), przed);
}

}  // namespace
