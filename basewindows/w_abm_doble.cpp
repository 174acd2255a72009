/*
 * Runs a form that edits one master record together with its detail rows. ue_buscar looks up the
 * typed key and either fills both grids or starts a new record; ue_grabar stamps the key on the
 * details, writes both grids and ends with a single COMMIT. The grids' change flags are cleared
 * only after that COMMIT, so a failed save can be sent again. Deleting follows the same path:
 * ue_borrar removes the master row and leaves the writing to ue_grabar.
 */
#include "basewindows/w_abm_doble.h"

#include <QFrame>
#include <QPushButton>

#include "basewindows/form_controls.h"
#include "basewindows/key_column.h"
#include "basewindows/maintenance_layout.h"
#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/virtual_keys.h"
#include "globals/globals.h"
#include "startup/f_captura_error.h"

namespace {

using maintenance_layout::kMasterDetailWindow;
// The master's height: a one-row record above the detail.
constexpr int kMasterHeight = 400;

} // namespace

w_abm_doble::w_abm_doble() : MaintenanceWindow(kMasterDetailWindow)
{
    setWindowTitle(QStringLiteral("Untitled"));
    // The controls must exist before they are placed: placeControls copies the button pointers,
    // which are null until createControls has run.
    createControls();
    placeControls();
}

void w_abm_doble::createControls()
{
    ole_skin = globals::addSkinControl(this, QRect(0, 0, 146, 128));
    cb_5 = formButton(this, QStringLiteral("cb_5"), QStringLiteral("Cerrar"));
    cb_4 = formButton(this, QStringLiteral("cb_4"), QStringLiteral("Cancelar"));
    cb_3 = formButton(this, QStringLiteral("cb_3"), QStringLiteral("Eliminar Item"));
    cb_2 = formButton(this, QStringLiteral("cb_2"), QStringLiteral("Eliminar"));
    cb_1 = formButton(this, QStringLiteral("cb_1"), QStringLiteral("Aceptar"));

    dw_detalles = formGrid(this, QStringLiteral("dw_detalles"));
    // The grid's handlers are lambdas that call virtual methods, so a descendant's override is
    // reached although the handlers are installed while the ancestor is still being constructed.
    dw_detalles->setKeyDownHandler([this](int key, unsigned keyflags) { return dw_detalles_ue_nuevo_item(key, keyflags); });
    dw_detalles->onDbError = [this](long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax,
                                    rt::Buffer buffer, long row) {
        return dw_detalles_dberror(sqldbcode, sqlerrtext, sqlsyntax, buffer, row);
    };
    dw_detalles->onGetFocus = [this] { dw_detalles_getfocus(); };
    // a button in a detail row may save (the zone form's cities do): a step as a button's click is
    dw_detalles->onButtonClicked = [this](long row, long actionreturncode, const rt::GridObject &dwo) {
        const SqlcaStep step;
        dw_detalles_buttonclicked(row, actionreturncode, dwo);
    };

    createMasterGrid();

    applyTabOrder({{ole_skin, 10}, {cb_5, 20}, {cb_4, 20}, {cb_3, 20}, {cb_2, 20}, {cb_1, 20},
                   {dw_detalles, 10}, {dw_datos, 60}});

    connectStepClick(cb_1, this, [this] { cb_1_clicked(); });
    connectStepClick(cb_2, this, [this] { cb_2_clicked(); });
    connectStepClick(cb_3, this, [this] { cb_3_clicked(); });
    connectStepClick(cb_4, this, [this] { cb_4_clicked(); });
    connectStepClick(cb_5, this, [this] { cb_5_clicked(); });
}

