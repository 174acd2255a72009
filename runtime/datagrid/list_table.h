#pragma once

#include <QMap>
#include <QPointer>
#include <QTableView>

class QAbstractItemDelegate;

namespace rt {

// The open list of a drop-down that shows several columns: its rows as high as the plain list's,
// each column shown whole, sized by the combo box as it sizes the plain list. The combo box
// measures the list, lines it up with the cell and scrolls it to the chosen entry by the cells
// of its own column, which this table hides: a cell of that column stands for its row as the
// table shows it.
class ListTable : public QTableView
{
    Q_OBJECT

public:
    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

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
    void changeEvent(QEvent *event) override;

private:
    struct Column
    {
        int designed = 0;
        int fitted = 0;
    };

    // the row's first shown cell, for a cell of a hidden column
    QModelIndex shownCell(const QModelIndex &index) const;

    QPointer<QAbstractItemDelegate> m_plainRows;
    QMap<int, Column> m_columns;   // by model column
};

} // namespace rt
