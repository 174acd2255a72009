/*
 * Reads the stored waybill named by the form, turns each row found into a head and its amount
 * lines, and passes both to sendWaybill() over one back-office connection. Rows go in order and
 * the first failure ends the run with its own message, so the closing messages appear only when no
 * row failed.
 */
#include "waybills/waybill_transfer.h"

#include "migration/back_office.h"
#include "migration/migration_messages.h"
#include "migration/waybill_send.h"
#include "migration/waybill_split_dataobjects.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datastore/datastore.h"
#include "runtime/window/dialogs.h"

namespace {

// What every line of one waybill shares.
GuiaRavo headOf(const rt::DataStore &store, long row, const rt::DataGrid &form)
{
    GuiaRavo head;
    head.guia = store.GetItemString(row, QStringLiteral("guias_internacionales_guia"));
    head.fecha_guia = store.GetItemDate(row, QStringLiteral("guias_internacionales_fec_rec"));
    head.empresa = rt::Value(empresaDeSucursal(store.GetItemString(row, QStringLiteral("sucursal_fac"))));
    // the invoice as the screen shows it: an empty one means a credit sale
    head.factura = form.GetItemString(1, QStringLiteral("factura"));
    // A filled invoice keeps this 1. An empty string is sent as a null invoice with 2; a null one
    // skips the branch and keeps 1.
    head.condicion_venta = rt::Value(std::int32_t(1));
    if (!head.factura.isNull() && head.factura.toString().isEmpty()) {
        head.factura = rt::Value::null(rt::ValueType::String);
        head.condicion_venta = rt::Value(std::int32_t(2));
    }
    const rt::Value cliente = store.GetItemNumber(row, QStringLiteral("clientes_clientes"));
    // With no stored customer, 0 is sent and the screen's tax number and name describe the sender;
    // otherwise those two are not set here.
    if (cliente.isNull()) {
        head.cliente = rt::Value(rt::Decimal(0));
        head.ruc = form.GetItemString(1, QStringLiteral("remi_ruc"));
        head.cliente_nombre = form.GetItemString(1, QStringLiteral("remi_desc"));
    } else {
        head.cliente = rt::Value(rt::truncateToPlaces(cliente.toDecimal(), 0));
    }
    return head;
}

} // namespace

void transferWaybill(rt::DataGrid &form, rt::Transaction &sqlca)
{
    rt::DataStore store(kDsGuias);
    store.SetTransObject(&sqlca);
    // Amounts come from this stored copy, so unsaved changes to them on the form are not sent.
    store.Retrieve(form.GetItemString(1, 1));

    BackOffice office(sqlca);
    if (!office.connect()) {
        rt::messageBox(BackOffice::errorTitle, office.errorText());
        return;
    }
    int sent = 0;
    // Rows count from 1. When none was found the loop is skipped and sent stays 0, which selects
    // the last message.
    for (long row = 1; row <= store.RowCount(); ++row) {
        const GuiaRavo head = headOf(store, row, form);
        // Tested before the send, so a refused customer number causes no call for this row.
        if (!backOfficeHoldsCustomer(head.cliente)) {
            rt::messageBox(QStringLiteral("Atención"),
                           leftOutText(QStringLiteral("la guia"), QStringLiteral("las guias"),
                                       {head.guia.toString().trimmed()}),
                           rt::MessageIcon::Exclamation);
            return;
        }
        const WaybillSendOutcome outcome = sendWaybill(office, head, splitLinesOf(store, row));
        if (outcome != WaybillSendOutcome::Sent) {
            rt::messageBox(BackOffice::errorTitle,
                           unsentWaybillText(head.guia, outcome) + QStringLiteral("\nError: ") + office.errorText());
            return;
        }
        ++sent;
    }
    if (sent > 0)
        rt::messageBox(QString(), QStringLiteral("guias migradas"));
    else
        rt::messageBox(QString(), QStringLiteral("No se migró ninguna guía: la guía no está grabada o su ciudad no "
                                                 "figura entre las ciudades."));
}
