// "Drukuj raport": the control report rendered into a PDF and read back with
// poppler, the chart's series, the organisation header of zmienne.tvr, and
// the return from the preview.

#include "acquisition/PlikUstawien.h"
#include "platform/Errors.h"
#include "platform/Grids.h"
#include "platform/PrintPreview.h"
#include "platform/Report.h"
#include "records/TabelaWynikow.h"
#include "reports/NaglowekRaportu.h"
#include "reports/TrescSwiadectwa.h"
#include "reports/Unit10.h"
#include "reports/Unit11.h"
#include "reports/Unit7.h"
#include "reports/Unit8.h"
#include "support/AppFixture.h"
#include "support/FaultyDisk.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Requirements in file order: hysteresis, errors for full, 2, 1, 0,5, 0,1
// revolutions, scatter and change of indication, force from and to,
// hysteresis and scatter of the force.
const char kWymagania[] = "31;32;33;34;35;36;37;38;0,4;1,5;0,61;0,71";

QByteArray czujnik(int id, const char* jednostka, const char* krok, const char* czekboksy) {
    return QByteArray::number(id) + ";G-" + QByteArray::number(id) + ";Fabryka " + QByteArray::number(id) + ";" +
           jednostka + ";2;0,01;1;" + krok + ";0,5;" + kWymagania + ";" + czekboksy + ";";
}

QByteArray rejestr(const QList<QByteArray>& linie) {
    return "[Baza czujnikow]\r\nId;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;"
           "Zakres_na_obrot_wskazowki;Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;Czekboksy;\r\n" +
           linie.join("\r\n");
}

// One check of each gauge: 10 deviations, 5 parameters, 6 results.
QByteArray baza(int czujnikow) {
    QByteArray out =
        "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;Parametry...;"
        "Wyniki...;";
    for (int g = 0; g < czujnikow; ++g)
        out += "\r\n" + QByteArray::number(g) + ";R/" + QByteArray::number(g) +
               "/2026;01.02.2026;Ewa Nowak;10;0;1;2;1;0;1;2;3;1;0;1,2;0,5;0,4;3,8;3;7;-3;15;0;10;5;";
    return out;
}

// A run of words of one line of the PDF, in millimetres from the band's
// corner (the page's 10 mm margin taken off).
struct Fragment {
    QString text;
    double left, top, right;
};

// Every run of neighbouring words on one line (closer than a few
// millimetres), so a label is found whole even where the next item follows
// it closely, while the table's columns stay apart.
std::vector<Fragment> czytajPdf(const QString& pdf, int strona = 1) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(strona),
                                          QStringLiteral("-l"), QString::number(strona), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    const double mm = 25.4 / 72;
    std::vector<Fragment> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString t = m.captured(4);
        t.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        words.push_back({t, m.captured(1).toDouble() * mm - 10, m.captured(2).toDouble() * mm - 10,
                         m.captured(3).toDouble() * mm - 10});
    }
    std::sort(words.begin(), words.end(), [](const Fragment& a, const Fragment& b) {
        return std::abs(a.top - b.top) > 0.3 ? a.top < b.top : a.left < b.left;
    });
    std::vector<Fragment> out;
    for (size_t i = 0; i < words.size(); ++i) {
        Fragment run = words[i];
        out.push_back(run);
        for (size_t j = i + 1;
             j < words.size() && std::abs(words[j].top - run.top) <= 0.3 && words[j].left - run.right < 2.5; ++j) {
            run.text += QLatin1Char(' ') + words[j].text;
            run.right = words[j].right;
            out.push_back(run);
        }
    }
    return out;
}

std::optional<Fragment> znajdz(const std::vector<Fragment>& strona, const QString& tekst) {
    for (const Fragment& f : strona)
        if (f.text == tekst) return f;
    return std::nullopt;
}

bool zawiera(const std::vector<Fragment>& strona, const QString& fragment) {
    return std::any_of(strona.begin(), strona.end(), [&](const Fragment& f) { return f.text.contains(fragment); });
}

class Report : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        dane.write("czujniki.tvr",
                   rejestr({czujnik(0, "mm", "0,1", "11111111111"), czujnik(1, "cal", "0,01", "11111100000"),
                            czujnik(2, "MM", "0,1", "11111111111")}));
        dane.write("sprawdze.tvr", baza(3));
        dane.write("niepewn.tvr", reports::formatujBudzet({}));
        dane.write("zmienne.tvr",
                   reports::zaszyfrujNaglowek(q("Laboratorium Pomiarowe Ząbki, ul. Miernicza 5")) + "\r\n");
        pokaz();
        okna.messages.clear();
    }
    void wybierz(int wiersz) {
        Form1->ListView1->selectRow(wiersz);
        Form1->ListView2->selectRow(0);
    }
    // Presses "Drukuj raport"; the page the preview got, read back from a PDF.
    std::vector<Fragment> drukuj() {
        const size_t przed = okna.previews.size();
        Form1->Button5->click();
        if (okna.previews.size() != przed + 1) {
            ADD_FAILURE() << "no preview";
            return {};
        }
        return pdf(okna.previews.back());
    }
    // One page of the document as printed, the first unless told.
    std::vector<Fragment> pdf(const platform::PrintDocument& d, int strona = 1) {
        const QString plik = katalog.filePath(QStringLiteral("raport%1.pdf").arg(++pdfow));
        EXPECT_TRUE(platform::writePdf(d, plik));
        return czytajPdf(plik, strona);
    }
    QTemporaryDir katalog;
    int pdfow = 0;
};

