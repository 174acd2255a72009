/*
 * Gives maintenance forms a fixed frame, a master grid, a key lookup and the recovery from a
 * failed save. createMasterGrid must run before the grid is used, and it routes the grid's
 * callbacks to the dw_datos methods. A change in column 1 triggers ue_buscar, and lookUpKey loads
 * the record or starts a new one with that key. Errors gather in m_saveErrors until undoFailedSave
 * undoes the step and chooses what the clerk sees.
 */
#include "basewindows/maintenance_window.h"

#include <QFrame>

#include "globals/colours.h"
#include "basewindows/edit_conflict.h"
#include "basewindows/form_controls.h"
#include "basewindows/key_column.h"
#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "runtime/sql/sqlfailure.h"

MaintenanceWindow::MaintenanceWindow(const QSize &units) : rt::Window(Kind::Main)
{
    setFrameStyle({.titleBar = true, .controlMenu = true, .minimizeBox = true});
    setBackColor(colours::kFormGrey);
    setUnitGeometry(0, 0, units.width(), units.height());
    setCentered(true);
}

void MaintenanceWindow::createMasterGrid()
{
    dw_datos = formGrid(this, QStringLiteral("dw_datos"));
    dw_datos->setFrameShape(QFrame::NoFrame);
    dw_datos->onItemChanged = [this](long row, const rt::GridObject &dwo, const QString &data) {
        return dw_datos_itemchanged(row, dwo, data);
    };
    dw_datos->onDbError = [this](long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax,
                                 rt::Buffer buffer, long row) {
        return dw_datos_dberror(sqldbcode, sqlerrtext, sqlsyntax, buffer, row);
    };
    dw_datos->onItemFocusChanged = [this](long row, const rt::GridObject &dwo) {
        dw_datos_itemfocuschanged(row, dwo);
    };
    dw_datos->onItemError = [this](long row, const rt::GridObject &dwo, const QString &data) {
        return dw_datos_itemerror(row, dwo, data);
    };
}

long MaintenanceWindow::dw_datos_itemchanged(long, const rt::GridObject &, const QString &)
{
    if (dw_datos->GetColumn() == 1)
        triggerEvent(QStringLiteral("ue_buscar"));
    return 0;
}

long MaintenanceWindow::dw_datos_dberror(long, const QString &sqlerrtext, const QString &, rt::Buffer, long)
{
    return m_saveErrors.report(sqlerrtext);
}

void MaintenanceWindow::dw_datos_itemfocuschanged(long, const rt::GridObject &) {}

long MaintenanceWindow::dw_datos_itemerror(long, const rt::GridObject &, const QString &)
{
    return 0;
}

long MaintenanceWindow::lookUpKey()
{
    // Moves text still being edited into the row; otherwise the key read next could be the old
    // one.
    dw_datos->AcceptText();
    // Kept in a local because Retrieve replaces the row it came from, and a new record needs it
    // again.
    const rt::Value key = keyColumnValue(*dw_datos);
    const long rows = dw_datos->Retrieve(key);
    if (rows < 0) {
        showReadError();
    } else if (rows > 0) {
        commitSqlca();
    } else {
        triggerEvent(QStringLiteral("ue_nuevo"));
        // Set after ue_nuevo has run, so the key typed is what row 1 ends with.
        dw_datos->SetItem(1, 1, key);
    }
    dw_datos->SetFocus();
    return rows;
}

void MaintenanceWindow::failSave(const QString &text, const QString &dbError)
{
    // The general text is shown only when neither a conflict nor a lock wait explained the
    // failure.
    if (!undoFailedSave(dbError))
        showSaveFailure(text, dbError);
}

bool MaintenanceWindow::undoFailedSave(const QString &dbError)
{
    // Both take calls run before showHeld, even when there is a conflict, so the flag is cleared
    // and lock wait errors leave the queue instead of appearing in a second box.
    const bool conflict = m_saveErrors.takeEditConflict() || isEditConflict(dbError);
    const bool rowsHeld = m_saveErrors.takeLockWaitRanOut() || rt::isLockWaitRanOut(dbError);
    // The undo comes before any box, so no row stays locked while the clerk reads.
    undoSqlcaStep();
    m_saveErrors.showHeld();
    if (conflict)
        offerRereadAfterEditConflict([this] { rereadAfterEditConflict(); });
    else if (rowsHeld)
        showSaveStoppedAtLockWait();
    return conflict || rowsHeld;
}

void MaintenanceWindow::failSaveForEditConflict()
{
    // The answer is ignored; the call only clears the flag, so that a later save does not report
    // this conflict.
    m_saveErrors.takeEditConflict();
    undoSqlcaStep();
    m_saveErrors.showHeld();
    offerRereadAfterEditConflict([this] { rereadAfterEditConflict(); });
}

void MaintenanceWindow::rereadAfterEditConflict()
{
    // After a refused delete the record is only in the Delete buffer. Its key must be copied
    // before Reset empties the grid, then put in a fresh row 1, column 1, where keyColumnValue
    // reads it.
    if (dw_datos->RowCount() == 0 && dw_datos->DeletedCount() > 0) {
        const rt::Value key = dw_datos->GetItem(1, 1, rt::Buffer::Delete, true);
        dw_datos->Reset();
        dw_datos->InsertRow(0);
        dw_datos->SetItem(1, 1, key);
    }
    triggerEvent(QStringLiteral("ue_buscar"));
}
