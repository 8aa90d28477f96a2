#include "reports/Unit7.h"

#include "check/Ocena.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Look.h"
#include "records/TabelaWynikow.h"
#include "reports/Unit10.h"
#include "reports/Unit11.h"
#include "reports/Unit8.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>

platform::FormOnFirstUse<TQuickReport7> QuickReport7;

using platform::ReportItem;
using platform::ReportItemKind;
using reports::kNazwyWierszy;

namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// In points, not the window's pixels: a page is painted at any resolution.
QFont arial(int points = 10, bool bold = false) {
    QFont f = platform::arialFont(points, bold);
    f.setPointSize(points);
    return f;
}

ReportItem label(const QString& name, double left, double top, const char* text, bool bold = false) {
    ReportItem i;
    i.name = name;
    i.box = QRectF(left, top, 0, 0);
    i.text = q(text);
    i.font = arial(10, bold);
    return i;
}

ReportItem centred(const QString& name, double centreX, double top, const char* text, QFont font) {
    ReportItem i = label(name, centreX, top, text);
    i.centreX = centreX;
    i.font = font;
    return i;
}

ReportItem memo(const QString& name, double left, double top, const char* text, bool bold = false) {
    ReportItem i = label(name, left, top, text, bold);
    i.kind = ReportItemKind::Memo;
    return i;
}

// Lines are given where they are drawn; the box is a little thicker around it.
constexpr double kGrubosc = 0.5;

ReportItem hLine(const QString& name, double y, double x1, double x2, Qt::PenStyle pen = Qt::SolidLine) {
    ReportItem i;
    i.name = name;
    i.kind = ReportItemKind::HorizontalLine;
    i.box = QRectF(x1, y - kGrubosc / 2, x2 - x1, kGrubosc);
    i.pen = pen;
    return i;
}

ReportItem vLine(const QString& name, double x, double y1, double y2, Qt::PenStyle pen) {
    ReportItem i;
    i.name = name;
    i.kind = ReportItemKind::VerticalLine;
    i.box = QRectF(x - kGrubosc / 2, y1, kGrubosc, y2 - y1);
    i.pen = pen;
    return i;
}

// A variable text keeps to its room: it wraps within it up to `prawa`, may
// be set smaller down to kNajmniejszy points, and what still does not fit
// above `dol` is cut and named in the preview's warning as `nazwa`.
constexpr double kNajmniejszy = 8;
void miejsce(ReportItem& i, double prawa, double dol, const QString& nazwa) {
    i.maxWidth = prawa - i.box.left();
    i.clipHeight = dol - i.box.top();
    i.maxHeight = i.clipHeight;
    i.minPoints = kNajmniejszy;
    i.cutName = nazwa;
}

// The gap a text keeps from the item beside it, beyond its own slack.
constexpr double kOdstep = 1.0;
// The right edge of a text that may reach the frame.
constexpr double kDoRamki = 190.0 - 1.0;

// Where the results table and its heading lie, in mm from the band's top.
struct UkladTabeli {
    double naglowek;        // "WYNIKI ..."
    double jednostka;       // the unit line beside it
    double gora;            // the rule above the column headings
    double podpisy;         // the column headings
    double podPodpisami;    // the rule under them
    double wiersze[11];     // the rows' texts
    double kropkowane[10];  // the dotted rules between the rows
    double dol;             // the rule under the last row
};

constexpr UkladTabeli kTabelaRaportu = {
    158.8,
    158.2,
    164.3,
    165.6,
    170.1,
    {172.0, 178.3, 184.7, 191.0, 197.4, 203.7, 210.1, 216.4, 222.8, 229.1, 235.5},
    {177.4, 183.5, 189.8, 196.2, 202.5, 209.2, 215.5, 221.9, 228.2, 234.3},
    240.5,
};

// The certificate's table: higher up and its rows closer, so that the stamp
// and the signature get their room on the same page.
constexpr double kSwGora = 154.0;
constexpr double kSwPodPodpisami = kSwGora + 5.5;
constexpr double kSwWiersz = 5.45;
constexpr double kSwOdLinii = 0.8;
constexpr UkladTabeli tabelaSwiadectwa() {
    UkladTabeli u{149.0, 148.4, kSwGora, kSwGora + 0.9, kSwPodPodpisami, {}, {}, kSwPodPodpisami + 11 * kSwWiersz};
    for (int k = 0; k < 11; ++k) u.wiersze[k] = kSwPodPodpisami + kSwOdLinii + k * kSwWiersz;
    for (int k = 0; k < 10; ++k) u.kropkowane[k] = kSwPodPodpisami + (k + 1) * kSwWiersz;
    return u;
}
constexpr UkladTabeli kTabelaSwiadectwa = tabelaSwiadectwa();

// The columns' rules, where a cell's text ends.
constexpr double kLiniaWynikow = 76.9, kLiniaWymagan = 99.6, kLiniaUwag = 122.9;

void ustawLinie(ReportItem& i, double y) { i.box.moveTop(y - kGrubosc / 2); }