TEST_F(Report, PageHoldsEveryPrintedItemAtItsPlace) {
    wybierz(0);
    const std::vector<Fragment> strona = drukuj();
    ASSERT_EQ(okna.previews.size(), 1u);
    EXPECT_EQ(okna.previews[0].title, q("Raport kontroli czujnika zegarowego"));
    const QPageLayout& l = okna.previews[0].layout;
    EXPECT_EQ(l.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(l.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(l.margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
    EXPECT_EQ(okna.previews[0].pdfFileName, q("R-0-2026.pdf"));
    EXPECT_TRUE(okna.messages.empty()) << okna.texts().join('|').toStdString();

    const QString dzis = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    struct Pozycja {
        QString tekst;
        double left, top;
    };
    const Pozycja lewe[] = {
        {q("Data wydania:"), 4.2, 19.1},
        {dzis, 29.6, 19.1},
        {q("Numer raportu:"), 65.6, 19.1},
        {q("R/0/2026"), 99.5, 19.1},
        {q("WYNIKI KONTROLI"), 4.2, 158.8},
        {q("(jednostka wymagań i błędów: 1/1000 mm)"), 76.2, 158.2},
        {q("Nazwa parametru"), 6.3, 165.6},
        {q("Wyniki"), 80.4, 165.6},
        {q("Wymagania"), 101.6, 165.6},
        {q("Uwagi"), 150.3, 165.6},
        {q("Nacisk pomiarowy - wartość maksymalna [N]"), 6.3, 172.0},
        {q("1,2"), 82.5, 172.0},
        {q("0,4 - 1,5"), 105.8, 172.0},
        {q("Zakres rozrzutu wartości nacisku [N]"), 6.3, 178.3},
        {q("0,71"), 105.8, 178.3},
        {q("Histereza nacisku pomiarowego [N]"), 6.3, 184.7},
        {q("0,61"), 105.8, 184.7},
        {q("3,8"), 82.5, 191.0},
        {q("38"), 105.8, 191.0},
        {q("37"), 105.8, 197.4},
        {q("Histereza pomiarowa"), 6.3, 203.7},
        {q("7"), 82.5, 203.7},
        {q("31"), 105.8, 203.7},
        {q("-3"), 82.5, 210.1},
        {q("15"), 82.5, 216.4},
        {q("Błąd dla 2 obrotów"), 6.3, 216.4},
        {q("Błąd dla 0,1 obrotu"), 6.3, 235.5},
        {q("5"), 82.5, 235.5},
        {q("36"), 105.8, 235.5},
        {q("Numer ewidencyjny:"), 4.2, 244.7},
        {q("G-0"), 38.1, 244.7},
        {q("Producent:"), 4.2, 251.1},
        {q("Fabryka 0"), 23.3, 251.1},
        {q("Zakres pomiarowy: 0 -"), 4.2, 257.4},
        {q("2"), 40.2, 257.4},
        {q("Jednostka:"), 4.2, 263.8},
        {q("mm"), 23.3, 263.8},
        {q("Działka elementarna:"), 99.5, 244.7},
        {q("0,01"), 133.3, 244.7},
        {q("Data kontroli:"), 99.5, 251.1},
        {q("01.02.2026"), 122.8, 251.1},
        {q("Sprawdzający:"), 99.5, 257.4},
        {q("Ewa Nowak"), 124.9, 257.4},
    };
    for (const Pozycja& p : lewe) {
        std::optional<Fragment> f;
        for (const Fragment& c : strona)
            if (c.text == p.tekst && std::abs(c.top - p.top) < 1.0) f = c;
        ASSERT_TRUE(f) << p.tekst.toStdString() << " at " << p.top;
        EXPECT_NEAR(f->left, p.left, 1.0) << p.tekst.toStdString();
        EXPECT_NEAR(f->top, p.top, 1.0) << p.tekst.toStdString();
    }
    const Pozycja srodkowe[] = {
        {q("Laboratorium Pomiarowe Ząbki, ul. Miernicza 5"), 95.8, 2.1},
        {q("RAPORT KONTROLI CZUJNIKA ZEGAROWEGO"), 94.9, 8.5},
    };
    for (const Pozycja& p : srodkowe) {
        const std::optional<Fragment> f = znajdz(strona, p.tekst);
        ASSERT_TRUE(f) << p.tekst.toStdString();
        EXPECT_NEAR((f->left + f->right) / 2, p.left, 1.0) << p.tekst.toStdString();
        EXPECT_NEAR(f->top, p.top, 1.0) << p.tekst.toStdString();
    }
    EXPECT_TRUE(zawiera(strona, q("Stan ogólny: ....")));
    EXPECT_TRUE(zawiera(strona, q("Wykres błędów wskazań")));
    EXPECT_TRUE(zawiera(strona, q("Pomiar w górę")));
    EXPECT_TRUE(zawiera(strona, q("Pomiar w dół")));

    // Switched off, or under the chart.
    for (const char* brak : {"Strona", "Wzorcowanie", "Pieczęć", "Niniejsze", "kierownika", "ŚWIADECTWO",
                             "Numer świadectwa", "PRZEDMIOT", "ZGODNOŚĆ", "(brak)"})
        EXPECT_FALSE(zawiera(strona, q(brak))) << brak;
}

TEST_F(Report, UnitLineAndAxisTitlesFollowTheGaugeUnit) {
    struct Przypadek {
        int czujnik;
        const char* linia;
        const char* os;
        const char* dolna;
    };
    // Gauge 2's "MM" is neither unit: it repeats the line and the vertical
    // title of the report before it, but its own text goes under the chart.
    const Przypadek przypadki[] = {
        {1, "(jednostka wymagań i błędów: 1/100000 cala)", "1/100000 cala", "cal"},
        {0, "(jednostka wymagań i błędów: 1/1000 mm)", "1/1000 mm", "mm"},
        {2, "(jednostka wymagań i błędów: 1/1000 mm)", "1/1000 mm", "MM"},
    };
    for (const Przypadek& p : przypadki) {
        wybierz(p.czujnik);
        const std::vector<Fragment> strona = drukuj();
        EXPECT_TRUE(znajdz(strona, q(p.linia))) << p.czujnik;
        EXPECT_TRUE(znajdz(strona, q(p.dolna))) << p.czujnik;
        EXPECT_EQ(QuickReport7->QRChart1().leftAxisTitle, q(p.os)) << p.czujnik;
        EXPECT_EQ(QuickReport7->QRChart1().bottomAxisTitle, q(p.dolna)) << p.czujnik;
    }
}

TEST_F(Report, RequirementFlagsOffPrintADashInsteadOfTheResult) {
    wybierz(1);  // flags 11111100000
    const std::vector<Fragment> strona = drukuj();
    const double wiersze[11] = {172.0, 178.3, 184.7, 191.0, 197.4, 203.7, 210.1, 216.4, 222.8, 229.1, 235.5};
    const char* const wyniki[11] = {"-", "-", "-", "-", "-", "7", "-3", "15", "0", "10", "5"};
    const char* const wymagania[11] = {"0,4 - 1,5", "0,71", "0,61", "38", "37", "31", "32", "33", "34", "35", "36"};
    for (int k = 0; k < 11; ++k) {
        auto wKolumnie = [&](double x, const char* tekst) {
            return std::any_of(strona.begin(), strona.end(), [&](const Fragment& f) {
                return f.text == q(tekst) && std::abs(f.left - x) < 1 && std::abs(f.top - wiersze[k]) < 1;
            });
        };
        EXPECT_TRUE(wKolumnie(82.5, wyniki[k])) << "row " << k + 1;
        EXPECT_TRUE(wKolumnie(105.8, wymagania[k])) << "row " << k + 1;
    }
}

TEST(ReportChart, SeriesPairTheRunsAndTheRangePadsTheScale) {
    TQuickReport7 r;
    platform::ChartModel& m = r.QRChart1();
    // Up: -3,7 2 12,9; down (measured in reverse): 4 5 -1.
    reports::wypelnijWykresRaportu(m, {-3.7, 2, 12.9, -1, 5, 4}, q("0,1"));
    ASSERT_EQ(m.series[0].points.size(), 3u);
    ASSERT_EQ(m.series[1].points.size(), 3u);
    const double gora[] = {-3.7, 2, 12.9}, dol[] = {4, 5, -1};
    const char* const etykiety[] = {"0.0", "0.1", "0.2"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m.series[0].points[i].y, gora[i]);
        EXPECT_EQ(m.series[1].points[i].y, dol[i]);
        EXPECT_EQ(m.series[0].points[i].x, i);
        EXPECT_EQ(m.series[0].points[i].label, q(etykiety[i]));
    }
    // max 12 and min -3, truncated toward zero; a tenth of 15 each way.
    ASSERT_EQ(m.series[2].points.size(), 2u);
    EXPECT_FLOAT_EQ(m.series[2].points[0].y, -4.5);
    EXPECT_FLOAT_EQ(m.series[2].points[1].y, 13.5);

    // Nothing measured: an empty chart, and the step is not needed.
    EXPECT_NO_THROW(reports::wypelnijWykresRaportu(m, {}, QString()));
    for (const auto& s : m.series) EXPECT_TRUE(s.points.empty());
    // A point to label needs a step that is a number.
    EXPECT_THROW(reports::wypelnijWykresRaportu(m, {1, 2}, QString()), platform::EConvertError);
}

// The page labels the positions as the screen does: a step below 0.1 once
// printed "0.0 0.1 0.1 0.1 0.2".
TEST(ReportChart, FineStepLabelsAsOnScreen) {
    struct Przypadek {
        const char* krok;
        double wartosc;
        const char* etykiety[5];
    };
    const Przypadek przypadki[] = {{"0,05", 0.05, {"0.00", "0.05", "0.10", "0.15", "0.20"}},
                                   {"0,002", 0.002, {"0.000", "0.002", "0.004", "0.006", "0.008"}},
                                   {"0,1", 0.1, {"0.0", "0.1", "0.2", "0.3", "0.4"}}};
    const TOdchylki odchylki = {1, 2, 3, 4, 5, 5, 4, 3, 2, 1};
    for (const Przypadek& p : przypadki) {
        TQuickReport7 r;
        platform::ChartModel& m = r.QRChart1();
        reports::wypelnijWykresRaportu(m, odchylki, q(p.krok));
        const tabela::UkladWykresu ekran = tabela::ukladWykresu(p.wartosc, odchylki);
        ASSERT_EQ(m.series[0].points.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(m.series[0].points[i].label, q(p.etykiety[i])) << p.krok << " " << i;
            EXPECT_EQ(m.series[1].points[i].label, q(p.etykiety[i])) << p.krok << " " << i;
            EXPECT_EQ(ekran.gora[i].etykieta, q(p.etykiety[i])) << p.krok << " " << i;
        }
    }
}

// The preview paints its page aside while the main window may fill the
// form's chart for another check: the document keeps the chart it was made with.
TEST(ReportChart, TheDocumentKeepsTheChartItWasMadeWith) {
    TQuickReport7 r;
    reports::raportKontroli(r.Band);
    reports::wypelnijWykresRaportu(r.QRChart1(), {-30, 40, -50, 60, 10, -20}, q("0,1"));
    const platform::PrintDocument d = r.Document(QString());
    reports::wypelnijWykresRaportu(r.QRChart1(), {}, QString());
    QImage page(800, 1100, QImage::Format_RGB32);
    page.setDotsPerMeterX(3780);  // 96 dpi
    page.setDotsPerMeterY(3780);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        d.paintPage(painter, 0);
    }
    int red = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    EXPECT_GT(red, 200);  // the upward run, drawn 4 pixels wide
}

TEST_F(Report, EmptySeriesStillGivesTheReport) {
    wybierz(0);
    Odchylki.clear();
    const std::vector<Fragment> strona = drukuj();
    EXPECT_TRUE(znajdz(strona, q("RAPORT KONTROLI CZUJNIKA ZEGAROWEGO")));
    EXPECT_TRUE(zawiera(strona, q("Wykres błędów wskazań")));
    EXPECT_TRUE(okna.messages.empty()) << okna.texts().join('|').toStdString();
}

TEST_F(Report, NoCheckOrNoGaugeStopsBeforeThePreview) {
    Form1->Button5->click();
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(okna.messages[0].text, q("Nie wybrano sprawdzenia z listy"));
    EXPECT_EQ(okna.messages[0].title, q("Ostrzeżenie"));
    EXPECT_EQ(okna.messages[0].icon, platform::Icon::None);

    // The check list keeps the gauge's checks once the gauge is deselected:
    // the empty step cannot label the chart's first point.
    wybierz(0);
    Form1->ListView1->clearSelection();
    Form1->ListView2->selectRow(0);
    ASSERT_EQ(Form1->ListView2->selectedRow(), 0);
    okna.messages.clear();
    Form1->Button5->click();
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(okna.messages[0].text, q("'' nie jest prawidłową wartością zmiennoprzecinkową."));
    EXPECT_EQ(okna.messages[0].icon, platform::Icon::Error);
    EXPECT_TRUE(okna.previews.empty());
    EXPECT_FALSE(Form1->podgladRaportu);
}

TEST_F(Report, HeaderIsTheFirstLineOfZmienneDecoded) {
    const QByteArray dlugi = QByteArray(5000, 'x');
    QByteArray zaszyfrowany = dlugi;
    for (char& c : zaszyfrowany) c = char(c ^ reports::kKluczNaglowka);
    struct Przypadek {
        const char* nazwa;
        std::optional<QByteArray> plik;
        QString naglowek;
        bool nieczytelny = false;  // a bad sector under the file
    };
    const Przypadek przypadki[] = {
        {"first line only", reports::zaszyfrujNaglowek(q("Firma Łódź")) + "\r\n" + reports::zaszyfrujNaglowek("B"),
         q("Firma Łódź")},
        {"empty first line", QByteArray("\r\nabc"), QString()},
        {"no line end", reports::zaszyfrujNaglowek(q("Bez końca")), q("Bez końca")},
        {"5000 bytes", zaszyfrowany + "\r\n", QString(4095, QLatin1Char('x'))},
        {"up to a zero byte", reports::zaszyfrujNaglowek("AB") + '\0' + reports::zaszyfrujNaglowek("CD"), q("AB")},
        {"unreadable", reports::zaszyfrujNaglowek("Firma"), QString(), true},
        {"missing", std::nullopt, QString()},
    };
    for (const Przypadek& p : przypadki) {
        if (p.plik)
            dane.write("zmienne.tvr", *p.plik);
        else
            QFile::remove(dane.path("zmienne.tvr"));
        okna.messages.clear();
        wybierz(0);
        {
            FaultyDisk dysk;
            if (p.nieczytelny) {
                dysk.badFile = q("zmienne.tvr");
                dysk.badFrom = 0;
            }
            Form1->Button5->click();
        }
        EXPECT_EQ(QuickReport7->Caption(q("QRLabel3")), p.naglowek) << p.nazwa;
        if (p.plik && !p.nieczytelny) {
            EXPECT_TRUE(okna.messages.empty()) << p.nazwa;
        } else {
            ASSERT_EQ(okna.messages.size(), 1u);
            EXPECT_EQ(okna.messages[0].text, q("Nie można otworzyć pliku zmienne.tvr"));
            EXPECT_EQ(okna.messages[0].title, q("Tarvena"));
            EXPECT_EQ(okna.messages[0].icon, platform::Icon::None);
        }
    }
    // The report goes on after the message.
    EXPECT_EQ(okna.previews.size(), std::size(przypadki));
}

TEST_F(Report, LongHeaderWrapsInsideTheFrame) {
    QString naglowek;
    for (int i = 0; i < 16; ++i) naglowek += q("Laboratorium%1 ").arg(i);
    dane.write("zmienne.tvr", reports::zaszyfrujNaglowek(naglowek.trimmed()));
    wybierz(0);
    const std::vector<Fragment> strona = drukuj();
    int slow = 0;
    for (const Fragment& f : strona) {
        if (!f.text.contains(q("Laboratorium"))) continue;
        if (!f.text.contains(QLatin1Char(' '))) ++slow;
        EXPECT_GT(f.left, 0.0) << f.text.toStdString();
        EXPECT_LT(f.right, 190.8) << f.text.toStdString();
        // Wrapped lines stay above the title.
        EXPECT_LT(f.top, 8.5) << f.text.toStdString();
    }
    EXPECT_EQ(slow, 16);
}

TEST_F(Report, ClosingThePreviewLeavesTheListsAsTheyWere) {
    wybierz(1);
    const int czujnikow = Form1->ListView1->rowCount();
    bool wPodgladzie = false;
    okna.whilePreviewOpen = [&](const platform::PrintDocument&) { wPodgladzie = Form1->podgladRaportu; };
    Form1->Button5->click();
    ASSERT_EQ(okna.previews.size(), 1u);
    EXPECT_TRUE(wPodgladzie);
    // The main window is activated again as the preview closes.
    QEvent aktywacja(QEvent::ActivationChange);
    QApplication::sendEvent(Form1, &aktywacja);
    EXPECT_FALSE(Form1->podgladRaportu);
    EXPECT_EQ(Form1->ListView1->rowCount(), czujnikow);
    EXPECT_EQ(Form1->ListView1->selectedRow(), 1);
    EXPECT_EQ(Form1->ListView2->selectedRow(), 0);
}

TEST_F(Report, PreviewWindowSavesThePageAsPdf) {
    wybierz(0);
    okna.whilePreviewOpen = [this](const platform::PrintDocument& d) {
        const QString plik = katalog.filePath(QStringLiteral("zapis.pdf"));
        okna.saveAsNext(plik);
        QWidget* okno = nullptr;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle() == q("Raport kontroli czujnika zegarowego")) okno = w;
            ASSERT_TRUE(okno);
            EXPECT_TRUE(okno->isMaximized());
            QAction* zapisz = nullptr;
            for (QAction* a : okno->findChildren<QAction*>())
                if (a->text() == q("Zapisz PDF")) zapisz = a;
            ASSERT_TRUE(zapisz);
            EXPECT_EQ(zapisz->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
            zapisz->trigger();
            okno->close();
        });
        // The real window, shown offscreen, as the program shows it.
        platform::showRealPrintPreview(d);
        ASSERT_EQ(okna.saveRequests.size(), 1u);
        EXPECT_EQ(okna.saveRequests[0].fileName, q("R-0-2026.pdf"));
        EXPECT_EQ(okna.saveRequests[0].defaultExt, q(".pdf"));
        EXPECT_TRUE(znajdz(czytajPdf(plik), q("RAPORT KONTROLI CZUJNIKA ZEGAROWEGO")));
    };
    Form1->Button5->click();
    EXPECT_EQ(okna.previews.size(), 1u);
}

