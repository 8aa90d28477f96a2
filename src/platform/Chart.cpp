#include "platform/Chart.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <utility>
#include <vector>

namespace platform {

void ChartSeries::clear() { points.clear(); }

void ChartSeries::add(double y, const QString& label) {
    points.push_back({static_cast<double>(points.size()), y, label});
}

namespace {

// 1, 2, 5, 10, 20, 50, ... times 10^exponent; computed so that negative
// exponents give the double nearest to the decimal value (5e-5, not 5.000001e-5).
double roundNumber(int index, int exponent) {
    static const double mantissas[] = {1, 2, 5};
    const int e = exponent + index / 3;
    const double m = mantissas[index % 3];
    return e >= 0 ? m * std::pow(10.0, e) : m / std::pow(10.0, -e);
}

int decimalsFor(double step) {
    for (int d = 0; d < 15; ++d) {
        const double v = step * std::pow(10.0, d);
        if (std::abs(v - std::round(v)) < 1e-6 * std::max(1.0, v)) return d;
    }
    return 15;
}

QString tickText(double value, double step, int decimals) {
    if (std::abs(value) < step * 1e-6) value = 0;  // no "-0.0"
    return QString::number(value, 'f', decimals);
}

// Pixel-sized in device units, so that measuring and drawing agree on every
// device. A point size first becomes whole screen pixels, as a 96 dpi screen
// shows it (8 pt is 11 px there), and the page then gets the same proportions.
QFont deviceFont(const QFont& font, double scale) {
    QFont f(font);
    double px = 12;
    if (font.pixelSize() > 0)
        px = font.pixelSize();
    else if (font.pointSizeF() > 0)
        px = std::max(1.0, std::round(font.pointSizeF() * 96.0 / 72.0));
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(px * scale))));
    return f;
}

// The widths of category labels measured in a font, kept across layouts:
// the window lays its chart out at every paint, and a long series has tens
// of thousands of labels, the same ones for every check of a step. A few
// fonts are kept (the window's, a page's), each up to a bounded count.
QHash<QString, double>& measuredLabels(const QFont& font) {
    static std::list<std::pair<QString, QHash<QString, double>>> fonts;
    const QString key = font.key();
    auto it = std::find_if(fonts.begin(), fonts.end(), [&key](const auto& f) { return f.first == key; });
    if (it == fonts.end()) {
        fonts.emplace_front(key, QHash<QString, double>());
        if (fonts.size() > 4) fonts.pop_back();
    } else if (it != fonts.begin()) {
        fonts.splice(fonts.begin(), fonts, it);
    }
    QHash<QString, double>& widths = fonts.front().second;
    if (widths.size() > 500000) widths.clear();
    return widths;
}

const ChartSeries* categorySeries(const ChartModel& model) {
    for (const auto& s : model.series)
        if (s.visible && !s.points.empty()) return &s;
    return nullptr;
}

}  // namespace

AxisScale valueScale(double lo, double hi, int maxTicks) {
    if (!std::isfinite(lo)) lo = std::isfinite(hi) ? hi : 0;
    if (!std::isfinite(hi)) hi = lo;
    if (lo > hi) std::swap(lo, hi);
    maxTicks = std::clamp(maxTicks, 2, 1000);

    const double mid = lo / 2 + hi / 2;
    if (hi - lo <= std::abs(mid) * 1e-12) {
        const double half = mid == 0 ? 1 : std::abs(mid) * 0.1;
        lo = mid - half;
        hi = mid + half;
    }

    const double raw = (hi - lo) / (maxTicks - 1);
    const int exponent = static_cast<int>(std::floor(std::log10(raw)));
    double step = 1;
    double first = 0, last = 0;
    // Rounding the ends out to whole steps can add an interval at each end,
    // so the smallest step that reaches raw may still give too many ticks.
    for (int i = 0; i < 12; ++i) {
        step = roundNumber(i, exponent);
        if (step < raw * (1 - 1e-9)) continue;
        first = std::floor(lo / step + 1e-9);
        last = std::ceil(hi / step - 1e-9);
        if (last - first + 1 <= maxTicks) break;
    }

    AxisScale scale{first * step, last * step, step, {}};
    const int count = static_cast<int>(last - first) + 1;
    scale.ticks.reserve(count);
    for (int k = 0; k < count; ++k) scale.ticks.push_back((first + k) * step);
    return scale;
}

