#pragma once
// A one-band printed page as data: items placed in millimetres and one
// painter, so the preview, the printer and a PDF file show the same page.

#include "platform/Chart.h"

#include <QDate>
#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace platform {

inline constexpr double kSmallestReportPoints = 6;

enum class ReportItemKind { Label, Memo, HorizontalLine, VerticalLine, Rectangle, SystemDate, Chart };

struct ReportItem {
    QString name;
    ReportItemKind kind = ReportItemKind::Label;
    // Millimetres from the band's top left corner. A text item's width and
    // height follow its text; for a line, the line runs through the middle.
    QRectF box;
    // A label centred on this x (mm) instead of starting at box.left().
    double centreX = -1;
    QString text;  // a memo's lines are separated by '\n'
    QFont font;    // point-sized
    // A text that wraps to more than this height (mm), or holds a word too
    // wide for its width, is set smaller, down to minPoints, so that it keeps
    // to its place; 0: no limit.
    double maxHeight = 0;
    double minPoints = kSmallestReportPoints;
    // A text that wraps to more than this height (mm) keeps only the whole
    // lines that fit, so it never runs into the item below; 0: no limit.
    double clipHeight = 0;
    // With clipHeight: the text wraps within this width (mm) instead of at
    // the band's edge, a word too long for it broken, so that it never runs
    // into the item beside it; 0: no limit.
    double maxWidth = 0;
    // Names the item in the preview's warning when its text was cut.
    QString cutName;
    Qt::PenStyle pen = Qt::SolidLine;
    bool enabled = true;
    std::shared_ptr<ChartModel> chart;  // kind Chart
};

struct ReportBand {
    QSizeF size;                    // mm
    std::vector<ReportItem> items;  // painted in this order: a later item covers an earlier one

    ReportItem& item(const QString& name);
    const ReportItem* find(const QString& name) const;
};

struct PlacedReportItem {
    int item;     // index into ReportBand::items
    QRectF rect;  // mm from the band's corner, as painted
    QString text;
    QFont font;        // the item's, or a smaller one that fits its maxHeight
    bool cut = false;  // text was left out to keep within clipHeight and maxWidth
};

// Only the enabled items; text items sized to their text, wrapped at the
// band's right edge (a centred one within the band on both sides).
std::vector<PlacedReportItem> layoutReport(const ReportBand& band, const QDate& today);

// The cutName of every item whose text layoutReport cut, in the band's order.
QStringList cutItems(const ReportBand& band, const QDate& today);

// Paints the band with its top left corner at the painter's origin; the
// device's resolution turns millimetres into its units.
void paintReport(QPainter& painter, const ReportBand& band, const QDate& today = QDate::currentDate());

// A4 portrait with the given margins, in millimetres.
QPageLayout a4PortraitLayout(double marginMm);

// A document for the preview, the printer and a PDF file alike.
struct PrintDocument {
    // Names this form: the preview's caption, the print job's name, the
    // title of a PDF made of it and the name printing to a file offers.
    QString title;
    QPageLayout layout;
    int pageCount = 1;
    // Paints page `page` (from 0) with the origin at the corner of the
    // layout's margins, measured from the paper's edges on every device.
    std::function<void(QPainter&, int page)> paintPage;
    QString pdfFileName;  // offered by "Zapisz PDF"

    // Other forms of the same document that the preview lets the user switch
    // between, the first being this one; variant(i) builds form i anew, so it
    // shows what was edited meanwhile. Empty: this document alone.
    QStringList variants;
    std::function<PrintDocument(int)> variant;
    // The preview's commands beyond its own, each caption with '&' before
    // the letter of its Alt key; the form on show is built again
    // after one has run.
    std::vector<std::pair<QString, std::function<void()>>> commands;
    // Told once a preview, the first time this form is shown in it.
    QString warning;
    // Why this form may be neither printed nor saved, told when either is
    // asked for; empty when it may.
    QString refusal;
};

// Where a page laid out on `document` goes on the paper of `paper`: the
// scale it is printed at and the top left corner of its margins, in mm from
// the paper's corner. On the document's own paper, the page as it is; on any
// other, the whole page made smaller as far as it must be to fit within the
// printer's printable area and the document's margins, in proportion, and
// centred there, so that no paper cuts any of it.
struct PagePlacement {
    double scale = 1;
    QPointF corner;
};
PagePlacement placePage(const QPageLayout& document, const QPageLayout& paper);

// Every page of the document into a PDF file; false when it cannot be written.
bool writePdf(const PrintDocument& document, const QString& fileName);
// Every page of the document on the paper the device has (placePage); false
// when the device cannot be painted on or the pages cannot be finished on it.
bool printDocument(const PrintDocument& document, QPagedPaintDevice& device);

}  // namespace platform
