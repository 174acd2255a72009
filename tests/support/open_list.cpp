/*
 * Reads an open combo box popup back from its widgets, so tests can compare what is drawn and not
 * just what the model holds. openListOf() takes the shown columns first, then walks the rows that
 * touch the viewport, then measures headings and columns if the view is a table.
 * expectOpenListFillsTheScreen() checks such a snapshot and hands it back.
 */
#include "support/open_list.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>

namespace intl::test {

namespace {

// The columns the open list shows, in the order they are drawn.
QList<int> shownColumns(const QComboBox &combo)
{
    // A combo box whose view is no table draws only its model column.
    const auto *table = qobject_cast<const QTableView *>(combo.view());
    if (!table)
        return {combo.modelColumn()};
    QList<int> columns;
    const QHeaderView *header = table->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        // Columns may have been moved, so the drawn position is translated to the model's column.
        const int column = header->logicalIndex(visual);
        if (!table->isColumnHidden(column))
            columns << column;
    }
    return columns;
}

// Whether `text` shows whole in `width` pixels of `widget`, with `margin` on each side.
bool fits(const QWidget &widget, const QString &text, int width, int margin)
{
    return widget.fontMetrics().horizontalAdvance(text) + 2 * margin <= width;
}

} // namespace

OpenList openListOf(const QComboBox &combo)
{
    OpenList shown;
    const QAbstractItemView *view = combo.view();
    const QWidget *popup = view->window();
    // The view must be in a window other than the combo box's own to count as a popup.
    shown.open = view->isVisible() && popup != combo.window();
    if (!shown.open)
        return shown;
    shown.height = popup->height();
    const QList<int> columns = shownColumns(combo);
    const auto *table = qobject_cast<const QTableView *>(view);
    const QAbstractItemModel *model = view->model();
    const QModelIndex root = view->rootIndex();
    const QRect viewport = view->viewport()->rect();
    // Qt's common style pads item text by the focus frame margin plus one pixel on each side, so
    // the same is used to judge whether text is cut.
    const int cellMargin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex first = model->index(row, columns.first(), root);
        const QRect drawn = view->visualRect(first);
        // A row only partly inside the viewport still counts as shown.
        if (!drawn.intersects(viewport))
            continue;
        QStringList cells;
        for (const int column : columns) {
            const QString text = model->index(row, column, root).data().toString();
            cells << text;
            const int width = table ? table->columnWidth(column) : viewport.width();
            if (!fits(*view, text, width, cellMargin))
                shown.cutCells << text;
        }
        shown.rows << cells.join(QLatin1Char('\t'));
        // Zero means not yet set, so the first row drawn gives the height.
        if (!shown.rowHeight)
            shown.rowHeight = drawn.height();
        if (view->selectionModel()->isSelected(first)) {
            shown.highlighted = shown.rows.last();
            shown.highlightedRow = row;
        }
    }
    // A scroll bar with an empty range has nothing to scroll to.
    shown.scrolls = view->verticalScrollBar()->maximum() > view->verticalScrollBar()->minimum();
    shown.columnsFit = true;
    if (!table) {
        shown.columnWidths << viewport.width();
        return shown;
    }
    const QHeaderView *header = table->horizontalHeader();
    const int headingMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (const int column : columns) {
        const int width = table->columnWidth(column);
        // A hidden or zero-height header leaves the headings empty, as for a plain list.
        if (header->isVisible() && header->height() > 0) {
            const QString heading = model->headerData(column, Qt::Horizontal).toString();
            shown.headings << heading;
            if (!fits(*header, heading, width, headingMargin))
                shown.cutCells << heading;
        }
        shown.columnWidths << width;
        const int left = table->columnViewportPosition(column);
        // In a viewport 200 wide, a column at 150 with width 60 ends at 210 and fails; one failing
        // column settles it for the whole list.
        shown.columnsFit = shown.columnsFit && left >= 0 && left + width <= viewport.width();
    }
    return shown;
}

OpenList expectOpenListFillsTheScreen(const QComboBox &combo, const QStringList &headings, const QString &chosen)
{
    const OpenList list = openListOf(combo);
    EXPECT_TRUE(list.open);
    EXPECT_EQ(list.headings, headings);
    EXPECT_EQ(list.highlighted, chosen) << list.rows.join(QLatin1Char('|')).toStdString();
    EXPECT_GT(list.rowHeight, 0);
    // no room left on the screen for another row
    EXPECT_GT(list.height + list.rowHeight, combo.screen()->availableGeometry().height());
    EXPECT_TRUE(list.scrolls);
    // The tabs in the chosen row give the column count: two tabs mean three columns.
    EXPECT_EQ(list.columnWidths.size(), std::max<qsizetype>(1, chosen.count(QLatin1Char('\t')) + 1));
    EXPECT_TRUE(list.columnsFit);
    EXPECT_EQ(list.cutCells, QStringList());
    return list;
}

} // namespace intl::test