TEST_F(Report, EscapeClosesThePreview) {
    wybierz(0);
    okna.whilePreviewOpen = [](const platform::PrintDocument& d) {
        bool zamkniete = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle() == d.title) {
                    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
                    QTest::keyClick(w, Qt::Key_Escape);
                }
        });
        // Should Escape do nothing, the test ends instead of waiting for ever.
        QTimer::singleShot(5000, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle() == d.title) {
                    zamkniete = true;
                    w->close();
                }
        });
        platform::showRealPrintPreview(d);
        EXPECT_FALSE(zamkniete) << "Escape left the preview open";
    };
    Form1->Button5->click();
    EXPECT_EQ(okna.previews.size(), 1u);
}

// The Title of a PDF file, as pdfinfo reads it.
QString tytulPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(p.waitForFinished(30000));
    for (const QString& wiersz : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (wiersz.startsWith(QStringLiteral("Title:"))) return wiersz.mid(6).trimmed();
    return {};
}

// Each form goes by its own title: the preview's caption, the title of the
// PDF saved, the name of the print job and the title of the PDF it prints to
// a file, and the file that printing to a file offers after a file named
// after the form printed before (as Qt's print dialog names the first);
// switching the form switches them all, and back.
TEST_F(Report, EachFormGoesByItsOwnTitle) {
    wybierz(0);
    const struct {
        int wariant;
        const char* tytul;
    } formy[] = {{reports::kRaportKontroli, "Raport kontroli czujnika zegarowego"},
                 {reports::kSwiadectwo, "Świadectwo wzorcowania"},
                 {reports::kRaportKontroli, "Raport kontroli czujnika zegarowego"}};
    struct Widziane {
        QString podpis, zapisany, zadanie, oferowany, wydrukowany;
    };
    std::vector<Widziane> widziane;
    okna.whilePreviewOpen = [&](const platform::PrintDocument& d) {
        QTimer::singleShot(0, [&] {
            QWidget* okno = visibleWindowTitled(d.title);
            ASSERT_TRUE(okno);
            auto* wybor = okno->findChild<QComboBox*>(QStringLiteral("Wariant"));
            ASSERT_TRUE(wybor);
            for (size_t k = 0; k < std::size(formy); ++k) {
                wybor->setCurrentIndex(formy[k].wariant);
                emit wybor->activated(formy[k].wariant);
                Widziane w;
                w.podpis = okno->windowTitle();
                const QString zapis = katalog.filePath(QStringLiteral("zapis%1.pdf").arg(k));
                QString plik;
                okna.saveAsNext(zapis);
                okna.onNextModal([&](QDialog& dialog) {
                    QPrinter* drukarka = static_cast<QPrintDialog&>(dialog).printer();
                    w.zadanie = drukarka->docName();
                    w.oferowany =
                        drukarka->outputFormat() == QPrinter::PdfFormat ? drukarka->outputFileName() : QString();
                    dialog.accept();
                    // Printed to a file: the one offered, the first as the dialog names it.
                    plik = w.oferowany.isEmpty() ? katalog.filePath(w.zadanie + QStringLiteral(".pdf")) : w.oferowany;
                    drukarka->setOutputFormat(QPrinter::PdfFormat);
                    drukarka->setOutputFileName(plik);
                    return platform::mrOk;
                });
                for (const char* polecenie : {"Zapisz PDF", "Drukuj"})
                    for (QAction* a : okno->findChildren<QAction*>())
                        if (a->text() == q(polecenie)) a->trigger();
                w.zapisany = tytulPdf(zapis);
                w.wydrukowany = tytulPdf(plik);
                widziane.push_back(w);
            }
            okno->close();
        });
        platform::showRealPrintPreview(d);
    };
    Form1->Button5->click();
    ASSERT_EQ(widziane.size(), std::size(formy));
    for (size_t k = 0; k < std::size(formy); ++k) {
        SCOPED_TRACE(formy[k].tytul);
        const std::string tytul = formy[k].tytul;
        EXPECT_EQ(widziane[k].podpis.toStdString(), tytul);
        EXPECT_EQ(widziane[k].zapisany.toStdString(), tytul);
        EXPECT_EQ(widziane[k].zadanie.toStdString(), tytul);
        EXPECT_EQ(widziane[k].wydrukowany.toStdString(), tytul);
        if (k > 0)
            EXPECT_EQ(widziane[k].oferowany.toStdString(),
                      katalog.filePath(q(formy[k].tytul) + QStringLiteral(".pdf")).toStdString());
    }
}

namespace {

// How many pixels of a widget as it is drawn show the highlight colour,
// which marks where the focus is.
int podswietlone(QWidget* w) {
    const QImage obraz = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor wyroznienie = w->palette().color(QPalette::Active, QPalette::Highlight);
    int n = 0;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x) {
            const QColor c = obraz.pixelColor(x, y);
            n += std::abs(c.red() - wyroznienie.red()) + std::abs(c.green() - wyroznienie.green()) +
                     std::abs(c.blue() - wyroznienie.blue()) <
                 60;
        }
    return n;
}

}  // namespace

// Every command of the preview is worked from the keyboard: Tab goes from
// one to the next in the order they stand, the one with the focus marked;
// each has a key of its own (Alt with its underlined letter; a standard key
// besides where there is one), no key taken twice, and the key runs it.
TEST_F(Report, EveryCommandOfThePreviewHasATabStopAndAKeyOfItsOwn) {
    wybierz(0);
    bool zamkniete = false;
    okna.whilePreviewOpen = [&](const platform::PrintDocument& d) {
        QTimer::singleShot(0, [&] {
            QWidget* okno = visibleWindowTitled(d.title);
            ASSERT_TRUE(okno);
            ASSERT_TRUE(QTest::qWaitForWindowActive(okno));
            QWidget* strona = okno->findChild<QWidget*>(QStringLiteral("Strona"));
            QWidget* podglad = okno->findChild<QWidget*>(QStringLiteral("Podglad"));
            ASSERT_TRUE(strona && podglad);

            // The commands on show, in the order they stand: buttons and the list of forms.
            std::vector<QWidget*> polecenia;
            for (auto* b : okno->findChildren<QToolButton*>())
                if (b->isVisible() && b->defaultAction()) polecenia.push_back(b);
            polecenia.push_back(okno->findChild<QComboBox*>(QStringLiteral("Wariant")));
            ASSERT_TRUE(polecenia.back());
            const auto miejsce = [okno](QWidget* w) { return w->mapTo(okno, QPoint(0, w->height() / 2)); };
            std::sort(polecenia.begin(), polecenia.end(), [&](QWidget* a, QWidget* b) {
                const QPoint pa = miejsce(a), pb = miejsce(b);
                return std::abs(pa.y() - pb.y()) > a->height() / 2 ? pa.y() < pb.y() : pa.x() < pb.x();
            });
            QStringList podpisy;
            for (QWidget* w : polecenia) {
                auto* b = qobject_cast<QToolButton*>(w);
                podpisy << (b ? b->defaultAction()->text() : QStringLiteral("Formularz"));
            }
            EXPECT_EQ(podpisy.join(QLatin1Char('|')).toStdString(),
                      q("Cała strona|Szerokość strony|Powiększ|Pomniejsz|Ustawienia drukarki|Drukuj|Zapisz PDF|"
                        "Formularz|Treść świadectwa…|Budżet niepewności…|Dane świadectwa…|Zamknij")
                          .toStdString());

            // Tab, once round the window and on: each command in turn, marked
            // while it has the focus and not after; the page too, which then
            // takes the arrow keys.
            std::vector<QWidget*> kolejne;
            for (size_t i = 0; i < 2 * polecenia.size() + 4; ++i) {
                QWidget* przed = QApplication::focusWidget();
                QTest::keyClick(przed ? przed : okno, Qt::Key_Tab);
                QWidget* teraz = QApplication::focusWidget();
                kolejne.push_back(teraz);
                if (przed && przed != teraz &&
                    (std::count(polecenia.begin(), polecenia.end(), przed) || przed == podglad))
                    EXPECT_EQ(podswietlone(przed), 0) << przed->metaObject()->className();
                if (std::count(polecenia.begin(), polecenia.end(), teraz) || teraz == podglad)
                    EXPECT_GT(podswietlone(teraz), 20)
                        << "the focus is not shown on " << teraz->metaObject()->className();
            }
            const auto pierwszy = std::find(kolejne.begin(), kolejne.end(), polecenia.front());
            ASSERT_NE(pierwszy, kolejne.end()) << "Tab never reaches the first command";
            ASSERT_GE(kolejne.end() - pierwszy, std::ptrdiff_t(polecenia.size()));
            EXPECT_TRUE(std::equal(polecenia.begin(), polecenia.end(), pierwszy))
                << "Tab skips a command or goes astray";
            EXPECT_TRUE(std::count(kolejne.begin(), kolejne.end(), podglad)) << "the page is no Tab stop";

            // The keys of the window: no two alike, a letter of its own for every command.
            QList<QKeySequence> klawisze;
            for (QAction* a : okno->findChildren<QAction*>())
                if (a->isVisible() && !a->shortcut().isEmpty()) klawisze << a->shortcut();
            for (QAbstractButton* b : okno->findChildren<QAbstractButton*>())
                if (b->isVisible() && !QKeySequence::mnemonic(b->text()).isEmpty())
                    klawisze << QKeySequence::mnemonic(b->text());
            for (QLabel* l : okno->findChildren<QLabel*>())
                if (l->isVisible() && l->buddy()) klawisze << QKeySequence::mnemonic(l->text());
            for (QKeySequence k : klawisze)
                EXPECT_EQ(klawisze.count(k), 1) << k.toString().toStdString() << " is taken twice";
            for (QWidget* w : polecenia)
                if (auto* b = qobject_cast<QToolButton*>(w))
                    EXPECT_FALSE(QKeySequence::mnemonic(b->text()).isEmpty()) << b->text().toStdString();

            // Each key runs its command.
            const auto nacisnij = [&](const QKeySequence& k) {
                QWidget* cel = QApplication::focusWidget();
                QTest::keySequence(cel ? cel : okno, k);
                // A button pressed by its letter is pressed as a click shows it.
                QTest::qWait(250);
            };
            const QSize naEkranie = strona->size();
            for (const QKeySequence& k : {QKeySequence(QKeySequence::ZoomIn), QKeySequence(QStringLiteral("Alt+W"))}) {
                const QSize przed = strona->size();
                nacisnij(k);
                EXPECT_GT(strona->width(), przed.width()) << k.toString().toStdString();
            }
            for (const QKeySequence& k : {QKeySequence(QKeySequence::ZoomOut), QKeySequence(QStringLiteral("Alt+M"))}) {
                const QSize przed = strona->size();
                nacisnij(k);
                EXPECT_LT(strona->width(), przed.width()) << k.toString().toStdString();
            }
            nacisnij(QKeySequence(QStringLiteral("Alt+S")));
            EXPECT_GT(strona->width(), naEkranie.width()) << "Alt+S";
            nacisnij(QKeySequence(QStringLiteral("Alt+C")));
            EXPECT_EQ(strona->size(), naEkranie) << "Alt+C";
            const struct {
                const char* klawisz;
                const char* okno;
            } okna_[] = {{"Alt+U", "UstawieniaDrukarki"},
                         {"Alt+D", "PrintDialog"},
                         {"Ctrl+P", "PrintDialog"},
                         {"Alt+T", "Form8"},
                         {"Alt+B", "Form10"},
                         {"Alt+E", "Form11"}};
            for (const auto& o : okna_) {
                okna.onNextModal([](QDialog&) { return platform::mrCancel; });
                const int przed = okna.modalRuns.size();
                nacisnij(QKeySequence(QString::fromLatin1(o.klawisz)));
                EXPECT_EQ(okna.modalRuns.size(), przed + 1) << o.klawisz;
                if (okna.modalRuns.size() > przed) EXPECT_EQ(okna.modalRuns.back(), QLatin1String(o.okno)) << o.klawisz;
            }
            for (const char* klawisz : {"Alt+P", "Ctrl+S"}) {
                okna.saveAsNext(QString());
                const size_t przed = okna.saveRequests.size();
                nacisnij(QKeySequence(QString::fromLatin1(klawisz)));
                EXPECT_EQ(okna.saveRequests.size(), przed + 1) << klawisz;
            }
            nacisnij(QKeySequence(QStringLiteral("Alt+F")));
            EXPECT_EQ(QApplication::focusWidget(), okno->findChild<QComboBox*>(QStringLiteral("Wariant")));
            nacisnij(QKeySequence(Qt::Key_Down));
            EXPECT_EQ(okno->windowTitle(), q("Świadectwo wzorcowania"));
            nacisnij(QKeySequence(QStringLiteral("Alt+K")));
            EXPECT_FALSE(okno->isVisible()) << "Alt+K";
        });
        // Should a key do nothing, the test ends instead of waiting for ever.
        QTimer straz;
        straz.setSingleShot(true);
        QObject::connect(&straz, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->findChild<QWidget*>(QStringLiteral("Polecenia"))) {
                    zamkniete = true;
                    w->close();
                }
        });
        straz.start(60000);
        platform::showRealPrintPreview(d);
    };
    Form1->Button5->click();
    EXPECT_EQ(okna.previews.size(), 1u);
    EXPECT_FALSE(zamkniete) << "the preview was left open";
    EXPECT_EQ(okna.pendingModals(), 0);
}

