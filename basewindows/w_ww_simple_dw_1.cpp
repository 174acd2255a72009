/*
 * Connects the grid's events to the customer browse: arrow keys and clicks move the highlight that
 * the window's steps read, a double click runs Modificar, and the end of a fetch or a database
 * error is passed to the window. It keeps a reference to that window, which is also its parent.
 */
#include "basewindows/w_ww_simple_dw_1.h"

#include "basewindows/w_ww_simple.h"
#include "basewindows/ww_clientes_simple.h"
#include "basewindows/sqlca_commands.h"
#include "runtime/window/virtual_keys.h"

w_ww_simple_dw_1::w_ww_simple_dw_1(w_ww_simple *window) : rt::DataGrid(window), m_window(*window)
{
    setObjectName(QStringLiteral("dw_1"));
    setDataObject(kWwClientesSimple);
    SetTransObject(sqlcaTransaction());
    Modify(QStringLiteral("DataGrid.ReadOnly = yes"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Names the scroll method below, so the two have to be renamed together.
    bindKeyDownEvent(QStringLiteral("scroll"));
}

long w_ww_simple_dw_1::scroll(int, unsigned)
{
    const long cont = RowCount();
    // With nothing highlighted this is 0: Up then does nothing and Down goes to row 1. On the last
    // row Down does nothing.
    long row = GetSelectedRow(0);
    if (rt::keyDown(rt::vk::Up) && row > 1) {
        SelectRow(GetRow(), false);
        --row;
        SelectRow(row, true);
    }
    if (rt::keyDown(rt::vk::Down) && row < cont) {
        SelectRow(GetRow(), false);
        ++row;
        SelectRow(row, true);
    }
    return 0;
}

void w_ww_simple_dw_1::clicked(int, int, long row, const rt::GridObject &)
{
    // The highlight is cleared before SetRow, because afterwards GetRow no longer gives the old
    // row.
    SelectRow(GetRow(), false);
    SetRow(row);
    SelectRow(GetRow(), true);
}

void w_ww_simple_dw_1::doubleclicked(int, int, long, const rt::GridObject &)
{
    // An empty list has no customer to open.
    if (RowCount() != 0)
        m_window.cb_modificar_clicked();
}

void w_ww_simple_dw_1::retrieveend(long)
{
    m_window.enableButtons();
}

long w_ww_simple_dw_1::dberror(long, const QString &, const QString &, rt::Buffer, long)
{
    return m_window.dw_1_dberror();
}
