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

// The present header of danesw.tvr, with 21 columns and CRLF line ends.
const QByteArray kPoczatek =
    "[Dane swiadectw]\r\nNr_ewidencyjny;Nr_dokumentu;Data;Sprawdzajacy;Temperatura_C;Wilgotnosc_proc;Zglaszajacy;"
    "Wzorzec_nr_fabr;Wzorzec_swiadectwo;U_wzorca_um;k_wzorca;Rozdzielczosc_odczytu;Roznica_temperatur_C;"
    "Roznica_wspolczynnikow_1e-6_K;Regula;Model;U_nacisku_N;k_nacisku;U_wskazan_um;k_wskazan;"
    "Liczba_odczytow_rozrzutu;\r\n";
// A file of lines written before the model, as such a file begins.
const QByteArray kPoczatekBezModelu =
    "[Dane swiadectw]\r\nNr_ewidencyjny;Nr_dokumentu;Data;Sprawdzajacy;Temperatura_C;Wilgotnosc_proc;Zglaszajacy;"
    "Wzorzec_nr_fabr;Wzorzec_swiadectwo;U_wzorca_um;k_wzorca;Rozdzielczosc_odczytu;Roznica_temperatur_C;"
    "Roznica_wspolczynnikow_1e-6_K;Regula;\r\n";

// Builds a check whose texts exercise the file's encoding: Polish letters, a requester containing
// ";" and a line break, and a standard number with a backslash. The budget is left as
// DaneSwiadectwa makes it, which kLiniaCz1 shows written as 1,0;2;0,2;0,5;1,0;1;1 with empty
// components and no number of readings.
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
// and the backslash escaped, the budget's texts as typed, no number of readings.
const QByteArray kLiniaCz1 =
    "CZ-1;\x8Cw/1;12.01.2026;\xA3ucja \xAF"
    "ak;20,1;45;Zak\xB3"
    "ad\\s \xA3\xF3"
    "d\x9F\\nul. D\xB3uga 5;G\\\\123;"
    "M-7/2025;1,0;2;0,2;0,5;1,0;1;1;;;;;;";
// The same check's line as written before the model: 15 fields.
const QByteArray kLiniaCz1BezModelu = QByteArray(kLiniaCz1).chopped(7);

TEST(CertificateDataFile, TheBytesOfAFileAndBackAgain) {
    // The second line covers what the first does not: an empty requester, model 0, only the
    // indications' pair, and a number of readings of 7.
    DaneSwiadectwa druga = dane("CZ-2", "D/2");
    druga.zglaszajacy.clear();
    druga.budzet.uWzorca = "0,80";  // a copy of another budget, as typed
    druga.budzet.regula = "0";
    druga.budzet.model = "0";
    druga.budzet.uWskazan = "0,5";
    druga.budzet.kWskazan = "2";
    druga.liczbaOdczytow = "7";
    const std::vector<DaneSwiadectwa> linie = {dane("CZ-1", "Św/1"), druga};
    // The formatted file is the present header followed by each line and a CRLF, in the vector's
    // order.
    const QByteArray plik = reports::formatujDaneSwiadectw(linie);
    EXPECT_EQ(plik, kPoczatek + kLiniaCz1 +
                        "\r\nCZ-2;D/2;12.01.2026;\xA3ucja \xAF"
                        "ak;20,1;45;;G\\\\123;M-7/2025;"
                        "0,80;2;0,2;0,5;1,0;0;0;;;0,5;2;7;\r\n");
    // A single line is formatted without its line end.
    EXPECT_EQ(reports::liniaDanychSwiadectwa(linie[0]), kLiniaCz1);

    // The same file with LF line ends and two trailing empty lines must read to the same vector,
    // so the reader accepts either line end and skips empty lines at the end.
    for (const QByteArray& wersja : {plik, QByteArray(plik).replace("\r\n", "\n") + "\n\n"}) {
        std::vector<DaneSwiadectwa> wczytane;
        ASSERT_EQ(reports::parsujDaneSwiadectw(wersja, wczytane), OdczytDanychSwiadectw::Wczytano);
        EXPECT_EQ(wczytane, linie);
    }
    std::vector<DaneSwiadectwa> pusty;
    // An empty list formats to the header alone, which reads back as a successful read with no
    // lines.
    EXPECT_EQ(reports::parsujDaneSwiadectw(reports::formatujDaneSwiadectw({}), pusty), OdczytDanychSwiadectw::Wczytano);
    EXPECT_TRUE(pusty.empty());
}

