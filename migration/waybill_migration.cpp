#include "migration/waybill_migration.h"

#include "migration/back_office.h"
#include "migration/main_read.h"
#include "migration/migration_messages.h"
#include "migration/waybill_lines.h"
#include "migration/waybill_split_dataobjects.h"
#include "runtime/datastore/datastore.h"

namespace {

// The values every line of the waybill in `row` shares.
GuiaRavo guiaDeFila(const rt::DataStore &guias, long row)
{
    GuiaRavo g;
    g.guia = guias.GetItemString(row, QStringLiteral("guias_internacionales_guia"));
    const rt::Value cliente = guias.GetItemNumber(row, QStringLiteral("clientes_clientes"));
    g.cliente = rt::Value(cliente.isNull() ? std::int32_t(0) : cliente.toLong());
    g.fecha_guia = guias.GetItemDate(row, QStringLiteral("guias_internacionales_fec_rec"));
    g.empresa = rt::Value(empresaDeSucursal(guias.GetItemString(row, QStringLiteral("sucursal_fac"))));
    return g;
}

QList<WaybillLine> lineasDeFila(const rt::DataStore &guias, long row)
{
    return waybillLines(guias.GetItemDecimal(row, QStringLiteral("gravado")),
                        guias.GetItemDecimal(row, QStringLiteral("exento")),
                        guias.GetItemDecimal(row, QStringLiteral("seguro")),
                        guias.GetItemDecimal(row, QStringLiteral("otros")));
}

} // namespace

void migrarGuias(rt::Transaction &sqlca, const rt::Value &cod, const rt::Value &ini, const rt::Value &fin)
{
    rt::DataStore guias(kRptDemoTotalOriginal);
    if (const std::optional<QString> failure = retrieveFromMain(guias, sqlca, {ini, fin, cod})) {
        showSqlError(*failure);
        return;
    }
    const long total = guias.RowCount();
    showOutcome(QString::number(total));
    BackOffice office(sqlca);
    if (!office.connect()) {
        showSqlError(office.errorText());
        return;
    }
    for (long row = 1; row <= total; ++row) {
        GuiaRavo guia = guiaDeFila(guias, row);
        const QList<WaybillLine> lineas = lineasDeFila(guias, row);
        for (qsizetype n = 0; n < lineas.size(); ++n) {
            guia.item = rt::Value(std::int32_t(lineas[n].item));
            guia.producto = rt::Value(lineas[n].producto);
            guia.precio_venta_iva = lineas[n].total;
            if (office.insertarGuia(guia) && office.commit())
                continue;
            const QString failure = office.errorText();
            showSqlError(failure);
            showOutcome(QStringLiteral("Migración interrumpida: se enviaron %1 de %2 guias. La guia %3 quedó con %4 de sus "
                                       "%5 lineas; las guias siguientes no se enviaron.\nError: %6")
                            .arg(row - 1)
                            .arg(total)
                            .arg(guia.guia.toString().trimmed())
                            .arg(n)
                            .arg(lineas.size())
                            .arg(failure));
            return;
        }
    }
    showOutcome(QStringLiteral("guias migradas"));
}
