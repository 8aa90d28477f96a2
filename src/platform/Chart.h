#pragma once
// The program's line chart: a model of titled series, the layout arithmetic
// and one painter that serves the window and the printed report alike.
//
// Lengths given in pixels (line widths, pixel-sized fonts, gaps) are screen
// pixels at 96 dpi; on another device they are multiplied by the device's
// logical dpi / 96, so a page painted at 1200 dpi looks like the window.

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace platform {

struct ChartPoint {
    double x;
    double y;
    QString label;
};

struct ChartSeries {
    QString title;
    QColor color;
    double lineWidth = 1;  // screen pixels
    Qt::PenStyle lineStyle = Qt::SolidLine;
    // A hidden series is neither drawn nor listed in the legend, but its
    // values still widen the vertical scale: that is how a chart is padded.
    bool visible = true;
    bool showInLegend = true;
    std::vector<ChartPoint> points;

    void clear();
    // x is the next index in this series: 0, 1, 2, ...
    void add(double y, const QString& label);
};

struct ChartModel {
    QString title;
    QFont titleFont;  // point size, or pixel size in screen pixels
    QColor titleColor = Qt::blue;
    QColor panelColor;  // invalid: the panel is left unpainted
    QColor backWall = Qt::white;
    QString leftAxisTitle, bottomAxisTitle;
    QFont labelFont;            // axis labels, axis titles and legend
    bool legendVisible = true;  // always below the plot
    std::vector<ChartSeries> series;
};

// Ticks at a round step (1, 2 or 5 times a power of ten), from min to max
// inclusive; min <= lo and max >= hi.
struct AxisScale {
    double min;
    double max;
    double step;
    std::vector<double> ticks;
};

// At most max(maxTicks, 2) ticks. The bounds may come in either order; a flat
// range is widened by a tenth of its value (by 1 around zero) on both sides.
AxisScale valueScale(double lo, double hi, int maxTicks);

// Indices of the labels to draw, at one regular stride from the first, so that
// consecutive drawn labels stay at least minGapPx apart. Centres must ascend.
std::vector<int> thinnedLabels(const std::vector<double>& centersPx, const std::vector<double>& widthsPx,
                               double minGapPx);

struct ChartText {
    QRectF rect;
    QString text;
};

struct ChartLegendEntry {
    int series;     // index into ChartModel::series
    QLineF sample;  // the line drawn in the series' pen
    ChartText title;
};

// Everything in device units of the target.
struct ChartLayout {
    QRectF title, plot, legend;
    QRectF leftAxisTitle, bottomAxisTitle;  // null when the model has no such title
    double pixelScale = 1;
    QFont titleFont, labelFont;  // pixel-sized in device units
    bool hasData = false;        // some series has points
    AxisScale valueAxis{0, 1, 1, {}};
    double xMin = 0, xMax = 0;
    double tickLength = 0;
    std::vector<ChartText> valueLabels;     // one per tick of valueAxis
    std::vector<double> categoryPositions;  // x in device units of each drawn category label
    std::vector<ChartText> categoryLabels;
    std::vector<ChartLegendEntry> legendEntries;

    double toDeviceX(double x) const;
    double toDeviceY(double y) const;
};

// pixelScale: device pixels per screen pixel.
ChartLayout layoutChart(const ChartModel& model, const QRectF& area, double pixelScale);

// How a series with more points than the plot has pixel columns on the
// painter's device is drawn: as the line through each column's lowest and
// highest point (the same picture, far fewer points), or every point (kept
// to compare the two).
enum class ChartDrawing { Decimated, EveryPoint };

// Scale taken from the painter's device: logical dpi / 96. A device pixel
// column is what the painter's transform makes of one device pixel: on a
// 1200 dpi page 1/1200 inch, on a page shown smaller one pixel of the screen.
void paintChart(QPainter& painter, const ChartModel& model, const QRectF& area,
                ChartDrawing drawing = ChartDrawing::Decimated);

// The points of a run whose x ascends that the line through them needs in
// each pixel column, column = floor(x * scale + offset): per column its
// lowest and highest point, in their order, each once; the run's first and
// last point too, where the line starts and ends.
QPolygonF decimateToColumns(const QPolygonF& run, double scale, double offset);

}  // namespace platform