std::vector<int> thinnedLabels(const std::vector<double>& centersPx, const std::vector<double>& widthsPx,
                               double minGapPx) {
    const int n = static_cast<int>(std::min(centersPx.size(), widthsPx.size()));
    if (n == 0) return {};
    const auto fits = [&](int stride) {
        for (int i = 0; i + stride < n; i += stride) {
            const int j = i + stride;
            if (centersPx[j] - widthsPx[j] / 2 - (centersPx[i] + widthsPx[i] / 2) < minGapPx) return false;
        }
        return true;
    };
    // Round strides keep round values on the axis: 0.0, 2.0, 4.0 rather than 0.0, 1.2, 2.4.
    int stride = n;
    for (int i = 0;; ++i) {
        const double candidate = roundNumber(i, 0);
        if (candidate >= n) break;
        if (fits(static_cast<int>(candidate))) {
            stride = static_cast<int>(candidate);
            break;
        }
    }
    std::vector<int> drawn;
    for (int i = 0; i < n; i += stride) drawn.push_back(i);
    return drawn;
}

double ChartLayout::toDeviceX(double x) const {
    if (!(xMax > xMin)) return plot.center().x();
    return plot.left() + (x - xMin) / (xMax - xMin) * plot.width();
}

double ChartLayout::toDeviceY(double y) const {
    if (!(valueAxis.max > valueAxis.min)) return plot.center().y();
    return plot.bottom() - (y - valueAxis.min) / (valueAxis.max - valueAxis.min) * plot.height();
}

