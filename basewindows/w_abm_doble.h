#pragma once

#include "basewindows/maintenance_window.h"

class QPushButton;

// Ancestor of the maintenance forms that edit one master record with its detail rows: the master
// grid dw_datos (column 1 is the key) over the detail grid dw_detalles (column 1 carries the
// master key in every row). Typing a key loads both grids or starts a new record with that key;
// Aceptar writes master then detail in one transaction of sqlca; Enter in the detail adds a row.
//
// A descendant gives both grids their data objects and extends or replaces, by overriding them,
// the user events (declared in the order descendants rely on), the buttons' cb_*_clicked and the
// grids' dw_* handlers; every call reaches the most derived version.
class w_abm_doble : public MaintenanceWindow
{
    Q_OBJECT
public:
    w_abm_doble();

    Q_INVOKABLE virtual void ue_buscar();
    Q_INVOKABLE virtual void ue_nuevo();
    Q_INVOKABLE virtual void ue_grabar();
    Q_INVOKABLE virtual void ue_asigna_clave();
    Q_INVOKABLE virtual void ue_borrar();
    Q_INVOKABLE virtual void ue_borrar_item();
    Q_INVOKABLE virtual void ue_nuevo_item();
    Q_INVOKABLE virtual void ue_salir();

protected:
    void open() override;

    // The detail grid's key-down user event.
    virtual long dw_detalles_ue_nuevo_item(int key, unsigned keyflags);
    virtual long dw_detalles_dberror(long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax,
                                     rt::Buffer buffer, long row);
    // Detail grid events the ancestor leaves empty, for descendants to fill.
    virtual void dw_detalles_getfocus();
    virtual void dw_detalles_buttonclicked(long row, long actionreturncode, const rt::GridObject &dwo);

    // The buttons: Aceptar runs ue_grabar, Eliminar ue_borrar, Eliminar Item ue_borrar_item,
    // Cancelar ue_nuevo, Cerrar ue_salir.
    virtual void cb_1_clicked();
    virtual void cb_2_clicked();
    virtual void cb_3_clicked();
    virtual void cb_4_clicked();
    virtual void cb_5_clicked();

    QPushButton *cb_5 = nullptr;
    QPushButton *cb_4 = nullptr;
    QPushButton *cb_3 = nullptr;
    QPushButton *cb_2 = nullptr;
    QPushButton *cb_1 = nullptr;
    WindowGrid *dw_detalles = nullptr;

    // Enter in a detail grid, as the forms extend it: when the current row has `column` filled,
    // a row is added, scrolled to and its `column` made current, and the new row is answered;
    // otherwise the box "Error" says `message`, the caret goes to `column`, and 0 is answered.
    long appendAfterFilledRow(WindowGrid *grid, const QString &column, const QString &message);
    // Eliminar Item, as the forms extend it: the current detail row goes (from the table at the
    // next save), the row above it becomes current, a new empty row when none is left, and the
    // caret goes to `column`.
    void removeDetailRow(const QString &column);
    // For the forms that offer only Aceptar, Eliminar Item and Cerrar: Eliminar and Cancelar are
    // hidden and out of the Tab chain (master, detail, Aceptar, Eliminar Item, Cerrar).
    void offerThreeButtons();

private:
    void createControls();
    // The window is 3771 by 2548 units: the master at the top, the detail below it, the five
    // buttons in one row near the bottom. A form that changes its size places what it shows.
    void placeControls();
};