// Lines of 15 fields, as written before the model, read with a budget of
// model 0 and no components, and each line keeps its form: a file is
// written back as it was read, under the older column line while every
// line is older, else under the present one.
TEST(CertificateDataFile, EachLineKeepsItsFormAndTheFileItsColumnLine) {
    // An older second line that differs from the first only in its document number.
    const QByteArray drugaBezModelu = QByteArray(kLiniaCz1BezModelu).replace("w/1;", "w/2;");
    // A present second line whose last field is 10: chopped(1) drops the final ";" of the empty
    // number field, and "10;" takes its place.
    const QByteArray drugaZLiczba = QByteArray(kLiniaCz1).replace("w/1;", "w/2;").chopped(1) + "10;";
    const struct {
        const char* dlaczego;
        QByteArray plik;
        std::vector<bool> bezModelu;  // of each line
    } przypadki[] = {
        {"older lines alone", kPoczatekBezModelu + kLiniaCz1BezModelu + "\r\n" + drugaBezModelu + "\r\n", {true, true}},
        {"present lines alone", kPoczatek + kLiniaCz1 + "\r\n" + drugaZLiczba + "\r\n", {false, false}},
        {"an older line, then a present one",
         kPoczatek + kLiniaCz1BezModelu + "\r\n" + drugaZLiczba + "\r\n",
         {true, false}},
        {"a present line, then an older one", kPoczatek + kLiniaCz1 + "\r\n" + drugaBezModelu + "\r\n", {false, true}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.dlaczego);
        std::vector<DaneSwiadectwa> linie;
        ASSERT_EQ(reports::parsujDaneSwiadectw(p.plik, linie), OdczytDanychSwiadectw::Wczytano);
        ASSERT_EQ(linie.size(), p.bezModelu.size());
        for (size_t i = 0; i < linie.size(); ++i) {
            // The parsed flag and liniaBezModelu must agree for each line, since the writer uses
            // the line's form to decide how to write it.
            EXPECT_EQ(linie[i].budzet.bezModelu, p.bezModelu[i]) << i;
            EXPECT_EQ(reports::liniaBezModelu(linie[i]), p.bezModelu[i]) << i;
            // What the line says: the certificate's budget, wherever it came from.
            EXPECT_EQ(linie[i].budzet.uWzorca, QStringLiteral("1,0")) << i;
            // An older line reads as model 0 with empty components. A present line keeps the 1
            // that kLiniaCz1 carries.
            EXPECT_EQ(linie[i].budzet.model, p.bezModelu[i] ? QStringLiteral("0") : QStringLiteral("1")) << i;
            EXPECT_TRUE(linie[i].budzet.uNacisku.isEmpty() && linie[i].budzet.kWskazan.isEmpty()) << i;
        }
        // An older line has no number of readings, so the field stays a null QString.
        EXPECT_EQ(linie[1].liczbaOdczytow, p.bezModelu[1] ? QString() : QStringLiteral("10"));
        // Writing back gives the input bytes exactly: the older column line only when every line
        // is older, and the present column line over a mixture.
        EXPECT_EQ(reports::formatujDaneSwiadectw(linie), p.plik);
    }
}

// An empty text means the default of 5 readings. Only the plain digits 2 to 10 are accepted, so a
// leading zero, a space, a decimal or a sign gives nullopt.
TEST(CertificateDataFile, TheNumberOfReadingsOfTheScatter) {
    const struct {
        const char* tekst;
        std::optional<int> n;
    } przypadki[] = {{"", 5},
                     {"2", 2},
                     {"10", 10},
                     {"7", 7},
                     {"1", std::nullopt},
                     {"11", std::nullopt},
                     {"07", std::nullopt},
                     {" 7", std::nullopt},
                     {"7,0", std::nullopt},
                     {"-", std::nullopt}};
    for (const auto& p : przypadki) EXPECT_EQ(reports::liczbaOdczytowRozrzutu(p.tekst), p.n) << p.tekst;
}

