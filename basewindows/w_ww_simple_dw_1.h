#pragma once

#include "grid/u_base_datagrid.h"

class w_ww_simple;

// The customer browse's list: a base grid (header sort with arrows, highlighted current row,
// pop-up menu) whose events also run the browse's own scripts.
class w_ww_simple_dw_1 : public u_base_datagrid
{
    Q_OBJECT
public:
    explicit w_ww_simple_dw_1(w_ww_simple *window);

    // The key-down user event: the arrow keys move the highlighted row.
    Q_INVOKABLE long scroll(int key, unsigned keyflags);

    void clicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override;
    void doubleclicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override;
    void retrieveend(long rowcount) override;
    // Replaces the base grid's: the browse shows its own "SQL error" box, once.
    long dberror(long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax, rt::Buffer buffer,
                 long row) override;

private:
    w_ww_simple &m_window;
};
