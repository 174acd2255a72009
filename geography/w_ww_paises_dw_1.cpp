/*
 * Passes a double-click to the base grid, then runs the window's Modificar handler.
 */
#include "geography/w_ww_paises_dw_1.h"

#include "geography/dw_ww_paises.h"
#include "geography/w_ww_paises.h"

w_ww_paises_dw_1::w_ww_paises_dw_1(w_ww_paises *window) : u_base_datagrid(window, kDwWwPaises), m_window(*window)
{
    setObjectName(QStringLiteral("dw_1"));
}

void w_ww_paises_dw_1::doubleclicked(int xpos, int ypos, long row, const rt::GridObject &dwo)
{
    u_base_datagrid::doubleclicked(xpos, ypos, row, dwo);
    // Rows count from 1, so a double-click off the rows opens nothing.
    if (row > 0)
        m_window.cb_modificar_clicked();
}

