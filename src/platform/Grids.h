#pragma once
// The list views and the string grid of the windows, with the small
// row-and-column interface the commands read and write.

#include <QStringList>
#include <QTableWidget>
#include <QTreeWidget>

#include <functional>
#include <utility>
#include <vector>

namespace platform {

// A report-style list: rows with a caption (column 0) and sub-items (columns 1...),
// grid lines, whole-row single selection that stays visible without focus,
// no in-place editing, headers that do not react to clicks.
class TListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TListView(QWidget* parent = nullptr);

    void setColumns(const std::vector<std::pair<QString, int>>& captionsAndWidths);

    int addRow(const QString& caption, const QStringList& subItems);
    void removeRow(int row);
    void clearRows();
    int rowCount() const { return topLevelItemCount(); }

    QString caption(int row) const;
    void setCaption(int row, const QString& text);
    // Sub-item k is column k + 1; a missing one reads as empty.
    QString subItem(int row, int k) const;
    void setSubItem(int row, int k, const QString& text);
    // A text the row carries without showing it; empty unless set.
    QString hiddenText(int row) const;
    void setHiddenText(int row, const QString& text);
    // A value the row carries for its owner (how a store knows the row's
    // record); invalid unless set.
    QVariant rowData(int row) const;
    void setRowData(int row, const QVariant& data);

    // Changes the program makes on its own (rows refreshed from the store,
    // the selection put back on the same record): no selection handler runs.
    void withoutSelectionEvents(const std::function<void()>& changes);

    // -1 when nothing is selected.
    int selectedRow() const;
    // Selects one row (the previous selection goes) and scrolls it into view.
    void selectRow(int row);

    // Called for each row whose selection changes, first for the row that
    // loses it, then for the row that gains it; not while rows are removed.
    using SelectItem = std::function<void(int row, bool selected)>;
    void setOnSelectItem(SelectItem handler) { onSelectItem_ = std::move(handler); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void sizeHeaderSections();
    void selectionChangedRows(const QItemSelection& selected, const QItemSelection& deselected);
    SelectItem onSelectItem_;
    bool removing_ = false;
};

// A grid of text cells whose first row and first column are fixed (grey,
// never selected or edited); other cells are edited only when editing is on.
class TStringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);

    int colCount() const { return columnCount(); }
    int rowCountCells() const { return rowCount(); }
    void setColCount(int n);
    void setRowCountCells(int n);
    // Both at once, surplus rows first so they are not moved before they go.
    // Cells inside both shapes keep their texts whichever way it changes.
    void setSize(int cols, int rows);
    void setDefaultCellSize(int width, int height);

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    // Runs `writes` (calls of setCell) as one change of the grid: the view
    // hears of the cells once at the end, not once a cell.
    void writeCells(const std::function<void()>& writes);
    // Empties every cell but the fixed ones, as one change of the grid.
    void clearDataCells();

    void setEditing(bool on);
    bool editing() const { return editing_; }

    // Called for every cell after its background and text are painted and
    // before the focus frame of the current cell.
    using DrawCell = std::function<void(int col, int row, const QRect& rect, QPainter& painter)>;
    void setOnDrawCell(DrawCell handler) { onDrawCell_ = std::move(handler); }
    const DrawCell& onDrawCell() const { return onDrawCell_; }
    // For the draw handler only: gives the cell being drawn a background of
    // this colour, painted under its text. Does nothing outside the handler.
    void fillCellUnderText(QPainter& painter, const QColor& colour) const;

private:
    void refreshFixedCells();
    bool editing_ = false;
    DrawCell onDrawCell_;
};

}  // namespace platform
