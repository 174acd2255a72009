#pragma once

#include <QList>

#include "runtime/window/window.h"

namespace rt {
class DataGrid;
}

namespace customers_test {

// Stands for the waybill form where the browses' picks meet it: a window registered as
// w_abm_guias_int with the function datosclientes (recording each customer it is given) and the
// one-row grid dw_datos with the sender's name, the destination contact and the consignee
// address.
class WaybillStandIn : public rt::Window
{
    Q_OBJECT
public:
    WaybillStandIn();

    Q_INVOKABLE void datosclientes(long customer);

    rt::DataGrid *dw_datos = nullptr;
    QList<long> customersGiven;
};

void registerWaybillStandIn();

// Opens the stand-in; null when it cannot be opened.
WaybillStandIn *openWaybillStandIn();

} // namespace customers_test
