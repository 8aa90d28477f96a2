// Times a click on a check in the main window, the whole path from the file:
// the record read from sprawdze.tvr, the results table and the chart filled,
// the verdict, then the table and the chart painted. Against a floor written
// here apart from the program: the same record read with a plain loop, a bare
// QTableWidget of the same shape filled with the same texts and painted, and
// a chart drawn as the lowest and highest value of each pixel column, with a
// chart's title, legend and axis labels.
// Operation and floor run interleaved pair by pair; the median of the pairs'
// ratios is reported. Checks of 202, 5 002 and 50 002 points, smooth and
// rough (random within +-60), and clicked in three ways: after the gauge's
// other check (the table keeps its shape), after a check of a gauge of
// another scale (the table changes shape), and in a fresh window.
//
// Usage: bench_klik [pairs] [click|shape]   (offscreen unless QT_QPA_PLATFORM
// is set; the second argument runs one of the two parts alone)

#include "KomunikatyNaKonsole.h"
#include "SeriaPomiarowa.h"
#include "app/Start.h"
#include "app/Unit1.h"
#include "check/Obliczenia.h"
#include "platform/ChartWidget.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/Grids.h"
#include "platform/Look.h"
#include "platform/TextFiles.h"
#include "records/RekordySprawdzen.h"
#include "register/BazaCzujnikow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QPainter>
#include <QRegion>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

// One gauge per size and shape: the first three turn the pointer once per
// millimetre, the other three once per half millimetre, so their tables
// have half the columns and twice the rows.
struct Czujnik {
    const char* nr;
    const char* zakres;
    const char* naObrot;
    const char* krok;
    int punkty;
};
constexpr Czujnik kCzujniki[] = {
    {"K-202", "10", "1", "0,1", 202},   {"K-5002", "25", "1", "0,01", 5002},   {"K-50002", "25", "1", "0,001", 50002},
    {"P-202", "10", "0,5", "0,1", 202}, {"P-5002", "25", "0,5", "0,01", 5002}, {"P-50002", "25", "0,5", "0,001", 50002},
};
constexpr int kLiczbaCzujnikow = int(std::size(kCzujniki));
// Rows of each gauge's check list: a smooth check, then a rough one.
constexpr int kGladkie = 0, kSzorstkie = 1;

czujnikRecord rekordCzujnika(const Czujnik& k) {
    czujnikRecord c;
    c.nrEwidencyjny = QString::fromLatin1(k.nr);
    c.producent = QStringLiteral("Fabryka");
    c.jednostka = QStringLiteral("mm");
    c.zakres = QString::fromLatin1(k.zakres);
    c.dzialka = QStringLiteral("0,01");
    c.zakresNaObrot = QString::fromLatin1(k.naObrot);
    c.krok = QString::fromLatin1(k.krok);
    c.krokObroty = QString::fromLatin1(k.krok);
    for (QString* w :
         {&c.histereza, &c.bladPelnyZakres, &c.blad2Obr, &c.blad1Obr, &c.blad05Obr, &c.blad01Obr, &c.rozrzutWskazan,
          &c.zmianaWskazan, &c.naciskOd, &c.naciskDo, &c.histerezaNacisku, &c.rozrzutNacisku})
        *w = QStringLiteral("10");
    c.czekboksy = QStringLiteral("11111111111");
    return c;
}

TOdchylki szorstka(int n, std::mt19937& los) {
    std::uniform_int_distribution<int> rozrzut(-60, 60);
    TOdchylki o(n);
    for (double& v : o) v = rozrzut(los);
    return o;
}

QString nrDokumentu(int czujnik, int rodzaj) {
    return QStringLiteral("%1/%2").arg(rodzaj == kGladkie ? "G" : "S").arg(czujnik);
}

// The check database: every gauge's smooth and rough check, in that order.
bool zapiszBaze(std::vector<std::vector<TOdchylki>>& serie) {
    std::mt19937 los(20);
    QByteArray plik = PustaBazaSprawdzen();
    for (int g = 0; g < kLiczbaCzujnikow; ++g) {
        serie.push_back({seria(kCzujniki[g].punkty), szorstka(kCzujniki[g].punkty, los)});
        for (int rodzaj : {kGladkie, kSzorstkie}) {
            sprawdzenieRecord s;
            s.czujnik = g;
            s.nrDokumentu = nrDokumentu(g, rodzaj);
            s.data = QStringLiteral("01.02.2026");
            s.sprawdzajacy = QStringLiteral("Kowalski");
            s.odchylki = serie[g][rodzaj];
            s.parametry = {QStringLiteral("1"), QStringLiteral("0,1"), QStringLiteral("0,1"), QStringLiteral("1"),
                           QStringLiteral("1")};
            const czujnikRecord c = rekordCzujnika(kCzujniki[g]);
            ObliczWyniki(s.odchylki, c.krok, c.zakresNaObrot, s.wyniki);
            plik += platform::kLineEnd + LiniaSprawdzenia(s);
        }
    }
    QFile f(platform::dataPath(QStringLiteral("sprawdze.tvr")));
    return f.open(QIODevice::WriteOnly) && f.write(plik) == plik.size();
}

