#include "platform/Report.h"

#include "platform/Errors.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr double kMmPerInch = 25.4;
// Text is measured at the resolution of the PDF, so that the layout does not
// depend on the screen a test or the preview runs on.
constexpr int kMeasureDpi = 1200;
// A text item never touches the frame drawn along the band's edges.
constexpr double kInsetMm = 1.0;

const QPaintDevice& measureDevice() {
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(int(std::lround(kMeasureDpi / kMmPerInch * 1000)));
        i.setDotsPerMeterY(i.dotsPerMeterX());
        return i;
    }();
    return image;
}

QString itemText(const ReportItem& item, const QDate& today) {
    if (item.kind == ReportItemKind::SystemDate) return QLocale().toString(today, QLocale::ShortFormat);
    return item.text;
}

bool isText(ReportItemKind k) {
    return k == ReportItemKind::Label || k == ReportItemKind::Memo || k == ReportItemKind::SystemDate;
}

// Room for the small differences between the measuring device and the one
// painted on, so that a one-line text does not wrap when painted.
constexpr double kSlackMm = 0.5;

// The width a text item wraps at, in mm.
double wrapWidth(const ReportItem& item, const QSizeF& band) {
    double w = item.centreX >= 0 ? 2 * std::min(item.centreX, band.width() - item.centreX) - 2 * kInsetMm
                                 : band.width() - kInsetMm - item.box.left();
    if (item.maxWidth > 0) w = std::min(w, item.maxWidth);
    return std::max(w, 1.0);
}

// Starts from `font` and leaves in it the font the text is set in.
// `tooWide`: a word of the text is wider than the item may be.
QRectF textRect(const ReportItem& item, const QString& text, const QSizeF& band, QFont& font, bool* tooWide = nullptr) {
    const double perMm = kMeasureDpi / kMmPerInch;
    const double maxWidth = wrapWidth(item, band);
    double w = 0, h = 0;
    for (;;) {
        const QFontMetricsF fm(font, &measureDevice());
        const QRectF r = fm.boundingRect(QRectF(0, 0, maxWidth * perMm, 1e6), Qt::TextWordWrap | Qt::AlignLeft, text);
        const bool wide = r.width() / perMm > maxWidth;
        if (tooWide) *tooWide = wide;
        w = std::min(r.width() / perMm + kSlackMm, maxWidth);
        h = std::max(r.height(), fm.height()) / perMm;
        const double smaller = font.pointSizeF() - 0.5;
        if (item.maxHeight <= 0 || (h <= item.maxHeight && !wide) || smaller < item.minPoints) break;
        font.setPointSizeF(smaller);
    }
    const double left = item.centreX >= 0 ? item.centreX - w / 2 : item.box.left();
    return QRectF(left, item.box.top(), w, h);
}

// The whole lines of the text wrapped in `font` that fit within `height` mm,
// a word wider than `width` broken where it reaches it, joined by line ends
// so that they wrap alike when painted in that font; false when nothing was
// left out.
bool clipText(const QFont& font, const QString& text, double width, double height, QString& kept) {
    const double perMm = kMeasureDpi / kMmPerInch;
    QStringList lines;
    double bottom = 0;
    bool cut = false;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font, &measureDevice());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width * perMm);
            bottom += line.height() / perMm;
            if (bottom > height) cut = true;
            if (!cut) lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        if (cut) break;
    }
    kept = lines.join(QLatin1Char('\n'));
    return cut;
}

}  // namespace

ReportItem& ReportBand::item(const QString& name) {
    for (ReportItem& i : items)
        if (i.name == name) return i;
    throw Exception(QStringLiteral("Brak elementu raportu ") + name);
}

const ReportItem* ReportBand::find(const QString& name) const {
    for (const ReportItem& i : items)
        if (i.name == name) return &i;
    return nullptr;
}

std::vector<PlacedReportItem> layoutReport(const ReportBand& band, const QDate& today) {
    std::vector<PlacedReportItem> out;
    for (int n = 0; n < int(band.items.size()); ++n) {
        const ReportItem& item = band.items[n];
        if (!item.enabled) continue;
        PlacedReportItem p{n, item.box, QString(), item.font};
        if (isText(item.kind)) {
            p.text = itemText(item, today);
            bool tooWide = false;
            p.rect = textRect(item, p.text, band.size, p.font, &tooWide);
            if (item.clipHeight > 0 && (p.rect.height() > item.clipHeight || tooWide)) {
                // Cut in the font maxHeight chose and painted in that same
                // font, so the kept lines neither wrap again nor grow.
                p.cut = clipText(p.font, p.text, wrapWidth(item, band.size), item.clipHeight, p.text);
                p.rect = textRect(item, p.text, band.size, p.font);
            }
        }
        out.push_back(p);
    }
    // An item wholly under a later chart, which is opaque, is left out: it
    // would not be seen, but its text would still be found in a PDF.
    std::vector<PlacedReportItem> seen;
    for (size_t k = 0; k < out.size(); ++k) {
        bool covered = false;
        for (size_t later = k + 1; later < out.size() && !covered; ++later)
            covered =
                band.items[out[later].item].kind == ReportItemKind::Chart && out[later].rect.contains(out[k].rect);
        if (!covered) seen.push_back(out[k]);
    }
    return seen;
}

