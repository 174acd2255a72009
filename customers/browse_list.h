#pragma once

#include <functional>

#include "grid/u_base_datagrid.h"

// The list of the customer and contact browses: a base grid whose double-click on a data row runs
// the window's handler.
class BrowseList : public u_base_datagrid
{
    Q_OBJECT
public:
    BrowseList(QWidget *parent, const QString &dataObject);

    std::function<void()> onRowDoubleClicked;

    void doubleclicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override;

    // The highlighted row, 0 when none.
    long selectedRow() const { return GetSelectedRow(0); }
};