// The certificate's texts as typed into "Treść świadectwa" and saved.
void zapiszTresc(const reports::TekstySwiadectwa& teksty) {
    Form8->UstawTeksty(teksty);
    Form8->Button1->click();
}

reports::TekstySwiadectwa tekstyProby() {
    reports::TekstySwiadectwa t;
    const char* const teksty[reports::kLiczbaTekstow] = {"Czujnik zegarowy G-0",
                                                         "Firma Zgłaszająca sp. z o.o.",
                                                         "Metoda; wg instrukcji\nwiersz drugi\nwiersz trzeci",
                                                         "Temperatura 20 °C",
                                                         "Głowica nr 123",
                                                         "U = 2 µm",
                                                         "Spełnia wymagania",
                                                         "Nie spełnia: [niespełnione].",
                                                         "Procedura PW-01",
                                                         "PN-EN ISO 463:2006"};
    for (int k = 0; k < reports::kLiczbaTekstow; ++k) t[k] = q(teksty[k]);
    return t;
}

reports::OcenaSwiadectwa spelnia() {
    reports::OcenaSwiadectwa o;
    o.werdykt = reports::OcenaSwiadectwa::Werdykt::Spelnia;
    return o;
}

TEST_F(Report, CertificateHoldsTheDesignTextsAndTheSavedDescriptions) {
    wybierz(0);
    okna.onNextModal([](QDialog&) {
        zapiszTresc(tekstyProby());
        return platform::mrNone;
    });
    ASSERT_EQ(Form8->Edytuj(), platform::mrOk);
    // The next run reads them back from swiadect.tvr.
    ZniszczOkna();
    UtworzOkna();
    pokaz();
    wybierz(0);
    okna.messages.clear();
    const std::vector<Fragment> raport = drukuj();
    ASSERT_EQ(okna.previews.size(), 1u);
    const platform::PrintDocument& d = okna.previews[0];
    EXPECT_EQ(d.variants, QStringList({q("Raport kontroli"), q("Świadectwo wzorcowania")}));
    const platform::PrintDocument s = d.variant(reports::kSwiadectwo);
    EXPECT_TRUE(s.warning.isEmpty()) << s.warning.toStdString();
    EXPECT_EQ(s.pdfFileName, q("R-0-2026.pdf"));
    const std::vector<Fragment> strona = pdf(s);
    EXPECT_TRUE(okna.messages.empty()) << okna.texts().join('|').toStdString();

    struct Pozycja {
        const char* tekst;
        double left, top;
    };
    const Pozycja lewe[] = {
        {"Numer świadectwa:", 65.6, 19.1},
        {"R/0/2026", 99.5, 19.1},
        // The chart of the deviations on a page of its own.
        {"Strona: 1/2", 167.2, 19.1},
        {"PRZEDMIOT", 4.2, 27.5},
        {"Czujnik zegarowy G-0", 38.1, 27.5},
        // The gauge's identification under it, the manufacturer on a line of its own.
        {"Numer ewidencyjny:", 38.1, 31.7},
        {"G-0", 72.0, 31.7},
        {"Producent:", 38.1, 35.9},
        {"Fabryka 0", 57.2, 35.9},
        {"Zakres pomiarowy: 0 -", 38.1, 40.1},
        {"2", 75.0, 40.1},
        {"Jednostka:", 112.0, 31.7},
        {"mm", 131.1, 31.7},
        {"Działka elementarna:", 112.0, 40.1},
        {"0,01", 147.0, 40.1},
        {"ZGŁASZAJĄCY", 4.2, 46.6},
        {"Firma Zgłaszająca sp. z o.o.", 38.1, 46.6},
        {"METODA", 4.2, 63.5},
        {"Metoda; wg instrukcji", 38.1, 63.5},
        {"WARUNKI", 4.2, 82.5},
        {"Temperatura 20 °C", 38.1, 82.5},
        {"DATA WYKONANIA", 4.2, 93.1},
        {"01.02.2026", 38.1, 93.1},
        {"SPÓJNOŚĆ", 4.2, 103.7},
        {"Głowica nr 123", 38.1, 103.7},
        // The uncertainty higher up, for its components under the lab's text.
        {"NIEPEWNOŚĆ", 4.2, 113.5},
        {"U = 2 µm", 38.1, 113.5},
        {"ZGODNOŚĆ", 4.2, 135.5},
        // The table higher up and closer, to leave 3 cm for the stamp and the signature.
        {"WYNIKI WZORCOWANIA", 4.2, 149.0},
        {"(jednostka wymagań i błędów: 1/1000 mm)", 76.2, 148.4},
        {"Nacisk pomiarowy - wartość maksymalna [N]", 6.3, 160.3},
        {"1,2", 82.5, 160.3},
        {"0,4 - 1,5", 105.8, 160.3},
        {"Błąd dla 0,1 obrotu", 6.3, 214.8},
        {"Wzorcowanie wykonał:", 4.2, 222.85},
        {"Ewa Nowak", 44.5, 222.85},
        {"Pieczęć laboratorium", 76.2, 257.2},
        {"Niniejsze świadectwo może być okazywane lub kopiowane tylko w całości.", 46.6, 270.9},
    };
    for (const Pozycja& p : lewe) {
        std::optional<Fragment> f;
        for (const Fragment& c : strona)
            if (c.text == q(p.tekst) && std::abs(c.top - p.top) < 1.0) f = c;
        ASSERT_TRUE(f) << p.tekst << " at " << p.top;
        EXPECT_NEAR(f->left, p.left, 1.0) << p.tekst;
    }
    // The statement of conformity after the decision rule, above the table's heading.
    const auto regula = std::find_if(strona.begin(), strona.end(),
                                     [](const Fragment& f) { return f.text.startsWith(q("Reguła decyzyjna:")); });
    const std::optional<Fragment> zgodnosc = znajdz(strona, q("Spełnia wymagania"));
    ASSERT_TRUE(regula != strona.end() && zgodnosc);
    EXPECT_NEAR(regula->top, 135.5, 1.0);
    EXPECT_GT(zgodnosc->top, regula->top + 2);
    EXPECT_LT(zgodnosc->top, 148.4 - 3);
    // The memo's second and third lines follow its first, above the next heading.
    const std::optional<Fragment> drugi = znajdz(strona, q("wiersz drugi"));
    const std::optional<Fragment> trzeci = znajdz(strona, q("wiersz trzeci"));
    ASSERT_TRUE(drugi && trzeci);
    EXPECT_NEAR(drugi->left, 38.1, 1.0);
    EXPECT_GT(drugi->top, 63.5 + 2);
    EXPECT_GT(trzeci->top, drugi->top + 2);
    EXPECT_LT(trzeci->top, 82.5);
    const std::pair<const char*, double> srodkowe[] = {{"ŚWIADECTWO WZORCOWANIA", 94.9},
                                                       {"kierownika laboratorium", 158.2}};
    for (const auto& [tekst, x] : srodkowe) {
        const std::optional<Fragment> f = znajdz(strona, q(tekst));
        ASSERT_TRUE(f) << tekst;
        EXPECT_NEAR((f->left + f->right) / 2, x, 1.0) << tekst;
    }
    for (const char* brak : {"Wykres błędów wskazań", "Pomiar w górę", "RAPORT KONTROLI", "Numer raportu",
                             "WYNIKI KONTROLI", "(brak)", "Data kontroli", "Sprawdzający:", "Stan ogólny"})
        EXPECT_FALSE(zawiera(strona, q(brak))) << brak;
    // Nothing printed over anything else: the signatures are where the
    // control report has its identification block.
    for (size_t a = 0; a < strona.size(); ++a)
        for (size_t b = a + 1; b < strona.size(); ++b) {
            const Fragment &x = strona[a], &y = strona[b];
            const bool tenSamWiersz = std::abs(x.top - y.top) < 0.3;
            if (tenSamWiersz && (x.text.startsWith(y.text) || y.text.startsWith(x.text))) continue;
            const bool naSiebie = std::abs(x.top - y.top) < 3.0 && x.left < y.right && y.left < x.right;
            EXPECT_FALSE(naSiebie && !tenSamWiersz) << x.text.toStdString() << " / " << y.text.toStdString();
        }

    // The control report is as it was, before and after the certificate.
    auto teksty = [](const std::vector<Fragment>& f) {
        QStringList out;
        for (const Fragment& x : f)
            out << QStringLiteral("%1@%2,%3").arg(x.text).arg(x.left, 0, 'f', 1).arg(x.top, 0, 'f', 1);
        return out;
    };
    EXPECT_EQ(teksty(pdf(d.variant(reports::kRaportKontroli))), teksty(raport));
    EXPECT_EQ(teksty(drukuj()), teksty(raport));
}

TEST_F(Report, ACertificateTextTooLongForItsPlaceGoesOnWholeOnTheNextPage) {
    wybierz(0);
    reports::TekstySwiadectwa t = tekstyProby();
    // One line before the gauge's identification.
    t[0] =
        q("Czujnik zegarowy G-0 z wymiennymi końcówkami pomiarowymi, w futerale, z tulejką mocującą 8 mm, z instrukcją "
          "obsługi i kartą gwarancyjną producenta");
    // Room for two lines only before "DATA WYKONANIA".
    t[3] = q("linia pierwsza\nlinia druga\nlinia trzecia\nlinia czwarta");
    QString dlugi;
    // Longer than the room the sections above can give it.
    for (int i = 0; i < 300; ++i) dlugi += q("słowo%1 ").arg(i);
    t[6] = dlugi;
    dane.write("swiadect.tvr", reports::formatujTrescSwiadectwa(t));
    drukuj();
    ASSERT_EQ(okna.previews.size(), 1u);
    const platform::PrintDocument s = okna.previews[0].variant(reports::kSwiadectwo);
    // Nothing is cut: the certificate may be issued.
    EXPECT_TRUE(s.warning.isEmpty()) << s.warning.toStdString();
    EXPECT_TRUE(s.refusal.isEmpty()) << s.refusal.toStdString();
    ASSERT_EQ(s.pageCount, 3);  // the first page, the texts that go on, the chart
    // In their places on the first page, where they go on.
    const std::vector<Fragment> strona = pdf(s);
    EXPECT_EQ(std::count_if(strona.begin(), strona.end(), [](const Fragment& f) { return f.text == q("(zob. s. 2)"); }),
              3);
    EXPECT_FALSE(zawiera(strona, q("gwarancyjną")));
    EXPECT_FALSE(zawiera(strona, q("linia czwarta")));
    EXPECT_FALSE(zawiera(strona, q("słowo0")));
    EXPECT_TRUE(znajdz(strona, q("DATA WYKONANIA")));
    EXPECT_TRUE(znajdz(strona, q("WYNIKI WZORCOWANIA")));
    // Whole on the next, each under its name, in the order of the page.
    const std::vector<Fragment> druga = pdf(s, 2);
    EXPECT_TRUE(znajdz(druga, q("Strona: 2/3")));
    QString tekst;
    for (const Fragment& f : druga) tekst += f.text + QLatin1Char(' ');
    for (const char* calosc :
         {"PRZEDMIOT", "gwarancyjną producenta", "ŚRODOWISKOWE", "linia czwarta", "ZGODNOŚĆ", "słowo0", "słowo299"})
        EXPECT_TRUE(tekst.contains(q(calosc))) << calosc;
    EXPECT_LT(tekst.indexOf(q("gwarancyjną")), tekst.indexOf(q("linia czwarta")));
    EXPECT_LT(tekst.indexOf(q("linia czwarta")), tekst.indexOf(q("słowo0")));
    // Within the frame, above the footer's rule.
    for (const Fragment& f : druga) {
        EXPECT_LT(f.right, 190.0) << f.text.toStdString();
        const bool stopka =
            q("Niniejsze świadectwo może być okazywane lub kopiowane tylko w całości.").contains(f.text);
        if (!stopka) EXPECT_LT(f.top, 266.0) << f.text.toStdString();
    }
    // The deviations' chart on the last page.
    EXPECT_TRUE(znajdz(pdf(s, 3), q("ODCHYŁKI WSKAZAŃ")));
    EXPECT_TRUE(znajdz(pdf(s, 3), q("Strona: 3/3")));
}

