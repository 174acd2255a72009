#include "customers/browse_list.h"

#include "runtime/window/virtual_keys.h"

BrowseList::BrowseList(QWidget *parent, const QString &dataObject) : u_base_datagrid(parent, dataObject)
{
    setObjectName(QStringLiteral("dw_1"));
}

void BrowseList::doubleclicked(int xpos, int ypos, long row, const rt::GridObject &dwo)
{
    u_base_datagrid::doubleclicked(xpos, ypos, row, dwo);
    if (row > 0 && onRowDoubleClicked)
        onRowDoubleClicked();
}

void BrowseList::moveSelection(int key)
{
    const long cont = RowCount();
    long row = GetSelectedRow(0);
    if (key == rt::vk::Up) {
        if (row <= 1)
            return;
        SelectRow(GetSelectedRow(0), false);
        --row;
    } else if (key == rt::vk::Down) {
        if (row >= cont)
            return;
        // with nothing highlighted this is row 0, which clears every row
        SelectRow(GetSelectedRow(0), false);
        ++row;
    } else {
        return;
    }
    ScrollToRow(row);
    SelectRow(row, true);
}
