#pragma once

#include <functional>

#include "grid/u_base_datagrid.h"

// The list of the customer and contact browses: a base grid whose double-click on a data row runs
// the window's handler, and whose highlight the search boxes' arrow keys move.
class BrowseList : public u_base_datagrid
{
    Q_OBJECT
public:
    BrowseList(QWidget *parent, const QString &dataObject);

    std::function<void()> onRowDoubleClicked;

    void doubleclicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override;

    // The arrow keys of a search box: Up (38) and Down (40) move the highlight one row within the
    // rows listed, starting from the highlighted row; any other key, or none, changes nothing.
    void moveSelection(int key);
    // The highlighted row, 0 when none.
    long selectedRow() const { return GetSelectedRow(0); }
};
