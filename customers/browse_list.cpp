/*
 * Passes a grid double-click to the base class, then to a replaceable handler for data rows.
 */
#include "customers/browse_list.h"

BrowseList::BrowseList(QWidget *parent, const QString &dataObject) : u_base_datagrid(parent, dataObject)
{
    setObjectName(QStringLiteral("dw_1"));
}

void BrowseList::doubleclicked(int xpos, int ypos, long row, const rt::GridObject &dwo)
{
    u_base_datagrid::doubleclicked(xpos, ypos, row, dwo);
    // Calling an empty std::function would throw.
    if (row > 0 && onRowDoubleClicked)
        onRowDoubleClicked();
}