TEST_F(Report, IdentificationValueTooLongForItsColumnIsCutThere) {
    struct Przypadek {
        const char* wartosc;
        const char* tekst;
        const char* nazwa;
        double prawa;
    };
    const std::string bezSpacji(60, '7');
    const Przypadek przypadki[] = {
        {"QRLabel60", "DK/0001/2026/ABCDEFGHIJKLMNOPQRSTUVWXYZ", "Numer ewidencyjny", 110.0},
        {"QRLabel61",
         "Zakłady Przyrządów Pomiarowych i Narzędzi Kontrolnych w Ząbkach, Oddział Produkcji Czujników Zegarowych "
         "i Głowic Mikrometrycznych",
         "Producent", 186.5},
        {"QRLabel64", bezSpacji.c_str(), "Działka elementarna", 186.5},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.wartosc);
        platform::ReportBand raport = QuickReport7->Band;
        raport.item(q(p.wartosc)).text = q(p.tekst);
        QStringList obciete;
        const platform::ReportBand s =
            reports::swiadectwo(raport, reports::trescSwiadectwa(spelnia(), {}, tekstyProby()), &obciete);
        EXPECT_EQ(obciete, QStringList{q(p.nazwa)});
        for (const platform::PlacedReportItem& placed : platform::layoutReport(s, QDate(2026, 12, 12))) {
            if (s.items[placed.item].name != q(p.wartosc)) continue;
            EXPECT_TRUE(placed.cut);
            EXPECT_LE(placed.rect.right(), p.prawa);
            EXPECT_LT(placed.rect.height(), 4.2);
            // The beginning of the value, on one line.
            EXPECT_FALSE(placed.text.contains(QLatin1Char('\n')));
            EXPECT_GT(placed.text.size(), 5);
            EXPECT_TRUE(q(p.tekst).startsWith(placed.text)) << placed.text.toStdString();
        }
    }
    // Only the values that do not fit: short ones are whole.
    QStringList obciete;
    reports::swiadectwo(QuickReport7->Band, reports::trescSwiadectwa(spelnia(), {}, tekstyProby()), &obciete);
    EXPECT_TRUE(obciete.isEmpty());
}

TEST_F(Report, PreviewSwitchesToTheCertificateAndEditsItsTexts) {
    dane.write("swiadect.tvr", reports::formatujTrescSwiadectwa(reports::przykladoweTekstySwiadectwa()));
    wybierz(0);
    okna.whilePreviewOpen = [this](const platform::PrintDocument& d) {
        const QString plik = katalog.filePath(QStringLiteral("swiadectwo.pdf"));
        QTimer::singleShot(0, [&] {
            QWidget* okno = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle() == q("Raport kontroli czujnika zegarowego")) okno = w;
            ASSERT_TRUE(okno);
            auto* wariant = okno->findChild<QComboBox*>(QStringLiteral("Wariant"));
            ASSERT_TRUE(wariant);
            // The control report each time the preview opens.
            EXPECT_EQ(wariant->currentText(), q("Raport kontroli"));
            wariant->setCurrentIndex(reports::kSwiadectwo);
            emit wariant->activated(reports::kSwiadectwo);
            QAction* tresc = nullptr;
            QAction* zapisz = nullptr;
            for (QAction* a : okno->findChildren<QAction*>()) {
                if (a->text() == q("Treść świadectwa…")) tresc = a;
                if (a->text() == q("Zapisz PDF")) zapisz = a;
            }
            ASSERT_TRUE(tresc && zapisz);
            okna.onNextModal([](QDialog&) {
                Form8->Memo8->setPlainText(q("Zgodny; z wymaganiami"));
                Form8->Button1->click();
                return platform::mrNone;
            });
            tresc->trigger();
            okna.saveAsNext(plik);
            zapisz->trigger();
            okno->close();
        });
        platform::showRealPrintPreview(d);
        EXPECT_EQ(okna.modalRuns, QStringList{q("Form8")});
        const std::vector<Fragment> strona = czytajPdf(plik);
        EXPECT_TRUE(znajdz(strona, q("ŚWIADECTWO WZORCOWANIA")));
        EXPECT_TRUE(znajdz(strona, q("Zgodny; z wymaganiami")));
    };
    Form1->Button5->click();
    ASSERT_EQ(okna.previews.size(), 1u);
    EXPECT_TRUE(dane.read("swiadect.tvr").contains("Memo8;Zgodny\\s z wymaganiami;\r\n"));
    EXPECT_TRUE(okna.messages.empty()) << okna.texts().join('|').toStdString();
}

bool jestTekstem(const platform::ReportItem& i) {
    return i.kind == platform::ReportItemKind::Label || i.kind == platform::ReportItemKind::Memo ||
           i.kind == platform::ReportItemKind::SystemDate;
}

// The pairs of items printed over one another, a text being one of them
// (the table's rules cross by design), and the texts that leave the frame.
QStringList nachodzace(const platform::ReportBand& b) {
    const std::vector<platform::PlacedReportItem> p = platform::layoutReport(b, QDate(2026, 12, 12));
    const QRectF wnetrze = b.find(q("QRShape1"))->box.adjusted(0.5, 0.5, -0.5, -0.5);
    QStringList out;
    for (size_t i = 0; i < p.size(); ++i) {
        const platform::ReportItem& x = b.items[p[i].item];
        if (x.name == q("QRShape1")) continue;
        if (jestTekstem(x) && !wnetrze.contains(p[i].rect)) out << x.name + q(" / ramka");
        for (size_t j = i + 1; j < p.size(); ++j) {
            const platform::ReportItem& y = b.items[p[j].item];
            if (y.name == q("QRShape1") || (!jestTekstem(x) && !jestTekstem(y))) continue;
            const QRectF wspolne = p[i].rect.intersected(p[j].rect);
            if (wspolne.width() > 0.01 && wspolne.height() > 0.01) out << x.name + q(" / ") + y.name;
        }
    }
    return out;
}

// Every word the PDF holds outside `pomin` (the chart, which draws its own
// labels), as boxes in mm.
struct Slowo {
    QString tekst;
    QRectF box;
};
std::vector<Slowo> slowaPdf(const QString& pdf, const QRectF& pomin, int strona = 1) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(strona),
                                          QStringLiteral("-l"), QString::number(strona), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    const double mm = 25.4 / 72;
    std::vector<Slowo> out;
    for (auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        const QRectF r(QPointF(m.captured(1).toDouble() * mm - 10, m.captured(2).toDouble() * mm - 10),
                       QPointF(m.captured(3).toDouble() * mm - 10, m.captured(4).toDouble() * mm - 10));
        if (!pomin.intersects(r)) out.push_back({m.captured(5), r});
    }
    return out;
}

// Overlaps of more than a hair between words of the PDF: the lines of one
// text touch, those of two texts printed over each other do not.
QStringList nachodzaceSlowa(const std::vector<Slowo>& slowa) {
    QStringList out;
    for (size_t i = 0; i < slowa.size(); ++i)
        for (size_t j = i + 1; j < slowa.size(); ++j) {
            const QRectF w = slowa[i].box.intersected(slowa[j].box);
            if (w.width() > 0.3 && w.height() > 0.3) out << slowa[i].tekst + q(" / ") + slowa[j].tekst;
        }
    return out;
}

// A text of n characters of words and one very long one, wide letters and Polish ones.
QString najdluzszy(int n) {
    QString t = QString(40, QLatin1Char('W')) + QLatin1Char(' ');
    while (t.size() < n) t += q("Zakład Ąęż Mmm 1234567,89 ");
    return t.left(n);
}

// Every text item of the report the program fills, and the certificate's texts.
const char* const kPolaZmienne[] = {"QRLabel6",  "QRLabel4",  "QRLabel9",  "QRLabel58", "QRLabel59", "QRLabel60",
                                    "QRLabel61", "QRLabel62", "QRLabel63", "QRLabel64", "QRLabel65"};

// A normal check and one whose every text is at its longest (255 characters
// a field, the header's 4095): on the control report and on the
// certificate, no item is printed over another, in the layout or in the PDF,
// and the preview names exactly the items that were cut.
TEST_F(Report, NoItemPrintsOverAnotherEvenWithEveryTextAtItsLongest) {
    for (const bool najdluzsze : {false, true}) {
        SCOPED_TRACE(najdluzsze ? "longest" : "normal");
        if (najdluzsze) {
            dane.write("zmienne.tvr", reports::zaszyfrujNaglowek(najdluzszy(4095)) + "\r\n");
            reports::TekstySwiadectwa t;
            for (QString& x : t) x = najdluzszy(1000);
            dane.write("swiadect.tvr", reports::formatujTrescSwiadectwa(t));
        }
        ZniszczOkna();
        UtworzOkna();
        pokaz();
        wybierz(0);
        okna.previews.clear();
        okna.messages.clear();
        Form1->Button5->click();
        ASSERT_EQ(okna.previews.size(), 1u);
        if (najdluzsze) {
            for (const char* pole : kPolaZmienne) QuickReport7->Caption(q(pole)) = najdluzszy(255);
            for (int k = 28; k <= 49; ++k) QuickReport7->Caption(q("QRLabel%1").arg(k)) = najdluzszy(255);
        }
        const platform::PrintDocument d = QuickReport7->Document(q("raport"));
        const platform::ReportBand& raport = QuickReport7->Band;
        const std::vector<platform::ReportBand> strony =
            reports::swiadectwoSprawdzenia(raport, QuickReport7->Sprawdzenie);
        const platform::ReportBand& swiad = strony.front();
        const QRectF wykres = raport.find(q("QRChart1"))->box;
        for (const auto& [nazwa, band, dokument, pomin] :
             {std::tuple{"report", raport, d, wykres},
              std::tuple{"certificate", swiad, d.variant(reports::kSwiadectwo), QRectF()}}) {
            SCOPED_TRACE(nazwa);
            EXPECT_TRUE(nachodzace(band).isEmpty()) << nachodzace(band).join(", ").toStdString();
            const QString plik = katalog.filePath(QStringLiteral("najdluzszy%1.pdf").arg(++pdfow));
            ASSERT_TRUE(platform::writePdf(dokument, plik));
            const std::vector<Slowo> slowa = slowaPdf(plik, pomin);
            EXPECT_GT(slowa.size(), 100u);
            EXPECT_TRUE(nachodzaceSlowa(slowa).isEmpty()) << nachodzaceSlowa(slowa).join(", ").toStdString();
            // Every further page of the certificate alike.
            for (int k = 2; k <= dokument.pageCount; ++k) {
                SCOPED_TRACE(k);
                const std::vector<Slowo> dalej = slowaPdf(plik, QRectF(), k);
                EXPECT_TRUE(nachodzaceSlowa(dalej).isEmpty()) << nachodzaceSlowa(dalej).join(", ").toStdString();
            }

            // The warning names every item whose text was cut, and only those.
            QStringList obciete;
            for (const platform::PlacedReportItem& p : platform::layoutReport(band, QDate::currentDate()))
                if (p.cut) obciete << band.items[p.item].cutName;
            if (!najdluzsze) {
                EXPECT_TRUE(obciete.isEmpty()) << obciete.join(", ").toStdString();
                EXPECT_TRUE(dokument.warning.isEmpty()) << dokument.warning.toStdString();
                continue;
            }
            ASSERT_FALSE(dokument.warning.isEmpty());
            for (const QString& n : obciete) {
                EXPECT_FALSE(n.isEmpty());
                EXPECT_TRUE(dokument.warning.contains(n)) << n.toStdString();
            }
            EXPECT_TRUE(dokument.warning.endsWith(obciete.join(", ") + q(".")));
        }
        if (najdluzsze) {
            const QStringList raportu = platform::cutItems(raport, QDate::currentDate());
            for (const char* n : {"Nagłówek organizacji (zmienne.tvr)", "Numer raportu", "Numer ewidencyjny",
                                  "Producent", "Zakres pomiarowy", "Jednostka", "Działka elementarna", "Data kontroli",
                                  "Sprawdzający", "Wyniki: Histereza pomiarowa", "Wymagania: Błąd dla 0,1 obrotu"})
                EXPECT_TRUE(raportu.contains(q(n))) << n << ": " << raportu.join(", ").toStdString();
            // On the certificate only what heads every page stays cut; the
            // rest goes whole onto the next pages.
            QStringList swiadectwa;
            for (const platform::ReportBand& b : strony) swiadectwa << platform::cutItems(b, QDate::currentDate());
            swiadectwa.removeDuplicates();
            EXPECT_EQ(swiadectwa, QStringList({q("Nagłówek organizacji (zmienne.tvr)"), q("Numer świadectwa")}));
            EXPECT_GT(strony.size(), 2u);
            // The header keeps two lines in a smaller size above the title.
            for (const platform::PlacedReportItem& p : platform::layoutReport(raport, QDate::currentDate())) {
                if (raport.items[p.item].name != q("QRLabel3")) continue;
                EXPECT_TRUE(p.cut);
                EXPECT_EQ(p.text.count(QLatin1Char('\n')), 1);
                EXPECT_LT(p.font.pointSizeF(), 10);
                EXPECT_LE(p.rect.bottom(), 8.5);
            }
        }
    }
}