ChartLayout layoutChart(const ChartModel& model, const QRectF& area, double pixelScale) {
    ChartLayout L;
    const double s = pixelScale > 0 ? pixelScale : 1;
    L.pixelScale = s;
    L.titleFont = deviceFont(model.titleFont, s);
    L.labelFont = deviceFont(model.labelFont, s);
    const QFontMetricsF titleMetrics(L.titleFont);
    const QFontMetricsF labelMetrics(L.labelFont);
    const double lineHeight = labelMetrics.height();
    const double margin = 4 * s;
    const double gap = 4 * s;
    L.tickLength = 4 * s;

    double yMin = std::numeric_limits<double>::infinity(), yMax = -yMin;
    double xMin = yMin, xMax = -yMin;
    for (const auto& series : model.series) {
        for (const auto& p : series.points) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
            yMin = std::min(yMin, p.y);
            yMax = std::max(yMax, p.y);
            xMin = std::min(xMin, p.x);
            xMax = std::max(xMax, p.x);
            L.hasData = true;
        }
    }
    if (L.hasData) {
        L.xMin = xMin;
        L.xMax = xMax;
    }

    const QRectF inner = area.adjusted(margin, margin, -margin, -margin);
    double top = inner.top();
    double bottom = inner.bottom();

    if (!model.title.isEmpty()) {
        L.title = QRectF(inner.left(), top, inner.width(), titleMetrics.height());
        top = L.title.bottom() + gap;
    }

    // Legend: entries flow left to right and wrap; each row is centred.
    if (model.legendVisible) {
        const double sampleLength = 20 * s, sampleGap = 4 * s, spacing = 12 * s;
        const double padX = 6 * s, padY = 2 * s;
        struct Entry {
            int series;
            double textWidth, width;
        };
        std::vector<Entry> entries;
        for (int i = 0; i < static_cast<int>(model.series.size()); ++i) {
            const auto& series = model.series[i];
            if (!series.visible || !series.showInLegend) continue;
            const double w = labelMetrics.horizontalAdvance(series.title);
            entries.push_back({i, w, sampleLength + sampleGap + w});
        }
        if (!entries.empty()) {
            const double available = std::max(0.0, inner.width() - 2 * padX);
            std::vector<std::vector<Entry>> rows(1);
            std::vector<double> rowWidths(1, 0.0);
            for (const auto& e : entries) {
                const double extra = rows.back().empty() ? e.width : spacing + e.width;
                if (!rows.back().empty() && rowWidths.back() + extra > available) {
                    rows.emplace_back();
                    rowWidths.push_back(0);
                }
                rowWidths.back() += rows.back().empty() ? e.width : spacing + e.width;
                rows.back().push_back(e);
            }
            const double contentWidth = *std::max_element(rowWidths.begin(), rowWidths.end());
            const double width = std::min(inner.width(), contentWidth + 2 * padX);
            const double height = rows.size() * lineHeight + 2 * padY;
            L.legend = QRectF(inner.center().x() - width / 2, bottom - height, width, height);
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const double rowTop = L.legend.top() + padY + r * lineHeight;
                double x = L.legend.center().x() - rowWidths[r] / 2;
                for (const auto& e : rows[r]) {
                    const double y = rowTop + lineHeight / 2;
                    const QRectF text(x + sampleLength + sampleGap, rowTop, e.textWidth, lineHeight);
                    L.legendEntries.push_back(
                        {e.series, QLineF(x, y, x + sampleLength, y), {text, model.series[e.series].title}});
                    x += e.width + spacing;
                }
            }
            bottom = L.legend.top() - gap;
        }
    }

    double bottomTitleTop = 0;
    if (!model.bottomAxisTitle.isEmpty()) {
        bottomTitleTop = bottom - lineHeight;
        bottom = bottomTitleTop;
    }

    // The strip of category labels sits far enough down that the lowest value
    // label, centred on the plot's bottom edge, does not run into the first one.
    const double categoryDrop = std::max(L.tickLength + s, lineHeight / 2 + s);
    const double categoryTop = bottom - lineHeight;
    double plotBottom = categoryTop - categoryDrop;
    // Half a line above the plot for the top value label.
    const double plotTop = top + lineHeight / 2;
    plotBottom = std::max(plotBottom, plotTop);

    std::vector<QString> valueTexts;
    std::vector<double> valueWidths;
    double valueLabelWidth = 0;
    if (L.hasData) {
        const double spacing = std::max(2 * lineHeight, 24 * s);
        const int maxTicks = std::max(2, static_cast<int>((plotBottom - plotTop) / spacing) + 1);
        L.valueAxis = valueScale(yMin, yMax, maxTicks);
        const int decimals = decimalsFor(L.valueAxis.step);
        for (double t : L.valueAxis.ticks) {
            valueTexts.push_back(tickText(t, L.valueAxis.step, decimals));
            valueWidths.push_back(labelMetrics.horizontalAdvance(valueTexts.back()));
            valueLabelWidth = std::max(valueLabelWidth, valueWidths.back());
        }
    }

    const ChartSeries* categories = categorySeries(model);
    std::vector<double> categoryWidths;
    double widestCategory = 0;
    if (categories) {
        // Each distinct text is measured once in this font.
        QHash<QString, double>& measured = measuredLabels(L.labelFont);
        categoryWidths.reserve(categories->points.size());
        for (const auto& p : categories->points) {
            auto it = measured.constFind(p.label);
            if (it == measured.constEnd()) it = measured.insert(p.label, labelMetrics.horizontalAdvance(p.label));
            categoryWidths.push_back(*it);
            widestCategory = std::max(widestCategory, categoryWidths.back());
        }
    }

    double left = inner.left();
    if (!model.leftAxisTitle.isEmpty()) left += lineHeight + gap;
    double plotLeft = left + valueLabelWidth + gap / 2 + L.tickLength;
    if (!categoryWidths.empty()) plotLeft = std::max(plotLeft, inner.left() + categoryWidths.front() / 2);
    double plotRight = inner.right() - widestCategory / 2;
    plotRight = std::max(plotRight, plotLeft);

    // Whole device pixels keep the frame and grid crisp on screen.
    const auto clampX = [&](double v) { return std::clamp(std::round(v), area.left(), area.right()); };
    const auto clampY = [&](double v) { return std::clamp(std::round(v), area.top(), area.bottom()); };
    const double l = clampX(plotLeft), r = std::max(l, clampX(plotRight));
    const double t = clampY(plotTop), b = std::max(t, clampY(plotBottom));
    L.plot = QRectF(l, t, r - l, b - t);

    if (!model.leftAxisTitle.isEmpty())
        L.leftAxisTitle = QRectF(inner.left(), L.plot.top(), lineHeight, L.plot.height());
    if (!model.bottomAxisTitle.isEmpty())
        L.bottomAxisTitle = QRectF(L.plot.left(), bottomTitleTop, L.plot.width(), lineHeight);

    const double valueRight = L.plot.left() - L.tickLength - gap / 2;
    for (std::size_t i = 0; i < valueTexts.size(); ++i) {
        const double y = L.toDeviceY(L.valueAxis.ticks[i]);
        L.valueLabels.push_back(
            {QRectF(valueRight - valueWidths[i], y - lineHeight / 2, valueWidths[i], lineHeight), valueTexts[i]});
    }

    if (categories) {
        std::vector<double> centers;
        centers.reserve(categories->points.size());
        for (const auto& p : categories->points) centers.push_back(L.toDeviceX(p.x));
        const double labelTop = L.plot.bottom() + categoryDrop;
        for (int i : thinnedLabels(centers, categoryWidths, 6 * s)) {
            L.categoryPositions.push_back(centers[i]);
            L.categoryLabels.push_back(
                {QRectF(centers[i] - categoryWidths[i] / 2, labelTop, categoryWidths[i], lineHeight),
                 categories->points[i].label});
        }
    }
    return L;
}

