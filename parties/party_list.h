#pragma once

#include <functional>

#include "grid/u_base_datagrid.h"

// The list of the recipient and agent browses: a base grid whose double-click on a row runs the
// browse's Modificar. A double-click on the heading or below the rows opens nothing.
class party_list : public u_base_datagrid
{
    Q_OBJECT
public:
    party_list(QWidget *window, const QString &dataObject);

    std::function<void()> onRowDoubleClicked;

    void doubleclicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override;
};