// The real preview tells the operator which texts it cut, once.
TEST_F(Report, PreviewSaysWhichTextsOfTheReportWereCut) {
    bool pokazany = false;
    okna.whilePreviewOpen = [&](const platform::PrintDocument& d) {
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle() == q("Raport kontroli czujnika zegarowego")) w->close();
        });
        platform::showRealPrintPreview(d);
        pokazany = true;
    };
    // Button5 fills the manufacturer from the gauge: a long one in the register.
    dane.write(
        "czujniki.tvr",
        rejestr({czujnik(0, "mm", "0,1", "11111111111")
                     .replace("Fabryka 0",
                              "Zakłady Przyrządów Pomiarowych i Narzędzi Kontrolnych w Ząbkach, Oddział Produkcji "
                              "Czujników Zegarowych, Głowic Mikrometrycznych i Przyrządów Warsztatowych")}));
    ZniszczOkna();
    UtworzOkna();
    pokaz();
    wybierz(0);
    okna.messages.clear();
    Form1->Button5->click();
    ASSERT_TRUE(pokazany);
    ASSERT_EQ(okna.messages.size(), 1u) << okna.texts().join('|').toStdString();
    EXPECT_EQ(okna.messages[0].text,
              q("Tekst nie mieści się w swoim miejscu na raporcie i został obcięty: Producent."));
    EXPECT_EQ(okna.messages[0].title, q("Ostrzeżenie"));
}

// The certificate leaves at least 3 cm above the stamp's and the signature's
// captions, on the same page, whatever its texts.
TEST_F(Report, CertificateLeavesRoomForTheStampAndTheSignature) {
    wybierz(0);
    Form1->Button5->click();
    ASSERT_EQ(okna.previews.size(), 1u);
    reports::TekstySwiadectwa dlugie;
    for (QString& x : dlugie) x = najdluzszy(1000);
    for (const reports::TekstySwiadectwa& teksty : {tekstyProby(), dlugie}) {
        platform::ReportBand raport = QuickReport7->Band;
        if (teksty == dlugie)
            for (const char* pole : kPolaZmienne) raport.item(q(pole)).text = najdluzszy(255);
        const platform::ReportBand b = reports::swiadectwo(raport, reports::trescSwiadectwa(spelnia(), {}, teksty));
        const std::vector<platform::PlacedReportItem> p = platform::layoutReport(b, QDate::currentDate());
        double podpisy = 1e9, nad = 0, dol = 0;
        for (const platform::PlacedReportItem& x : p) {
            const QString n = b.items[x.item].name;
            if (n == q("QRLabel23") || n == q("QRMemo2")) podpisy = std::min(podpisy, x.rect.top());
            if (n != q("QRShape1")) dol = std::max(dol, x.rect.bottom());
        }
        for (const platform::PlacedReportItem& x : p)
            if (x.rect.bottom() <= podpisy && b.items[x.item].name != q("QRShape1"))
                nad = std::max(nad, x.rect.bottom());
        EXPECT_GE(podpisy - nad, 30.0);
        // One page: all within the frame.
        EXPECT_LT(dol, 275.4 - 0.5);
        EXPECT_TRUE(nachodzace(b).isEmpty()) << nachodzace(b).join(", ").toStdString();
    }
}