// Puts the table's items where `u` says and gives each cell the room of its row.
void ulozTabele(platform::ReportBand& b, const UkladTabeli& u) {
    b.item(q("QRLabel10")).box.moveTop(u.naglowek);
    ReportItem& jednostka = b.item(q("QRLabel65"));
    jednostka.box.moveTop(u.jednostka);
    miejsce(jednostka, kDoRamki, u.gora - kGrubosc / 2, q("Jednostka wymagań i błędów"));
    ustawLinie(b.item(q("TabelaGora")), u.gora);
    ustawLinie(b.item(q("TabelaNaglowki")), u.podPodpisami);
    ustawLinie(b.item(q("TabelaDol")), u.dol);
    for (int k = 0; k < 10; ++k) ustawLinie(b.item(q("TabelaWiersz%1").arg(k + 1)), u.kropkowane[k]);
    for (const char* pion : {"TabelaLewa", "TabelaPrawa", "TabelaWyniki", "TabelaWymagania", "TabelaUwagi"}) {
        QRectF& r = b.item(q(pion)).box;
        r.setTop(u.gora + 0.3);
        r.setBottom(u.dol);
    }
    for (const char* podpis : {"TabelaNazwa", "TabelaWynik", "TabelaWymaganie", "TabelaUwaga"})
        b.item(q(podpis)).box.moveTop(u.podpisy);
    for (int k = 0; k < 11; ++k) {
        const double dol = (k < 10 ? u.kropkowane[k] : u.dol) - kGrubosc / 2;
        // The longest names are set a little smaller rather than cross the rule.
        ReportItem& nazwa = b.item(q("Parametr%1").arg(k + 1));
        nazwa.box.moveTop(u.wiersze[k]);
        miejsce(nazwa, kLiniaWynikow - kGrubosc / 2 - kOdstep / 2, dol, q(kNazwyWierszy[k]));
        ReportItem& wynik = b.item(q("QRLabel%1").arg(28 + k));
        wynik.box.moveTop(u.wiersze[k]);
        miejsce(wynik, kLiniaWymagan - kGrubosc / 2 - kOdstep / 2, dol, q("Wyniki: ") + q(kNazwyWierszy[k]));
        ReportItem& wymaganie = b.item(q("QRLabel%1").arg(39 + k));
        wymaganie.box.moveTop(u.wiersze[k]);
        miejsce(wymaganie, kLiniaUwag - kGrubosc / 2 - kOdstep / 2, dol, q("Wymagania: ") + q(kNazwyWierszy[k]));
    }
}

std::shared_ptr<platform::ChartModel> wykresRaportu() {
    auto m = std::make_shared<platform::ChartModel>();
    m->title = q("Wykres błędów wskazań");
    // In the chart's pixels, as its labels.
    m->titleFont = platform::sansFont(16, true);
    m->titleColor = Qt::blue;
    m->labelFont = platform::sansFont(11);
    // Opaque: the chart covers the certificate's descriptions under it.
    m->panelColor = Qt::white;
    m->backWall = Qt::white;
    m->legendVisible = true;
    m->series.resize(3);
    m->series[0].title = q("Pomiar w górę");
    m->series[0].color = platform::clRed;
    m->series[0].lineWidth = 4;
    m->series[1].title = q("Pomiar w dół");
    m->series[1].color = platform::clGreen;
    m->series[1].lineWidth = 2;
    m->series[2].title = q("Zakres");
    m->series[2].color = platform::clYellow;
    m->series[2].visible = false;
    m->series[2].showInLegend = false;
    return m;
}

}  // namespace