// ---- The floor, written apart from the program ----

// The record's deviations: the file read in 64 KB pieces, lines split by
// hand, the record found by its leading fields, its numbers parsed.
std::vector<double> odczytPodlogi(const QString& sciezka, const QByteArray& poczatek) {
    std::vector<double> out;
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) return out;
    QByteArray reszta, kawalek(1 << 16, Qt::Uninitialized);
    const auto linia = [&](const char* b, const char* e) {
        if (e - b < poczatek.size() || std::memcmp(b, poczatek.constData(), size_t(poczatek.size())) != 0) return;
        const char* p = b + poczatek.size();
        const int n = std::atoi(p);
        out.clear();
        out.reserve(size_t(n));
        p = static_cast<const char*>(std::memchr(p, ';', size_t(e - p))) + 1;
        for (int i = 0; i < n && p < e; ++i) {
            out.push_back(std::strtod(p, nullptr));
            p = static_cast<const char*>(std::memchr(p, ';', size_t(e - p))) + 1;
        }
    };
    for (;;) {
        const qint64 n = f.read(kawalek.data(), kawalek.size());
        if (n <= 0) break;
        reszta.append(kawalek.constData(), n);
        qsizetype b = 0;
        for (qsizetype e; (e = reszta.indexOf('\n', b)) >= 0; b = e + 1)
            linia(reszta.constData() + b, reszta.constData() + e);
        reszta.remove(0, b);
    }
    if (!reszta.isEmpty()) linia(reszta.constData(), reszta.constData() + reszta.size());
    return out;
}

// A bare table of the results grid's size and cell size.
std::unique_ptr<QTableWidget> nowaTabelaPodlogi(QWidget* okno) {
    auto t = std::make_unique<QTableWidget>(okno);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->horizontalHeader()->setDefaultSectionSize(41);
    t->verticalHeader()->setDefaultSectionSize(16);
    t->setGeometry(8, 280, 489, 201);
    t->show();
    return t;
}

// The same shape and texts as the program's table: the header, the row
// labels, then each position's upward and downward value.
void wypelnijPodloge(QTableWidget& t, const std::vector<double>& o, int P, int K) {
    const int n = int(o.size()), m = n / 2;
    t.setColumnCount(P + 1);
    t.setRowCount(2 * K + 3);
    for (int c = 1; c <= P; ++c) t.setItem(0, c, new QTableWidgetItem(QString::number(c * 0.1, 'f', 1)));
    for (int w = 1; w < 2 * K + 3; ++w) t.setItem(w, 0, new QTableWidgetItem(QString::number(w * 0.5, 'f', 3)));
    const int wTabeli = std::min(m, (K + 1) * P);
    for (int i = 0; i < wTabeli; ++i) {
        const int c = i % P + 1, w = 2 * (i / P) + 1;
        t.setItem(w, c, new QTableWidgetItem(QString::number(int(o[i]))));
        t.setItem(w + 1, c, new QTableWidgetItem(QString::number(int(o[n - 1 - i]))));
    }
}