// The statement of conformity follows the verdict of the check on show
// under the budget's decision rule, and names the rule.
TEST_F(Report, CertificateStatesTheVerdictOfTheCheck) {
    reports::TekstySwiadectwa t = tekstyProby();
    t[reports::kZgodnosc] = q("Czujnik spełnia wymagania.");
    t[reports::kNiezgodnosc] = q("Czujnik nie spełnia wymagań: [niespełnione].");
    dane.write("swiadect.tvr", reports::formatujTrescSwiadectwa(t));
    // Gauge 0 holds every requirement (hysteresis 31, force 0,4 - 1,5, ...);
    // gauge 1 only requirements 1 to 6; gauge 2 a hysteresis that is no number.
    QByteArray gauges = rejestr({czujnik(0, "mm", "0,1", "11111111111"), czujnik(1, "mm", "0,1", "11111100000"),
                                 czujnik(2, "mm", "0,1", "11111111111").replace(";31;32;", ";3x;32;")});
    dane.write("czujniki.tvr", gauges);
    const QByteArray naglowek =
        "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;Parametry...;"
        "Wyniki...;";
    const char* const zadenNieOkreslony = nullptr;
    struct Przypadek {
        const char* nazwa;
        const char* regula;  // 0 simple acceptance, 1 guarded (U = 3,3 here)
        int czujnik;
        const char* parametry;     // force max, scatter of force, hysteresis of force, change, scatter
        const char* wyniki;        // hysteresis, errors full, 2, 1, 0,5, 0,1
        const char* zdanie;        // nullptr: no statement, no heading
        const char* nieokreslone;  // the rows whose "Uwagi" says so, in order
    };
    const char* const nieokreslonychSzesc =
        "Nie można stwierdzić zgodności z wymaganiami w zakresie: Histereza pomiarowa, Błąd w pełnym zakresie "
        "pomiarowym, Błąd dla 2 obrotów, Błąd dla 1 obrotu, Błąd dla 0,5 obrotu, Błąd dla 0,1 obrotu.";
    const Przypadek przypadki[] = {
        {"meets", "0", 0, "1,2;0,5;0,4;3,8;3", "7;-3;15;0;10;5", "Czujnik spełnia wymagania.", zadenNieOkreslony},
        {"meets guarded", "1", 0, "1,2;0,5;0,4;3,8;3", "7;-3;15;0;10;5", "Czujnik spełnia wymagania.",
         zadenNieOkreslony},
        {"equal to the requirements", "0", 0, "1,5;0,71;0,61;38;37", "31;32;33;34;35;36", "Czujnik spełnia wymagania.",
         zadenNieOkreslony},
        {"equal to the requirements, guarded", "1", 0, "1,5;0,71;0,61;38;37", "31;32;33;34;35;36", nieokreslonychSzesc,
         "6"},
        {"hysteresis", "1", 0, "1,2;0,5;0,4;3,8;3", "40;-3;15;0;10;5",
         "Czujnik nie spełnia wymagań: Histereza pomiarowa: 40 (wymaganie: 31).", zadenNieOkreslony},
        {"force below and error of 0,1 revolution", "0", 0, "0,3;0,5;0,4;3,8;3", "7;-3;15;0;10;37",
         "Czujnik nie spełnia wymagań: Nacisk pomiarowy - wartość maksymalna [N]: 0,3 (wymaganie: 0,4 - 1,5); "
         "Błąd dla 0,1 obrotu: 37 (wymaganie: 36).",
         zadenNieOkreslony},
        // 37 is within U of 36: only the force is known not to be met.
        {"force below and error of 0,1 revolution, guarded", "1", 0, "0,3;0,5;0,4;3,8;3", "7;-3;15;0;10;37",
         "Czujnik nie spełnia wymagań: Nacisk pomiarowy - wartość maksymalna [N]: 0,3 (wymaganie: 0,4 - 1,5).", "1"},
        {"a failing parameter not in force", "0", 1, "9,9;9,9;9,9;99;99", "7;-3;15;0;10;5",
         "Czujnik spełnia wymagania.", zadenNieOkreslony},
        // Its scatter of 99 is held against no requirement, but it is the repeatability: U is over 80.
        {"a scatter not in force widens U", "1", 1, "9,9;9,9;9,9;99;99", "7;-3;15;0;10;5", nieokreslonychSzesc, "6"},
        {"a requirement that is no number", "0", 2, "1,2;0,5;0,4;3,8;3", "7;-3;15;0;10;5",
         "Nie można stwierdzić zgodności z wymaganiami w zakresie: Histereza pomiarowa.", "1"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        dane.write("sprawdze.tvr", naglowek + "\r\n" + QByteArray::number(p.czujnik) +
                                       ";R/1/2026;01.02.2026;Ewa Nowak;10;0;1;2;1;0;1;2;3;1;0;" + p.parametry + ";" +
                                       p.wyniki + ";");
        reports::BudzetNiepewnosci budzet;
        budzet.regula = q(p.regula);
        dane.write("niepewn.tvr", reports::formatujBudzet(budzet));
        ZniszczOkna();
        UtworzOkna();
        pokaz();
        Form1->ListView1->selectRow(p.czujnik);
        Form1->ListView2->selectRow(0);
        okna.previews.clear();
        okna.messages.clear();
        Form1->Button5->click();
        ASSERT_EQ(okna.previews.size(), 1u) << okna.texts().join('|').toStdString();
        const platform::PrintDocument s = okna.previews[0].variant(reports::kSwiadectwo);
        // Nothing cut; the lab may be told its uncertainty is large for the requirements.
        EXPECT_FALSE(s.warning.contains(q("nie mieści się"))) << s.warning.toStdString();
        QString strona;
        for (const Fragment& f : pdf(s)) strona += f.text + QLatin1Char('\n');
        ASSERT_TRUE(p.zdanie);
        EXPECT_TRUE(strona.contains(q("ZGODNOŚĆ")));
        // As printed, wrapped within its block: compare the words.
        const QString zdanie =
            q("Reguła decyzyjna: ") +
            reports::opisReguly(budzet.regula == q("0") ? reports::Regula::Prosta : reports::Regula::ZPasmem) +
            q(". ") + q(p.zdanie);
        for (const QString& slowo : zdanie.split(QLatin1Char(' ')))
            EXPECT_TRUE(strona.contains(slowo)) << slowo.toStdString() << "\n" << strona.toStdString();
        const bool spelniajacy = q(p.zdanie) == t[reports::kZgodnosc];
        EXPECT_EQ(strona.contains(q("Czujnik spełnia wymagania")), spelniajacy) << strona.toStdString();
        EXPECT_EQ(strona.contains(q("Czujnik nie spełnia")), q(p.zdanie).startsWith(q("Czujnik nie")));
        EXPECT_EQ(strona.count(q("nieokreślone")), p.nieokreslone ? QByteArray(p.nieokreslone).toInt() : 0);
        EXPECT_FALSE(strona.contains(q("[niespełnione]")));
    }
}

// Runs the preview's command of that caption, as the button reads it.
void polecenie(const platform::PrintDocument& d, const char* podpis) {
    for (const auto& [tekst, uruchom] : d.commands)
        if (QString(tekst).remove(QLatin1Char('&')) == q(podpis)) return uruchom();
    ADD_FAILURE() << "no command " << podpis;
}

// The words of the certificate's page, one run a line.
QString slowa(const std::vector<Fragment>& strona) {
    QString out;
    for (const Fragment& f : strona) out += f.text + QLatin1Char('\n');
    return out;
}

// The conditions, customer and reference typed for the check fill the lab's
// fields; the budget in force when they were saved stays with them, so a
// reprint after the budget changed prints the same numbers, while a check
// without data takes the budget in force.
TEST_F(Report, CertificatePrintsTheDataOfItsCheckAndTheBudgetSavedWithThem) {
    QFile wysylane(QStringLiteral(TARVENA_DATA "/swiadect.tvr"));
    ASSERT_TRUE(wysylane.open(QIODevice::ReadOnly));
    dane.write("swiadect.tvr", wysylane.readAll());
    dane.write("sprawdze.tvr", baza(1) +
                                   "\r\n0;R/9/2026;02.02.2026;Jan Kos;10;0;1;2;1;0;1;2;3;1;0;1,2;0,5;0,4;3,8;3;"
                                   "7;-3;15;0;10;5;");
    plikiGlowicy::UstawieniaGlowicy glowica;
    glowica.nrFabryczny = q("GM-7");
    glowica.nrSwiadectwa = q("123/2026");
    glowica.port = q("1");
    glowica.predkosc = q("9600");
    dane.write("ustawien.tvr", plikiGlowicy::formatujUstawienia(glowica));
    ZniszczOkna();
    UtworzOkna();
    pokaz();
    wybierz(0);
    drukuj();
    ASSERT_EQ(okna.previews.size(), 1u);
    const platform::PrintDocument d = okna.previews[0];

    okna.onNextModal([](QDialog&) {
        // A check without data: nothing typed yet, the head of the settings as the reference.
        EXPECT_TRUE(Form11->Edit1->text().isEmpty());
        EXPECT_EQ(Form11->Edit3->text(), q("GM-7"));
        EXPECT_EQ(Form11->Edit4->text(), q("123/2026"));
        Form11->Edit1->setText(q("20,5"));
        Form11->Edit2->setText(q("45"));
        Form11->Memo1->setPlainText(q("Zakład Mechaniczny; Łódź\nul. Długa 1"));
        EXPECT_FALSE(Form11->CheckBox1->isVisible());
        Form11->Button1->click();
        return platform::mrNone;
    });
    polecenie(d, "Dane świadectwa…");
    EXPECT_EQ(dane.read("danesw.tvr"), QByteArray("[Dane swiadectw]\r\n") + reports::kKolumnyDanychSwiadectw +
                                           "\r\nG-0;R/0/2026;01.02.2026;Ewa Nowak;20,5;45;Zak\xB3"
                                           "ad Mechaniczny\\s \xA3\xF3"
                                           "d\x9F\\nul. D\xB3uga 1;GM-7;123/2026;1,0;2;0,2;0,5;1,0;1;1;;;;;;\r\n");

    const std::vector<Fragment> strona = pdf(d.variant(reports::kSwiadectwo));
    const QString przed = slowa(strona);
    for (const char* tekst :
         {"Temperatura: 20,5 °C", "Wilgotność względna: 45 %", "Zakład Mechaniczny; Łódź", "ul. Długa 1",
          "Głowica mikrometryczna nr fabr. GM-7, świadectwo wzorcowania nr 123/2026,",
          "Niepewność rozszerzona: U = 3,3 µm przy współczynniku rozszerzenia k = 2", "U (k=2)",
          "Reguła decyzyjna: akceptacja z pasmem ochronnym równym niepewności U"})
        EXPECT_TRUE(przed.contains(q(tekst))) << tekst << "\n" << przed.toStdString();
    // 0,50, 0,58, 0,00 and 0,87 for a scatter of 3: u = 1,15; U = 3,27 up to 3,3.
    EXPECT_TRUE(przed.contains(q("złożona u = 1,15; dla błędu U = 2·√2·u = 3,3 (k = 2)"))) << przed.toStdString();
    // In the U column of the six figures' rows.
    EXPECT_EQ(std::count_if(strona.begin(), strona.end(),
                            [](const Fragment& f) { return f.text == q("3,3") && std::abs(f.left - 125.2) < 1; }),
              6);
    EXPECT_FALSE(przed.contains(q("........")));

    // The lab's budget changes: U of the reference 3,0 µm, simple acceptance.
    okna.onNextModal([](QDialog&) {
        EXPECT_EQ(Form10->Edit1->text(), q("1,0"));
        Form10->Edit1->setText(q("3,0"));
        Form10->ComboBox1->setCurrentIndex(0);
        Form10->Button1->click();
        return platform::mrNone;
    });
    polecenie(d, "Budżet niepewności…");
    EXPECT_EQ(dane.read("niepewn.tvr"),
              QByteArray("[Budzet niepewnosci]\r\n") + reports::kKolumnyBudzetu + "\r\n3,0;2;0,2;0,5;1,0;0;1;;;;;\r\n");
    // A reprint of the check prints what it printed.
    EXPECT_EQ(slowa(pdf(d.variant(reports::kSwiadectwo))), przed);

    // Another check, without data, takes the budget in force: u_ref = 1,5, u = 1,83, U = 5,2.
    Form1->ListView2->selectRow(1);
    drukuj();
    const QString inne = slowa(pdf(okna.previews.back().variant(reports::kSwiadectwo)));
    EXPECT_TRUE(inne.contains(q("Niepewność rozszerzona: U = 5,2 µm"))) << inne.toStdString();
    EXPECT_TRUE(inne.contains(q("Reguła decyzyjna: prosta akceptacja"))) << inne.toStdString();
    EXPECT_TRUE(inne.contains(q("Temperatura: ........ °C"))) << inne.toStdString();

    // The first check's data, taken with the budget in force, follow it.
    okna.onNextModal([](QDialog&) {
        EXPECT_EQ(Form11->Edit1->text(), q("20,5"));
        EXPECT_FALSE(Form11->CheckBox1->isHidden());
        Form11->CheckBox1->setChecked(true);
        Form11->Button1->click();
        return platform::mrNone;
    });
    polecenie(d, "Dane świadectwa…");
    EXPECT_TRUE(dane.read("danesw.tvr").endsWith(";GM-7;123/2026;3,0;2;0,2;0,5;1,0;0;1;;;;;;\r\n"));
    const QString potem = slowa(pdf(d.variant(reports::kSwiadectwo)));
    EXPECT_TRUE(potem.contains(q("U = 5,2 µm"))) << potem.toStdString();
    EXPECT_TRUE(okna.messages.empty()) << okna.texts().join('|').toStdString();
}

TEST_F(Report, CertificateDataThatAreNoNumbersAreRefusedAndNothingIsSaved) {
    wybierz(0);
    drukuj();
    ASSERT_EQ(okna.previews.size(), 1u);
    for (const char* zla : {"20.5", "ok. 20"}) {
        okna.messages.clear();
        okna.onNextModal([zla](QDialog&) {
            Form11->Edit1->setText(q(zla));
            Form11->Button1->click();
            Form11->Button2->click();
            return platform::mrNone;
        });
        polecenie(okna.previews[0], "Dane świadectwa…");
        ASSERT_EQ(okna.messages.size(), 1u) << zla;
        EXPECT_TRUE(okna.messages[0].text.contains(q("Temperatura [°C]"))) << okna.messages[0].text.toStdString();
        EXPECT_FALSE(dane.exists("danesw.tvr"));
    }
    // A budget that is no number the same way.
    okna.messages.clear();
    okna.onNextModal([](QDialog&) {
        Form10->Edit2->setText(q("0"));
        Form10->Button1->click();
        Form10->Button2->click();
        return platform::mrNone;
    });
    polecenie(okna.previews[0], "Budżet niepewności…");
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_TRUE(okna.messages[0].text.contains(q("Współczynnik rozszerzenia wzorca k")));
    EXPECT_EQ(dane.read("niepewn.tvr"), reports::formatujBudzet({}));
}

TEST(CertificateVerdict, FailedRequirementsTakeThePlaceTheLabLeftForThem) {
    const QStringList dwa{q("Histereza pomiarowa: 40 (wymaganie: 31)"), q("Błąd dla 1 obrotu: 9 (wymaganie: 8)")};
    const struct {
        const char* tekst;
        const char* wynik;
    } przypadki[] = {
        {"Nie spełnia: [niespełnione].",
         "Nie spełnia: Histereza pomiarowa: 40 (wymaganie: 31); Błąd dla 1 obrotu: 9 (wymaganie: 8)."},
        {"Czujnik nie spełnia wymagań.",
         "Czujnik nie spełnia wymagań.\nHistereza pomiarowa: 40 (wymaganie: 31); Błąd dla 1 obrotu: 9 (wymaganie: 8)"},
        {"", "Histereza pomiarowa: 40 (wymaganie: 31); Błąd dla 1 obrotu: 9 (wymaganie: 8)"},
    };
    for (const auto& p : przypadki) EXPECT_EQ(reports::tekstNiezgodnosci(q(p.tekst), dwa), q(p.wynik)) << p.tekst;
}

// The words of the PDF right of the headings between two tops, in reading
// order: a text block as it is printed, whatever its lines.
QString blokPdf(const QString& pdf, double od, double przed) {
    std::vector<Slowo> w = slowaPdf(pdf, QRectF());
    std::sort(w.begin(), w.end(), [](const Slowo& a, const Slowo& b) {
        return std::abs(a.box.top() - b.box.top()) > 0.5 ? a.box.top() < b.box.top() : a.box.left() < b.box.left();
    });
    QStringList out;
    for (const Slowo& x : w)
        if (x.box.left() > 30 && x.box.top() > od - 0.5 && x.box.top() < przed - 0.5) out << x.tekst;
    return out.join(QLatin1Char(' '));
}

// A check that fails every requirement with the shipped texts: its
// certificate names all eleven in its statement, to the statement's end,
// with nothing printed over anything else and the room for the stamp kept.
TEST_F(Report, CertificateNamesEveryRequirementNotMet) {
    QFile wysylane(QStringLiteral(TARVENA_DATA "/swiadect.tvr"));
    ASSERT_TRUE(wysylane.open(QIODevice::ReadOnly));
    dane.write("swiadect.tvr", wysylane.readAll());
    // Far beyond the requirements and their U, and every parameter above its limit.
    dane.write("sprawdze.tvr",
               "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;Parametry...;"
               "Wyniki...;\r\n0;R/1/2026;01.02.2026;Ewa Nowak;10;0;1;2;1;0;1;2;3;1;0;2,0;0,9;0,8;39;38;"
               "90;91;92;93;94;95;");
    ZniszczOkna();
    UtworzOkna();
    pokaz();
    wybierz(0);
    drukuj();
    ASSERT_EQ(okna.previews.size(), 1u);
    const platform::PrintDocument s = okna.previews[0].variant(reports::kSwiadectwo);
    // Nothing cut; the lab may be told its uncertainty is large for the requirements.
    EXPECT_FALSE(s.warning.contains(q("nie mieści się"))) << s.warning.toStdString();
    EXPECT_TRUE(s.refusal.isEmpty()) << s.refusal.toStdString();
    const QString plik = katalog.filePath(QStringLiteral("niespelnione.pdf"));
    ASSERT_TRUE(platform::writePdf(s, plik));
    const std::vector<Fragment> strona = czytajPdf(plik);
    const std::optional<Fragment> naglowek = znajdz(strona, q("ZGODNOŚĆ"));
    const std::optional<Fragment> tabela = znajdz(strona, q("(jednostka wymagań i błędów: 1/1000 mm)"));
    ASSERT_TRUE(naglowek && tabela);
    const QString niespelnione[] = {
        q("Nacisk pomiarowy - wartość maksymalna [N]: 2,0 (wymaganie: 0,4 - 1,5)"),
        q("Zakres rozrzutu wartości nacisku [N]: 0,9 (wymaganie: 0,71)"),
        q("Histereza nacisku pomiarowego [N]: 0,8 (wymaganie: 0,61)"),
        q("Zmiana wskazań pod działaniem siły bocznej: 39 (wymaganie: 38)"),
        q("Zakres rozrzutu wskazań: 38 (wymaganie: 37)"),
        q("Histereza pomiarowa: 90 (wymaganie: 31)"),
        q("Błąd w pełnym zakresie pomiarowym: 91 (wymaganie: 32)"),
        q("Błąd dla 2 obrotów: 92 (wymaganie: 33)"),
        q("Błąd dla 1 obrotu: 93 (wymaganie: 34)"),
        q("Błąd dla 0,5 obrotu: 94 (wymaganie: 35)"),
        q("Błąd dla 0,1 obrotu: 95 (wymaganie: 36)"),
    };
    QStringList lista;
    for (const QString& n : niespelnione) lista << n;
    // The statement whole, from its rule to its full stop, and only it.
    EXPECT_EQ(blokPdf(plik, naglowek->top, tabela->top).toStdString(),
              (q("Reguła decyzyjna: akceptacja z pasmem ochronnym równym niepewności U (ISO 14253-1). Czujnik nie "
                 "spełnia wymagań podanych w tabeli wyników w zakresie: ") +
               lista.join(q("; ")) + q("."))
                  .toStdString());
    // The sections above keep their texts and their order.
    QStringList naglowki;
    for (const char* n : {"ZGŁASZAJĄCY", "METODA", "WARUNKI", "DATA WYKONANIA", "SPÓJNOŚĆ", "NIEPEWNOŚĆ", "ZGODNOŚĆ",
                          "WYNIKI WZORCOWANIA", "Wzorcowanie wykonał:", "Pieczęć laboratorium"}) {
        const std::optional<Fragment> f = znajdz(strona, q(n));
        ASSERT_TRUE(f) << n;
        naglowki << QString::number(f->top, 'f', 1);
    }
    for (int k = 1; k < naglowki.size(); ++k) EXPECT_LT(naglowki[k - 1].toDouble(), naglowki[k].toDouble()) << k;
    for (const char* tekst : {"Sprawdzenie wykonano według krajowej instrukcji", "Temperatura: ........ °C",
                              "Wilgotność względna: ........ %", "Niepewność rozszerzona: U ="})
        EXPECT_TRUE(slowa(strona).contains(q(tekst))) << tekst;
    const platform::ReportBand b =
        reports::swiadectwoSprawdzenia(QuickReport7->Band, QuickReport7->Sprawdzenie).front();
    EXPECT_TRUE(nachodzace(b).isEmpty()) << nachodzace(b).join(", ").toStdString();
    const std::optional<Fragment> pieczec = znajdz(strona, q("Pieczęć laboratorium"));
    const std::optional<Fragment> wykonal = znajdz(strona, q("Wzorcowanie wykonał:"));
    ASSERT_TRUE(pieczec && wykonal);
    EXPECT_GE(pieczec->top - wykonal->top, 30.0 + 4.0);
    EXPECT_TRUE(okna.messages.empty()) << okna.texts().join('|').toStdString();
}

// A statement longer than its place goes on whole on the next page and the
// certificate is saved and printed; what heads every page (the number) cut
// is neither saved nor printed: the preview says what does not fit and
// writes nothing.
TEST_F(Report, ACertificateIsIssuedWholeOrNotAtAll) {
    reports::TekstySwiadectwa t = tekstyProby();
    QString dlugi;
    for (int i = 0; i < 250; ++i) dlugi += q("uzasadnienie%1 ").arg(i);
    t[reports::kNiezgodnosc] = dlugi + q("[niespełnione].");
    dane.write("swiadect.tvr", reports::formatujTrescSwiadectwa(t));
    for (const bool dlugiNumer : {false, true}) {
        SCOPED_TRACE(dlugiNumer);
        const QByteArray numer = dlugiNumer ? QByteArray("R/1/2026/") + QByteArray(120, 'X') : "R/1/2026";
        dane.write("sprawdze.tvr",
                   "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;"
                   "Odchylki...;Parametry...;Wyniki...;\r\n0;" +
                       numer +
                       ";01.02.2026;Ewa Nowak;10;0;1;2;1;0;1;2;3;1;0;1,2;0,5;0,4;3,8;3;"
                       "90;-3;15;0;10;5;");
        ZniszczOkna();
        UtworzOkna();
        pokaz();
        wybierz(0);
        okna.messages.clear();
        okna.previews.clear();
        okna.saveRequests.clear();
        const QString pdf = katalog.filePath(QStringLiteral("swiadectwo%1.pdf").arg(dlugiNumer));
        const QString wydruk = katalog.filePath(QStringLiteral("wydruk%1.pdf").arg(dlugiNumer));
        okna.whilePreviewOpen = [&](const platform::PrintDocument& d) {
            // The operator picks a file and a printer that prints into a file.
            okna.saveAsNext(pdf);
            okna.onNextModal([&](QDialog& dialog) {
                // Accepted first: the dialog puts its own choices in the printer.
                dialog.accept();
                QPrinter* drukarka = static_cast<QPrintDialog&>(dialog).printer();
                drukarka->setOutputFormat(QPrinter::PdfFormat);
                drukarka->setOutputFileName(wydruk);
                return platform::mrOk;
            });
            QTimer::singleShot(0, [&] {
                QWidget* okno = visibleWindowTitled(d.title);
                ASSERT_TRUE(okno);
                auto* wybor = okno->findChild<QComboBox*>(QStringLiteral("Wariant"));
                ASSERT_TRUE(wybor);
                wybor->setCurrentIndex(reports::kSwiadectwo);
                emit wybor->activated(reports::kSwiadectwo);
                for (const char* polecenie : {"Zapisz PDF", "Drukuj"})
                    for (QAction* a : okno->findChildren<QAction*>())
                        if (a->text() == q(polecenie)) a->trigger();
                okno->close();
            });
            platform::showRealPrintPreview(d);
        };
        Form1->Button5->click();
        ASSERT_EQ(okna.previews.size(), 1u);
        // The control report of the same check is issued as ever.
        EXPECT_TRUE(okna.previews[0].refusal.isEmpty());
        if (!dlugiNumer) {
            EXPECT_FALSE(okna.texts().join('|').contains(q("nie mieści się"))) << okna.texts().join('|').toStdString();
            ASSERT_TRUE(QFile::exists(pdf));
            EXPECT_TRUE(QFile::exists(wydruk)) << okna.texts().join('|').toStdString();
            EXPECT_EQ(czytajPdf(wydruk, 2).size(), czytajPdf(pdf, 2).size());
            QString druga;
            for (const Fragment& f : czytajPdf(pdf, 2)) druga += f.text + QLatin1Char(' ');
            for (const char* calosc :
                 {"ZGODNOŚĆ", "uzasadnienie0", "uzasadnienie249", "Histereza pomiarowa: 90 (wymaganie: 31)"})
                EXPECT_TRUE(druga.contains(q(calosc))) << calosc;
            continue;
        }
        const QString odmowa =
            q("Świadectwo nie zostanie wydrukowane ani zapisane: tekst nie mieści się w swoim miejscu (Numer "
              "świadectwa). Skróć go, aby wydać świadectwo.");
        EXPECT_TRUE(okna.texts().contains(odmowa)) << okna.texts().join('|').toStdString();
        EXPECT_EQ(okna.texts().count(odmowa), 2);
        EXPECT_TRUE(okna.saveRequests.empty());
        EXPECT_EQ(okna.pendingModals(), 1) << "the print dialog was shown";
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_FALSE(QFile::exists(wydruk));
    }
}

// The scatter of indications the budget takes as the repeatability is the
// one the results table prints, whether or not its requirement is in force;
// one that is no number is left out of the budget alone, and the preview says so.
TEST_F(Report, CertificatePrintsTheScatterItsBudgetUses) {
    // Only requirements 1 to 6 in force; the error for 1 revolution, 45, is far above its 34.
    dane.write("czujniki.tvr", rejestr({czujnik(0, "mm", "0,1", "11111100000")}));
    const struct {
        const char* rozrzut;
        const char* wTabeli;  // the results table's cell of the scatter
        const char* skladowe;
        bool uwaga;  // the preview tells that the scatter is no number
    } przypadki[] = {
        {"3", "3",
         "Niepewności standardowe [1/1000 mm]: wzorzec 0,50; odczyt 0,58; temperatura 0,00; powtarzalność 0,87; "
         "złożona u = 1,15; dla błędu U = 2·√2·u = 3,3 (k = 2).",
         false},
        {"0.85", "-",
         "Niepewności standardowe [1/1000 mm]: wzorzec 0,50; odczyt 0,58; temperatura 0,00; złożona u = 0,76; dla "
         "błędu U = 2·√2·u = 2,2 (k = 2).",
         true},
        {"-", "-",
         "Niepewności standardowe [1/1000 mm]: wzorzec 0,50; odczyt 0,58; temperatura 0,00; złożona u = 0,76; dla "
         "błędu U = 2·√2·u = 2,2 (k = 2).",
         false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.rozrzut);
        dane.write("sprawdze.tvr",
                   "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;"
                   "Odchylki...;Parametry...;Wyniki...;\r\n0;R/1/2026;01.02.2026;Ewa Nowak;10;0;1;2;1;"
                   "0;1;2;3;1;0;1,2;0,5;0,4;3,8;" +
                       QByteArray(p.rozrzut) + ";7;-3;15;45;10;5;");
        ZniszczOkna();
        UtworzOkna();
        pokaz();
        wybierz(0);
        okna.previews.clear();
        drukuj();
        ASSERT_EQ(okna.previews.size(), 1u);
        const platform::PrintDocument s = okna.previews[0].variant(reports::kSwiadectwo);
        EXPECT_EQ(s.warning, p.uwaga ? q("Zakres rozrzutu wskazań \"0.85\" nie jest liczbą z przecinkiem dziesiętnym: "
                                         "niepewność obliczono bez składowej powtarzalności, jak dla parametru "
                                         "niemierzonego.")
                                     : QString());
        const QString plik = katalog.filePath(QStringLiteral("rozrzut.pdf"));
        ASSERT_TRUE(platform::writePdf(s, plik));
        const std::vector<Fragment> strona = czytajPdf(plik);
        const std::optional<Fragment> nazwa = znajdz(strona, q("Zakres rozrzutu wskazań"));
        ASSERT_TRUE(nazwa);
        QStringList wWierszu;
        for (const Fragment& f : strona)
            if (std::abs(f.top - nazwa->top) < 0.3 && std::abs(f.left - 82.5) < 1.0) wWierszu << f.text;
        EXPECT_EQ(wWierszu, QStringList{q(p.wTabeli)});
        const std::optional<Fragment> niepewnosc = znajdz(strona, q("NIEPEWNOŚĆ"));
        const std::optional<Fragment> zgodnosc = znajdz(strona, q("ZGODNOŚĆ"));
        ASSERT_TRUE(niepewnosc && zgodnosc);
        EXPECT_TRUE(blokPdf(plik, niepewnosc->top, zgodnosc->top).endsWith(q(p.skladowe)))
            << blokPdf(plik, niepewnosc->top, zgodnosc->top).toStdString();
        // The error for 1 revolution fails under the guard band whatever the scatter.
        const std::optional<Fragment> tabela = znajdz(strona, q("(jednostka wymagań i błędów: 1/1000 mm)"));
        ASSERT_TRUE(tabela);
        EXPECT_TRUE(blokPdf(plik, zgodnosc->top, tabela->top).endsWith(q("Błąd dla 1 obrotu: 45 (wymaganie: 34).")))
            << blokPdf(plik, zgodnosc->top, tabela->top).toStdString();
        // The control report keeps the dash of a requirement not in force.
        bool kreska = false;
        for (const Fragment& f : pdf(okna.previews[0]))
            if (f.text == q("-") && std::abs(f.left - 82.5) < 1.0 && std::abs(f.top - 197.4) < 0.5) kreska = true;
        EXPECT_TRUE(kreska);
    }
}

}  // namespace