TQuickReport7::TQuickReport7(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("QuickReport7"));
    Band.size = QSizeF(190.0, 276.2);
    auto& it = Band.items;
    {
        ReportItem ramka;
        ramka.name = q("QRShape1");
        ramka.kind = ReportItemKind::Rectangle;
        ramka.box = QRectF(0.0, 0.0, 190.8, 275.4);
        it.push_back(ramka);
    }
    {
        ReportItem naglowek = centred(q("QRLabel3"), 95.8, 2.1,
                                      "(nazwa, adres, email i nr telefonu organizacji wydającej świadectwo)", arial());
        // A long header wraps within the frame and gets smaller, two lines at
        // the most in the room above the title, and is cut there.
        naglowek.maxHeight = 8.5 - 2.1;
        naglowek.clipHeight = naglowek.maxHeight;
        naglowek.cutName = q("Nagłówek organizacji (zmienne.tvr)");
        it.push_back(naglowek);
    }
    it.push_back(centred(q("QRLabel1"), 94.9, 8.5, "ŚWIADECTWO WZORCOWANIA", arial(18, true)));
    it.push_back(label(q("QRLabel2"), 4.2, 19.1, "Data wydania:", true));
    {
        ReportItem data = label(q("QRSysData1"), 29.6, 19.1, "");
        data.kind = ReportItemKind::SystemDate;
        it.push_back(data);
    }
    it.push_back(label(q("QRLabel5"), 65.6, 19.1, "Numer świadectwa:", true));
    it.push_back(label(q("QRLabel6"), 99.5, 19.1, "(brak)"));
    it.push_back(label(q("QRLabel7"), 167.2, 19.1, "Strona: 1/1", true));
    it.push_back(hLine(q("QRShape2"), 25.5, 4.0, 186.5));

    // The certificate's descriptions; the control report's chart covers them.
    it.push_back(memo(q("QRMemo1"), 4.2, 27.5, "PRZEDMIOT\nWZORCOWANIA", true));
    it.push_back(memo(q("QRMemo3"), 4.2, 46.6, "ZGŁASZAJĄCY", true));
    it.push_back(memo(q("QRMemo4"), 4.2, 63.5, "METODA\nWZORCOWANIA", true));
    it.push_back(memo(q("QRMemo5"), 4.2, 82.5, "WARUNKI\nŚRODOWISKOWE", true));
    it.push_back(memo(q("QRMemo6"), 4.2, 93.1, "DATA WYKONANIA\nWZORCOWANIA", true));
    it.push_back(memo(q("QRMemo7"), 4.2, 103.7, "SPÓJNOŚĆ\nPOMIAROWA", true));
    it.push_back(memo(q("QRMemo8"), 4.2, 124.9, "NIEPEWNOŚĆ\nPOMIARU", true));
    it.push_back(memo(q("QRMemo9"), 4.2, 135.5, "ZGODNOŚĆ\nZ WYMAGANIAMI", true));
    it.push_back(memo(q("QRMemo11"), 38.1, 27.5, ""));
    it.push_back(memo(q("QRMemo13"), 38.1, 46.6, ""));
    it.push_back(memo(q("QRMemo14"), 38.1, 63.5, ""));
    it.push_back(memo(q("QRMemo15"), 38.1, 82.5, ""));
    it.push_back(memo(q("QRMemo17"), 38.1, 103.7, ""));
    it.push_back(memo(q("QRMemo18"), 38.1, 124.9, ""));
    it.push_back(memo(q("QRMemo19"), 38.1, 135.5, ""));
    it.push_back(label(q("QRLabel4"), 38.1, 93.1, "(brak)"));
    {
        ReportItem chart;
        chart.name = q("QRChart1");
        chart.kind = ReportItemKind::Chart;
        chart.box = QRectF(4.2, 27.5, 182.3, 121.4);
        chart.chart = wykresRaportu();
        // The certificate prints its descriptions here instead.
        chart.enabled = false;
        it.push_back(chart);
    }

    it.push_back(label(q("QRLabel10"), 4.2, 158.8, "WYNIKI WZORCOWANIA", true));
    it.push_back(label(q("QRLabel65"), 76.2, 158.2, "(jednostka wymagań i błędów: brak)"));

    // The results table.
    it.push_back(hLine(q("TabelaGora"), 164.3, 4.0, 186.5));
    it.push_back(hLine(q("TabelaNaglowki"), 170.1, 4.0, 186.5));
    it.push_back(hLine(q("TabelaDol"), 240.5, 4.0, 186.5));
    for (int k = 0; k < 10; ++k) it.push_back(hLine(q("TabelaWiersz%1").arg(k + 1), 0, 4.0, 186.5, Qt::DotLine));
    it.push_back(vLine(q("TabelaLewa"), 4.1, 164.6, 240.5, Qt::SolidLine));
    it.push_back(vLine(q("TabelaPrawa"), 186.7, 164.6, 240.5, Qt::SolidLine));
    it.push_back(vLine(q("TabelaWyniki"), 76.9, 164.6, 240.5, Qt::DotLine));
    it.push_back(vLine(q("TabelaWymagania"), 99.6, 164.6, 240.5, Qt::DotLine));
    it.push_back(vLine(q("TabelaUwagi"), 122.9, 164.6, 240.5, Qt::DotLine));
    it.push_back(label(q("TabelaNazwa"), 6.3, 165.6, "Nazwa parametru"));
    it.push_back(label(q("TabelaWynik"), 80.4, 165.6, "Wyniki"));
    it.push_back(label(q("TabelaWymaganie"), 101.6, 165.6, "Wymagania"));
    it.push_back(label(q("TabelaUwaga"), 150.3, 165.6, "Uwagi"));
    for (int k = 0; k < 11; ++k) {
        it.push_back(label(q("Parametr%1").arg(k + 1), 6.3, 0, kNazwyWierszy[k]));
        it.push_back(label(q("QRLabel%1").arg(28 + k), 82.5, 0, "(brak)"));
        it.push_back(label(q("QRLabel%1").arg(39 + k), 105.8, 0, "(brak)"));
    }

    // Identification of the gauge and the check.
    it.push_back(label(q("QRLabel50"), 4.2, 244.7, "Numer ewidencyjny:"));
    it.push_back(label(q("QRLabel51"), 4.2, 251.1, "Producent:"));
    it.push_back(label(q("QRLabel52"), 4.2, 257.4, "Zakres pomiarowy: 0 -"));
    it.push_back(label(q("QRLabel53"), 4.2, 263.8, "Jednostka:"));
    it.push_back(label(q("QRLabel54"), 99.5, 244.7, "Działka elementarna:"));
    it.push_back(label(q("QRLabel55"), 99.5, 251.1, "Data kontroli:"));
    it.push_back(label(q("QRLabel56"), 99.5, 257.4, "Sprawdzający:"));
    it.push_back(label(q("QRLabel57"), 99.5, 263.8,
                       "Stan ogólny: .............................................................."));
    it.push_back(label(q("QRLabel60"), 38.1, 244.7, "(brak)"));
    it.push_back(label(q("QRLabel61"), 23.3, 251.1, "(brak)"));
    it.push_back(label(q("QRLabel62"), 40.2, 257.4, "(brak)"));
    it.push_back(label(q("QRLabel63"), 23.3, 263.8, "(brak)"));
    it.push_back(label(q("QRLabel64"), 133.3, 244.7, "(brak)"));
    it.push_back(label(q("QRLabel59"), 122.8, 251.1, "(brak)"));
    it.push_back(label(q("QRLabel58"), 124.9, 257.4, "(brak)"));

    // The certificate's signatures and footer.
    it.push_back(label(q("QRLabel8"), 4.2, 243.9, "Wzorcowanie wykonał:", true));
    it.push_back(label(q("QRLabel9"), 44.5, 243.9, "(brak)"));
    it.push_back(label(q("QRLabel23"), 76.2, 250.3, "Pieczęć laboratorium"));
    {
        ReportItem kierownik =
            centred(q("QRMemo2"), 158.2, 252.4, "(imię, nazwisko i podpis\nkierownika laboratorium\nlub jego zastępcy)",
                    arial());
        kierownik.kind = ReportItemKind::Memo;
        it.push_back(kierownik);
    }
    it.push_back(hLine(q("QRShape4"), 266.0, 4.0, 186.5));
    {
        ReportItem stopka = label(q("QRLabel24"), 46.6, 267.2,
                                  "Niniejsze świadectwo może być okazywane lub kopiowane tylko w całości.");
        stopka.font = arial(8);
        it.push_back(stopka);
    }

    ulozTabele(Band, kTabelaRaportu);
    // The control report's values, each up to the next item on its line and
    // above the next line.
    const struct {
        const char* wartosc;
        double prawa, dol;
        const char* nazwa;
    } pola[] = {
        {"QRSysData1", 65.6 - kOdstep, 25.5 - kGrubosc / 2, "Data wydania"},
        {"QRLabel6", kDoRamki, 25.5 - kGrubosc / 2, "Numer raportu"},
        // Under the chart, where the certificate prints it.
        {"QRLabel4", 186.5 - kOdstep, 103.7, "Data wykonania wzorcowania"},
        {"QRLabel60", 99.5 - kOdstep, 251.1, "Numer ewidencyjny"},
        {"QRLabel61", 99.5 - kOdstep, 257.4, "Producent"},
        {"QRLabel62", 99.5 - kOdstep, 263.8, "Zakres pomiarowy"},
        {"QRLabel63", 99.5 - kOdstep, 275.4 - 1.0, "Jednostka"},
        {"QRLabel64", kDoRamki, 251.1, "Działka elementarna"},
        {"QRLabel59", kDoRamki, 257.4, "Data kontroli"},
        {"QRLabel58", kDoRamki, 263.8, "Sprawdzający"},
    };
    for (const auto& p : pola) miejsce(Band.item(q(p.wartosc)), p.prawa, p.dol, q(p.nazwa));
}

