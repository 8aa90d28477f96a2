#include "platform/Look.h"
#include "platform/PrintPreview.h"
#include "platform/Report.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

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

namespace {

// Where the ink of a page lies: its outermost pixels not white. A thin line
// is lighter than a pixel on screen, and the PDF's renderer widens it.
QRect ink(const QImage& page) {
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 224) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Where the red of the chart's upward run lies.
QRect redInk(const QImage& page) {
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The saved PDF's page rendered at `size` pixels.
QImage pdfPage(const QString& pdf, QSize size, const QString& stem) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
            {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-scale-to-x"),
             QString::number(size.width()), QStringLiteral("-scale-to-y"), QString::number(size.height()), pdf, stem});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QImage();
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// Paper other than the page's A4, chosen for the printer: the whole page is
// printed on it, never cut, made smaller in proportion only as far as it
// must be to keep its 10 mm margins on that paper, and centred; on larger
// paper it keeps its size.
TEST(Report, OnOtherPaperTheWholePageIsPrintedCentredAndNoSmallerThanItMustBe) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm not installed; the printout was not rendered";
    QTemporaryDir dir;
    PrintDocument document;
    document.layout = a4PortraitLayout(10);
    // The page's frame, and a line of text at its foot.
    document.paintPage = [](QPainter& painter, int) {
        const double mm = painter.device()->logicalDpiX() / 25.4;
        painter.setPen(QPen(Qt::black, 0.3 * mm));
        painter.drawRect(QRectF(0, 0, 190 * mm, 277 * mm));
        painter.setFont(arialFont(10));
        painter.drawText(QPointF(20 * mm, 274 * mm), QStringLiteral("Stopka"));
    };
    const struct {
        const char* name;
        QPageSize::PageSizeId size;
        QPageLayout::Orientation orientation;
    } papers[] = {
        {"Letter", QPageSize::Letter, QPageLayout::Portrait}, {"Legal", QPageSize::Legal, QPageLayout::Portrait},
        {"A5", QPageSize::A5, QPageLayout::Portrait},         {"A4 landscape", QPageSize::A4, QPageLayout::Landscape},
        {"A3", QPageSize::A3, QPageLayout::Portrait},         {"A4", QPageSize::A4, QPageLayout::Portrait}};
    for (const auto& c : papers) {
        SCOPED_TRACE(c.name);
        const QString printed = dir.filePath(QStringLiteral("wydruk.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        const QPageLayout paper(QPageSize(c.size), c.orientation, QMarginsF(), QPageLayout::Millimeter);
        ASSERT_TRUE(printer.setPageLayout(paper));
        ASSERT_TRUE(printDocument(document, printer));
        const QSizeF sheet = paper.fullRect(QPageLayout::Millimeter).size();
        const double perMm = 4;  // pixels of the rendered page
        const QImage page = pdfPage(printed, (sheet * perMm).toSize(), dir.filePath(QStringLiteral("wydruk")));
        ASSERT_FALSE(page.isNull());
        const QRect r = ink(page);
        const QRectF mm(r.left() / perMm, r.top() / perMm, (r.width() + 1) / perMm, (r.height() + 1) / perMm);
        // On the paper, within its 10 mm margins (the frame's pen and a
        // rendered pixel either way).
        const double pixel = 0.75;
        EXPECT_GE(mm.left(), 10 - pixel);
        EXPECT_GE(mm.top(), 10 - pixel);
        EXPECT_LE(mm.right(), sheet.width() - 10 + pixel);
        EXPECT_LE(mm.bottom(), sheet.height() - 10 + pixel);
        // Whole, in proportion, centred.
        EXPECT_NEAR(mm.width() / mm.height(), 190.0 / 277, 0.01);
        EXPECT_NEAR(mm.left(), sheet.width() - mm.right(), 1);
        EXPECT_NEAR(mm.top(), sheet.height() - mm.bottom(), 1);
        // As large as the margins let it be, and never larger than designed.
        const double room = std::min({1.0, (sheet.width() - 20) / 190, (sheet.height() - 20) / 277});
        EXPECT_NEAR(mm.height(), 277 * room, 1);
        // The text at its foot is there, on the paper.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), printed, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        static const QRegularExpression stopka(QStringLiteral("yMax=\"([0-9.]+)\">Stopka<"));
        const auto m = stopka.match(QString::fromUtf8(p.readAllStandardOutput()));
        ASSERT_TRUE(m.hasMatch());
        EXPECT_LE(m.captured(1).toDouble() * 25.4 / 72, sheet.height() - 10);
    }
}

// The preview shows the page as the PDF prints it, as it opens and after a
// zoom (when the page painted at the new size has replaced the one scaled):
// the frame and the chart of a long rough check where the PDF has them.
TEST(PrintPreview, ShowsThePageWhereThePdfHasItAsItOpensAndAfterAZoom) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm not installed; the PDF's page was not rendered";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ReportBand band;
    band.size = QSizeF(190, 277);
    ReportItem frame;
    frame.kind = ReportItemKind::Rectangle;
    frame.box = QRectF(0, 0, 190, 277);
    band.items.push_back(frame);
    ReportItem chart;
    chart.kind = ReportItemKind::Chart;
    chart.box = QRectF(4.2, 27.5, 182.3, 121.4);
    chart.chart = std::make_shared<ChartModel>();
    chart.chart->titleFont = arialFont(12);
    chart.chart->labelFont = arialFont(8);
    chart.chart->series.resize(2);
    chart.chart->series[0].color = Qt::red;
    chart.chart->series[0].lineWidth = 4;
    chart.chart->series[1].color = QColor(0, 128, 0);
    chart.chart->series[1].lineWidth = 2;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> within(-60, 60);
    for (int i = 0; i < 2501; ++i)
        for (auto& s : chart.chart->series) s.add(within(random), QString::number(0.01 * i, 'f', 2));
    band.items.push_back(chart);

    PrintDocument document;
    document.title = QStringLiteral("Podgląd próbny");
    document.layout = a4PortraitLayout(10);
    document.paintPage = [band](QPainter& painter, int) { paintReport(painter, band); };
    const QString pdf = dir.filePath(QStringLiteral("strona.pdf"));
    ASSERT_TRUE(writePdf(document, pdf));

    std::vector<QImage> shown;
    QTimer::singleShot(0, [&] {
        QWidget* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == document.title) window = w;
        ASSERT_TRUE(window);
        QWidget* page = window->findChild<QWidget*>(QStringLiteral("Strona"));
        ASSERT_TRUE(page);
        const auto sharp = [&] {
            QElapsedTimer waited;
            waited.start();
            while (!page->property("sharp").toBool() && waited.elapsed() < 60000) {
                (void)window->grab();
                QApplication::processEvents(QEventLoop::AllEvents, 50);
            }
            EXPECT_TRUE(page->property("sharp").toBool());
            return page->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        shown.push_back(sharp());
        for (QAction* a : window->findChildren<QAction*>())
            if (a->text() == QStringLiteral("Powiększ")) a->trigger();
        shown.push_back(sharp());
        window->close();
    });
    showRealPrintPreview(document);

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_GT(shown[1].width(), shown[0].width());
    for (std::size_t k = 0; k < shown.size(); ++k) {
        SCOPED_TRACE(k == 0 ? "as it opens" : "after a zoom");
        const QImage printed = pdfPage(pdf, shown[k].size(), dir.filePath(QStringLiteral("strona%1").arg(k)));
        ASSERT_FALSE(printed.isNull());
        const QRect a = ink(shown[k]), b = ink(printed);
        const QRect ra = redInk(shown[k]), rb = redInk(printed);
        for (const auto& [x, y] : {std::pair{a.left(), b.left()},
                                   {a.top(), b.top()},
                                   {a.right(), b.right()},
                                   {a.bottom(), b.bottom()},
                                   {ra.left(), rb.left()},
                                   {ra.top(), rb.top()},
                                   {ra.right(), rb.right()},
                                   {ra.bottom(), rb.bottom()}})
            EXPECT_NEAR(x, y, 1);
        EXPECT_GT(ra.width(), shown[k].width() / 2);
    }
}
