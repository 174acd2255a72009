#pragma once

#include "runtime/datagrid/typed_search.h"

#include <QMap>
#include <QPointer>
#include <QTableView>

class QAbstractItemDelegate;

namespace rt {

// The open list of a drop-down that shows several columns: its rows as high as the plain list's,
// each column shown whole, sized by the combo box as it sizes the plain list. The combo box
// measures the list, lines it up with the cell and scrolls it to the chosen entry by the cells
// of its own column, which this table hides: a cell of that column stands for its row as the
// table shows it. The keys move from row to row as in the plain list, the current cell staying
// in the combo box's column, and typed letters find a row by the text of any column shown.
class ListTable : public QTableView
{
    Q_OBJECT

public:
    ListTable();

    // Hides the model's columns up to `column`, the combo box's own, which the keys keep current.
    void hideChoiceColumns(int column);

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void keyboardSearch(const QString &search) override;

    // Keeps the plain list's delegate to measure rows by: the table draws its cells with an item
    // delegate, which measures each cell's text, where a popup style's plain list draws menu
    // entries of a height of their own.
    void measureRowsBy(QAbstractItemDelegate *plainRows);
    // Shows model column `column` at least `width` pixels wide.
    void placeColumn(int column, int width);
    // Rows as high as the plain list's (the table's own keep one height whatever the font), and
    // each column as wide as its design asks or as its widest text and heading need.
    void fitToContents();
    // The width that shows every column whole, with the frame and the scroll bar the list may need.
    int contentWidth() const;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Column
    {
        int designed = 0;
        int fitted = 0;
    };

    // the row's first shown cell, for a cell of a hidden column
    QModelIndex shownCell(const QModelIndex &index) const;
    // the rows a page key moves by, as in the plain list: from the top of the page to the last
    // row shown whole
    int pageStep() const;
    // whether a shown cell of `row` starts with `typed`, whatever the letters' case
    bool rowStartsWith(int row, const QString &typed) const;

    QPointer<QAbstractItemDelegate> m_plainRows;
    QMap<int, Column> m_columns;   // by model column
    int m_choiceColumn = 0;
    TypedSearch m_search;
};

} // namespace rt
