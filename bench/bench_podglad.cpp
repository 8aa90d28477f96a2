// Times the print preview of a long check with rough readings (random within
// ±60): opening it until its page is on screen, and one zoom in until the
// page is on screen again, for the control report (with its chart) and the
// certificate, at 5 002 and 50 002 points. Each is held against its floor,
// interleaved pair by pair in one process: the same page items painted
// plainly at the same size with QPainter, written here apart from the
// program (texts wrapped in their fonts, lines, frames, the chart's
// furniture and each series through each pixel column's lowest and highest
// point). CPU time of the process; the median of the pairs.
//
// Usage: bench_podglad [pairs [directory]]   (offscreen unless QT_QPA_PLATFORM
// is set); with a directory, the preview's window is saved there as it
// opened and after the zoom, with its floor at the zoomed size, to be
// looked at. With TARVENA_PODGLAD_QT set,
// Qt's own preview (QPrintPreviewWidget, which the program used before) is
// timed beside, in the same window size, against the same floors.

#include "check/CheckTypes.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/PrintPreview.h"
#include "platform/Report.h"
#include "register/BazaCzujnikow.h"
#include "reports/Unit10.h"
#include "reports/Unit11.h"
#include "reports/Unit7.h"
#include "reports/Unit8.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <random>
#include <utility>
#include <vector>

namespace {

// The preview's warnings (a text cut, the certificate's texts not saved yet)
// are printed; the preview goes on.
class KomunikatyWypisane : public platform::DialogHandler {
public:
    int message(const platform::Message& m) override {
        std::fprintf(stderr, "komunikat: %s\n", m.text.toUtf8().constData());
        return platform::mrOk;
    }
    int modal(QDialog&) override { return platform::mrCancel; }
};

double cpuMs() { return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC; }

// Rough readings: every one random within ±60 micrometres.
TOdchylki chropowata(int n) {
    std::mt19937 los(20261213);
    std::uniform_int_distribution<int> odchylka(-60, 60);
    TOdchylki o(n);
    for (double& v : o) v = odchylka(los);
    return o;
}

// ---- The floor, written apart from the program: the page's items painted
// plainly with QPainter, nothing of the program's layout or painter.

// The chart: its panel and wall, title, axis titles, eight value labels, as
// many category labels as fit, the legend, and each series drawn through the
// lowest and highest point of every pixel column of the image it lands on.
void wykresZwykly(QPainter& p, const platform::ChartModel& w, const QRectF& r, double dpi, double skala,
                  const QFont& czcionka) {
    const double px = dpi / 96.0;
    if (w.panelColor.isValid()) p.fillRect(r, w.panelColor);
    QFont tytul = w.titleFont;
    if (tytul.pixelSize() > 0) tytul.setPointSizeF(tytul.pixelSize() * 72.0 / 96.0);
    QFont opis = w.labelFont.pointSizeF() > 0 ? w.labelFont : czcionka;
    p.setFont(tytul);
    const double wiersz = QFontMetricsF(opis, p.device()).height();
    p.setPen(w.titleColor);
    p.drawText(QRectF(r.left(), r.top(), r.width(), 1.5 * wiersz), Qt::AlignCenter, w.title);
    p.setFont(opis);
    const QRectF plot = r.adjusted(5 * wiersz, 2 * wiersz, -wiersz, -5 * wiersz);
    p.fillRect(plot, w.backWall);
    p.setPen(QPen(Qt::black, px));
    p.drawRect(plot);

    double lo = 1e300, hi = -1e300, xMin = 1e300, xMax = -1e300;
    const platform::ChartSeries* etykiety = nullptr;
    for (const platform::ChartSeries& s : w.series)
        for (const platform::ChartPoint& pt : s.points) {
            lo = std::min(lo, pt.y), hi = std::max(hi, pt.y);
            xMin = std::min(xMin, pt.x), xMax = std::max(xMax, pt.x);
            if (!etykiety && !pt.label.isEmpty()) etykiety = &s;
        }
    if (lo > hi) return;
    if (hi == lo) hi = lo + 1;
    if (xMax == xMin) xMax = xMin + 1;
    const auto doX = [&](double x) { return plot.left() + (x - xMin) / (xMax - xMin) * plot.width(); };
    const auto doY = [&](double y) { return plot.bottom() - (y - lo) / (hi - lo) * plot.height(); };
    for (int i = 0; i <= 8; ++i) {
        const double v = lo + (hi - lo) * i / 8;
        p.drawText(QRectF(r.left(), doY(v) - wiersz / 2, plot.left() - r.left() - wiersz / 4, wiersz),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(v, 'f', 0));
    }
    if (etykiety) {
        const QFontMetricsF miara(opis, p.device());
        const double szerokosc = miara.horizontalAdvance(etykiety->points.back().label) + wiersz;
        const size_t co =
            std::max<size_t>(1, size_t(std::ceil(etykiety->points.size() * szerokosc / std::max(1.0, plot.width()))));
        for (size_t i = 0; i < etykiety->points.size(); i += co) {
            const platform::ChartPoint& pt = etykiety->points[i];
            p.drawText(QRectF(doX(pt.x) - szerokosc / 2, plot.bottom() + wiersz / 4, szerokosc, wiersz),
                       Qt::AlignHCenter | Qt::AlignTop, pt.label);
        }
    }
    p.drawText(QRectF(plot.left(), plot.bottom() + 1.4 * wiersz, plot.width(), wiersz), Qt::AlignCenter,
               w.bottomAxisTitle);
    p.save();
    p.translate(r.left() + wiersz / 2, plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2, -wiersz / 2, plot.height(), wiersz), Qt::AlignCenter, w.leftAxisTitle);
    p.restore();
    double xLegendy = plot.left();
    for (const platform::ChartSeries& s : w.series) {
        if (!s.visible || !s.showInLegend || !w.legendVisible) continue;
        const double y = plot.bottom() + 3 * wiersz;
        p.setPen(QPen(s.color, s.lineWidth * px));
        p.drawLine(QPointF(xLegendy, y), QPointF(xLegendy + 2 * wiersz, y));
        p.setPen(Qt::black);
        p.drawText(QPointF(xLegendy + 2.5 * wiersz, y + wiersz / 3), s.title);
        xLegendy += 3 * wiersz + QFontMetricsF(opis, p.device()).horizontalAdvance(s.title);
    }

