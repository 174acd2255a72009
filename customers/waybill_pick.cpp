#include "customers/waybill_pick.h"

#include "runtime/datagrid/datagrid.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/window.h"
#include "runtime/window/window_registry.h"

namespace {

const QString kWaybillForm = QStringLiteral("w_abm_guias_int");

rt::DataGrid *waybillGrid(rt::Window *form)
{
    return form->findChild<rt::DataGrid *>(QStringLiteral("dw_datos"));
}

} // namespace

bool pickCustomerIntoWaybill(long customer)
{
    rt::Window *form = rt::WindowRegistry::find(kWaybillForm);
    if (!form)
        return false;
    rt::triggerEvent(form, QStringLiteral("datosclientes"), {QVariant::fromValue(customer)});
    if (rt::DataGrid *grid = waybillGrid(form))
        grid->SetColumn(QStringLiteral("remi_desc"));
    return true;
}

bool pickContactIntoWaybill(long contact)
{
    rt::Window *form = rt::WindowRegistry::find(kWaybillForm);
    if (!form)
        return false;
    if (rt::DataGrid *grid = waybillGrid(form)) {
        grid->SetText(QString::number(contact));
        grid->SetColumn(QStringLiteral("cons_direccion"));
    }
    return true;
}
