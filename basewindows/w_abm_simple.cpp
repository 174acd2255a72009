/*
 * Runs a form that edits one record in a single grid, from typing its key to storing it. ue_buscar
 * loads the record or starts a new one, ue_grabar writes and commits it and then empties the form,
 * and ue_borrar passes through that same save. Change flags survive the write and are cleared only
 * after the COMMIT. Separately, focus changes move a highlight between columns, with ls_old_col
 * remembering where it was last put.
 */
#include "basewindows/w_abm_simple.h"

#include <QFrame>
#include <QPushButton>

#include "globals/colours.h"
#include "basewindows/form_controls.h"
#include "basewindows/key_column.h"
#include "basewindows/maintenance_layout.h"
#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "globals/globals.h"
#include "startup/f_captura_error.h"

namespace {

// Kept as decimal text because the colours are joined into the Modify expressions below.
const QString kHighlight = QString::number(colours::kFocusGrey);
const QString kNormal = QString::number(colours::kWhite);

constexpr QSize kWindow(2500, 1600);

} // namespace

w_abm_simple::w_abm_simple() : MaintenanceWindow(kWindow)
{
    createControls();
    placeControls(kWindow);
}

void w_abm_simple::createControls()
{
    // The place is left empty because placeControls works it out from the window's size.
    ole_skin = globals::addSkinControl(this, QRect());
    cb_4 = formButton(this, QStringLiteral("cb_4"), QStringLiteral("Cerrar"));
    cb_1 = formButton(this, QStringLiteral("cb_1"), QStringLiteral("Aceptar"));

    createMasterGrid();

    setDefaultButton(cb_1);
    setCancelButton(cb_4);
    applyTabOrder({{dw_datos, 10}, {cb_1, 20}, {cb_4, 30}, {ole_skin, 0}});

    connectStepClick(cb_1, this, [this] { cb_1_clicked(); });
    connectStepClick(cb_4, this, [this] { cb_4_clicked(); });
}

void w_abm_simple::setFormSize(const QSize &units)
{
    setUnitGeometry(0, 0, units.width(), units.height());
    placeControls(units);
}

void w_abm_simple::placeControls(const QSize &window)
{
    using namespace maintenance_layout;
    rt::setUnitGeometry(dw_datos, QRect(kMargin, kMargin, formRight(window.width()) - kMargin,
                                        formGridsBottom(window.height()) - kMargin));
    // Positions count from the right edge: 0 is Cerrar at the corner, 1 is Aceptar to its left.
    rt::setUnitGeometry(cb_1, formButtonFromRight(1, window));
    rt::setUnitGeometry(cb_4, formButtonFromRight(0, window));
    rt::setUnitGeometry(ole_skin, QRect(kMargin, formButtonTop(window.height()), 146, 128));
}

void w_abm_simple::open()
{
    globals::skinBlock(this);
    ue_nuevo();
}

void w_abm_simple::ue_buscar()
{
    dw_datos->AcceptText();
    // Copied out before Retrieve, since a key not on file is put back after ue_nuevo has emptied
    // the grid.
    const rt::Value key = keyColumnValue(*dw_datos);
    const long licant_filas = dw_datos->Retrieve(key);
    if (licant_filas < 0) {
        rollbackSqlca();
        showReadError();
    } else if (licant_filas > 0) {
        commitSqlca();
    } else {
        // not on file: a new record that already carries the typed key
        ue_nuevo();
        dw_datos->SetItem(1, 1, key);
    }
    dw_datos->SetFocus();
}

void w_abm_simple::ue_nuevo()
{
    dw_datos->Reset();
    dw_datos->InsertRow(0);
    dw_datos->SetFocus();
}

void w_abm_simple::cb_1_clicked()
{
    ue_grabar();
}

void w_abm_simple::cb_4_clicked()
{
    ue_salir();
}

void w_abm_simple::ue_grabar()
{
    const HeldDbErrors::Hold hold(m_saveErrors);
    dw_datos->AcceptText();
    // The false keeps the change flags after a successful write, in case the COMMIT is then
    // refused.
    if (dw_datos->Update(true, false) != 1) {
        // the user's data and its change flags stay, so Aceptar can send them again
        return failSave(kSaveErrorText);
    }
    if (!commitSave())
        return; // nothing was stored: the form keeps the input as after a failed update
    dw_datos->ResetUpdate();
    ue_nuevo();
}

void w_abm_simple::ue_borrar()
{
    if (!confirmDelete())
        return;
    // Only the grid loses the row here; the save that follows removes it from the table.
    dw_datos->DeleteRow(0);
    ue_grabar();
}

void w_abm_simple::ue_salir()
{
    closeWindow();
}

// ue_grabar calls neither this nor fn_comprobar_campos, so overriding them does not by itself stop
// a save.
void w_abm_simple::ue_comprobar_campos() {}

int w_abm_simple::fn_comprobar_campos()
{
    return 1;
}

void w_abm_simple::dw_datos_itemfocuschanged(long, const rt::GridObject &dwo)
{
    const QString ls_nombre_columna = dwo.name;
    const QString estilo = dw_datos->Describe(ls_nombre_columna + QStringLiteral(".Edit.Style"));
    if (ls_old_col.isEmpty()) {
        // the first focus change highlights whatever the column's style
        ls_old_col = ls_nombre_columna;
        ls_old_estilo = estilo;
        dw_datos->Modify(ls_nombre_columna + QStringLiteral(".Background.Color = '") + kHighlight + QStringLiteral("' "));
        return;
    }
    // The old column is cleared before the new one is coloured: when both are the same column, the
    // highlight must be what remains.
    dw_datos->Modify(ls_old_col + QStringLiteral(".Background.Color =  '") + kNormal + QStringLiteral("' "));
    // Going from edit column A to a checkbox B and on to edit column C, A turns white at B, B gets
    // no colour and ls_old_col stays A; at C, A is whitened again and C turns grey.
    if (estilo == QLatin1String("editmask") || estilo == QLatin1String("edit")) {
        dw_datos->Modify(ls_nombre_columna + QStringLiteral(".Background.Color =  '") + kHighlight
                         + QStringLiteral("' "));
        ls_old_col = ls_nombre_columna;
        ls_old_estilo = estilo;
    }
}
