#include "platform/Look.h"
#include "platform/Report.h"

#include <QPdfWriter>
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
