#pragma once

#include "runtime/datagrid/datagrid.h"

class w_ww_simple;

// The customer browse's list: the runtime's plain grid, read-only (no header sort, no arrows, no
// pop-up menu: those belong to the base grid of the other browses), whose events run the
// browse's own scripts. Only the browse highlights a row.
class w_ww_simple_dw_1 : public rt::DataGrid
{
    Q_OBJECT
public:
    explicit w_ww_simple_dw_1(w_ww_simple *window);

    // The key-down user event: the arrow keys move the highlighted row.
    Q_INVOKABLE long scroll(int key, unsigned keyflags);

    void clicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override;
    void doubleclicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override;
    void retrieveend(long rowcount) override;
    // The browse shows its own "SQL error" box, once.
    long dberror(long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax, rt::Buffer buffer,
                 long row) override;

private:
    w_ww_simple &m_window;
};