namespace {

QPen seriesPen(const ChartSeries& series, double scale) {
    QPen pen(series.color, series.lineWidth * scale, series.lineStyle);
    pen.setCapStyle(series.lineStyle == Qt::SolidLine ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Where the painter's x lands in the device's pixel columns: column =
// floor(x * scale + offset). Not valid when the painter rotates or shears.
struct DeviceColumns {
    double scale = 1, offset = 0;
    bool valid = false;
};

DeviceColumns deviceColumns(const QPainter& painter) {
    const QTransform t = painter.deviceTransform();
    DeviceColumns c;
    c.valid = t.type() <= QTransform::TxScale && t.m11() > 0;
    c.scale = t.m11();
    c.offset = t.dx();
    return c;
}

bool ascending(const QPolygonF& run) {
    return std::is_sorted(run.begin(), run.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
}

// A wide antialiased polyline with far more points than pixels (a long check
// on screen) makes one huge self-overlapping outline, which the raster engine
// fills many times slower than the same points cut into pieces. So a dense
// solid run is drawn strip by strip: each strip clipped to whole device
// pixels and given every point whose pen can reach it, its pixels are those
// of the whole polyline. Dashed runs stay whole, since a cut would move the
// dash pattern. `dense`: the run had more points than device pixel columns.
void drawRun(QPainter& painter, const QPolygonF& run, const QPen& pen, double pixelScale, const DeviceColumns& columns,
             bool dense) {
    if (run.size() < 2) return;
    if (!dense || !columns.valid || pen.style() != Qt::SolidLine || !ascending(run)) {
        painter.drawPolyline(run);
        return;
    }
    const auto byX = [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); };
    // In device pixels: round joins and caps reach half the pen's width from
    // a point; one more pixel takes in the antialiased edge, another rounding.
    const double reach = pen.widthF() * columns.scale / 2 + 2;
    const double stripWidth = std::max(1.0, std::round(16 * pixelScale * columns.scale));
    const auto toDevice = [&](double x) { return x * columns.scale + columns.offset; };
    const auto fromDevice = [&](double x) { return (x - columns.offset) / columns.scale; };
    const QPointF* begin = run.constData();
    const QPointF* end = begin + run.size();
    const QRectF bounds = run.boundingRect();
    const double slack = pen.widthF() / 2 + (reach + 1) / columns.scale;
    // Strips off the device (a page shown enlarged) are not drawn at all. A
    // widget paints into its window's picture, away from that picture's
    // corner: there the edge is where the system clip ends.
    double deviceRight = std::numeric_limits<double>::infinity();
    const QPaintEngine* engine = painter.paintEngine();
    if (engine && !engine->systemClip().isEmpty())
        deviceRight = engine->systemClip().boundingRect().right() + 1.0;
    else if (const QPaintDevice* device = painter.device())
        deviceRight = device->width();
    const double right = std::min(std::ceil(toDevice(run.last().x()) + reach), deviceRight);
    for (double x0 = std::floor(toDevice(run.first().x()) - reach); x0 < right; x0 += stripWidth) {
        const double x1 = x0 + stripWidth;
        if (x1 <= 0) continue;
        // From the last point left of the reach to the first one right of it:
        // a long segment that crosses the strip counts too.
        const QPointF* first = std::lower_bound(begin, end, QPointF(fromDevice(x0 - reach), 0), byX);
        const QPointF* last = std::upper_bound(begin, end, QPointF(fromDevice(x1 + reach), 0), byX);
        if (first != begin) --first;
        if (last != end) ++last;
        if (last - first < 2) continue;
        painter.save();
        const double left = fromDevice(x0);
        painter.setClipRect(QRectF(left, bounds.top() - slack, fromDevice(x1) - left, bounds.height() + 2 * slack),
                            Qt::IntersectClip);
        painter.drawPolyline(first, static_cast<int>(last - first));
        painter.restore();
    }
}

// The line through `run` as one segment per pair of neighbours; dashes would
// start anew on each, so only for a solid pen.
void drawSegments(QPainter& painter, const QPolygonF& run) {
    std::vector<QLineF> segments;
    segments.reserve(static_cast<size_t>(run.size()));
    for (int i = 1; i < run.size(); ++i) segments.emplace_back(run[i - 1], run[i]);
    painter.drawLines(segments.data(), static_cast<int>(segments.size()));
}

// Whether the line goes back up or down at more than a quarter of its points.
bool turnsOften(const QPolygonF& run) {
    int turns = 0;
    for (int i = 1; i + 1 < run.size(); ++i) turns += (run[i].y() - run[i - 1].y()) * (run[i + 1].y() - run[i].y()) < 0;
    return 4 * turns > run.size();
}

void drawSeries(QPainter& painter, const ChartLayout& layout, const ChartSeries& series, ChartDrawing drawing) {
    if (!series.visible || series.points.size() < 2 || series.lineStyle == Qt::NoPen) return;
    const QPen pen = seriesPen(series, layout.pixelScale);
    painter.setPen(pen);
    const DeviceColumns columns = deviceColumns(painter);
    QPolygonF run;
    run.reserve(static_cast<int>(series.points.size()));
    const auto flush = [&] {
        const double span = columns.valid && !run.isEmpty() ? (run.last().x() - run.first().x()) * columns.scale : 0;
        const bool dense = run.size() > span;
        // More points than device pixel columns: per column, the line through
        // its lowest and highest point, each column's extremes kept. Drawn as
        // separate segments in round caps, the pixels of the line with round
        // joins, without the slow outline of one self-overlapping polyline.
        if (dense && drawing == ChartDrawing::Decimated && columns.valid && ascending(run)) {
            run = decimateToColumns(run, columns.scale, columns.offset);
            if (pen.style() == Qt::SolidLine) {
                drawSegments(painter, run);
                run.clear();
                return;
            }
        }
        // A sparse run that turns back at many of its points (rough data) makes
        // the same slow outline in a wide pen: drawn strip by strip as well,
        // except on the old path. A smooth one is quicker drawn whole.
        drawRun(painter, run, pen, layout.pixelScale, columns,
                dense || (drawing == ChartDrawing::Decimated && turnsOften(run)));
        run.clear();
    };
    for (const auto& p : series.points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            flush();  // a gap, not a jump to a made-up value
            continue;
        }
        run.append(QPointF(layout.toDeviceX(p.x), layout.toDeviceY(p.y)));
    }
    flush();
}

}  // namespace

QPolygonF decimateToColumns(const QPolygonF& run, double scale, double offset) {
    const int n = run.size();
    QPolygonF kept;
    if (n == 0) return kept;
    kept.reserve(std::min(n, 2 * static_cast<int>(std::abs((run.last().x() - run.first().x()) * scale) + 2) + 2));
    const auto column = [&](const QPointF& p) { return std::floor(p.x() * scale + offset); };
    for (int first = 0; first < n;) {
        const double c = column(run[first]);
        int lowest = first, highest = first, last = first;
        while (last + 1 < n && column(run[last + 1]) == c) {
            ++last;
            if (run[last].y() < run[lowest].y()) lowest = last;
            if (run[last].y() > run[highest].y()) highest = last;
        }
        // In the order drawn, each once. A column's first and last point lie
        // within its extremes, a pixel apart at most: the line starts and ends
        // at the run's own ends, though.
        const int keep[4] = {first == 0 ? first : std::min(lowest, highest), std::min(lowest, highest),
                             std::max(lowest, highest), last == n - 1 ? last : std::max(lowest, highest)};
        int previous = -1;
        for (int k : keep)
            if (k != previous) {
                kept.append(run[k]);
                previous = k;
            }
        first = last + 1;
    }
    return kept;
}

namespace {

void drawRotatedText(QPainter& painter, const QRectF& rect, const QString& text) {
    painter.save();
    painter.translate(rect.center());
    painter.rotate(-90);
    painter.drawText(QRectF(-rect.height() / 2, -rect.width() / 2, rect.height(), rect.width()), Qt::AlignCenter, text);
    painter.restore();
}

}  // namespace

void paintChart(QPainter& painter, const ChartModel& model, const QRectF& area, ChartDrawing drawing) {
    const QPaintDevice* device = painter.device();
    const double scale = device && device->logicalDpiX() > 0 ? device->logicalDpiX() / 96.0 : 1.0;
    const ChartLayout layout = layoutChart(model, area, scale);
    const QColor gridColor(0xd8, 0xd8, 0xd8);
    const QColor frameColor(0x40, 0x40, 0x40);
    const QColor textColor(Qt::black);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (model.panelColor.isValid()) painter.fillRect(area, model.panelColor);
    if (model.backWall.isValid()) painter.fillRect(layout.plot, model.backWall);

    const QRectF& plot = layout.plot;
    painter.setPen(QPen(gridColor, scale));
    for (double t : layout.valueAxis.ticks) {
        if (layout.valueLabels.empty()) break;
        const double y = std::round(layout.toDeviceY(t));
        painter.drawLine(QLineF(plot.left(), y, plot.right(), y));
    }
    for (double x : layout.categoryPositions)
        painter.drawLine(QLineF(std::round(x), plot.top(), std::round(x), plot.bottom()));

    painter.save();
    painter.setClipRect(plot);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const auto& series : model.series) drawSeries(painter, layout, series, drawing);
    painter.restore();