namespace {

platform::PrintDocument strona(const platform::ReportBand& band, int wariant, const QString& pdfFileName) {
    platform::PrintDocument d;
    d.title = TQuickReport7::ReportTitle(wariant);
    d.layout = platform::a4PortraitLayout(10);
    d.pageCount = 1;
    d.paintPage = [band](QPainter& painter, int) { platform::paintReport(painter, band); };
    d.pdfFileName = pdfFileName;
    return d;
}

}  // namespace

QString TQuickReport7::ReportTitle(int wariant) {
    return wariant == reports::kSwiadectwo ? q("Świadectwo wzorcowania") : q("Raport kontroli czujnika zegarowego");
}

platform::PrintDocument TQuickReport7::Document(const QString& pdfFileName) const {
    // A copy, the chart's model too: the preview shows the check as it was
    // when it opened, and paints its page aside while the main window may
    // fill the form's chart anew.
    platform::ReportBand band = Band;
    for (platform::ReportItem& item : band.items)
        if (item.chart) item.chart = std::make_shared<platform::ChartModel>(*item.chart);
    const reports::SprawdzenieNaSwiadectwie sprawdzenie = Sprawdzenie;
    const auto wariant = [band, sprawdzenie, pdfFileName](int i) {
        if (i != reports::kSwiadectwo) {
            platform::PrintDocument r = strona(band, reports::kRaportKontroli, pdfFileName);
            const QStringList obciete = platform::cutItems(band, QDate::currentDate());
            if (!obciete.isEmpty())
                r.warning = q("Tekst nie mieści się w swoim miejscu na raporcie i został obcięty: %1.")
                                .arg(obciete.join(QStringLiteral(", ")));
            return r;
        }
        // Built anew each time: the data, the budget or the texts may have
        // been edited from the preview meanwhile.
        QStringList ostrzezenia, obciete;
        const std::vector<platform::ReportBand> strony =
            reports::swiadectwoSprawdzenia(band, sprawdzenie, &ostrzezenia, &obciete);
        platform::PrintDocument s = strona(strony.front(), reports::kSwiadectwo, pdfFileName);
        s.pageCount = int(strony.size());
        s.paintPage = [strony](QPainter& painter, int page) { platform::paintReport(painter, strony[size_t(page)]); };
        if (!obciete.isEmpty()) {
            ostrzezenia << q("Tekst nie mieści się w swoim miejscu na świadectwie i został obcięty: %1.")
                               .arg(obciete.join(QStringLiteral(", ")));
            // A certificate states all it states or is not issued.
            s.refusal = q("Świadectwo nie zostanie wydrukowane ani zapisane: tekst nie mieści się w swoim miejscu "
                          "(%1). Skróć go, aby wydać świadectwo.")
                            .arg(obciete.join(QStringLiteral(", ")));
        }
        s.warning = ostrzezenia.join(QLatin1Char('\n'));
        return s;
    };
    platform::PrintDocument d = wariant(reports::kRaportKontroli);
    d.variants = QStringList{q("Raport kontroli"), q("Świadectwo wzorcowania")};
    d.variant = wariant;
    // Their Alt keys clash with none of the preview's own.
    d.commands.push_back({q("&Treść świadectwa…"), [] { Form8->Edytuj(); }});
    d.commands.push_back({q("&Budżet niepewności…"), [] { Form10->Edytuj(); }});
    const reports::KluczSwiadectwa klucz = sprawdzenie.klucz;
    d.commands.push_back({q("Dan&e świadectwa…"), [klucz] { Form11->Edytuj(klucz); }});
    return d;
}

