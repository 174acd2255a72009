#pragma once

#include "grid/u_base_datagrid.h"

class w_ww_guias_int;

// The waybill browse's list: a double-click on a row opens that waybill.
class w_ww_guias_int_dw_1 : public u_base_datagrid
{
    Q_OBJECT
public:
    explicit w_ww_guias_int_dw_1(w_ww_guias_int *window);

    void doubleclicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override;

private:
    w_ww_guias_int &m_window;
};