    // Each series through each image column's lowest and highest point, in
    // round caps, joined to the column before.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setClipRect(plot);
    for (const platform::ChartSeries& s : w.series) {
        if (!s.visible || s.lineStyle == Qt::NoPen || s.points.empty()) continue;
        std::vector<QLineF> odcinki;
        odcinki.reserve(2 * std::min<size_t>(s.points.size(), size_t(plot.width() * skala) + 2));
        bool pierwsza = true;
        QPointF poprzedni;
        for (size_t i = 0; i < s.points.size();) {
            const double kolumna = std::floor(doX(s.points[i].x) * skala);
            double mn = s.points[i].y, mx = mn;
            size_t j = i + 1;
            for (; j < s.points.size() && std::floor(doX(s.points[j].x) * skala) == kolumna; ++j) {
                mn = std::min(mn, s.points[j].y);
                mx = std::max(mx, s.points[j].y);
            }
            const double x = doX(s.points[i].x);
            const QPointF dol(x, doY(mn)), gora(x, doY(mx));
            if (!pierwsza) odcinki.emplace_back(poprzedni, dol);
            odcinki.emplace_back(dol, gora);
            poprzedni = gora;
            pierwsza = false;
            i = j;
        }
        QPen pioro(s.color, s.lineWidth * px, s.lineStyle, Qt::RoundCap);
        p.setPen(pioro);
        p.drawLines(odcinki.data(), int(odcinki.size()));
    }
    p.setClipping(false);
    p.setRenderHint(QPainter::Antialiasing, false);
}