void TQuickReport7::Preview(const QString& pdfFileName) const { platform::showPrintPreview(Document(pdfFileName)); }

namespace reports {

void wypelnijWykresRaportu(platform::ChartModel& wykres, const TOdchylki& odchylki, const QString& krok) {
    wykres.series[0].clear();
    wykres.series[1].clear();
    wykres.series[2].clear();
    const int n = int(odchylki.size());
    // Nothing measured: an empty chart rather than no report.
    if (n == 0) return;
    const int half = n / 2;
    double max = std::trunc(odchylki[0]);
    double min = max;
    double dx = 0;
    if (half > 0) dx = platform::StrToFloat(krok);
    auto zakres = [&](double v) {
        if (v > max) max = std::trunc(v);
        if (v < min) min = std::trunc(v);
    };
    for (int i = 0; i < half; ++i) {
        // Labelled as on screen, with the decimals the step needs.
        const QString etykieta = tabela::etykietaPozycji(dx, i);
        const double dol = odchylki[n - 1 - i];
        wykres.series[1].add(dol, etykieta);
        zakres(dol);
        const double gora = odchylki[i];
        wykres.series[0].add(gora, etykieta);
        zakres(gora);
    }
    const float m = float(max - min) * 0.1f;
    wykres.series[2].add(float(min) - m, QStringLiteral("0"));
    wykres.series[2].add(float(max) + m, QStringLiteral("1"));
}

namespace {

// The gauge's identification in the object's section of the certificate:
// the manufacturer, the one long text, has a line of its own.
struct PozycjaIdentyfikacji {
    const char* podpis;
    const char* wartosc;
    const char* nazwa;  // in the warning of a value cut
    double lewyPodpisu, lewaWartosci, gora, prawa;
};
// A line of the text blocks: the identification reads on from the object's
// one line of text, and leaves a gap above the next heading as they do.
constexpr double kWierszIdentyfikacji = 4.2;
constexpr double kPierwszyWiersz = 27.5 + kWierszIdentyfikacji;
// The line of the checker's name under the table, and the rule above the footer.
constexpr double kWierszPodpisu = 4.0;
constexpr double kLiniaStopki = 269.9;
constexpr PozycjaIdentyfikacji kIdentyfikacjaNaSwiadectwie[] = {
    {"QRLabel50", "QRLabel60", "Numer ewidencyjny", 38.1, 72.0, kPierwszyWiersz, 110.0},
    {"QRLabel53", "QRLabel63", "Jednostka", 112.0, 131.1, kPierwszyWiersz, 186.5},
    {"QRLabel51", "QRLabel61", "Producent", 38.1, 57.2, kPierwszyWiersz + kWierszIdentyfikacji, 186.5},
    {"QRLabel52", "QRLabel62", "Zakres pomiarowy", 38.1, 75.0, kPierwszyWiersz + 2 * kWierszIdentyfikacji, 110.0},
    {"QRLabel54", "QRLabel64", "Działka elementarna", 112.0, 147.0, kPierwszyWiersz + 2 * kWierszIdentyfikacji, 186.5},
};

// Where the certificate's uncertainty begins, higher than the design's.
constexpr double kNiepewnoscNaSwiadectwie = 113.5;

// The certificate's table has a column for U before the remarks.
constexpr double kLiniaNiepewnosci = 142.0;

void tabelaZNiepewnoscia(platform::ReportBand& b, const Swiadectwo& s) {
    const UkladTabeli& u = kTabelaSwiadectwa;
    b.items.push_back(vLine(q("TabelaNiepewnosc"), kLiniaNiepewnosci, u.gora + 0.3, u.dol, Qt::DotLine));
    b.items.push_back(label(q("TabelaNiepewnoscNaglowek"), 125.2, u.podpisy, "U (k=2)"));
    b.item(q("TabelaUwaga")).box.moveLeft(159.6);
    for (int k = 0; k < 11; ++k) {
        const double dol = (k < 10 ? u.kropkowane[k] : u.dol) - kGrubosc / 2;
        ReportItem niepewnosc = label(q("Niepewnosc%1").arg(k + 1), 125.2, u.wiersze[k], "");
        niepewnosc.text = s.wiersze[k].niepewnosc;
        miejsce(niepewnosc, kLiniaNiepewnosci - kGrubosc / 2 - kOdstep / 2, dol, q("U: ") + q(kNazwyWierszy[k]));
        b.items.push_back(niepewnosc);
        ReportItem uwagi = label(q("Uwagi%1").arg(k + 1), kLiniaNiepewnosci + 2.0, u.wiersze[k], "");
        uwagi.text = opisSpelnienia(s.wiersze[k].spelnienie);
        miejsce(uwagi, kDoRamki - 1.0, dol, q("Uwagi: ") + q(kNazwyWierszy[k]));
        b.items.push_back(uwagi);
    }
}

// The sections of the certificate's descriptions from the customer's down,
// each a heading and the block beside it, at their places in the design.
struct Sekcja {
    const char* naglowek;
    const char* blok;
    double gora;
};
constexpr Sekcja kSekcje[] = {
    {"QRMemo3", "QRMemo13", 46.6},  {"QRMemo4", "QRMemo14", 63.5},  {"QRMemo5", "QRMemo15", 82.5},
    {"QRMemo6", "QRLabel4", 93.1},  {"QRMemo7", "QRMemo17", 103.7}, {"QRMemo8", "QRMemo18", kNiepewnoscNaSwiadectwie},
    {"QRMemo9", "QRMemo19", 135.5},
};
constexpr int kLiczbaSekcji = int(std::size(kSekcje));
// The least gap between a section's text and the next heading.
constexpr double kOdstepSekcji = 2.0;

// A statement of conformity longer than its room (many requirements not met)
// takes the room the sections above leave free under their texts: they move
// up, the nearest first, each keeping its whole text, until the statement
// fits in its own size or no room is left. Otherwise nothing moves.
void miejsceNaZgodnosc(platform::ReportBand& b, double dol) {
    const QDate dzis = QDate::currentDate();
    const Sekcja& ostatnia = kSekcje[kLiczbaSekcji - 1];
    const platform::ReportItem& zgodnosc = b.item(q(ostatnia.blok));
    if (!zgodnosc.enabled) return;
    platform::ReportBand sama{b.size, {zgodnosc}};
    sama.items[0].clipHeight = 0;
    sama.items[0].maxHeight = 0;
    const double brakuje = platform::layoutReport(sama, dzis).front().rect.height() - (dol - ostatnia.gora);
    if (brakuje <= 0) return;

    const std::vector<platform::PlacedReportItem> ulozone = platform::layoutReport(b, dzis);
    auto spod = [&](const char* nazwa) {
        double y = 0;
        for (const platform::PlacedReportItem& p : ulozone)
            if (b.items[p.item].name == q(nazwa)) y = p.rect.bottom();
        return y;
    };
    double wolne[kLiczbaSekcji - 1];
    double razem = 0;
    for (int k = 0; k + 1 < kLiczbaSekcji; ++k) {
        const double zajete = std::max(spod(kSekcje[k].naglowek), spod(kSekcje[k].blok)) + kOdstepSekcji;
        wolne[k] = std::max(0.0, kSekcje[k + 1].gora - zajete);
        razem += wolne[k];
    }
    double gory[kLiczbaSekcji];
    gory[0] = kSekcje[0].gora;
    // Moved, it keeps the gap the sections keep from the next heading.
    double wyzej = std::min(brakuje + kOdstepSekcji, razem);
    for (int k = kLiczbaSekcji - 1; k > 0; --k) {
        gory[k] = kSekcje[k].gora - wyzej;
        wyzej = std::max(0.0, wyzej - wolne[k - 1]);
    }
    for (int k = 0; k < kLiczbaSekcji; ++k) {
        b.item(q(kSekcje[k].naglowek)).box.moveTop(gory[k]);
        platform::ReportItem& blok = b.item(q(kSekcje[k].blok));
        blok.box.moveTop(gory[k]);
        // Each text keeps to its room as before: down to the next heading.
        blok.clipHeight = (k + 1 < kLiczbaSekcji ? gory[k + 1] : dol) - gory[k];
        if (blok.maxHeight > 0) blok.maxHeight = blok.clipHeight;
    }
}

}  // namespace

void raportKontroli(platform::ReportBand& band) {
    band.item(q("QRChart1")).enabled = true;
    band.item(q("QRLabel1")).text = q("RAPORT KONTROLI CZUJNIKA ZEGAROWEGO");
    band.item(q("QRLabel10")).text = q("WYNIKI KONTROLI");
    band.item(q("QRLabel5")).text = q("Numer raportu:");
    for (const char* poza : kTylkoNaSwiadectwie) band.item(q(poza)).enabled = false;
    for (int k = 50; k <= 63; ++k) band.item(q("QRLabel%1").arg(k)).enabled = true;
}

platform::ReportBand swiadectwo(const platform::ReportBand& raport, const Swiadectwo& tresc, QStringList* obciete) {
    platform::ReportBand b = raport;
    b.item(q("QRChart1")).enabled = false;
    b.item(q("QRLabel1")).text = q("ŚWIADECTWO WZORCOWANIA");
    b.item(q("QRLabel10")).text = q("WYNIKI WZORCOWANIA");
    b.item(q("QRLabel5")).text = q("Numer świadectwa:");
    for (const char* on : kTylkoNaSwiadectwie) b.item(q(on)).enabled = true;
    miejsce(b.item(q("QRLabel6")), 167.2 - kOdstep, 25.5 - kGrubosc / 2, q("Numer świadectwa"));
    miejsce(b.item(q("QRLabel4")), kDoRamki, 103.7, q("Data wykonania wzorcowania"));
    // The signatures take the bottom of the page, where the control report
    // identifies the gauge: the certificate does so in its object's section,
    // under the first line of its text. The check's date and checker are
    // printed beside their own headings, and the general condition is for
    // the control report's handwriting.
    for (const char* off : {"QRLabel55", "QRLabel56", "QRLabel57", "QRLabel58", "QRLabel59"})
        b.item(q(off)).enabled = false;
    for (const PozycjaIdentyfikacji& p : kIdentyfikacjaNaSwiadectwie) {
        b.item(q(p.podpis)).box.moveTopLeft(QPointF(p.lewyPodpisu, p.gora));
        platform::ReportItem& wartosc = b.item(q(p.wartosc));
        wartosc.box.moveTopLeft(QPointF(p.lewaWartosci, p.gora));
        // One line up to the next column: a longer value is cut, not run into it.
        miejsce(wartosc, p.prawa, p.gora + kWierszIdentyfikacji, q(p.nazwa));
    }

    ulozTabele(b, kTabelaSwiadectwa);
    tabelaZNiepewnoscia(b, tresc);
    // The table and the component line name the same scatter.
    if (!tresc.rozrzutWskazan.isEmpty()) b.item(q("QRLabel32")).text = tresc.rozrzutWskazan;
    // Under the table the checker, then the room for the stamp and the
    // signature above their captions, the footer at the frame.
    const double wykonal = kTabelaSwiadectwa.dol + 3.4;
    b.item(q("QRLabel8")).box.moveTop(wykonal);
    platform::ReportItem& sprawdzajacy = b.item(q("QRLabel9"));
    sprawdzajacy.box.moveTop(wykonal);
    miejsce(sprawdzajacy, kDoRamki, wykonal + kWierszPodpisu, q("Wzorcowanie wykonał"));
    const double podpisy = wykonal + kWierszPodpisu + kMiejsceNaPodpis + 0.35;
    b.item(q("QRLabel23")).box.moveTop(podpisy);
    b.item(q("QRMemo2")).box.moveTop(podpisy);
    ustawLinie(b.item(q("QRShape4")), kLiniaStopki);
    b.item(q("QRLabel24")).box.moveTop(kLiniaStopki + 1.0);

    // The uncertainty lists its components: it takes the room the
    // traceability's two lines leave.
    b.item(q("QRMemo8")).box.moveTop(kNiepewnoscNaSwiadectwie);
    b.item(q(kPolaSwiadectwa[5].blok)).box.moveTop(kNiepewnoscNaSwiadectwie);
    // Each text reaches down to the next heading; the statement of
    // conformity as far as the table's heading.
    const double dol[kTekstyWymagane] = {
        kIdentyfikacjaNaSwiadectwie[0].gora, 63.5, 82.5, 93.1, kNiepewnoscNaSwiadectwie, 135.5,
        kTabelaSwiadectwa.jednostka - 0.4};
    for (int k = 0; k < kTekstyWymagane; ++k) {
        platform::ReportItem& blok = b.item(q(kPolaSwiadectwa[k].blok));
        blok.text = k < kZgodnosc ? tresc.opisy[k] : tresc.zgodnosc;
        blok.clipHeight = dol[k] - blok.box.top();
        blok.cutName = q(kPolaSwiadectwa[k].podpis);
    }
    // The blocks the certificate adds to are set a little smaller rather
    // than lose a line: the traceability names the reference, the
    // uncertainty its components, the conformity its rule.
    for (int k : {4, 5, kZgodnosc}) {
        platform::ReportItem& blok = b.item(q(kPolaSwiadectwa[k].blok));
        blok.maxHeight = blok.clipHeight;
        blok.minPoints = kNajmniejszy;
    }
    platform::ReportItem& zgodnosc = b.item(q(kPolaSwiadectwa[kZgodnosc].blok));
    zgodnosc.cutName = tresc.nazwaZgodnosci;
    if (tresc.ocena.werdykt == OcenaSwiadectwa::Werdykt::Brak) {
        zgodnosc.enabled = false;
        b.item(q("QRMemo9")).enabled = false;
    }
    miejsceNaZgodnosc(b, dol[kZgodnosc]);
    if (obciete) *obciete = platform::cutItems(b, QDate::currentDate());
    return b;
}

namespace {

// The room for the text of a page after the first, between the header's
// rule and the footer's.
constexpr double kGoraDalszych = 29.0;
constexpr double kDolDalszych = kLiniaStopki - 2.0;
constexpr double kOdstepBlokow = 3.0;

// A page after the first: the frame, the header, the title, the issue date
// and the number as on the first, the footer; its text is added below.
platform::ReportBand dalszaStrona(const platform::ReportBand& pierwsza) {
    platform::ReportBand b{pierwsza.size, {}};
    for (const char* nazwa : {"QRShape1", "QRLabel3", "QRLabel1", "QRLabel2", "QRSysData1", "QRLabel5", "QRLabel6",
                              "QRLabel7", "QRShape2", "QRShape4", "QRLabel24"})
        if (const platform::ReportItem* i = pierwsza.find(q(nazwa))) b.items.push_back(*i);
    return b;
}

// The text blocks of the pages after the first, each a heading and its text
// beside it, flowing from page to page; nothing cut.
class DalszeStrony {
public:
    explicit DalszeStrony(const platform::ReportBand& pierwsza) : pierwsza_(pierwsza) {}

