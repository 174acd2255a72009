#pragma once

#include "basewindows/maintenance_window.h"

class QPushButton;

// Ancestor of the maintenance forms that edit one record of one table in one grid. Column 1 of
// the grid's data object is the record's key: typing a key loads the record, or starts a new
// record carrying that key when nothing is on file. Aceptar saves with COMMIT (or ROLLBACK and a
// message) and starts afresh; Cerrar closes.
//
// A descendant gives dw_datos its data object and window size (with its own places, or the
// ancestor's arrangement through setFormSize), and extends or replaces the user
// events, the buttons' cb_*_clicked and the grid's dw_datos_* handlers by overriding them; every
// call between them reaches the most derived version.
class w_abm_simple : public MaintenanceWindow
{
    Q_OBJECT
public:
    w_abm_simple();

    // The column carrying the highlight colour; empty until the first focus change in the grid.
    QString ls_old_col;
    // The edit style of that column, as it was when the column was stored.
    QString ls_old_estilo;

    Q_INVOKABLE virtual void ue_buscar();
    Q_INVOKABLE virtual void ue_nuevo();
    Q_INVOKABLE virtual void ue_grabar();
    Q_INVOKABLE virtual void ue_borrar();
    Q_INVOKABLE virtual void ue_salir();
    Q_INVOKABLE virtual void ue_comprobar_campos();
    Q_INVOKABLE virtual int fn_comprobar_campos();

protected:
    void open() override;
    // The window at this size in layout units, arranged as the ancestor arranges its own: the grid
    // over the upper part, Aceptar and Cerrar side by side at the bottom right, the skin control
    // at the bottom left. A form whose places are given one by one sets them itself instead.
    void setFormSize(const QSize &units);

    // Highlights the current column while it is an edit or a masked edit.
    void dw_datos_itemfocuschanged(long row, const rt::GridObject &dwo) override;
    // Aceptar: ue_grabar.
    virtual void cb_1_clicked();
    // Cerrar: ue_salir.
    virtual void cb_4_clicked();

    QPushButton *cb_4 = nullptr;
    QPushButton *cb_1 = nullptr;

private:
    void createControls();
    void placeControls(const QSize &window);
};