// The chart as the lowest and highest value of each pixel column of the
// plot, both runs in the program's pens, on the program's panel.
class WykresPodlogi : public QWidget {
public:
    using QWidget::QWidget;
    std::vector<double> odchylki;
    QFont czcionka = [] {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(11);
        return f;
    }();

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
        const QRect wykres = rect().adjusted(40, 30, -10, -60);
        p.fillRect(wykres, Qt::white);
        const int n = int(odchylki.size()), m = n / 2;
        if (m == 0) return;
        // The chart's furniture, as any chart of it has: a title, a legend of
        // two runs, value and position labels along the axes, a frame.
        p.setFont(czcionka);
        p.setPen(Qt::blue);
        p.drawText(QRect(0, 4, width(), 20), Qt::AlignCenter, QStringLiteral("Wykres błędów wskazań"));
        p.setPen(Qt::black);
        p.drawRect(wykres);
        for (int i = 0; i <= 8; ++i)
            p.drawText(QRect(0, wykres.top() + i * wykres.height() / 8 - 8, 36, 16), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(60 - 15 * i));
        for (int i = 0; i <= 5; ++i)
            p.drawText(QRect(wykres.left() + i * wykres.width() / 5 - 20, wykres.bottom() + 4, 40, 16), Qt::AlignCenter,
                       QString::number(i * 5.0, 'f', 1));
        p.drawText(QRect(60, height() - 36, 100, 16), Qt::AlignLeft, QStringLiteral("Pomiar w górę"));
        p.drawText(QRect(60, height() - 18, 100, 16), Qt::AlignLeft, QStringLiteral("Pomiar w dół"));
        const auto [lo, hi] = std::minmax_element(odchylki.begin(), odchylki.end());
        const double skala = wykres.height() / std::max(1.0, *hi - *lo);
        const int kolumny = wykres.width();
        const QColor kolory[2] = {Qt::red, QColor(0, 0x80, 0)};
        const int grubosci[2] = {4, 2};
        // Each column's stroke from its lowest to its highest value, joined to
        // the column before, as separate antialiased segments in round caps.
        p.setRenderHint(QPainter::Antialiasing, true);
        for (int s = 0; s < 2; ++s) {
            std::vector<QLineF> odcinki;
            odcinki.reserve(size_t(2 * kolumny));
            QPointF poprzedni;
            for (int k = 0; k < kolumny; ++k) {
                const int b = int(qint64(k) * m / kolumny), e = std::max(b + 1, int(qint64(k + 1) * m / kolumny));
                double mn = 1e300, mx = -1e300;
                for (int i = b; i < e && i < m; ++i) {
                    const double v = s == 0 ? odchylki[size_t(i)] : odchylki[size_t(n - 1 - i)];
                    mn = std::min(mn, v);
                    mx = std::max(mx, v);
                }
                const QPointF dol(wykres.left() + k, wykres.bottom() - (mn - *lo) * skala);
                const QPointF gora(wykres.left() + k, wykres.bottom() - (mx - *lo) * skala);
                if (k > 0) odcinki.emplace_back(poprzedni, dol);
                odcinki.emplace_back(dol, gora);
                poprzedni = gora;
            }
            QPen pioro(kolory[s], grubosci[s]);
            pioro.setCapStyle(Qt::RoundCap);
            p.setPen(pioro);
            p.drawLines(odcinki.data(), int(odcinki.size()));
        }
    }
};

// ---- Timing ----

