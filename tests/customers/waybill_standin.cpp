/*
 * Builds a small main window that code under test can find and open by name like the waybill form.
 * Registering puts the three-field data object and the window class into the runtime's registries;
 * opening registers first and then asks the window registry, so the constructor can refer to its
 * data object by name. The window then keeps each customer it is given, for a test to look at.
 */
#include "waybill_standin.h"

#include "runtime/datagrid/datagrid.h"
#include "runtime/datastore/dataobject.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/window_registry.h"

namespace customers_test {

namespace {

const QString kStandInObject = QStringLiteral("waybill_standin_fields");

rt::DataObject standInFields()
{
    rt::DataObjectBuilder b(kStandInObject, rt::Presentation::Freeform);
    b.band(QStringLiteral("detail"), 400);
    b.column(QStringLiteral("destino"), QStringLiteral("char(10)")).edit(10).tab(10).at(10, 10, 400, 76);
    b.column(QStringLiteral("remi_desc"), QStringLiteral("char(150)")).edit(150).tab(20).at(10, 100, 900, 76);
    b.column(QStringLiteral("cons_direccion"), QStringLiteral("char(150)")).edit(150).tab(30).at(10, 190, 900, 76);
    return b.build();
}

} // namespace

WaybillStandIn::WaybillStandIn() : rt::Window(Kind::Main)
{
    setUnitGeometry(0, 0, 1200, 600);
    dw_datos = new rt::DataGrid(this);
    dw_datos->setObjectName(QStringLiteral("dw_datos"));
    dw_datos->setDataObject(kStandInObject);
    // The grid has its data object by now, so the row gets that object's columns and SetColumn can
    // name one.
    dw_datos->InsertRow(0);
    dw_datos->SetColumn(QStringLiteral("destino"));
    rt::setUnitGeometry(dw_datos, QRect(0, 0, 1100, 500));
}

void WaybillStandIn::datosclientes(long customer)
{
    customersGiven << customer;
}

void registerWaybillStandIn()
{
    rt::registerDataObject(standInFields());
    rt::WindowRegistry::registerClass<WaybillStandIn>(QStringLiteral("w_abm_guias_int"));
}

} // namespace customers_test

namespace customers_test {

WaybillStandIn *openWaybillStandIn()
{
    registerWaybillStandIn();
    const rt::OpenResult opened = rt::WindowRegistry::open(QStringLiteral("w_abm_guias_int"));
    return opened.ok() ? qobject_cast<WaybillStandIn *>(opened.window.data()) : nullptr;
}

} // namespace customers_test
