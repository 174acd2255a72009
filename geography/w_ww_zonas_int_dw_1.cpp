/*
 * Keeps the clicked row as the single selected one, so the window's handler opens that zone.
 */
#include "geography/w_ww_zonas_int_dw_1.h"

#include "geography/dw_ww_zonas_ini.h"
#include "geography/w_ww_zonas_int.h"

w_ww_zonas_int_dw_1::w_ww_zonas_int_dw_1(w_ww_zonas_int *window)
    : u_base_datagrid(window, kDwWwZonasIni), m_window(*window)
{
    setObjectName(QStringLiteral("dw_1"));
}

void w_ww_zonas_int_dw_1::clicked(int xpos, int ypos, long row, const rt::GridObject &dwo)
{
    u_base_datagrid::clicked(xpos, ypos, row, dwo);
    if (row < 1)
        return;
    // Row 0 stands for all rows: the old selection is cleared before the new row is marked.
    SelectRow(0, false);
    SelectRow(row, true);
}

void w_ww_zonas_int_dw_1::doubleclicked(int, int, long row, const rt::GridObject &)
{
    if (row < 1)
        return;
    SelectRow(0, false);
    SelectRow(row, true);
    m_window.cb_modificar_clicked();
}
