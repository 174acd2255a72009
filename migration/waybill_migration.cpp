/*
 * Reads a period's waybills from the main database into a store, then sends them one after another
 * through a single back-office connection. A row passes through guiaDeFila() for its shared
 * values, the customer number check, and sendWaybill() with its amount lines. Rows that fail the
 * check are collected and skipped, while a failed send ends the run. Waybills sent before that
 * stay in the back office, since they were committed one by one.
 */
#include "migration/waybill_migration.h"

#include "migration/back_office.h"
#include "migration/main_read.h"
#include "migration/migration_messages.h"
#include "migration/waybill_lines.h"
#include "migration/waybill_send.h"
#include "migration/waybill_split_dataobjects.h"
#include "runtime/datastore/datastore.h"

namespace {

// The values every line of the waybill in `row` shares.
GuiaRavo guiaDeFila(const rt::DataStore &guias, long row)
{
    // Item, product and amount are left for sendWaybill() to set line by line.
    GuiaRavo g;
    g.guia = guias.GetItemString(row, QStringLiteral("guias_internacionales_guia"));
    const rt::Value cliente = guias.GetItemNumber(row, QStringLiteral("clientes_clientes"));
    // Waybills without a customer row have a null here because of the query's left join.
    g.cliente = rt::Value(rt::truncateToPlaces(cliente.toDecimal(), 0));   // a null is customer 0
    g.fecha_guia = guias.GetItemDate(row, QStringLiteral("guias_internacionales_fec_rec"));
    g.empresa = rt::Value(empresaDeSucursal(guias.GetItemString(row, QStringLiteral("sucursal_fac"))));
    return g;
}

} // namespace

void migrarGuias(rt::Transaction &sqlca, const rt::Value &cod, const rt::Value &ini, const rt::Value &fin)
{
    rt::DataStore guias(kRptDemoTotalOriginal);
    // The arguments go in the order rpt_demo_total_original declares them, ini, fin, cod, which is
    // not the order of this function's parameters.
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
    QStringList leftOut;
    // Gives the left-out list with a leading line break, or an empty string, so it can be appended
    // to a closing text unconditionally.
    const auto notSent = [&leftOut] {
        if (leftOut.isEmpty())
            return QString();
        return QStringLiteral("\n") + leftOutText(QStringLiteral("la guia"), QStringLiteral("las guias"), leftOut);
    };
    int sent = 0;
    for (long row = 1; row <= total; ++row) {
        const GuiaRavo guia = guiaDeFila(guias, row);
        // Checked before sending, so a number out of range costs its own waybill and does not stop
        // the run.
        if (!backOfficeHoldsCustomer(guia.cliente)) {
            leftOut << guia.guia.toString().trimmed();
            continue;
        }
        const WaybillSendOutcome outcome = sendWaybill(office, guia, splitLinesOf(guias, row));
        if (outcome == WaybillSendOutcome::Sent) {
            ++sent;
            continue;
        }
        // one box: what went, what the back office kept of this waybill, and why
        const QString rest = row < total ? QStringLiteral(" Las guias siguientes no se enviaron.") : QString();
        // The count leaves out skipped rows: if one of the first three was left out and row 4 of
        // 10 fails, the box says 2 of 10. The list of skipped waybills is added here too, because
        // this return bypasses the closing box.
        showSqlError(QStringLiteral("Migración interrumpida: se enviaron %1 de %2 guias. %3%4\nError: %5")
                         .arg(QString::number(sent), QString::number(total), unsentWaybillText(guia.guia, outcome),
                              rest, office.errorText())
                     + notSent());
        return;
    }
    if (!leftOut.isEmpty()) {
        // Reached when no send failed, hence the empty FailureCount: 10 read and 2 left out give
        // "Se enviaron 8 de 10 guias." followed by the list.
        showOutcome(sentSummary(QStringLiteral("guias"), sent, int(total), FailureCount()) + notSent());
        return;
    }
    showOutcome(QStringLiteral("guias migradas"));
}