void w_abm_doble::placeControls()
{
    using namespace maintenance_layout;
    const struct
    {
        QPushButton *button;
        int x;
    } row[] = {{cb_1, 247}, {cb_2, 686}, {cb_3, 1138}, {cb_4, 1609}, {cb_5, 3099}};
    for (const auto &place : row)
        rt::setUnitGeometry(place.button, QRect(QPoint(place.x, kMasterDetailButtonTop), kFormButton));
    const int width = formRight(kMasterDetailWindow.width()) - kMargin;
    rt::setUnitGeometry(dw_datos, QRect(kMargin, kMargin, width, kMasterHeight));
    // The detail takes what the master leaves: raising kMasterHeight by 100 moves the detail's top
    // down by 100 and makes it 100 shorter, its bottom edge staying put.
    const int detailTop = kMargin + kMasterHeight + kGridGap;
    const int detailHeight = formGridsBottom(kMasterDetailWindow.height()) - detailTop;
    rt::setUnitGeometry(dw_detalles, QRect(kMargin, detailTop, width, detailHeight));
}

void w_abm_doble::offerThreeButtons()
{
    cb_2->hide();
    cb_4->hide();
    // Replaces the order set by createControls, so a descendant calls this after the ancestor's
    // constructor has finished.
    applyTabOrder({{dw_datos, 1}, {dw_detalles, 2}, {cb_1, 3}, {cb_3, 4}, {cb_5, 5}, {cb_2, 0}, {cb_4, 0}});
}

void w_abm_doble::open()
{
    globals::skinBlock(this);
    ue_nuevo();
}

void w_abm_doble::ue_buscar()
{
    // Stores an edit still pending in the key cell; without it the lookup would use the previous
    // key.
    dw_datos->AcceptText();
    // The key is kept in a local value because both Retrieve and ue_nuevo replace the row it was
    // read from.
    const rt::Value lavalor1 = keyColumnValue(*dw_datos);
    long licant_filas = dw_datos->Retrieve(lavalor1);
    if (licant_filas > 0) {
        licant_filas = dw_detalles->Retrieve(lavalor1);
        if (licant_filas < 0) {
            rollbackSqlca();
            showReadError();
        } else if (licant_filas > 0) {
            commitSqlca();
        } else {
            dw_detalles->InsertRow(0);   // one empty detail row ready for typing
        }
    } else if (licant_filas == 0) {
        // not on file: a new record that already carries the typed key
        ue_nuevo();
        // With 125 typed and nothing on file, ue_nuevo has just left an empty row 1, and this puts
        // 125 back into its key column.
        dw_datos->SetItem(1, 1, lavalor1);
    } else {
        rollbackSqlca();
        showReadError();
    }
    dw_datos->SetFocus();
}

// Shared by opening, Cancelar, a key not on file and the end of a successful save. It asks nothing
// before dropping what the grids hold.
void w_abm_doble::ue_nuevo()
{
    dw_datos->Reset();
    dw_detalles->Reset();
    dw_datos->InsertRow(0);
    dw_detalles->InsertRow(0);
    dw_datos->SetFocus();
}

void w_abm_doble::ue_grabar()
{
    // Lives until the method returns, by whichever exit, so errors reported by either grid's
    // Update fall within the hold.
    const HeldDbErrors::Hold hold(m_saveErrors);
    dw_datos->AcceptText();
    // After ue_borrar the master has no row and so no key to hand down; the stamping is then
    // skipped.
    if (dw_datos->RowCount() > 0)
        ue_asigna_clave();
    // The master goes first, so a new record exists before the detail rows that carry its key. The
    // false leaves the change flags standing after a successful write.
    if (dw_datos->Update(true, false) != 1)
        return failSave(kSaveErrorText);
    if (dw_detalles->Update(true, false) != 1) {
        // also undoes this save's master writes; both grids keep their changes for a retry
        return failSave(kDetailSaveErrorText);
    }
    if (!commitSave())
        return; // nothing was stored: both grids keep their rows and change flags for a retry
    // Only now is the data stored. Clearing the flags before the COMMIT would leave a retry with
    // nothing to send if the server refused it.
    dw_datos->ResetUpdate();
    dw_detalles->ResetUpdate();
    ue_nuevo();
}

