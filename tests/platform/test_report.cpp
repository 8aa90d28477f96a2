#include "platform/Look.h"
#include "platform/Report.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

// A device that cannot be painted on is reported, and no page is painted.
TEST(Report, PrintingToADeviceThatCannotTakeThePagesFails) {
    QTemporaryDir dir;
    const struct {
        QString file;
        bool printed;
        int pagesPainted;
    } cases[] = {
        {dir.filePath("raport.pdf"), true, 2},
        {dir.filePath("brak/raport.pdf"), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        int painted = 0;
        PrintDocument document;
        document.layout = a4PortraitLayout(10);
        document.pageCount = 2;
        document.paintPage = [&painted](QPainter&, int) { ++painted; };
        QPdfWriter writer(c.file);
        EXPECT_EQ(printDocument(document, writer), c.printed);
        EXPECT_EQ(painted, c.pagesPainted);
    }
}

// A text both set smaller to keep within maxHeight and cut to clipHeight is
// cut in the size it is set in, and keeps that size within its height.
TEST(Report, AClippedTextKeepsTheSizeItsMaxHeightChose) {
    const auto place = [](double maxHeight, double clipHeight) {
        ReportBand band;
        band.size = QSizeF(60, 100);
        ReportItem item;
        item.kind = ReportItemKind::Memo;
        item.box = QRectF(5, 5, 0, 0);
        item.text = QStringLiteral(
            "Wzorcowanie czujnika zegarowego wykonano w temperaturze dwudziestu stopni, przy wilgotnosci "
            "czterdziestu procent, wzorcem nastawnym o dzialce jednego mikrometra.");
        item.font = arialFont(12);
        item.font.setPointSize(12);  // a report's fonts are point-sized
        item.maxHeight = maxHeight;
        item.clipHeight = clipHeight;
        band.items.push_back(item);
        return layoutReport(band, QDate(2024, 1, 1)).at(0);
    };
    const struct { double maxHeight, clipHeight; } cases[] = {{10, 8}, {20, 10}, {30, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "maxHeight " << c.maxHeight << ", clipHeight " << c.clipHeight);
        const PlacedReportItem whole = place(c.maxHeight, 0);
        const PlacedReportItem clipped = place(c.maxHeight, c.clipHeight);
        ASSERT_LT(whole.font.pointSizeF(), 12);
        ASSERT_GT(whole.rect.height(), c.clipHeight);
        EXPECT_TRUE(clipped.cut);
        EXPECT_EQ(clipped.font.pointSizeF(), whole.font.pointSizeF());
        EXPECT_LE(clipped.rect.height(), c.clipHeight);
    }
}

namespace {
// Where the first word of a PDF's first page starts, in mm from the paper's corner.
QPointF firstWord(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\""));
    const auto m = word.match(QString::fromUtf8(p.readAllStandardOutput()));
    EXPECT_TRUE(m.hasMatch());
    const double mm = 25.4 / 72;
    return {m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm};
}
}  // namespace

// A printer keeps margins of its own (its printable area: here 6.35 mm at
// the sides, 12.7 mm at the top, wider than the page's 10 mm); the page is
// still placed from the paper's edges, where the saved PDF has it.
TEST(Report, PrinterMarginsDoNotMoveThePage) {
    QTemporaryDir dir;
    PrintDocument document;
    document.layout = a4PortraitLayout(10);
    document.paintPage = [](QPainter& painter, int) {
        painter.setFont(arialFont(12));
        painter.drawText(QPointF(0, painter.device()->logicalDpiY()), QStringLiteral("Raport"));
    };
    const QString saved = dir.filePath(QStringLiteral("zapisany.pdf"));
    ASSERT_TRUE(writePdf(document, saved));
    const struct {
        QMarginsF margins;
        QPageLayout::Mode mode;
    } printers[] = {{{6.35, 12.7, 6.35, 12.7}, QPageLayout::StandardMode},
                    {{4.23, 4.23, 4.23, 4.23}, QPageLayout::StandardMode},
                    {{0, 0, 0, 0}, QPageLayout::FullPageMode}};
    for (const auto& c : printers) {
        SCOPED_TRACE(testing::Message() << c.margins.left() << " " << c.margins.top());
        const QString printed = dir.filePath(QStringLiteral("wydruk.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        QPageLayout own(QPageSize(QPageSize::A4), QPageLayout::Portrait, c.margins, QPageLayout::Millimeter);
        own.setMode(c.mode);
        ASSERT_TRUE(printer.setPageLayout(own));
        ASSERT_TRUE(printDocument(document, printer));
        const QPointF a = firstWord(saved), b = firstWord(printed);
        EXPECT_NEAR(b.x(), a.x(), 0.1);
        EXPECT_NEAR(b.y(), a.y(), 0.1);
        EXPECT_NEAR(a.x(), 10, 0.5);
    }
}
