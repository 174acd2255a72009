/*
 * Writes a picked customer or contact into the waybill form, found by its window name; both
 * functions answer true once the form is found, even if it has no grid.
 */
#include "customers/waybill_pick.h"

#include "basewindows/record_browse.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/window.h"
#include "runtime/window/window_registry.h"

namespace {

const QString kWaybillForm = QStringLiteral("w_abm_guias_int");

} // namespace

bool pickCustomerIntoWaybill(long customer)
{
    rt::Window *form = rt::WindowRegistry::find(kWaybillForm);
    if (!form)
        return false;
    rt::triggerEvent(form, QStringLiteral("datosclientes"), {QVariant::fromValue(customer)});
    if (rt::DataGrid *grid = openFormGrid(kWaybillForm))
        grid->SetColumn(QStringLiteral("remi_desc"));
    return true;
}

bool pickContactIntoWaybill(long contact)
{
    if (!rt::WindowRegistry::find(kWaybillForm))
        return false;
    if (rt::DataGrid *grid = openFormGrid(kWaybillForm)) {
        // The text goes in before the cursor moves: SetText writes to the current item, so after
        // SetColumn it would land in cons_direccion.
        grid->SetText(QString::number(contact));
        grid->SetColumn(QStringLiteral("cons_direccion"));
    }
    return true;
}
