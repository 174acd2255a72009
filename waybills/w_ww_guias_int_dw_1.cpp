/*
 * Runs the base grid's double-click handling, then passes a click on a row to the window's
 * modify-button handler.
 */
#include "waybills/w_ww_guias_int_dw_1.h"

#include "waybills/w_ww_guias_int.h"
#include "waybills/ww_guias_int.h"

w_ww_guias_int_dw_1::w_ww_guias_int_dw_1(w_ww_guias_int *window) : u_base_datagrid(window, kWwGuiasInt), m_window(*window)
{
    setObjectName(QStringLiteral("dw_1"));
}

void w_ww_guias_int_dw_1::doubleclicked(int xpos, int ypos, long row, const rt::GridObject &dwo)
{
    u_base_datagrid::doubleclicked(xpos, ypos, row, dwo);
    // A row of zero or below opens nothing.
    if (row > 0)
        m_window.cb_modificar_clicked();
}
