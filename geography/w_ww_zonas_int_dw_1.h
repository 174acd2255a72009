#pragma once

#include "grid/u_base_datagrid.h"

class w_ww_zonas_int;

// The zone browse's list: a base grid whose click selects the clicked row and whose double-click
// on a row opens that zone.
class w_ww_zonas_int_dw_1 : public u_base_datagrid
{
    Q_OBJECT
public:
    explicit w_ww_zonas_int_dw_1(w_ww_zonas_int *window);

    void clicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override;
    void doubleclicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override;

private:
    w_ww_zonas_int &m_window;
};
