#include "platform/Grids.h"
#include "platform/Look.h"

#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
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

// A new shape leaves every cell inside both shapes with its text, fixed cells
// grey and never editable, and a later write lands in its own cell and is
// announced for that cell alone, whichever way the columns and rows change.
TEST(StringGrid, CellsKeepTheirPlacesWhenTheShapeChanges) {
    struct Case {
        const char* name;
        int cols, rows;
    };
    for (const Case c : {Case{"more columns, fewer rows", 7, 3}, Case{"fewer columns, more rows", 3, 7},
                         Case{"more of both", 6, 6}, Case{"fewer of both", 2, 2}}) {
        SCOPED_TRACE(c.name);
        TStringGrid grid;
        grid.setSize(4, 5);
        const auto text = [](int col, int row) { return QStringLiteral("%1:%2").arg(col).arg(row); };
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < 4; ++k) grid.setCell(k, r, text(k, r));
        grid.show();

        grid.setSize(c.cols, c.rows);
        ASSERT_EQ(grid.colCount(), c.cols);
        ASSERT_EQ(grid.rowCountCells(), c.rows);
        for (int r = 0; r < c.rows; ++r)
            for (int k = 0; k < c.cols; ++k) {
                SCOPED_TRACE(text(k, r).toStdString());
                const bool kept = k < 4 && r < 5;
                EXPECT_EQ(grid.cell(k, r), kept ? text(k, r) : QString());
                if (const QTableWidgetItem* it = grid.item(r, k)) {
                    EXPECT_EQ(grid.row(it), r);
                    EXPECT_EQ(grid.column(it), k);
                    EXPECT_EQ(it->background() == QBrush(clSilver), r == 0 || k == 0);
                    EXPECT_FALSE(it->flags() & Qt::ItemIsEditable);
                } else {
                    EXPECT_TRUE(r > 0 && k > 0) << "a fixed cell has no item";
                }
            }

        QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
        const int k = std::min(c.cols, 4) - 1, r = std::min(c.rows, 5) - 1;
        grid.setCell(k, r, QStringLiteral("nowy"));
        EXPECT_EQ(grid.model()->index(r, k).data().toString(), QStringLiteral("nowy"));
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed[0][0].toModelIndex(), grid.model()->index(r, k));
        EXPECT_EQ(changed[0][1].toModelIndex(), grid.model()->index(r, k));
    }
}

// Cells written together reach the grid's model as they would one by one,
// and the view hears of them once, for the whole grid, after the last.
TEST(StringGrid, CellsWrittenTogetherAreAnnouncedOnceForTheWholeGrid) {
    TStringGrid grid;
    grid.setSize(4, 3);
    grid.setCell(2, 1, QStringLiteral("stary"));
    grid.show();
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    grid.writeCells([&grid] {
        grid.setCell(2, 1, QStringLiteral("7"));    // an item already there
        grid.setCell(3, 2, QStringLiteral("-8"));   // a new one
        grid.setCell(1, 0, QStringLiteral("0.1"));  // a fixed cell
    });
    EXPECT_EQ(grid.model()->index(1, 2).data().toString(), QStringLiteral("7"));
    EXPECT_EQ(grid.model()->index(2, 3).data().toString(), QStringLiteral("-8"));
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), QStringLiteral("0.1"));
    EXPECT_EQ(grid.item(0, 1)->background(), QBrush(clSilver));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), grid.model()->index(0, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), grid.model()->index(2, 3));
}

// Emptied data cells read and show as empty, fixed cells keep their texts and
// grey, the view hears of it once, and a cell written after is as any other.
TEST(StringGrid, ClearingEmptiesTheDataCellsAndKeepsTheFixedOnes) {
    TStringGrid grid;
    grid.setSize(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) grid.setCell(k, r, QStringLiteral("%1%2").arg(k).arg(r));
    grid.show();
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    grid.clearDataCells();
    EXPECT_EQ(changed.count(), 1);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            const bool fixed = r == 0 || k == 0;
            EXPECT_EQ(grid.cell(k, r), fixed ? QStringLiteral("%1%2").arg(k).arg(r) : QString()) << k << r;
            EXPECT_EQ(grid.model()->index(r, k).data().toString().isEmpty(), !fixed) << k << r;
            if (fixed) EXPECT_EQ(grid.item(r, k)->background(), QBrush(clSilver)) << k << r;
        }
    grid.setCell(2, 2, QStringLiteral("5"));
    EXPECT_EQ(grid.cell(2, 2), QStringLiteral("5"));
    EXPECT_FALSE(grid.item(2, 2)->flags() & Qt::ItemIsEditable);
}

// A list's header is exactly as tall as Qt makes it from its captions, in
// the program's font and in others, also after the font changes.
TEST(ListView, TheHeaderIsAsTallAsItsCaptionsMakeIt) {
    const std::vector<std::pair<QString, int>> kolumny = {{QStringLiteral("Nr_ewidencyjny"), 90},
                                                          {QStringLiteral("Zakład"), 60},
                                                          {QStringLiteral("Sprawdzający"), 120},
                                                          {QStringLiteral("Wartość działki elementarnej ŻĄĘŚ"), 80},
                                                          {QStringLiteral("gjpqy"), 40}};
    for (const QFont& font :
         {sansFont(), sansFont(13, true), sansFont(20), QFont(QStringLiteral("DejaVu Serif"), 14)}) {
        TListView lista;
        lista.setFont(font);
        lista.setColumns(kolumny);
        QTreeWidget wzor;
        wzor.setFont(font);
        wzor.setColumnCount(int(kolumny.size()));
        QStringList podpisy;
        for (const auto& k : kolumny) podpisy << k.first;
        wzor.setHeaderLabels(podpisy);
        EXPECT_EQ(lista.header()->sizeHint().height(), wzor.header()->sizeHint().height())
            << font.toString().toStdString();

        // The font changes after the columns are made.
        lista.setFont(sansFont(24));
        wzor.setFont(sansFont(24));
        EXPECT_EQ(lista.header()->sizeHint().height(), wzor.header()->sizeHint().height())
            << font.toString().toStdString();
    }
}