// The floor: the band's items painted plainly on an image of `piksele`, in
// the printer's units (millimetres at `dpi`) scaled to the image: each text
// in its font wrapped within the band, lines, frames, today's date, the
// chart as above.
QImage podloga(const platform::ReportBand& pasek, QSize piksele, double dpi, double marginesMm) {
    QImage obraz(piksele, QImage::Format_RGB32);
    const int dpm = int(std::lround(dpi / 25.4 * 1000));
    obraz.setDotsPerMeterX(dpm);
    obraz.setDotsPerMeterY(dpm);
    obraz.fill(Qt::white);
    const double mm = dpi / 25.4;
    const double skala = piksele.width() / (210.0 * mm);
    QPainter p(&obraz);
    p.scale(skala, skala);
    p.translate(marginesMm * mm, marginesMm * mm);
    const double prawa = pasek.size.width() * mm;
    for (const platform::ReportItem& i : pasek.items) {
        if (!i.enabled) continue;
        const QRectF r(i.box.left() * mm, i.box.top() * mm, i.box.width() * mm, i.box.height() * mm);
        p.setPen(QPen(Qt::black, mm / 4, i.pen));
        switch (i.kind) {
            case platform::ReportItemKind::Label:
            case platform::ReportItemKind::Memo:
            case platform::ReportItemKind::SystemDate: {
                const QString tekst = i.kind == platform::ReportItemKind::SystemDate
                                          ? QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))
                                          : i.text;
                p.setFont(i.font);
                p.setPen(Qt::black);
                QRectF miejsce(r.left(), r.top(), prawa - r.left(), 1e6);
                int flagi = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
                if (i.centreX >= 0) {
                    const double pol = std::min(i.centreX * mm, prawa - i.centreX * mm);
                    miejsce = QRectF(i.centreX * mm - pol, r.top(), 2 * pol, 1e6);
                    flagi = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
                }
                if (i.maxWidth > 0) miejsce.setWidth(i.maxWidth * mm);
                if (i.clipHeight > 0) miejsce.setHeight(i.clipHeight * mm);
                p.drawText(miejsce, flagi, tekst);
                break;
            }
            case platform::ReportItemKind::HorizontalLine:
                p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
                break;
            case platform::ReportItemKind::VerticalLine:
                p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
                break;
            case platform::ReportItemKind::Rectangle:
                p.drawRect(r);
                break;
            case platform::ReportItemKind::Chart:
                if (i.chart) wykresZwykly(p, *i.chart, r, dpi, skala, i.font);
                break;
        }
    }
    return obraz;
}

QWidget* oknoPodgladu(const QString& tytul) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == tytul) return w;
    return nullptr;
}

struct Pary {
    std::vector<double> operacja, podloga, stosunek;
    void dodaj(double o, double p) {
        operacja.push_back(o);
        podloga.push_back(p);
        stosunek.push_back(o / p);
    }
};

