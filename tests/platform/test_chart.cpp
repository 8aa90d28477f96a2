#include "platform/Chart.h"
#include "platform/ChartWidget.h"
#include "platform/Conversions.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <stdexcept>

using namespace platform;

namespace {

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kMagenta(255, 0, 255);
const QColor kPanel(192, 192, 192);

QFont liberation(double pointSize, int pixelSize = 0) {
    QFont f(QStringLiteral("Liberation Sans"));
    if (pixelSize > 0)
        f.setPixelSize(pixelSize);
    else
        f.setPointSizeF(pointSize);
    return f;
}

// The main window's chart: upward run, downward run, and the hidden series
// that pads the scale by a tenth of the spread.
ChartModel gaugeModel(int positions, double step = 0.1) {
    ChartModel m;
    m.title = QStringLiteral("Wykres błędów wskazań");
    m.titleFont = liberation(0, 16);
    m.titleFont.setBold(true);
    m.labelFont = liberation(8);
    m.panelColor = kPanel;
    m.leftAxisTitle = QStringLiteral("1/1000 mm");
    m.bottomAxisTitle = QStringLiteral("mm");
    ChartSeries up{QStringLiteral("Pomiar w górę"), kRed, 4};
    ChartSeries down{QStringLiteral("Pomiar w dół"), kGreen, 2};
    ChartSeries range{QStringLiteral("Zakres"), Qt::white, 1, Qt::DotLine, false, false};
    double lo = 0, hi = 0;
    for (int i = 0; i < positions; ++i) {
        const double u = std::trunc(6 * std::sin(i * 0.15) + 0.05 * i);
        const double d = u + 3;
        up.add(u, FormatC("%.1f", step * i));
        down.add(d, FormatC("%.1f", step * i));
        lo = std::min({lo, u, d});
        hi = std::max({hi, u, d});
    }
    const double margin = static_cast<float>(0.1 * (hi - lo));
    range.add(lo - margin, QStringLiteral("0"));
    range.add(hi + margin, QStringLiteral("1"));
    m.series = {up, down, range};
    return m;
}

ChartModel oneSeries(const std::vector<double>& values, const QColor& color = kRed, double width = 4) {
    ChartModel m;
    m.title = QStringLiteral("Wykres");
    m.titleFont = liberation(0, 16);
    m.labelFont = liberation(8);
    m.panelColor = kPanel;
    ChartSeries s{QStringLiteral("Seria"), color, width};
    for (std::size_t i = 0; i < values.size(); ++i) s.add(values[i], QString::number(i));
    m.series.push_back(s);
    return m;
}

QImage render(const ChartModel& model, QSize size, double dpi = 96, ChartDrawing drawing = ChartDrawing::Decimated) {
    QImage image(size, QImage::Format_ARGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::transparent);  // anything the chart leaves unpainted stays transparent
    QPainter painter(&image);
    paintChart(painter, model, QRectF(QPointF(0, 0), QSizeF(size)), drawing);
    return image;
}

int countPixels(const QImage& image, const std::function<bool(QColor)>& match, QRect region = QRect()) {
    if (region.isNull()) region = image.rect();
    region &= image.rect();
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) n += match(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

std::function<bool(QColor)> exactly(QColor c) {
    return [c](QColor p) { return p.rgb() == c.rgb(); };
}

// Reddish enough to belong to a red line, antialiased edges included.
bool mostlyRed(QColor p) { return p.red() - p.green() > 100 && p.red() - p.blue() > 100; }

int redThicknessAt(const QImage& image, int x, const QRectF& plot) {
    return countPixels(image, mostlyRed, QRect(x, qRound(plot.top()), 1, qRound(plot.height())));
}

bool inside(const QRectF& inner, const QRectF& outer, double slack = 0.5) {
    return inner.left() >= outer.left() - slack && inner.top() >= outer.top() - slack &&
           inner.right() <= outer.right() + slack && inner.bottom() <= outer.bottom() + slack;
}

}  // namespace

TEST(ValueScale, GivesRoundTicksCoveringTheRange) {
    const struct {
        double lo, hi;
        int maxTicks;
        double min, max, step;
    } cases[] = {
        {0, 10, 6, 0, 10, 2},
        {-4.5, 13.5, 6, -5, 15, 5},  // a padded run of readings
        {-3, -1, 5, -3, -1, 0.5},    // all negative
        {5, 5, 6, 4.5, 5.5, 0.5},    // flat
        {-7, -7, 6, -8, -6, 0.5},    // flat and negative
        {0, 0, 6, -1, 1, 0.5},       // flat at zero
        {0.001, 0.0012, 6, 0.001, 0.0012, 5e-5},
        {-1e-7, 2e-7, 6, -1e-7, 2e-7, 1e-7},
        {-0.37, 0.12, 11, -0.4, 0.2, 0.1},  // the 0.05 step would need 12 ticks
        {1e6, 1e6 + 3, 6, 1e6, 1e6 + 3, 1},
        {10, 0, 6, 0, 10, 2},   // bounds swapped
        {0, 10, 1, 0, 10, 10},  // at least two ticks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.lo << ", " << c.hi << "] max " << c.maxTicks);
        const AxisScale s = valueScale(c.lo, c.hi, c.maxTicks);
        const double tol = c.step * 1e-9;
        EXPECT_NEAR(s.min, c.min, tol);
        EXPECT_NEAR(s.max, c.max, tol);
        EXPECT_NEAR(s.step, c.step, tol);
        ASSERT_GE(s.ticks.size(), 2u);
        EXPECT_LE(static_cast<int>(s.ticks.size()), std::max(2, c.maxTicks));
        EXPECT_NEAR(s.ticks.front(), s.min, tol);
        EXPECT_NEAR(s.ticks.back(), s.max, tol);
        for (std::size_t i = 1; i < s.ticks.size(); ++i) EXPECT_NEAR(s.ticks[i] - s.ticks[i - 1], s.step, tol);
        EXPECT_LE(s.min, std::min(c.lo, c.hi) + tol);
        EXPECT_GE(s.max, std::max(c.lo, c.hi) - tol);
    }
}

TEST(ThinnedLabels, KeepsTheFirstAndNeverLetsDrawnLabelsTouch) {
    struct Case {
        const char* name;
        int count;
        std::function<double(int)> center, width;
        double gap;
        int expectedStride;  // 0: any stride that fits
    };
    const Case cases[] = {
        {"101 labels in a small chart", 101, [](int i) { return 40 + 2.4 * i; },
         [](int i) { return i < 10 ? 16.0 : 21.0; }, 6, 20},
        {"room for all", 5, [](int i) { return 100.0 * i; }, [](int) { return 20.0; }, 6, 1},
        {"a single label", 1, [](int) { return 10.0; }, [](int) { return 500.0; }, 6, 1},
        {"wider than the axis", 4, [](int i) { return 10.0 * i; }, [](int) { return 500.0; }, 6, 4},
        {"uneven widths", 60, [](int i) { return 15.0 * i; }, [](int i) { return i % 7 == 3 ? 70.0 : 10.0; }, 6, 0},
        {"two thousand points", 2000, [](int i) { return 0.15 * i; }, [](int) { return 24.0; }, 6, 0},
        {"zero gap, touching allowed", 10, [](int i) { return 10.0 * i; }, [](int) { return 10.0; }, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> centers, widths;
        for (int i = 0; i < c.count; ++i) {
            centers.push_back(c.center(i));
            widths.push_back(c.width(i));
        }
        const std::vector<int> drawn = thinnedLabels(centers, widths, c.gap);
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.front(), 0);
        const int stride = drawn.size() > 1 ? drawn[1] - drawn[0] : c.count;
        for (std::size_t k = 1; k < drawn.size(); ++k) {
            const int i = drawn[k - 1], j = drawn[k];
            EXPECT_EQ(j - i, stride);
            EXPECT_GE(centers[j] - widths[j] / 2 - (centers[i] + widths[i] / 2), c.gap - 1e-9) << i << " and " << j;
        }
        EXPECT_GT(drawn.back() + stride, c.count - 1);  // nothing left out at the end but by the stride
        if (c.expectedStride) EXPECT_EQ(stride, c.expectedStride);
    }
    EXPECT_TRUE(thinnedLabels({}, {}, 6).empty());
}

TEST(ChartLayout, KeepsEverythingInsideTheAreaInItsPlace) {
    const struct {
        const char* name;
        ChartModel model;
        QRectF area;
        double scale;
    } cases[] = {
        {"main window", gaugeModel(101), QRectF(0, 0, 287, 222), 1},
        {"offset area", gaugeModel(101), QRectF(504, 280, 287, 222), 1},
        {"report page at 1200 dpi", gaugeModel(101), QRectF(198, 1299, 8613, 5735), 1200 / 96.0},
        {"wide window", gaugeModel(1500, 0.01), QRectF(0, 0, 900, 400), 1},
        {"no axis titles", oneSeries({-3, 2, 7}), QRectF(0, 0, 287, 222), 1},
        {"no points yet",
         [] {
             auto m = gaugeModel(0);
             for (auto& s : m.series) s.clear();
             return m;
         }(),
         QRectF(0, 0, 287, 222), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartLayout L = layoutChart(c.model, c.area, c.scale);
        EXPECT_TRUE(inside(L.plot, c.area));
        EXPECT_GT(L.plot.width(), c.area.width() / 2);
        EXPECT_GT(L.plot.height(), c.area.height() / 3);
        EXPECT_TRUE(inside(L.title, c.area));
        EXPECT_LE(L.title.bottom(), L.plot.top());
        ASSERT_FALSE(L.legend.isNull());
        EXPECT_TRUE(inside(L.legend, c.area));
        EXPECT_GE(L.legend.top(), L.plot.bottom());
        for (const auto& label : L.valueLabels) {
            EXPECT_TRUE(inside(label.rect, c.area));
            EXPECT_LE(label.rect.right(), L.plot.left());
        }
        for (const auto& label : L.categoryLabels) {
            EXPECT_TRUE(inside(label.rect, c.area)) << label.text.toStdString();
            EXPECT_GE(label.rect.top(), L.plot.bottom());
            EXPECT_LE(label.rect.bottom(), L.legend.top());
            if (!L.bottomAxisTitle.isNull()) EXPECT_LE(label.rect.bottom(), L.bottomAxisTitle.top() + 0.5);
        }
        if (!L.bottomAxisTitle.isNull()) EXPECT_LE(L.bottomAxisTitle.bottom(), L.legend.top());
        if (!L.leftAxisTitle.isNull())
            for (const auto& label : L.valueLabels) EXPECT_LE(L.leftAxisTitle.right(), label.rect.left());
        for (const auto& e : L.legendEntries) EXPECT_TRUE(inside(e.title.rect, L.legend));
        // Ticks must not crowd: value labels never overlap each other.
        for (std::size_t i = 1; i < L.valueLabels.size(); ++i)
            EXPECT_FALSE(L.valueLabels[i].rect.intersects(L.valueLabels[i - 1].rect));
    }
    // A tiny area squeezes the plot but never pushes it out.
    const ChartLayout tiny = layoutChart(gaugeModel(101), QRectF(10, 10, 60, 40), 1);
    EXPECT_TRUE(inside(tiny.plot, QRectF(10, 10, 60, 40)));
}

TEST(ChartLayout, IsTheSamePictureAtEveryResolution) {
    // The report paints on a 1200 dpi page what the window paints at 96 dpi.
    const ChartModel model = gaugeModel(101);
    const QRectF area(0, 0, 287, 222);
    const ChartLayout screen = layoutChart(model, area, 1);
    for (double scale : {2.0, 1200 / 96.0}) {
        SCOPED_TRACE(scale);
        const ChartLayout page = layoutChart(model, QRectF(0, 0, area.width() * scale, area.height() * scale), scale);
        const auto near = [&](const QRectF& a, const QRectF& b) {
            // Font sizes round to whole device pixels, so allow a screen pixel or so.
            const double tol = 1.5;
            return std::abs(a.left() / scale - b.left()) < tol && std::abs(a.top() / scale - b.top()) < tol &&
                   std::abs(a.right() / scale - b.right()) < tol && std::abs(a.bottom() / scale - b.bottom()) < tol;
        };
        EXPECT_TRUE(near(page.plot, screen.plot));
        EXPECT_TRUE(near(page.title, screen.title));
        EXPECT_TRUE(near(page.legend, screen.legend));
        EXPECT_DOUBLE_EQ(page.valueAxis.step, screen.valueAxis.step);
        ASSERT_EQ(page.categoryLabels.size(), screen.categoryLabels.size());
        for (std::size_t i = 0; i < page.categoryLabels.size(); ++i)
            EXPECT_EQ(page.categoryLabels[i].text, screen.categoryLabels[i].text);
    }
}

// Label widths measured once are used again in later layouts: each label
// keeps the width of its text in the font of the layout at hand, whichever
// resolutions and fonts came before.
TEST(ChartLayout, LabelsHaveTheWidthOfTheirFontWhateverWasLaidOutBefore) {
    ChartModel model = gaugeModel(101);
    ChartModel bigger = model;
    bigger.labelFont = liberation(14);
    const struct {
        const ChartModel* model;
        double scale;
    } kolejne[] = {{&model, 1}, {&model, 1200 / 96.0}, {&bigger, 1}, {&model, 1}, {&model, 2}, {&bigger, 1}};
    for (const auto& k : kolejne) {
        SCOPED_TRACE(k.scale);
        const ChartLayout L = layoutChart(*k.model, QRectF(0, 0, 287 * k.scale, 222 * k.scale), k.scale);
        const QFontMetricsF metrics(L.labelFont);
        ASSERT_FALSE(L.categoryLabels.empty());
        for (const ChartText& t : L.categoryLabels)
            EXPECT_DOUBLE_EQ(t.rect.width(), metrics.horizontalAdvance(t.text)) << t.text.toStdString();
    }
}

TEST(ChartLayout, LabelsTheAxesReadably) {
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // The main window's chart: 101 positions "0.0" to "10.0" in 287 pixels.
    const ChartLayout L = layoutChart(gaugeModel(101), QRectF(0, 0, 287, 222), 1);
    ASSERT_GE(L.categoryLabels.size(), 3u);
    EXPECT_EQ(L.categoryLabels.front().text, QStringLiteral("0.0"));
    for (std::size_t i = 1; i < L.categoryLabels.size(); ++i)
        EXPECT_GE(L.categoryLabels[i].rect.left() - L.categoryLabels[i - 1].rect.right(), 6.0);
    // Categories come from the first visible series, never from the hidden one's "0" and "1".
    for (const auto& label : L.categoryLabels) EXPECT_TRUE(label.text.contains('.')) << label.text.toStdString();

    // Value labels carry a point whatever the locale, and zero has no sign.
    const ChartLayout flat = layoutChart(oneSeries({0, 0, 0}), QRectF(0, 0, 287, 222), 1);
    bool zero = false;
    for (const auto& label : flat.valueLabels) {
        EXPECT_FALSE(label.text.contains(',')) << label.text.toStdString();
        EXPECT_FALSE(label.text.startsWith(QStringLiteral("-0")) && label.text.toDouble() == 0);
        zero = zero || label.text == QStringLiteral("0.0") || label.text == QStringLiteral("0");
    }
    EXPECT_TRUE(zero);
    EXPECT_GE(flat.valueLabels.size(), 3u);
    QLocale::setDefault(QLocale::c());
}

TEST(PaintChart, HiddenSeriesWidensTheScaleButIsNeverDrawn) {
    for (bool visible : {false, true}) {
        SCOPED_TRACE(visible ? "visible" : "hidden");
        ChartModel m = oneSeries({0, 4, 10, 6, 2, 8});
        ChartSeries pad{QStringLiteral("Zakres"), kMagenta, 3, Qt::SolidLine, visible, true};
        pad.add(-100, "0");
        pad.add(100, "1");
        m.series.push_back(pad);

        const ChartLayout L = layoutChart(m, QRectF(0, 0, 287, 222), 1);
        EXPECT_LE(L.valueAxis.min, -100);
        EXPECT_GE(L.valueAxis.max, 100);
        const QImage image = render(m, {287, 222});
        EXPECT_GT(countPixels(image, mostlyRed, L.plot.toRect()), 100);
        // Neither its line nor a legend entry may show its colour.
        EXPECT_EQ(countPixels(image, exactly(kMagenta)) > 0, visible);
        EXPECT_EQ(L.legendEntries.size(), visible ? 2u : 1u);
    }
}

TEST(PaintChart, LegendListsOnlySeriesThatAskForIt) {
    ChartModel m = gaugeModel(20);
    m.series[1].showInLegend = false;
    const ChartLayout L = layoutChart(m, QRectF(0, 0, 287, 222), 1);
    ASSERT_EQ(L.legendEntries.size(), 1u);
    EXPECT_EQ(L.legendEntries[0].title.text, QStringLiteral("Pomiar w górę"));
    const QImage image = render(m, {287, 222});
    EXPECT_GT(countPixels(image, exactly(kGreen), L.plot.toRect()), 20);  // still drawn
    EXPECT_EQ(countPixels(image, exactly(kGreen), L.legend.toRect()), 0);

    m.legendVisible = false;
    const ChartLayout none = layoutChart(m, QRectF(0, 0, 287, 222), 1);
    EXPECT_TRUE(none.legend.isNull());
    EXPECT_GT(none.plot.height(), L.plot.height());
}

TEST(PaintChart, LaterSeriesAreDrawnOverEarlierOnes) {
    ChartModel m = gaugeModel(30);
    m.series[1].points = m.series[0].points;  // the runs coincide
    const ChartLayout L = layoutChart(m, QRectF(0, 0, 287, 222), 1);
    const QImage image = render(m, {287, 222});
    const int x = qRound(L.toDeviceX(15));
    const int y = qRound(L.toDeviceY(m.series[0].points[15].y));
    // The green 2 px line lies on the middle of the red 4 px one.
    const QRect middle(x - 1, y - 1, 3, 3);
    EXPECT_GT(countPixels(
                  image, [](QColor p) { return p.green() > 100 && p.red() < 80; }, middle),
              0);
    EXPECT_GT(countPixels(image, mostlyRed, QRect(x - 1, y - 4, 3, 9)), 0);
}

TEST(PaintChart, WidthsScaleWithTheDevice) {
    // A flat 4 px line, kept off the grid lines by the hidden series.
    ChartModel m = oneSeries({5, 5, 5, 5});
    ChartSeries pad{"", Qt::white, 1, Qt::SolidLine, false, false};
    pad.add(0, "0");
    pad.add(10.7, "1");
    m.series.push_back(pad);
    const ChartLayout screenLayout = layoutChart(m, QRectF(0, 0, 287, 222), 1);
    const ChartLayout fineLayout = layoutChart(m, QRectF(0, 0, 574, 444), 2);
    const QImage screen = render(m, {287, 222}, 96);
    const QImage fine = render(m, {574, 444}, 192);
    const int atScreen =
        redThicknessAt(screen, qRound(screenLayout.plot.left() + screenLayout.plot.width() / 3), screenLayout.plot);
    const int atFine =
        redThicknessAt(fine, qRound(fineLayout.plot.left() + fineLayout.plot.width() / 3), fineLayout.plot);
    EXPECT_NEAR(atScreen, 4, 1);
    EXPECT_NEAR(atFine, 8, 1);
}

TEST(PaintChart, ToleratesOddData) {
    std::vector<double> many;
    for (int i = 0; i < 1500; ++i) many.push_back(std::sin(i * 0.01) * 40 - 20);
    const struct {
        const char* name;
        ChartModel model;
        bool drawsLine;
    } cases[] = {
        {"no series",
         [] {
             ChartModel m = oneSeries({});
             m.series.clear();
             return m;
         }(),
         false},
        {"series without points", oneSeries({}), false},
        {"one point", oneSeries({3}), false},
        {"flat, padded by two equal points",
         [] {
             ChartModel m = oneSeries({-2, -2, -2, -2});
             ChartSeries pad{"", Qt::white, 1, Qt::DotLine, false, false};
             pad.add(-2, "0");
             pad.add(-2, "1");
             m.series.push_back(pad);
             return m;
         }(),
         true},
        {"negative", oneSeries({-30, -12, -45, -3}), true},
        {"1500 points", oneSeries(many), true},
        {"a missing value", oneSeries({1, std::nan(""), 3, 4, std::numeric_limits<double>::infinity(), 2}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartLayout L = layoutChart(c.model, QRectF(0, 0, 287, 222), 1);
        const QImage image = render(c.model, {287, 222});
        // The panel, the back wall and the title are always there.
        EXPECT_EQ(countPixels(image, [](QColor p) { return p.alpha() < 255; }), 0);
        EXPECT_GT(countPixels(image, exactly(Qt::white), L.plot.toRect()), L.plot.width() * L.plot.height() / 2);
        EXPECT_GT(countPixels(
                      image, [](QColor p) { return p.blue() > 150 && p.red() < 100; }, L.title.toRect()),
                  10);
        if (!c.model.series.empty()) EXPECT_FALSE(L.legend.isNull());
        const int red = countPixels(image, mostlyRed, L.plot.toRect());
        EXPECT_EQ(red > 50, c.drawsLine) << red;
        // Nothing red outside the frame but the legend's sample: the line is clipped to the plot.
        const int legendRed = countPixels(image, mostlyRed, L.legend.toAlignedRect());
        EXPECT_EQ(countPixels(image, mostlyRed) - red - legendRed, 0);
        for (std::size_t i = 1; i < L.categoryLabels.size(); ++i)
            EXPECT_FALSE(L.categoryLabels[i].rect.intersects(L.categoryLabels[i - 1].rect));
    }
}

TEST(PaintChart, PrintsOnAPdfPage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("raport.pdf"));
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        const double unitsPerMm = writer.resolution() / 25.4;
        QPainter painter(&writer);
        // Where the report puts its chart: 4.2 mm, 27.5 mm, 182.3 x 121.4 mm.
        paintChart(painter, gaugeModel(101),
                   QRectF(4.2 * unitsPerMm, 27.5 * unitsPerMm, 182.3 * unitsPerMm, 121.4 * unitsPerMm));
    }
    ASSERT_GT(QFile(path).size(), 1000);

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext not installed; the text was not read back";
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Word -> top edge in points.
    std::map<QString, double> top;
    const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        top.emplace(match.captured(3), match.captured(2).toDouble());
    }
    for (const char* w : {"Wykres", "błędów", "wskazań", "Pomiar", "górę", "dół", "1/1000", "mm", "0.0", "10.0"})
        EXPECT_EQ(top.count(QString::fromUtf8(w)), 1u) << w;
    EXPECT_EQ(top.count(QStringLiteral("Zakres")), 0u);
    const double mm = 72 / 25.4;
    EXPECT_GE(top["Wykres"], 27.5 * mm);
    EXPECT_LT(top["Wykres"], top["10.0"]);
    EXPECT_LT(top["10.0"], top["Pomiar"]);
    EXPECT_LE(top["Pomiar"], (27.5 + 121.4) * mm);
}

TEST(ChartWidget, PaintsItsModelAndHandsOutSeries) {
    ChartWidget widget;
    widget.resize(287, 222);
    widget.model() = gaugeModel(0);
    EXPECT_THROW(widget.series(3), std::out_of_range);
    for (int i = 0; i < 40; ++i) widget.series(0).add(i % 7, FormatC("%.1f", 0.1 * i));
    widget.update();
    const QImage image = widget.grab().toImage();
    EXPECT_EQ(widget.model().series[0].points.size(), 40u);
    const ChartLayout L = layoutChart(widget.model(), QRectF(widget.rect()), 1);
    EXPECT_GT(countPixels(image, mostlyRed, L.plot.toRect()), 100);
    EXPECT_EQ(countPixels(image, exactly(kGreen), L.plot.toRect()), 0);  // the downward run is still empty
}

// A long check has many points to a pixel; however the painter speeds that
// up, the plot must show exactly the pixels of each run drawn as one polyline
// (every point drawn, as the decimation is compared with them).
TEST(PaintChart, ADenseSeriesPaintsThePixelsOfOnePolyline) {
    ChartModel m = gaugeModel(2501, 0.01);
    const QSize size(287, 222);
    const QImage image = render(m, size, 96, ChartDrawing::EveryPoint);

    ChartModel bezLinii = m;
    for (int s : {0, 1}) bezLinii.series[s].lineStyle = Qt::NoPen;  // same layout, nothing drawn
    QImage expected = render(bezLinii, size);
    const ChartLayout L = layoutChart(m, QRectF(QPointF(0, 0), QSizeF(size)), 1);
    ASSERT_GT(m.series[0].points.size(), 5 * L.plot.width());
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setClipRect(L.plot);
        for (int s : {0, 1}) {
            painter.setPen(QPen(m.series[s].color, m.series[s].lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPolygonF line;
            for (const ChartPoint& p : m.series[s].points) line << QPointF(L.toDeviceX(p.x), L.toDeviceY(p.y));
            painter.drawPolyline(line);
        }
    }
    // Inside the frame, which both paint over the ends of the lines.
    const QRect inner = L.plot.toRect().adjusted(3, 3, -3, -3);
    int rozne = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) rozne += image.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(rozne, 0);
    EXPECT_GT(countPixels(image, mostlyRed, inner), 500);
}

namespace {

// The report's chart of n readings: the upward run, the downward run and
// the hidden series that pads the scale, as the report fills them. Rough:
// every reading random within ±60; smooth: a slow wave with a ripple.
ChartModel checkModel(int n, bool rough) {
    ChartModel m = gaugeModel(0);
    for (auto& s : m.series) s.clear();
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> within(-60, 60);
    double lo = 0, hi = 0;
    const int half = n / 2;
    for (int i = 0; i < half; ++i) {
        const double u = rough ? within(random) : std::round(6 * std::sin(i * 0.05) + 2 * std::sin(i * 0.7));
        const double d = rough ? within(random) : u - 2 - (i % 7 == 3);
        const QString label = FormatC("%.2f", 0.01 * i);
        m.series[0].add(u, label);
        m.series[1].add(d, label);
        lo = std::min({lo, u, d});
        hi = std::max({hi, u, d});
    }
    const float margin = float(hi - lo) * 0.1f;
    m.series[2].add(float(lo) - margin, QStringLiteral("0"));
    m.series[2].add(float(hi) + margin, QStringLiteral("1"));
    return m;
}

// The part `window` (device pixels) of the chart painted in `area` at `dpi`,
// the painter scaling by `scale` as a page shown smaller.
QImage renderWindow(const ChartModel& model, const QRectF& area, double dpi, double scale, const QRect& window,
                    ChartDrawing drawing) {
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(-window.topLeft());
    painter.scale(scale, scale);
    paintChart(painter, model, area, drawing);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The chart's lines alone: a pixel is ink where the chart differs from the
// same chart painted without its lines.
std::vector<std::vector<bool>> ink(const QImage& chart, const QImage& noLines) {
    std::vector<std::vector<bool>> out(chart.height(), std::vector<bool>(chart.width()));
    for (int y = 0; y < chart.height(); ++y)
        for (int x = 0; x < chart.width(); ++x) out[y][x] = chart.pixel(x, y) != noLines.pixel(x, y);
    return out;
}

struct Difference {
    int pixels = 0;   // not the same colour
    int largest = 0;  // of one channel, in levels
    int inkPixels = 0;
    // Differing pixels with no ink of both pictures in their row within
    // `reach` pixels: a difference away from the lines' sides.
    int awayFromTheLines = 0;
};

Difference compare(const QImage& every, const QImage& decimated, const QImage& noLines, int reach) {
    Difference d;
    const auto a = ink(every, noLines), b = ink(decimated, noLines);
    const int w = every.width(), h = every.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            d.inkPixels += a[y][x];
            const QRgb pa = every.pixel(x, y), pb = decimated.pixel(x, y);
            if (pa == pb) continue;
            ++d.pixels;
            d.largest = std::max({d.largest, std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                                  std::abs(qBlue(pa) - qBlue(pb))});
            bool nearA = false, nearB = false;
            for (int dx = -reach; dx <= reach; ++dx) {
                if (x + dx < 0 || x + dx >= w) continue;
                nearA = nearA || a[y][x + dx];
                nearB = nearB || b[y][x + dx];
            }
            if (!nearA || !nearB) ++d.awayFromTheLines;
        }
    return d;
}

}  // namespace

// A series with more points than the plot has device pixel columns is drawn
// through each column's lowest and highest point. Against every
// point drawn, on the screen, on a printer's page and on the PDF's page shown
// smaller: fewer points than columns give the same pixels; more change only
// the sides of the lines, within the widest pen's width of ink in both
// pictures, where a wide antialiased pen's edge follows where in its column
// a dropped point lay; nothing appears or goes away elsewhere.
TEST(PaintChart, DecimatedToDevicePixelsKeepsThePictureOfEveryPoint) {
    const double mm = 1 / 25.4;
    const struct {
        const char* name;
        QRectF area;
        double dpi, scale;
        QRect window;
    } devices[] = {
        {"main window", QRectF(0, 0, 287, 222), 96, 1, QRect(0, 0, 287, 222)},
        // A 300 dpi printer's page, the middle of the plot.
        {"page at 300 dpi", QRectF(0, 0, 182.3 * mm * 300, 121.4 * mm * 300), 300, 1, QRect(900, 200, 400, 1000)},
        // The PDF's 1200 dpi page as the preview shows it.
        {"page at 1200 dpi shown at 96 dpi", QRectF(0, 0, 182.3 * mm * 1200, 121.4 * mm * 1200), 1200, 0.08,
         QRect(0, 0, 689, 459)},
    };
    for (int n : {202, 5002, 50002})
        for (bool rough : {true, false})
            for (const auto& d : devices) {
                SCOPED_TRACE(testing::Message() << n << (rough ? " rough " : " smooth ") << d.name);
                const ChartModel m = checkModel(n, rough);
                ChartModel noLines = m;
                for (auto& s : noLines.series) s.lineStyle = Qt::NoPen;
                const QImage every = renderWindow(m, d.area, d.dpi, d.scale, d.window, ChartDrawing::EveryPoint);
                const QImage decimated = renderWindow(m, d.area, d.dpi, d.scale, d.window, ChartDrawing::Decimated);
                const QImage background =
                    renderWindow(noLines, d.area, d.dpi, d.scale, d.window, ChartDrawing::EveryPoint);
                // The widest pen (4 screen pixels) in device pixels, and one more.
                const int reach = int(std::ceil(4 * d.dpi / 96 * d.scale)) + 1;
                const Difference diff = compare(every, decimated, background, reach);
                std::printf("%6d %s %-34s: %5d of %6d ink pixels differ, by up to %3d levels; %d away from the lines\n",
                            n, rough ? "rough " : "smooth", d.name, diff.pixels, diff.inkPixels, diff.largest,
                            diff.awayFromTheLines);
                EXPECT_GT(diff.inkPixels, 1000);
                EXPECT_EQ(diff.awayFromTheLines, 0);
                if (n == 202) EXPECT_EQ(diff.pixels, 0);  // fewer points than columns: drawn as they are
            }
}

TEST(DecimateToColumns, KeepsEachColumnsLowestAndHighestAndTheRunsEnds) {
    const struct {
        const char* name;
        std::vector<QPointF> run;
        double scale, offset;
        std::vector<QPointF> kept;
    } cases[] = {
        {"fewer points than columns", {{0, 5}, {1, 3}, {2, 8}}, 1, 0, {{0, 5}, {1, 3}, {2, 8}}},
        {"one column, lowest before highest",
         {{0, 5}, {0.2, 1}, {0.4, 3}, {0.6, 9}, {0.8, 4}, {0.9, 6}},
         1,
         0,
         {{0, 5}, {0.2, 1}, {0.6, 9}, {0.9, 6}}},
        {"highest before lowest",
         {{0, 5}, {0.2, 9}, {0.4, 3}, {0.6, 1}, {0.8, 4}},
         1,
         0,
         {{0, 5}, {0.2, 9}, {0.6, 1}, {0.8, 4}}},
        {"the first is the lowest, the last the highest",
         {{0, 1}, {0.3, 5}, {0.6, 4}, {0.9, 9}},
         1,
         0,
         {{0, 1}, {0.9, 9}}},
        {"columns of ten units shifted by half a column",
         {{0, 0}, {4, 7}, {5, 2}, {9, 3}, {14, 8}, {15, 1}},
         0.1,
         0.5,
         {{0, 0}, {4, 7}, {5, 2}, {14, 8}, {15, 1}}},
        {"a flat column keeps its ends", {{2, 4}, {2.5, 4}, {2.7, 4}, {2.9, 4}}, 1, 0, {{2, 4}, {2.9, 4}}},
        {"a column between others keeps its highest and lowest alone",
         {{0, 5}, {1, 4}, {1.2, 9}, {1.5, 1}, {1.8, 3}, {2, 6}},
         1,
         0,
         {{0, 5}, {1.2, 9}, {1.5, 1}, {2, 6}}},
        {"a flat column between others, one point",
         {{0, 5}, {1, 4}, {1.5, 4}, {1.9, 4}, {2, 6}},
         1,
         0,
         {{0, 5}, {1, 4}, {2, 6}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPolygonF kept =
            decimateToColumns(QPolygonF(QList<QPointF>(c.run.begin(), c.run.end())), c.scale, c.offset);
        EXPECT_EQ(std::vector<QPointF>(kept.begin(), kept.end()), c.kept);
    }
    EXPECT_TRUE(decimateToColumns(QPolygonF(), 1, 0).isEmpty());
}

// A chart in a window is painted into the window's picture, away from its
// corner: every series still shows there, short and long, smooth and rough,
// as in the chart painted alone.
TEST(ChartWidget, ShowsEverySeriesWhereverItStandsInItsWindow) {
    for (int n : {202, 5002, 50002})
        for (bool rough : {true, false}) {
            SCOPED_TRACE(testing::Message() << n << (rough ? " rough" : " smooth"));
            QWidget window;
            window.resize(800, 540);
            auto* chart = new ChartWidget(&window);
            chart->setGeometry(504, 280, 287, 222);
            chart->model() = checkModel(n, rough);
            window.show();
            const QImage inWindow = window.grab().toImage().copy(chart->geometry());
            const QImage alone = render(chart->model(), chart->size());
            const int red = countPixels(alone, mostlyRed);
            ASSERT_GT(red, 100);
            EXPECT_EQ(countPixels(inWindow, mostlyRed), red);
        }
}
