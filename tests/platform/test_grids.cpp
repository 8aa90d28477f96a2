#include "platform/Grids.h"
#include "platform/Look.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

// The current cell keeps its dotted frame while the grid has the focus, also
// when the draw handler colours it, and has none without the focus.
TEST(StringGrid, TheCurrentCellShowsItsFrameOverTheColourOfTheDrawHandler) {
    struct Case {
        bool focus;
        bool framed;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.focus ? "with the focus" : "without the focus");
        TStringGrid grid;
        grid.setDefaultCellSize(60, 24);
        grid.setColCount(3);
        grid.setRowCountCells(3);
        grid.setCell(1, 1, QString());
        grid.setCurrentCell(1, 1);
        grid.setOnDrawCell([&grid](int col, int row, const QRect&, QPainter& painter) {
            if (col == 1 && row == 1) grid.fillCellUnderText(painter, clYellow);
        });
        grid.resize(240, 120);
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        if (c.focus) {
            grid.setFocus();
        } else {
            grid.clearFocus();
        }
        ASSERT_EQ(grid.hasFocus(), c.focus);

        const QImage image = grid.viewport()->grab().toImage();
        const QRect r = grid.visualItemRect(grid.item(1, 1));
        ASSERT_TRUE(image.rect().contains(r));
        int dark = 0, yellow = 0;
        for (int x = r.left() + 1; x < r.right() - 1; ++x) {
            const QColor pixel = image.pixelColor(x, r.top() + 1);
            dark += pixel.lightness() < 60;
            yellow += pixel == clYellow;
        }
        EXPECT_GT(yellow, 0);  // the handler's colour is there either way
        if (c.framed)
            EXPECT_GT(dark, 5);
        else
            EXPECT_EQ(dark, 0);
    }
}
