#pragma once

#include "basewindows/w_abm_doble.h"

// The form of one agent abroad: looks the agent up by the number typed or passed, starts a new
// agent under a number not on file, and saves the agent (closing once it is committed). The
// zones grid of the master-and-detail ancestor lies outside the window's area with its own
// handlers; its rows are never read from or written to the database.
class w_abm_agentes_int : public w_abm_doble
{
    Q_OBJECT
public:
    w_abm_agentes_int();

    void ue_buscar() override;
    void ue_nuevo() override;
    void ue_grabar() override;
    void ue_borrar_item() override;

protected:
    void open() override;
    long dw_detalles_ue_nuevo_item(int key, unsigned keyflags) override;
    void dw_detalles_getfocus() override;
    void cb_1_clicked() override;
};