TEST(CertificateDataFile, AFileNotOfThisFormatIsRefusedWhole) {
    struct Przypadek {
        QByteArray plik;
        std::string dlaczego;
    };
    std::vector<Przypadek> przypadki = {
        {QByteArray(kPoczatek).replace("[Dane swiadectw]", "[dane swiadectw]") + kLiniaCz1, "another header"},
        {"", "an empty file"},
        {kPoczatek + QByteArray(kLiniaCz1).replace("CZ-1;", ""), "20 fields"},
        {kPoczatek + "X;" + kLiniaCz1, "22 fields"},
        {kPoczatekBezModelu + QByteArray(kLiniaCz1BezModelu).replace("CZ-1;", ""), "14 fields"},
        {kPoczatekBezModelu + "X;" + kLiniaCz1BezModelu, "16 fields"},
        {kPoczatek + kLiniaCz1BezModelu + "1;;;;;", "a line without its number of readings"},
        {kPoczatek + QByteArray(kLiniaCz1).replace(";1;1;;;;;;", ";1;2;;;;;;"), "a model that is neither 0 nor 1"},
        {kPoczatek + QByteArray(kLiniaCz1).replace(";1;1;;;;;;", ";1;1;0,02;;;;;"), "the force's U without its k"},
        {kPoczatek + QByteArray(kLiniaCz1).replace(";1;1;;;;;;", ";1;1;;;;2;;"), "the indications' k without U"},
        {kPoczatek + kLiniaCz1.chopped(1), "the last field without its \";\""},
        {kPoczatek + QByteArray(kLiniaCz1).replace("\\n", "\\x"), "an escape that is none"},
        {kPoczatek + QByteArray(kLiniaCz1).replace("M-7/2025;", "M-7/2025\\;"), "a backslash ending a field"},
        {kPoczatek + QByteArray(kLiniaCz1).replace(";1,0;2;", ";1,0x;2;"), "a budget field that is no number"},
        {kPoczatek + QByteArray(kLiniaCz1).replace(";1,0;2;", ";1,0;0;"), "a coverage factor of 0"},
        {kPoczatek + QByteArray(kLiniaCz1).replace(";1,0;1;", ";1,0;2;"), "a rule that is neither 0 nor 1"},
        {kPoczatek + kLiniaCz1 + "\r\n" + QByteArray(kLiniaCz1).replace(";45;", ";-1;1;45;"),
         "a good line, then a bad one"},
    };
    // Each bad number is put on a second line after a good one, so the refusal must cover the
    // whole file, not only the bad line.
    for (const char* n : {"0", "1", "11", "07", " 7", "5,0", "x", "\\s"})
        przypadki.push_back({kPoczatek + kLiniaCz1 + "\r\n" + kLiniaCz1.chopped(1) + n + ";",
                             std::string("a number of readings \"") + n + "\""});
    for (const auto& p : przypadki) {
        // The output starts with a sentinel line. A refused file must leave it as it was, neither
        // cleared nor partly filled.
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
    // Two lines share this key. The later one, with 19,8, must be found, so a search that stopped
    // at the first match would fail here.
    const DaneSwiadectwa* znaleziona = reports::znajdzDaneSwiadectwa(linie, pozniejsza.klucz);
    ASSERT_TRUE(znaleziona);
    EXPECT_EQ(znaleziona->temperatura, QStringLiteral("19,8"));
    reports::KluczSwiadectwa innaData = pozniejsza.klucz;
    // The date is part of the key, so the same register, document and checker on another date
    // finds nothing.
    innaData.data = "13.01.2026";
    EXPECT_EQ(reports::znajdzDaneSwiadectwa(linie, innaData), nullptr);
}

class SavingCertificateData : public ::testing::Test {
protected:
    // The test's own data folder, where danesw.tvr is read and written.
    TempDataFolder folder;
    // Records the message boxes that a save shows instead of displaying them.
    ScriptedDialogs okna;
};

TEST_F(SavingCertificateData, ALineReplacesItsKeysLineAndAnotherKeyIsAppended) {
    // With no file yet, the save creates it: the present header and the one line.
    ASSERT_TRUE(reports::zapiszDaneSwiadectwa(dane("CZ-1", "Św/1")));  // no file yet: made
    EXPECT_EQ(folder.read("danesw.tvr"), kPoczatek + kLiniaCz1 + "\r\n");

    // A file of older lines: the line saved takes the present form, the
    // other stays as it was, and the file the present column line.
    const QByteArray obca = "INNY;D;01.01.2025;Jan;;;;;;1,0;2;0,2;0,5;1,0;1;";
    // An older file holding CZ-1's older line and another check's line, obca, also of 15 fields.
    folder.write("danesw.tvr", kPoczatekBezModelu + kLiniaCz1BezModelu + "\r\n" + obca + "\r\n");
    DaneSwiadectwa poprawiona = dane("CZ-1", "Św/1");
    poprawiona.temperatura = "19,8";
    // The same key replaces CZ-1's line in place; another document, Św/2, is a new key and is
    // appended after obca.
    ASSERT_TRUE(reports::zapiszDaneSwiadectwa(poprawiona));
    ASSERT_TRUE(reports::zapiszDaneSwiadectwa(dane("CZ-1", "Św/2")));
    // The replaced line takes the present form with 19,8, while obca keeps its older bytes under
    // the present column line.
    EXPECT_EQ(folder.read("danesw.tvr"), kPoczatek + QByteArray(kLiniaCz1).replace(";20,1;", ";19,8;") + "\r\n" + obca +
                                             "\r\n" + QByteArray(kLiniaCz1).replace("w/1;", "w/2;") + "\r\n");
    EXPECT_TRUE(okna.messages.empty());
}

TEST_F(SavingCertificateData, NothingIsWrittenAfterARefusal) {
    const QByteArray przed = kPoczatek + kLiniaCz1 + "\r\n";
    DaneSwiadectwa zla = dane("CZ-1", "Św/1");
    // Ø is refused because it cannot be written in the file's encoding; the message names both the
    // field and the character.
    zla.wzorzecSwiadectwo = QStringLiteral("Ø-7");
    DaneSwiadectwa zlyBudzet = dane("CZ-1", "Św/2");
    zlyBudzet.budzet.kWzorca = "0";
    DaneSwiadectwa polowaPary = dane("CZ-1", "Św/2");
    // The force's U without its k is refused, and the message names the missing k.
    polowaPary.budzet.uNacisku = "0,02";
    DaneSwiadectwa jedenOdczyt = dane("CZ-1", "Św/2");
    jedenOdczyt.liczbaOdczytow = "1";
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
        {przed, polowaPary,
         QStringLiteral("Pole \"Współczynnik rozszerzenia nacisku k\" budżetu niepewności nie jest prawidłową "
                        "liczbą.\nDane świadectwa nie zostaną zapisane.")},
        {przed, jedenOdczyt,
         QStringLiteral("Pole \"Liczba odczytów rozrzutu wskazań\" musi być liczbą całkowitą od 2 do 10 albo "
                        "puste.\nDane świadectwa nie zostaną zapisane.")},
    };
    // Each case writes its file afresh and must show exactly one message, leaving the file's bytes
    // unchanged.
    for (const auto& p : przypadki) {
        folder.write("danesw.tvr", p.plik);
        okna.messages.clear();
        EXPECT_FALSE(reports::zapiszDaneSwiadectwa(p.zapisywane));
        EXPECT_EQ(okna.texts(), QStringList{p.komunikat});
        EXPECT_EQ(folder.read("danesw.tvr"), p.plik);
    }

    // A replacement left unfinished by a crash: nothing goes beside its note.
    folder.write("danesw.tvr", przed);
    // zamiana.tvr marks a replacement that was never finished; while it exists, this save is
    // refused with the message for a file that cannot be opened.
    folder.write("zamiana.tvr", "[Zamiana plikow]\r\n");
    okna.messages.clear();
    EXPECT_FALSE(reports::zapiszDaneSwiadectwa(dane("CZ-1", "Św/2")));
    EXPECT_EQ(okna.texts(), QStringList{"Nie można otworzyć pliku danesw.tvr"});
    EXPECT_EQ(folder.read("danesw.tvr"), przed);
    // No new file is left beside danesw.tvr either.
    EXPECT_FALSE(folder.exists("danesw.tvr.nowy"));
}

TEST_F(SavingCertificateData, AFileThatCannotBeReadIsKeptByteForByte) {
    const QByteArray przed = kPoczatek + kLiniaCz1 + "\r\n" + QByteArray(kLiniaCz1).replace("w/1;", "w/2;") + "\r\n";
    folder.write("danesw.tvr", przed);
    {
        // The faulty disk exists only within this block, so the reads after it come once it is
        // gone.
        FaultyDisk dysk;
        dysk.badFile = "danesw.tvr";
        // Reading fails halfway through the file, after its first line has already been read.
        dysk.badFrom = przed.size() / 2;  // a bad sector in the middle
        EXPECT_FALSE(reports::zapiszDaneSwiadectwa(dane("CZ-1", "Św/3")));
    }
    EXPECT_EQ(okna.texts(),
              QStringList{"Nie udało się odczytać pliku danesw.tvr, więc program go nie zmieni, aby nie utracić "
                          "zapisanych w nim danych. Sprawdź plik (uprawnienia, dysk) i uruchom program ponownie."});
    // Since part of the file could not be read, nothing of it is rewritten, neither the lines that
    // were read nor the new line.
    EXPECT_EQ(folder.read("danesw.tvr"), przed);
}

}  // namespace