double ms(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void czekaj(TForm1* okno) {
    QElapsedTimer t;
    t.start();
    while (okno->ListView1->rowCount() < kLiczbaCzujnikow && t.elapsed() < 5000) QApplication::processEvents();
    if (okno->ListView1->rowCount() != kLiczbaCzujnikow) {
        std::fprintf(stderr, "the register was not loaded\n");
        std::exit(4);
    }
}

void kliknijCzujnik(TForm1* okno, int g) {
    okno->ListView1->selectRow(g);
    QApplication::processEvents();
}

void kliknijSprawdzenie(TForm1* okno, int wiersz) { okno->ListView2->selectRow(wiersz); }

// One paint of the table and the chart, as the event loop gives after a
// click. Not a repaint of each: the click leaves the chart's update pending,
// and repainting the table alone paints the whole pending region, the chart
// with it, so the chart was painted twice.
void pomaluj(TForm1* okno) {
    QRegion obszar;
    for (QWidget* w : {static_cast<QWidget*>(okno->StringGrid1), static_cast<QWidget*>(okno->Chart1)})
        obszar += QRect(w->mapTo(okno, QPoint(0, 0)), w->size());
    okno->repaint(obszar);
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int pary = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const QByteArray czesc = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    KomunikatyNaKonsole komunikaty;
    platform::setDialogHandler(&komunikaty);
    QTemporaryDir katalog;
    if (!katalog.isValid()) return 3;
    platform::setDataFolder(katalog.path());
    {
        std::vector<czujnikRecord> rejestr;
        for (const Czujnik& k : kCzujniki) rejestr.push_back(rekordCzujnika(k));
        QFile f(platform::dataPath(QString::fromLatin1(rejestr::kPlikCzujnikow)));
        if (!f.open(QIODevice::WriteOnly)) return 3;
        f.write(rejestr::formatujBazeCzujnikow(rejestr));
    }
    std::vector<std::vector<TOdchylki>> serie;
    if (!zapiszBaze(serie)) return 3;

    UstawJezykIWyglad(app);
    UtworzOkna();
    Form1->show();
    Form1->activateWindow();
    czekaj(Form1);

    // The floor's window: a bare table and the chart where the program has them.
    QWidget oknoPodlogi;
    oknoPodlogi.resize(TForm1::kSzerokosc, TForm1::kWysokosc);
    oknoPodlogi.show();
    WykresPodlogi wykresPodlogi(&oknoPodlogi);
    wykresPodlogi.setGeometry(504, 280, 287, 222);
    wykresPodlogi.show();
    const QString sciezka = platform::dataPath(QStringLiteral("sprawdze.tvr"));

    const auto podloga = [&](int g, int rodzaj) {
        auto t = nowaTabelaPodlogi(&oknoPodlogi);
        QApplication::processEvents();
        const Czujnik& k = kCzujniki[g];
        const int P = int(std::lround(std::strtod(QByteArray(k.naObrot).replace(',', '.'), nullptr) /
                                      std::strtod(QByteArray(k.krok).replace(',', '.'), nullptr)));
        const int K = int(std::lround(std::strtod(k.zakres, nullptr) /
                                      std::strtod(QByteArray(k.naObrot).replace(',', '.'), nullptr)));
        const QByteArray poczatek =
            QByteArray::number(g) + ';' + nrDokumentu(g, rodzaj).toLatin1() + ";01.02.2026;Kowalski;";
        return ms([&] {
            const std::vector<double> o = odczytPodlogi(sciezka, poczatek);
            wypelnijPodloge(*t, o, P, K);
            wykresPodlogi.odchylki = o;
            t->repaint();
            wykresPodlogi.repaint();
        });
    };

    std::printf("pairs: %d; each line: median ms of the operation, of the floor, and the median ratio\n", pary);
    std::printf("%-34s %9s %9s %7s\n", "click on a check", "ms", "floor ms", "ratio");
    for (int g = 0; g < 3 && czesc != "shape"; ++g) {
        for (int rodzaj : {kGladkie, kSzorstkie}) {
            // After the gauge's other check: the table keeps its shape.
            std::vector<double> op, fl, r;
            kliknijCzujnik(Form1, g);
            for (int i = 0; i < pary; ++i) {
                kliknijSprawdzenie(Form1, 1 - rodzaj);
                QApplication::processEvents();
                const double a = ms([&] {
                    kliknijSprawdzenie(Form1, rodzaj);
                    pomaluj(Form1);
                });
                QApplication::processEvents();
                const double b = podloga(g, rodzaj);
                op.push_back(a);
                fl.push_back(b);
                r.push_back(a / b);
            }
            char nazwa[64];
            std::snprintf(nazwa, sizeof nazwa, "%d points, %s", kCzujniki[g].punkty,
                          rodzaj == kGladkie ? "smooth" : "rough");
            std::printf("%-34s %9.2f %9.2f %6.2fx\n", nazwa, mediana(op), mediana(fl), mediana(r));

            // After a check of the gauge of the other scale: the table changes shape.
            op.clear(), fl.clear(), r.clear();
            const int inny = g + 3;
            for (int i = 0; i < pary; ++i) {
                kliknijCzujnik(Form1, inny);
                kliknijSprawdzenie(Form1, rodzaj);
                QApplication::processEvents();
                kliknijCzujnik(Form1, g);
                const double a = ms([&] {
                    kliknijSprawdzenie(Form1, rodzaj);
                    pomaluj(Form1);
                });
                QApplication::processEvents();
                const double b = podloga(g, rodzaj);
                op.push_back(a);
                fl.push_back(b);
                r.push_back(a / b);
            }
            std::printf("%-34s %9.2f %9.2f %6.2fx\n", "  after another gauge's shape", mediana(op), mediana(fl),
                        mediana(r));
        }
    }

    // The table after a shape change against a fresh window's, the click
    // alone (read, table, chart's series, verdict) without the paint.
    std::printf("\n%-34s %9s %9s %7s\n", "click after another shape", "ms", "fresh ms", "ratio");
    for (int g = 0; g < 3 && czesc != "click"; ++g) {
        std::vector<double> op, fl, r;
        for (int i = 0; i < pary; ++i) {
            kliknijCzujnik(Form1, g + 3);
            kliknijSprawdzenie(Form1, kSzorstkie);
            QApplication::processEvents();
            kliknijCzujnik(Form1, g);
            const double a = ms([&] { kliknijSprawdzenie(Form1, kSzorstkie); });
            QApplication::processEvents();

            auto swieze = std::make_unique<TForm1>();
            swieze->show();
            swieze->activateWindow();
            czekaj(swieze.get());
            kliknijCzujnik(swieze.get(), g);
            const double b = ms([&] { kliknijSprawdzenie(swieze.get(), kSzorstkie); });
            QApplication::processEvents();
            op.push_back(a);
            fl.push_back(b);
            r.push_back(a / b);
        }
        char nazwa[64];
        std::snprintf(nazwa, sizeof nazwa, "%d points, rough", kCzujniki[g].punkty);
        std::printf("%-34s %9.2f %9.2f %6.2fx\n", nazwa, mediana(op), mediana(fl), mediana(r));
    }
    std::printf(
        "goals: click 1.3x / 1.3x / 1.5x the floor at 202 / 5 002 / 50 002 points; "
        "after another shape 1.2x a fresh window\n");
    ZniszczOkna();
    return 0;
}
