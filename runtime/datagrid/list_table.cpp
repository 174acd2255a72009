#include "runtime/datagrid/list_table.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace rt {

ListTable::ListTable()
{
    // Tab is no key of the list, as in the plain one: it would move across the row
    setTabKeyNavigation(false);
}

void ListTable::hideChoiceColumns(int column)
{
    m_choiceColumn = column;
    for (int c = 0; c <= column; ++c)
        hideColumn(c);
}

QRect ListTable::visualRect(const QModelIndex &index) const
{
    return QTableView::visualRect(shownCell(index));
}

void ListTable::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QTableView::scrollTo(shownCell(index), hint);
}

void ListTable::keyboardSearch(const QString &search)
{
    const QAbstractItemModel *items = model();
    const int rows = items ? items->rowCount(rootIndex()) : 0;
    const QModelIndex current = currentIndex();
    const int row = m_search.find(search, current.isValid() ? current.row() : -1, rows,
                                  [this](int row, const QString &typed) { return rowStartsWith(row, typed); });
    if (row >= 0)
        setCurrentIndex(items->index(row, m_choiceColumn, rootIndex()));
}

void ListTable::measureRowsBy(QAbstractItemDelegate *plainRows)
{
    plainRows->setParent(this);
    m_plainRows = plainRows;
}

void ListTable::placeColumn(int column, int width)
{
    m_columns.insert(column, Column{width, width});
    setColumnWidth(column, width);
}

void ListTable::fitToContents()
{
    const QAbstractItemModel *items = model();
    if (!items || items->rowCount(rootIndex()) == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QAbstractItemDelegate *rows = m_plainRows ? m_plainRows.data() : itemDelegate();
    verticalHeader()->setDefaultSectionSize(rows->sizeHint(option, shownCell(items->index(0, 0, rootIndex()))).height());
    const bool headings = !horizontalHeader()->isHidden();
    const QFontMetrics metrics(option.font);
    const int rowCount = items->rowCount(rootIndex());
    for (auto column = m_columns.begin(); column != m_columns.end(); ++column) {
        // The delegate measures one cell; the rest by their text alone, with the same margins: a
        // list of every customer has hundreds of thousands of rows, and the delegate's measure of
        // each would cost seconds at every opening.
        const QModelIndex first = items->index(0, column.key(), rootIndex());
        const int margins = itemDelegate()->sizeHint(option, first).width()
                            - metrics.horizontalAdvance(first.data().toString());
        int widest = 0;
        for (int row = 0; row < rowCount; ++row)
            widest = std::max(widest, metrics.horizontalAdvance(items->index(row, column.key(), rootIndex()).data().toString()));
        int width = std::max(column->designed, headings ? horizontalHeader()->sectionSizeHint(column.key()) : 0);
        width = std::max(width, widest + margins);
        column->fitted = width;
        setColumnWidth(column.key(), width);
    }
}

int ListTable::contentWidth() const
{
    // the widths fitted, not those shown: the last column stretches to the width given
    int width = frameWidth() * 2;
    for (const Column &column : m_columns)
        width += column.fitted;
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return width;
}

QModelIndex ListTable::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const QAbstractItemModel *items = model();
    const int last = items ? items->rowCount(rootIndex()) - 1 : -1;
    if (last < 0)
        return {};
    // a list opened on no entry starts at its first row (End, at its last: `OpenListKeys`)
    const QModelIndex current = currentIndex();
    int row = 0;
    if (current.isValid()) {
        row = current.row();
        switch (action) {
        case MoveUp: --row; break;
        case MoveDown: ++row; break;
        case MovePageUp: row -= pageStep(); break;
        case MovePageDown: row += pageStep(); break;
        case MoveHome: row = 0; break;
        case MoveEnd: row = last; break;
        default: break;   // across the row: it stays highlighted
        }
    }
    return items->index(std::clamp(row, 0, last), m_choiceColumn, rootIndex());
}

void ListTable::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // the cell gives the list its font after the list is made
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitToContents();
}

void ListTable::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // The combo box shows its scroll arrows once the list scrolls, taking height from it: the row
    // just scrolled to the bottom would lie half under the arrow. It is brought whole into view.
    if (currentIndex().isValid())
        scrollTo(currentIndex());
}

QModelIndex ListTable::shownCell(const QModelIndex &index) const
{
    if (!index.isValid() || !isColumnHidden(index.column()))
        return index;
    for (int visual = 0; visual < horizontalHeader()->count(); ++visual) {
        const int column = horizontalHeader()->logicalIndex(visual);
        if (!isColumnHidden(column))
            return index.siblingAtColumn(column);
    }
    return index;
}

int ListTable::pageStep() const
{
    const int row = verticalHeader()->defaultSectionSize();
    return row > 0 ? std::max(1, viewport()->height() / row - 1) : 1;
}

bool ListTable::rowStartsWith(int row, const QString &typed) const
{
    const QAbstractItemModel *items = model();
    for (int column = 0; column < items->columnCount(rootIndex()); ++column) {
        if (!isColumnHidden(column)
            && items->index(row, column, rootIndex()).data().toString().startsWith(typed, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace rt