    painter.setPen(QPen(frameColor, scale));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    for (const auto& label : layout.valueLabels) {
        const double y = std::round(label.rect.center().y());
        painter.drawLine(QLineF(plot.left() - layout.tickLength, y, plot.left(), y));
    }
    for (double x : layout.categoryPositions)
        painter.drawLine(QLineF(std::round(x), plot.bottom(), std::round(x), plot.bottom() + layout.tickLength));

    painter.setFont(layout.labelFont);
    painter.setPen(textColor);
    for (const auto& label : layout.valueLabels) painter.drawText(label.rect, Qt::AlignCenter, label.text);
    for (const auto& label : layout.categoryLabels) painter.drawText(label.rect, Qt::AlignCenter, label.text);
    if (!layout.bottomAxisTitle.isNull())
        painter.drawText(layout.bottomAxisTitle, Qt::AlignCenter, model.bottomAxisTitle);
    if (!layout.leftAxisTitle.isNull()) drawRotatedText(painter, layout.leftAxisTitle, model.leftAxisTitle);

    if (!layout.legend.isNull()) {
        painter.setPen(QPen(frameColor, scale));
        painter.setBrush(Qt::white);
        painter.drawRect(layout.legend);
        for (const auto& entry : layout.legendEntries) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(seriesPen(model.series[entry.series], scale));
            painter.drawLine(entry.sample);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(textColor);
            painter.drawText(entry.title.rect, Qt::AlignCenter, entry.title.text);
        }
    }

    if (!layout.title.isNull()) {
        painter.setFont(layout.titleFont);
        painter.setPen(model.titleColor);
        painter.drawText(layout.title, Qt::AlignCenter, model.title);
    }
    painter.restore();
}

}  // namespace platform