void w_abm_doble::ue_asigna_clave()
{
    dw_datos->AcceptText();
    dw_detalles->AcceptText();
    const rt::Value lavalor1 = keyColumnValue(*dw_datos);
    // Rows count from 1. With master key 7 and three rows, the last an untouched placeholder, rows
    // 1 and 2 receive 7 and row 3 is passed over. Rows loaded earlier are stamped too, so they
    // follow a changed master key.
    for (long i = 1; i <= dw_detalles->RowCount(); ++i) {
        // A row still untouched since it was added is an empty placeholder: stamping the key
        // would make it a row to insert holding nothing but the key.
        if (dw_detalles->GetRowStatus(i) == rt::ItemStatus::New)
            continue;
        dw_detalles->SetItem(i, 1, lavalor1);
    }
}

void w_abm_doble::ue_borrar()
{
    if (!confirmDelete())
        return;
    // This only removes the row from the grid; the table changes when ue_grabar writes it.
    dw_datos->DeleteRow(0);
    ue_grabar();
}

void w_abm_doble::ue_borrar_item()
{
    dw_detalles->DeleteRow(dw_detalles->GetRow());
    // the grid always offers a row to type into
    if (dw_detalles->GetRow() < 1)
        dw_detalles->InsertRow(0);
}

// Enter does not come here: it adds its row through dw_detalles_ue_nuevo_item.
void w_abm_doble::ue_nuevo_item() {}

long w_abm_doble::appendAfterFilledRow(WindowGrid *grid, const QString &column, const QString &message)
{
    const long current = grid->GetRow();
    // The row test must come first, so that no item is read when there is no current row. Only
    // null counts as empty: a column holding 0 passes as filled.
    if (current < 1 || grid->GetItem(current, column).isNull()) {
        rt::messageBox(QStringLiteral("Error"), message);
        grid->SetColumn(column);
        return 0;
    }
    const long added = grid->InsertRow(0);
    grid->AcceptText();
    grid->ScrollToRow(added);
    grid->SetRow(added);
    grid->SetColumn(column);
    grid->SetFocus();
    return added;
}

void w_abm_doble::removeDetailRow(const QString &column)
{
    // The number is taken before the deletion changes the current row. Deleting row 3 of 4 makes
    // row 2 current; deleting row 1 while others remain leaves the grid's own choice of row.
    const long row = dw_detalles->GetRow();
    dw_detalles->DeleteRow(row);
    if (dw_detalles->GetRow() < 1) {
        dw_detalles->InsertRow(0);
        dw_detalles->SetRow(1);
    } else if (row > 1) {
        dw_detalles->SetRow(row - 1);
    }
    dw_detalles->SetColumn(column);
    dw_detalles->SetFocus();
}

void w_abm_doble::ue_salir()
{
    closeWindow();
}

// Adds a row without looking at the current one; a form that wants a column filled first overrides
// this and uses appendAfterFilledRow.
long w_abm_doble::dw_detalles_ue_nuevo_item(int key, unsigned)
{
    if (key == rt::vk::Enter) {
        // The grid drops an edit still pending when rows are added: store what the user typed
        // in the current row first, or Enter would lose it.
        dw_detalles->AcceptText();
        dw_detalles->InsertRow(0);
    }
    return 0;
}

long w_abm_doble::dw_detalles_dberror(long, const QString &sqlerrtext, const QString &, rt::Buffer, long)
{
    // rollbackSave shows held errors after the step is undone, so no lock waits on an open box.
    return m_saveErrors.report(sqlerrtext);
}

void w_abm_doble::dw_detalles_getfocus() {}

void w_abm_doble::dw_detalles_buttonclicked(long, long, const rt::GridObject &) {}

void w_abm_doble::cb_1_clicked()
{
    ue_grabar();
}

void w_abm_doble::cb_2_clicked()
{
    ue_borrar();
}

void w_abm_doble::cb_3_clicked()
{
    ue_borrar_item();
}

void w_abm_doble::cb_4_clicked()
{
    // Starts an empty record; the one that was on screen is not read again.
    ue_nuevo();
}

void w_abm_doble::cb_5_clicked()
{
    ue_salir();
}
