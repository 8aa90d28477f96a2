#include "platform/Grids.h"

#include "platform/Look.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <algorithm>

namespace platform {
namespace {

class ListGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(p, option, index);
        p->save();
        p->setPen(QColor(0xD4, 0xD0, 0xC8));
        const QRect r = option.rect;
        p->drawLine(r.topRight(), r.bottomRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(std::max(s.height(), 17));
        return s;
    }
};

class GridCellDelegate : public QStyledItemDelegate {
public:
    GridCellDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        // The current cell is drawn as any other, so the draw handler can
        // colour it; a dotted frame marks it while the grid has the focus.
        o.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
        // A cell never written has nothing of its own to draw (the view laid
        // its background), and a grid shows a hundred of them before a check.
        if (grid_->item(index.row(), index.column())) QStyledItemDelegate::paint(p, o, index);
        if (grid_->onDrawCell()) {
            p->save();
            const QScopedValueRollback<const QStyleOptionViewItem*> drawing(drawn_, &o);
            const QScopedValueRollback<QModelIndex> drawingIndex(drawnIndex_, index);
            grid_->onDrawCell()(index.column(), index.row(), option.rect, *p);
            p->restore();
        }
        // Last, so that a cell the handler coloured still shows it is current.
        if (grid_->hasFocus() && index == grid_->currentIndex()) {
            p->save();
            p->setPen(QPen(Qt::black, 1, Qt::DotLine));
            p->drawRect(option.rect.adjusted(1, 1, -2, -2));
            p->restore();
        }
    }

    // The cell is painted once more as QStyledItemDelegate::paint does, with
    // the colour as its background, so the text comes out on top of it.
    void fillUnderText(QPainter& p, const QColor& colour) const {
        if (!drawn_) return;
        QStyleOptionViewItem o(*drawn_);
        initStyleOption(&o, drawnIndex_);
        o.backgroundBrush = colour;
        const QWidget* widget = o.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, &p, widget);
    }

private:
    TStringGrid* grid_;
    // The cell whose draw handler runs, while it runs.
    mutable const QStyleOptionViewItem* drawn_ = nullptr;
    mutable QModelIndex drawnIndex_;
};

}  // namespace

TListView::TListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setItemDelegate(new ListGridDelegate(this));
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Without the focus the selection stays visible in the palette's
    // inactive colours, unlike the list that has it.
    QPalette p = palette();
    p.setColor(QPalette::Base, clWindow);
    setPalette(p);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TListView::selectionChangedRows);
}

void TListView::setColumns(const std::vector<std::pair<QString, int>>& captionsAndWidths) {
    setColumnCount(int(captionsAndWidths.size()));
    QStringList captions;
    for (const auto& c : captionsAndWidths) captions << c.first;
    setHeaderLabels(captions);
    for (int i = 0; i < int(captionsAndWidths.size()); ++i) setColumnWidth(i, captionsAndWidths[i].second);
    sizeHeaderSections();
}

void TListView::sizeHeaderSections() {
    // The header measures each caption in bold to find its height, which
    // loads a bold font only for that; the window opens sooner when one line
    // of the plain font gives it. The heights agree: the bold face has the
    // plain one's ascent and descent. A section is as wide as its column.
    QHeaderView* h = header();
    QStyleOptionHeader opt;
    opt.initFrom(h);
    opt.orientation = Qt::Horizontal;
    opt.fontMetrics = QFontMetrics(h->font());
    opt.text = QStringLiteral("X");
    const int height = h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), h).height();
    QTreeWidgetItem* captions = headerItem();
    for (int i = 0; i < columnCount(); ++i) {
        // Each change makes the header measure itself again.
        const QSize size(columnWidth(i), height);
        if (captions->data(i, Qt::SizeHintRole).toSize() != size) captions->setData(i, Qt::SizeHintRole, size);
    }
}

void TListView::changeEvent(QEvent* event) {
    QTreeWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) sizeHeaderSections();
}

int TListView::addRow(const QString& caption, const QStringList& subItems) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, caption);
    for (int k = 0; k < subItems.size(); ++k) item->setText(k + 1, subItems[k]);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    addTopLevelItem(item);
    return topLevelItemCount() - 1;
}

void TListView::removeRow(int row) {
    // Removing is not the user changing the selection.
    const QScopedValueRollback<bool> quiet(removing_, true);
    // No other row inherits the selection of the removed one.
    clearSelection();
    setCurrentItem(nullptr);
    delete takeTopLevelItem(row);
    clearSelection();
}

void TListView::withoutSelectionEvents(const std::function<void()>& changes) {
    const QScopedValueRollback<bool> quiet(removing_, true);
    changes();
}

void TListView::clearRows() {
    const QScopedValueRollback<bool> quiet(removing_, true);
    clear();
}

