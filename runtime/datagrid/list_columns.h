#pragma once

#include <QString>
#include <QVector>

class QComboBox;

namespace rt {

class DataStore;
struct DataObject;

// A column a drop-down list shows in its open list: the list's column control, its header
// caption and its width in pixels.
struct ListColumn
{
    QString object;
    QString caption;
    int width = 0;
};

// The columns a list data object places in its detail band, left to right.
QVector<ListColumn> visibleListColumns(const DataObject &list);

// Shows every visible column of `list`, with its caption (unless the list was drawn without
// headings), in the open list of `combo` when the list places more than one; a single-column
// list keeps the plain list. Row n of the combo's model is row n + 1 of `list`; the cell keeps
// showing the combo's own model column. The open list holds as many rows as the plain list
// would and shows every column whole.
void showListColumns(QComboBox &combo, const DataStore &list);

// The width the open list of `combo` needs to show its columns whole, in the combo's font;
// 0 for a plain list.
int listContentWidth(const QComboBox &combo);

} // namespace rt
