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

// Shows every visible column of `list`, with its caption, in the open list of `combo` when the
// list places more than one; a single-column list keeps the plain list. Row n of the combo's
// model is row n + 1 of `list`; the cell keeps showing the combo's own model column. Returns
// the width the open list needs, 0 when it was left as it was.
int showListColumns(QComboBox &combo, const DataStore &list);

} // namespace rt