QStringList cutItems(const ReportBand& band, const QDate& today) {
    QStringList out;
    for (const PlacedReportItem& p : layoutReport(band, today))
        if (p.cut) out << band.items[p.item].cutName;
    return out;
}

void paintReport(QPainter& painter, const ReportBand& band, const QDate& today) {
    const QPaintDevice* device = painter.device();
    const double dpiX = device ? device->logicalDpiX() : 96;
    const double dpiY = device ? device->logicalDpiY() : 96;
    const double sx = dpiX / kMmPerInch, sy = dpiY / kMmPerInch;
    auto toDevice = [&](const QRectF& mm) {
        return QRectF(mm.left() * sx, mm.top() * sy, mm.width() * sx, mm.height() * sy);
    };
    // The thin pen of the design: one screen pixel.
    const double thin = dpiX / 96.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PlacedReportItem& p : layoutReport(band, today)) {
        const ReportItem& item = band.items[p.item];
        const QRectF r = toDevice(p.rect);
        QPen pen(Qt::black, thin, item.pen);
        pen.setCapStyle(Qt::FlatCap);
        switch (item.kind) {
            case ReportItemKind::Label:
            case ReportItemKind::Memo:
            case ReportItemKind::SystemDate:
                // Opaque, so a text covers what was painted under it.
                painter.fillRect(r, Qt::white);
                painter.setFont(p.font);
                painter.setPen(Qt::black);
                painter.drawText(
                    r, Qt::TextWordWrap | Qt::AlignTop | (item.centreX >= 0 ? Qt::AlignHCenter : Qt::AlignLeft),
                    p.text);
                break;
            case ReportItemKind::HorizontalLine:
                painter.setPen(pen);
                painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
                break;
            case ReportItemKind::VerticalLine:
                painter.setPen(pen);
                painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
                break;
            case ReportItemKind::Rectangle:
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
                break;
            case ReportItemKind::Chart:
                if (item.chart) paintChart(painter, *item.chart, r);
                break;
        }
    }
    painter.restore();
}

QPageLayout a4PortraitLayout(double marginMm) {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
}

PagePlacement placePage(const QPageLayout& document, const QPageLayout& paper) {
    const QRectF own = document.fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = document.margins(QPageLayout::Millimeter);
    QPageLayout inMm = paper;
    inMm.setUnits(QPageLayout::Millimeter);
    const QRectF sheet = inMm.fullRect();
    // The same paper as near as a printer's description gives it (A4 as
    // 595 x 842 points): the page at its own size, as the saved PDF has it.
    constexpr double kSamePaperMm = 1.0;
    if (std::abs(sheet.width() - own.width()) < kSamePaperMm && std::abs(sheet.height() - own.height()) < kSamePaperMm)
        return {1, QPointF(margins.left(), margins.top())};
    const QMarginsF printer = inMm.minimumMargins();
    const QMarginsF kept(std::max(printer.left(), margins.left()), std::max(printer.top(), margins.top()),
                         std::max(printer.right(), margins.right()), std::max(printer.bottom(), margins.bottom()));
    QRectF room = sheet.marginsRemoved(kept);
    if (room.width() <= 0 || room.height() <= 0) room = sheet;  // paper smaller than its margins
    const QSizeF page = own.marginsRemoved(margins).size();
    // Never larger than designed: on bigger paper the page keeps its size.
    const double scale = std::min({1.0, room.width() / page.width(), room.height() / page.height()});
    return {scale, room.center() - QPointF(page.width(), page.height()) * scale / 2};
}

bool printDocument(const PrintDocument& document, QPagedPaintDevice& device) {
    // The page is placed on the paper, not in the printer's printable area:
    // a printer puts its printable area's corner a few millimetres in, and
    // resets the margins to it when it is chosen, so painting from that
    // corner would shift the whole page and push its bottom off the paper.
    // The paper is the device's own: the one chosen for the printer.
    QPageLayout paper = device.pageLayout();
    paper.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(paper);
    const QPageLayout used = device.pageLayout();
    const QPointF origin =
        used.mode() == QPageLayout::FullPageMode ? QPointF() : used.paintRect(QPageLayout::Millimeter).topLeft();
    const PagePlacement placement = placePage(document.layout, used);

    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QPointF shiftMm = placement.corner - origin;
    const QPointF shift(shiftMm.x() * device.logicalDpiX() / kMmPerInch,
                        shiftMm.y() * device.logicalDpiY() / kMmPerInch);
    for (int page = 0; page < document.pageCount; ++page) {
        if (page > 0) device.newPage();
        painter.save();
        painter.translate(shift);
        painter.scale(placement.scale, placement.scale);
        document.paintPage(painter, page);
        painter.restore();
    }
    return painter.end();
}

bool writePdf(const PrintDocument& document, const QString& fileName) {
    QPdfWriter writer(fileName);
    writer.setResolution(kMeasureDpi);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("Tarvena"));
    if (!writer.setPageLayout(document.layout)) return false;
    return printDocument(document, writer);
}

}  // namespace platform