    // The page (from 1, the first page being the certificate's own) the block starts on.
    int blok(const QString& naglowek, const QString& tekst) {
        int pierwszaStrona = 0;
        // A text runs on paragraph by paragraph, the heading with its first.
        const QStringList akapity = tekst.split(QLatin1Char('\n'));
        for (int k = 0; k < akapity.size(); ++k) {
            ReportItem n = memo(q("Dalej%1Naglowek").arg(++licznik_), 4.2, 0, "", true);
            n.text = k == 0 ? naglowek : QString();
            ReportItem t = memo(q("Dalej%1").arg(licznik_), 38.1, 0, "");
            t.text = akapity[k].isEmpty() ? QStringLiteral(" ") : akapity[k];
            // Wraps within the frame, never cut short of a page.
            t.maxWidth = kDoRamki - 38.1;
            t.clipHeight = kDolDalszych - kGoraDalszych;
            n.maxWidth = 38.1 - 4.2 - kOdstep;
            n.clipHeight = t.clipHeight;
            dodaj({n, t}, k == 0 ? kOdstepBlokow : 0.0);
            if (k == 0) pierwszaStrona = int(strony_.size()) + 1;
        }
        return pierwszaStrona;
    }

    // A page of its own for the chart of the deviations.
    void wykres(const platform::ReportItem& wykres) {
        nowa();
        ReportItem naglowek = label(q("WykresNaglowek"), 4.2, kGoraDalszych, "ODCHYŁKI WSKAZAŃ", true);
        ReportItem w = wykres;
        w.enabled = true;
        w.box = QRectF(4.2, kGoraDalszych + 6.0, 182.3, 150.0);
        strony_.back().items.push_back(naglowek);
        strony_.back().items.push_back(w);
        y_ = kDolDalszych;
    }