// Qt's own preview, which the program used before: it records the page for
// the printer, every point of the chart at the printer's resolution, and
// replays the recording at each zoom. Opening and one zoom in, in ms.
std::pair<double, double> podgladQt(const platform::PrintDocument& d, QSize okno) {
    QPrinter drukarka(QPrinter::HighResolution);
    drukarka.setPageLayout(d.layout);
    const double t0 = cpuMs();
    QPrintPreviewWidget widok(&drukarka);
    QObject::connect(&widok, &QPrintPreviewWidget::paintRequested,
                     [&](QPrinter* p) { platform::printDocument(d, *p); });
    widok.resize(okno);
    widok.show();
    (void)widok.grab();
    const double otwarcie = cpuMs() - t0;
    const double t1 = cpuMs();
    widok.zoomIn();
    (void)widok.grab();
    return {otwarcie, cpuMs() - t1};
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int pary = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const QString obrazy = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // Qt's own preview, as the program had it, measured beside: slow.
    const bool zQt = std::getenv("TARVENA_PODGLAD_QT") != nullptr;
    KomunikatyWypisane komunikaty;
    platform::setDialogHandler(&komunikaty);
    QTemporaryDir katalog;
    if (!katalog.isValid()) return 3;
    platform::setDataFolder(katalog.path());
    // The forms the preview and the certificate ask for, made at their first
    // use as the program makes them (the certificate reads the saved budget).
    Form8.setMake([] { return new TForm8(); });
    Form10.setMake([] { return new TForm10(); });
    Form11.setMake([] { return new TForm11(); });

    TQuickReport7 raport;
    reports::raportKontroli(raport.Band);
    raport.Caption(QStringLiteral("QRLabel3")) = QStringLiteral("Laboratorium Pomiarowe, ul. Przykładowa 1");
    raport.QRChart1().bottomAxisTitle = QStringLiteral("mm");
    raport.QRChart1().leftAxisTitle = jednostkaBledow(QStringLiteral("mm"));
    const double dpi = QPrinter(QPrinter::HighResolution).resolution();

    std::printf("%-15s %7s  %-26s %11s %9s %9s %8s\n", "form", "points", "operation", "page px", "ms", "floor ms",
                "ratio");
    const struct {
        int punkty;
        const char* krok;
    } sprawdzenia[] = {{5002, "0,01"}, {50002, "0,001"}};
    for (const auto& s : sprawdzenia) {
        reports::wypelnijWykresRaportu(raport.QRChart1(), chropowata(s.punkty), QString::fromLatin1(s.krok));
        const platform::PrintDocument dokumenty[2] = {raport.Document(QString()),
                                                      raport.Document(QString()).variant(reports::kSwiadectwo)};
        // The certificate's first page, the one a preview opens on.
        const platform::ReportBand paski[2] = {raport.Band,
                                               reports::swiadectwoSprawdzenia(raport.Band, raport.Sprawdzenie).front()};
        for (int w = 0; w < 2; ++w) {
            const platform::PrintDocument& d = dokumenty[w];
            Pary otwarcie, powiekszenie, ostre, qtOtwarcie, qtPowiekszenie;
            QSize przedtem, potem, oknoWidoku;
            for (int i = 0; i < pary; ++i) {
                double tOtwarcia = 0, tPowiekszenia = 0, tOstrej = 0;
                const double t0 = cpuMs();
                QTimer::singleShot(0, [&] {
                    QWidget* okno = oknoPodgladu(d.title);
                    if (!okno) std::exit(4);
                    auto* widok = okno->findChild<QScrollArea*>(QStringLiteral("Podglad"));
                    if (!widok) std::exit(4);
                    // The page on screen: whatever is still to paint, now.
                    const QPixmap otwarte = okno->grab();
                    tOtwarcia = cpuMs() - t0;
                    przedtem = widok->widget()->size();
                    oknoWidoku = widok->size();
                    const double t1 = cpuMs();
                    for (QAction* a : okno->findChildren<QAction*>())
                        if (a->text() == QStringLiteral("Powiększ")) a->trigger();
                    (void)okno->grab();
                    tPowiekszenia = cpuMs() - t1;
                    potem = widok->widget()->size();
                    // Until the page painted at its new size is on screen.
                    while (!widok->widget()->property("sharp").toBool()) {
                        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
                        (void)okno->grab();
                    }
                    tOstrej = cpuMs() - t1;
                    if (!obrazy.isEmpty() && i == 0) {
                        const QString nazwa = QStringLiteral("%1/podglad-%2-%3-").arg(obrazy).arg(w).arg(s.punkty);
                        otwarte.save(nazwa + QStringLiteral("otwarty.png"));
                        okno->grab().save(nazwa + QStringLiteral("powiekszony.png"));
                        podloga(paski[w], widok->widget()->size(), dpi, 10).save(nazwa + QStringLiteral("podloga.png"));
                    }
                    okno->close();
                });
                platform::showRealPrintPreview(d);
                if (potem.width() <= przedtem.width()) {
                    std::fprintf(stderr, "the zoom did not enlarge the page\n");
                    return 5;
                }
                double t = cpuMs();
                podloga(paski[w], przedtem, dpi, 10);
                otwarcie.dodaj(tOtwarcia, cpuMs() - t);
                t = cpuMs();
                podloga(paski[w], potem, dpi, 10);
                const double tPodlogi = cpuMs() - t;
                powiekszenie.dodaj(tPowiekszenia, tPodlogi);
                ostre.dodaj(tOstrej, tPodlogi);
                if (zQt) {
                    const auto [o, z] = podgladQt(d, oknoWidoku);
                    t = cpuMs();
                    podloga(paski[w], przedtem, dpi, 10);
                    qtOtwarcie.dodaj(o, cpuMs() - t);
                    qtPowiekszenie.dodaj(z, tPodlogi);
                }
            }
            const char* forma = w == 0 ? "control report" : "certificate";
            const auto wiersz = [&](const Pary& p, const char* co, QSize rozmiar) {
                std::printf("%-15s %7d  %-26s %5dx%-5d %9.1f %9.1f %7.2fx\n", forma, s.punkty, co, rozmiar.width(),
                            rozmiar.height(), mediana(p.operacja), mediana(p.podloga), mediana(p.stosunek));
            };
            wiersz(otwarcie, "open", przedtem);
            wiersz(powiekszenie, "zoom in, on screen", potem);
            wiersz(ostre, "zoom in, painted anew", potem);
            if (zQt) {
                wiersz(qtOtwarcie, "Qt's preview: open", przedtem);
                wiersz(qtPowiekszenie, "Qt's preview: zoom in", potem);
            }
        }
    }
    std::printf("median of %d pairs; goal: opening within 1.3x its floor, each zoom under 100 ms\n", pary);
    if (Form8.made()) delete Form8.get();
    Form8.reset();
    if (Form10.made()) delete Form10.get();
    Form10.reset();
    if (Form11.made()) delete Form11.get();
    Form11.reset();
    return 0;
}
