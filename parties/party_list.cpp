/*
 * Passes a double-click on a list row to a callback that the browse sets.
 */
#include "parties/party_list.h"

party_list::party_list(QWidget *window, const QString &dataObject) : u_base_datagrid(window, dataObject)
{
    setObjectName(QStringLiteral("dw_1"));
}

void party_list::doubleclicked(int xpos, int ypos, long row, const rt::GridObject &dwo)
{
    u_base_datagrid::doubleclicked(xpos, ypos, row, dwo);
    if (row < 1 || !onRowDoubleClicked)
        return;
    // Clears the whole selection first, so the callback finds this row alone selected.
    SelectRow(0, false);
    SelectRow(row, true);
    onRowDoubleClicked();
}
