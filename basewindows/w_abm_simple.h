#pragma once

#include "basewindows/held_db_errors.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/window.h"

class QFrame;
class QPushButton;
class WindowGrid;

// Ancestor of the maintenance forms that edit one record of one table in one grid. Column 1 of
// the grid's data object is the record's key: typing a key loads the record, or starts a new
// record carrying that key when nothing is on file. Aceptar saves with COMMIT (or ROLLBACK and a
// message) and starts afresh; Cerrar closes.
//
// A descendant gives dw_datos its data object and window size, and extends the user events and
// the grid's dw_datos_* handlers; every call between them reaches the most derived version.
class w_abm_simple : public rt::Window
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
    // Keeps the grid over the upper part and the buttons along the bottom.
    void resize(unsigned sizeType, int newWidth, int newHeight) override;

    virtual long dw_datos_itemchanged(long row, const rt::GridObject &dwo, const QString &data);
    virtual long dw_datos_dberror(long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax,
                                  rt::Buffer buffer, long row);
    virtual void dw_datos_itemfocuschanged(long row, const rt::GridObject &dwo);

    QFrame *ole_skin = nullptr;
    QPushButton *cb_4 = nullptr;
    QPushButton *cb_1 = nullptr;
    WindowGrid *dw_datos = nullptr;

    // The grids' database errors during a save, shown after its ROLLBACK.
    HeldDbErrors m_saveErrors;
    // ROLLBACK, then the held database errors, then "Error de grabacion" with the text given.
    void failSave(const QString &text);

private:
    void createControls();
};
