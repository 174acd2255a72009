#pragma once

#include "grid/u_base_datagrid.h"

class w_ww_paises;

// The country browse's list: a base grid over dw_ww_paises; a double-click on a row opens the
// country form on that row's country.
class w_ww_paises_dw_1 : public u_base_datagrid
{
    Q_OBJECT
public:
    explicit w_ww_paises_dw_1(w_ww_paises *window);

    void doubleclicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override;

private:
    w_ww_paises &m_window;
};
