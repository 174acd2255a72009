/*
 * Runs the form that edits a single agent. Opening first makes an empty row and then, if a number
 * was passed, puts it in the key and looks it up. cb_1_clicked checks the description and triggers
 * ue_grabar, which writes, commits, clears the form and closes it. The handlers address row 1 of
 * dw_datos throughout, so ue_nuevo must have run before them. Lookup, commit and undo come from
 * the ancestor.
 */
#include "parties/w_abm_agentes_int.h"

#include <QFrame>
#include <QPushButton>

#include "basewindows/blank_value.h"
#include "basewindows/key_column.h"
#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "parties/agent_dataobjects.h"
#include "runtime/datastore/datastore.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/virtual_keys.h"
#include "globals/globals.h"

namespace {

const QString kDescripcion = QStringLiteral("descripcion");
const QString kZona = QStringLiteral("zona");

void showError(const QString &text)
{
    rt::messageBox(QStringLiteral("Error"), text);
}

} // namespace

w_abm_agentes_int::w_abm_agentes_int()
{
    setWindowTitle(QStringLiteral("Agentes"));
    setUnitGeometry(0, 0, 1600, 604);
    dw_datos->setDataObject(kDwAbmAgentesInt);
    dw_detalles->setDataObject(kDwAbmZonasXAgentes);
    dw_detalles->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The child list belongs to the zona column of the data object set above, so it is asked for
    // after setDataObject; it needs its transaction before Retrieve can read.
    if (rt::DataStore *generalZones = dw_detalles->GetChild(kZona)) {
        generalZones->SetTransObject(sqlcaTransaction());
        generalZones->Retrieve();
    }
    cb_2->hide();
    cb_4->hide();
    rt::setUnitGeometry(ole_skin, QRect(178, 24, 146, 128));
    rt::setUnitGeometry(cb_5, QRect(1106, 364, 402, 112));
    rt::setUnitGeometry(cb_4, QRect(1239, 1820, 448, 112));
    rt::setUnitGeometry(cb_3, QRect(699, 1784, 402, 112));
    rt::setUnitGeometry(cb_2, QRect(224, 1772, 402, 112));
    rt::setUnitGeometry(cb_1, QRect(686, 364, 402, 112));
    rt::setUnitGeometry(dw_detalles, QRect(1728, 1344, 1422, 592));
    rt::setUnitGeometry(dw_datos, QRect(69, 84, 1445, 240));
    // the zones grid and Eliminar Item stay in the Tab chain although they lie outside the window
    applyTabOrder({{dw_datos, 10}, {dw_detalles, 20}, {cb_1, 30}, {cb_3, 40}, {cb_5, 50}, {cb_2, 0}, {cb_4, 0},
                   {ole_skin, 0}});
}

void w_abm_agentes_int::open()
{
    globals::skinBlock(this);
    // Creates row 1, into which the SetItem below writes the passed number.
    triggerEvent(QStringLiteral("ue_nuevo"));
    // Only a number actually passed is looked up: opened without one, the form starts a new
    // agent even while an agent 0 is on file.
    const rt::WindowParm &parameter = parm();
    if (parameter.kind() != rt::WindowParm::Kind::Number)
        return;
    dw_datos->SetItem(1, 1, rt::Value(rt::Decimal(static_cast<long long>(parameter.number()))));
    triggerEvent(QStringLiteral("ue_buscar"));
    dw_datos->SetColumn(1);
    dw_datos->SetFocus();
}

void w_abm_agentes_int::ue_nuevo()
{
    dw_datos->Reset();
    // Row 0 appends, so after Reset there is exactly one row, the row 1 that the other handlers
    // read and write.
    dw_datos->InsertRow(0);
    dw_datos->SetFocus();
}

void w_abm_agentes_int::ue_buscar()
{
    lookUpKey();
}

void w_abm_agentes_int::cb_1_clicked()
{
    // Text still in the edit control is not yet in the buffer; without AcceptText the check would
    // read the old description.
    dw_datos->AcceptText();
    dw_detalles->AcceptText();
    if (dw_datos->GetItemString(1, kDescripcion).isNull()) {
        showError(QStringLiteral("Debe especificar la descripcion del agente"));
        dw_datos->SetFocus();
        dw_datos->SetColumn(kDescripcion);
        return;
    }
    triggerEvent(QStringLiteral("ue_grabar"));
}

void w_abm_agentes_int::ue_grabar()
{
    const HeldDbErrors::Hold hold(m_saveErrors);
    dw_datos->AcceptText();
    // The second argument keeps the row marked as changed after a good write. If the commit then
    // fails, the next try still has something to write; ResetUpdate clears the marks only after
    // the commit.
    if (dw_datos->Update(true, false) != 1) {
        // the refused write is undone with its step; the agent stays as typed for another try
        if (!undoFailedSave())
            rt::messageBox(QStringLiteral("Error"), QStringLiteral("Ha ocurrido un error durante la grabación"),
                           rt::MessageIcon::StopSign);
        return;
    }
    if (!commitSave())
        return;
    dw_datos->ResetUpdate();
    triggerEvent(QStringLiteral("ue_nuevo"));
    triggerEvent(QStringLiteral("ue_salir"));
}

void w_abm_agentes_int::dw_detalles_getfocus()
{
    dw_datos->AcceptText();
    // Column 2 is descripcion: entering the zones with a blank description sends the focus back to
    // it.
    if (!isBlank(dw_datos->GetItemString(1, 2)))
        return;
    showError(QStringLiteral("La descripcion no puede ser nula"));
    dw_datos->SetColumn(2);
    dw_datos->SetFocus();
}

long w_abm_agentes_int::dw_detalles_ue_nuevo_item(int key, unsigned)
{
    // Any key stores the typed text; only Enter goes on to appendAfterFilledRow.
    dw_detalles->AcceptText();
    if (key != rt::vk::Enter)
        return 0;
    appendAfterFilledRow(dw_detalles, kZona, QStringLiteral("Debe zona para el agente"));
    return 0;
}

void w_abm_agentes_int::ue_borrar_item()
{
    removeDetailRow(kZona);
}
