// Times the print preview of a long check with rough readings (random within
// ±60): opening it until its page is on screen, and one zoom in until the
// page is on screen again, for the control report (with its chart) and the
// certificate, at 5 002 and 50 002 points. Each is held against its floor,
// interleaved pair by pair in one process: the same page painted at the same
// size, as the printer lays it out and scaled to the screen, its chart's
// series cut here to each screen pixel column's first, lowest, highest and
// last point. CPU time of the process; the median of the pairs.
//
// Usage: bench_podglad [pairs [directory]]   (offscreen unless QT_QPA_PLATFORM
// is set); with a directory, the preview's window is saved there as it
// opened and after the zoom, to be looked at. With TARVENA_PODGLAD_QT set,
// Qt's own preview (QPrintPreviewWidget, which the program used before) is
// timed beside, in the same window size, against the same floors.

#include "check/CheckTypes.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/PrintPreview.h"
#include "platform/Report.h"
#include "register/BazaCzujnikow.h"
#include "reports/Unit7.h"
#include "reports/Unit8.h"

#include <QAction>
#include <QApplication>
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

// The series of `wykres` cut to the pixel columns of a device on which x (in
// the chart's units, at the layout `plot`) lands at x * skala + przesuniecie:
// per column its first, lowest, highest and last point. The category labels
// stay those of every point, on a series that draws nothing.
platform::ChartModel przerzedzony(const platform::ChartModel& wykres, const QRectF& obszar, double pixelScale,
                                  double skala, double przesuniecie) {
    const platform::ChartLayout uklad = platform::layoutChart(wykres, obszar, pixelScale);
    platform::ChartModel m = wykres;
    for (platform::ChartSeries& s : m.series) {
        if (!s.visible || s.points.size() < 2) continue;
        std::vector<platform::ChartPoint> zostaja;
        const auto kolumna = [&](const platform::ChartPoint& p) {
            return std::floor(uklad.toDeviceX(p.x) * skala + przesuniecie);
        };
        for (std::size_t i = 0; i < s.points.size();) {
            std::size_t j = i, dol = i, gora = i;
            const double k = kolumna(s.points[i]);
            while (j + 1 < s.points.size() && kolumna(s.points[j + 1]) == k) {
                ++j;
                if (s.points[j].y < s.points[dol].y) dol = j;
                if (s.points[j].y > s.points[gora].y) gora = j;
            }
            std::vector<std::size_t> wybrane{i, std::min(dol, gora), std::max(dol, gora), j};
            wybrane.erase(std::unique(wybrane.begin(), wybrane.end()), wybrane.end());
            for (std::size_t w : wybrane) zostaja.push_back(s.points[w]);
            i = j + 1;
        }
        s.points = std::move(zostaja);
    }
    platform::ChartSeries etykiety = wykres.series.front();
    etykiety.lineStyle = Qt::NoPen;
    etykiety.showInLegend = false;
    m.series.insert(m.series.begin(), etykiety);
    return m;
}

// The floor: the band painted on an image of `piksele`, laid out at `dpi` as
// the printer lays it out and scaled to the image, its chart (if any) cut to
// the image's pixel columns here.
void podloga(const platform::ReportBand& pasek, QSize piksele, double dpi, double marginesMm) {
    QImage obraz(piksele, QImage::Format_RGB32);
    const int dpm = int(std::lround(dpi / 25.4 * 1000));
    obraz.setDotsPerMeterX(dpm);
    obraz.setDotsPerMeterY(dpm);
    obraz.fill(Qt::white);
    const double skala = piksele.width() / (210.0 * dpi / 25.4);
    const double margines = marginesMm * dpi / 25.4;
    platform::ReportBand b = pasek;
    for (platform::ReportItem& i : b.items) {
        if (i.kind != platform::ReportItemKind::Chart || !i.chart || !i.enabled) continue;
        const QRectF obszar(i.box.left() * dpi / 25.4, i.box.top() * dpi / 25.4, i.box.width() * dpi / 25.4,
                            i.box.height() * dpi / 25.4);
        i.chart =
            std::make_shared<platform::ChartModel>(przerzedzony(*i.chart, obszar, dpi / 96, skala, margines * skala));
    }
    QPainter p(&obraz);
    p.scale(skala, skala);
    p.translate(margines, margines);
    platform::paintReport(p, b);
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
    Form8.setMake([] { return new TForm8(); });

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
        const platform::ReportBand paski[2] = {raport.Band,
                                               reports::swiadectwoSprawdzenia(raport.Band, raport.Sprawdzenie)};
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
    return 0;
}
