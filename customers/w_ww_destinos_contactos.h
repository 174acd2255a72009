#pragma once

#include "customers/w_ww_contactos.h"

// The contact browse over the destination list: the same window, whose Seleccionar also knows
// "GUIASINT", which writes the chosen contact into the open waybill form.
class w_ww_destinos_contactos : public w_ww_contactos
{
    Q_OBJECT
public:
    w_ww_destinos_contactos();

protected:
    void cb_1_clicked() override;
};