void TListView::selectionChangedRows(const QItemSelection& selected, const QItemSelection& deselected) {
    if (removing_ || !onSelectItem_) return;
    const auto rows = [](const QItemSelection& s) {
        std::vector<int> out;
        for (const QModelIndex& i : s.indexes())
            if (std::find(out.begin(), out.end(), i.row()) == out.end()) out.push_back(i.row());
        return out;
    };
    const std::vector<int> lost = rows(deselected);
    const std::vector<int> gained = rows(selected);
    // The handler may show messages or change the list: take copies first.
    const SelectItem handler = onSelectItem_;
    for (int row : lost)
        if (row < rowCount()) handler(row, false);
    for (int row : gained)
        if (row < rowCount()) handler(row, true);
}

QString TListView::caption(int row) const { return topLevelItem(row)->text(0); }

void TListView::setCaption(int row, const QString& text) { topLevelItem(row)->setText(0, text); }

QString TListView::subItem(int row, int k) const { return topLevelItem(row)->text(k + 1); }

void TListView::setSubItem(int row, int k, const QString& text) { topLevelItem(row)->setText(k + 1, text); }

QString TListView::hiddenText(int row) const { return topLevelItem(row)->data(0, Qt::UserRole).toString(); }

void TListView::setHiddenText(int row, const QString& text) { topLevelItem(row)->setData(0, Qt::UserRole, text); }

QVariant TListView::rowData(int row) const { return topLevelItem(row)->data(0, Qt::UserRole + 1); }

void TListView::setRowData(int row, const QVariant& data) { topLevelItem(row)->setData(0, Qt::UserRole + 1, data); }

int TListView::selectedRow() const {
    const auto items = selectedItems();
    return items.isEmpty() ? -1 : indexOfTopLevelItem(items.first());
}

void TListView::selectRow(int row) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) return;
    setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollToItem(item);
}

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new GridCellDelegate(this));
    // One stop in the tab order: Tab leaves the grid, the arrows move inside it.
    setTabKeyNavigation(false);
    // A text wider than its cell is cut at the cell's edge, not shortened with "...".
    setTextElideMode(Qt::ElideNone);
    setGridStyle(Qt::SolidLine);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QPalette p = palette();
    p.setColor(QPalette::Base, clWindow);
    setPalette(p);
}

void TStringGrid::setColCount(int n) {
    const bool newShape = n != columnCount();
    setColumnCount(n);
    if (newShape) {
        // The table finds a cell from the place its item was put at, and a new
        // number of columns moves the items below the first row without
        // telling them: each later write to such a cell would search the whole
        // table. Every item is put back at its own cell, so it learns its
        // place; the view is not told, as no cell changes.
        const QSignalBlocker quiet(model());
        for (int r = 1; r < rowCount(); ++r)
            for (int c = 0; c < n; ++c)
                if (item(r, c)) setItem(r, c, takeItem(r, c));
    }
    refreshFixedCells();
}

void TStringGrid::setRowCountCells(int n) {
    setRowCount(n);
    refreshFixedCells();
}

void TStringGrid::setSize(int cols, int rows) {
    if (rows < rowCount()) setRowCount(rows);
    setColCount(cols);
    setRowCountCells(rows);
}

void TStringGrid::setDefaultCellSize(int width, int height) {
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(width);
    verticalHeader()->setDefaultSectionSize(height);
}

QString TStringGrid::cell(int col, int row) const {
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void TStringGrid::setCell(int col, int row, const QString& text) {
    if (QTableWidgetItem* it = item(row, col)) {
        it->setText(text);
        return;
    }
    // Made whole before it goes into the table: each change of an item in
    // the table is a change the view hears of.
    auto* it = new QTableWidgetItem(text);
    if (row == 0 || col == 0) {
        it->setFlags(Qt::ItemIsEnabled);
        it->setBackground(clSilver);
    } else {
        it->setFlags(editing_ ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                              : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    setItem(row, col, it);
}

void TStringGrid::writeCells(const std::function<void()>& writes) {
    {
        const QSignalBlocker quiet(model());
        writes();
    }
    if (rowCount() > 0 && columnCount() > 0)
        emit model()->dataChanged(model()->index(0, 0), model()->index(rowCount() - 1, columnCount() - 1));
}

void TStringGrid::clearDataCells() {
    // An empty cell needs no item, and a fill that follows makes new ones as
    // cheaply as it would rewrite the old.
    writeCells([this] {
        for (int r = 1; r < rowCount(); ++r)
            for (int c = 1; c < columnCount(); ++c)
                if (item(r, c)) delete takeItem(r, c);
    });
}

void TStringGrid::setEditing(bool on) {
    editing_ = on;
    setEditTriggers(on ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    for (int r = 1; r < rowCount(); ++r)
        for (int c = 1; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c))
                it->setFlags(on ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

void TStringGrid::fillCellUnderText(QPainter& painter, const QColor& colour) const {
    if (const auto* d = dynamic_cast<const GridCellDelegate*>(itemDelegate())) d->fillUnderText(painter, colour);
}

void TStringGrid::refreshFixedCells() {
    // Fixed cells exist from the start so they show grey even when empty.
    for (int c = 0; c < columnCount(); ++c)
        if (!item(0, c)) setCell(c, 0, QString());
    for (int r = 1; r < rowCount(); ++r)
        if (!item(r, 0)) setCell(0, r, QString());
}

}  // namespace platform
