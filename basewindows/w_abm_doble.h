#pragma once

#include "basewindows/held_db_errors.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/window.h"

class QFrame;
class QPushButton;
class WindowGrid;

// Ancestor of the maintenance forms that edit one master record with its detail rows: the master
// grid dw_datos (column 1 is the key) over the detail grid dw_detalles (column 1 carries the
// master key in every row). Typing a key loads both grids or starts a new record with that key;
// Aceptar writes master then detail in one transaction of sqlca; Enter in the detail adds a row.
//
// A descendant gives both grids their data objects and extends the user events (declared in the
// order descendants rely on) and the grids' handlers; every call reaches the most derived version.
class w_abm_doble : public rt::Window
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
    // Keeps the master over the detail (half its height) and the buttons along the bottom.
    void resize(unsigned sizeType, int newWidth, int newHeight) override;

    virtual long dw_datos_itemchanged(long row, const rt::GridObject &dwo, const QString &data);
    virtual long dw_datos_dberror(long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax,
                                  rt::Buffer buffer, long row);
    // The detail grid's key-down user event.
    virtual long dw_detalles_ue_nuevo_item(int key, unsigned keyflags);
    virtual long dw_detalles_dberror(long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax,
                                     rt::Buffer buffer, long row);

    QFrame *ole_skin = nullptr;
    QPushButton *cb_5 = nullptr;
    QPushButton *cb_4 = nullptr;
    QPushButton *cb_3 = nullptr;
    QPushButton *cb_2 = nullptr;
    QPushButton *cb_1 = nullptr;
    WindowGrid *dw_detalles = nullptr;
    WindowGrid *dw_datos = nullptr;

    // The grids' database errors during a save, shown after its ROLLBACK.
    HeldDbErrors m_saveErrors;
    // ROLLBACK, then the held database errors, then "Error de grabacion" with the text given.
    void failSave(const QString &text);

private:
    void createControls();
};