    std::vector<platform::ReportBand> strony() const { return strony_; }

private:
    void nowa() {
        strony_.push_back(dalszaStrona(pierwsza_));
        y_ = kGoraDalszych;
    }
    void dodaj(std::vector<ReportItem> elementy, double odstep) {
        double wysokosc = 0;
        const auto zmierz = [&] {
            platform::ReportBand proba{pierwsza_.size, elementy};
            wysokosc = 0;
            for (const platform::PlacedReportItem& p : platform::layoutReport(proba, QDate::currentDate()))
                wysokosc = std::max(wysokosc, p.rect.bottom());
        };
        zmierz();
        if (strony_.empty() || y_ + odstep + wysokosc > kDolDalszych) {
            nowa();
            odstep = 0;
        }
        for (ReportItem& e : elementy) {
            e.box.moveTop(y_ + odstep);
            strony_.back().items.push_back(e);
        }
        y_ += odstep + wysokosc;
    }

    const platform::ReportBand& pierwsza_;
    std::vector<platform::ReportBand> strony_;
    double y_ = kDolDalszych;
    int licznik_ = 0;
};

}  // namespace

std::vector<platform::ReportBand> stronySwiadectwa(const platform::ReportBand& raport, const Swiadectwo& tresc) {
    platform::ReportBand pierwsza = swiadectwo(raport, tresc);
    // What does not fit in its place on the first page is printed whole on
    // the next, under its name; its place says where.
    // The header and the number head every page: one of them too long is
    // not moved, and the certificate is not issued (see the document).
    std::vector<int> dalej;
    for (const platform::PlacedReportItem& p : platform::layoutReport(pierwsza, QDate::currentDate())) {
        const QString& nazwa = pierwsza.items[size_t(p.item)].name;
        if (p.cut && nazwa != q("QRLabel3") && nazwa != q("QRLabel6")) dalej.push_back(p.item);
    }
    // A section goes on under its heading as the first page prints it.
    const auto naglowek = [&](const platform::ReportItem& item) {
        if (item.name == q("QRMemo11")) return pierwsza.item(q("QRMemo1")).text;
        for (const Sekcja& s : kSekcje)
            if (item.name == q(s.blok)) return pierwsza.item(q(s.naglowek)).text;
        return item.cutName.toUpper();
    };
    DalszeStrony dalsze(pierwsza);
    for (int i : dalej) {
        platform::ReportItem& item = pierwsza.items[size_t(i)];
        const int na = dalsze.blok(naglowek(item), item.text);
        item.text = q("(zob. s. %1)").arg(na);
    }
    if (const platform::ReportItem* wykres = raport.find(q("QRChart1")); wykres && wykres->chart)
        dalsze.wykres(*wykres);
    std::vector<platform::ReportBand> strony{pierwsza};
    for (const platform::ReportBand& s : dalsze.strony()) strony.push_back(s);
    for (size_t k = 0; k < strony.size(); ++k)
        strony[k].item(q("QRLabel7")).text = q("Strona: %1/%2").arg(k + 1).arg(strony.size());
    return strony;
}

std::vector<platform::ReportBand> swiadectwoSprawdzenia(const platform::ReportBand& raport,
                                                        const SprawdzenieNaSwiadectwie& s, QStringList* ostrzezenia,
                                                        QStringList* obciete) {
    QString nieodczytane;
    const DaneSwiadectwa dane = daneSprawdzenia(s.klucz, &nieodczytane);
    const Swiadectwo tresc = zbudujSwiadectwo(s, dane, Form8->ZapisaneTeksty());
    if (ostrzezenia) {
        if (!nieodczytane.isEmpty()) *ostrzezenia << nieodczytane;
        *ostrzezenia << tresc.ostrzezenia;
    }
    std::vector<platform::ReportBand> strony = stronySwiadectwa(raport, tresc);
    if (obciete) {
        obciete->clear();
        for (const platform::ReportBand& b : strony) *obciete << platform::cutItems(b, QDate::currentDate());
        // The header of every page is named once.
        obciete->removeDuplicates();
    }
    return strony;
}

}  // namespace reports
