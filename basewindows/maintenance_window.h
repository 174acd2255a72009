#pragma once

#include <QSize>

#include "basewindows/held_db_errors.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/window.h"

class QFrame;
class WindowGrid;

// What the two maintenance ancestors share: a main window with title bar, control menu and
// minimize box, grey until the skin block runs, opening centred; the master grid dw_datos, whose
// events run the virtual dw_datos_* members; and the steps of a save that failed.
class MaintenanceWindow : public rt::Window
{
    Q_OBJECT
protected:
    // A window of this size in layout units.
    explicit MaintenanceWindow(const QSize &units);

    // The master grid's events, for descendants to extend or replace. A change in column 1 (the
    // key) triggers ue_buscar; a database error is held while a save runs, otherwise shown at
    // once; a focus change and a refused value do nothing (0 lets the grid show its message).
    virtual long dw_datos_itemchanged(long row, const rt::GridObject &dwo, const QString &data);
    virtual long dw_datos_dberror(long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax,
                                  rt::Buffer buffer, long row);
    virtual void dw_datos_itemfocuschanged(long row, const rt::GridObject &dwo);
    virtual long dw_datos_itemerror(long row, const rt::GridObject &dwo, const QString &data);

    // Creates dw_datos (no border, bound to sqlca) with its events running the members above.
    void createMasterGrid();

    // The look-up of the forms that keep other windows' pending work: reads the record of the key
    // in row 1, column 1 of dw_datos. A failed read (undone alone by its savepoint) is reported,
    // a record found ends the read with COMMIT, a key not on file starts a new record (ue_nuevo)
    // carrying it. The master grid gets the focus; answers the rows read.
    long lookUpKey();

    // Undoes the save's step, then shows the held database errors, the database's reason when
    // given, and "Error de grabacion" with the text given. When another user changed or removed
    // the record meanwhile, the clerk is told so instead and asked whether to read it again; when
    // another user held a row it writes past the lock wait, one box says so and nothing else.
    void failSave(const QString &text, const QString &dbError = {});
    // The first half of failSave, for a form whose failed save shows a box of its own: undoes
    // the save's step and shows the held database errors; answers true when the save met another
    // user's change or rows held past the lock wait, which it has explained (the form's own box
    // is then left out).
    bool undoFailedSave(const QString &dbError = {});
    // Ends a save that the form itself found another user's change would spoil (a check of its
    // own before the writes): undone, and the clerk told as failSave tells a refused write.
    void failSaveForEditConflict();
    // Reads the record again after the clerk agreed to drop what they typed: by the key of row 1,
    // column 1 (ue_buscar), or of the record a refused delete removed from the grid.
    virtual void rereadAfterEditConflict();

    QFrame *ole_skin = nullptr;
    WindowGrid *dw_datos = nullptr;

    // The grids' database errors during a save, shown after its ROLLBACK.
    HeldDbErrors m_saveErrors;
};
