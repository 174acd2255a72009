/*
 * Copies customers from the main database to the back office: the rows are read into a datastore,
 * then each is turned into a ClienteRavo, range-checked, sent and committed before the next. One
 * update over the back-office table follows, and the closing box depends on the failures and
 * left-out numbers gathered on the way. The row conversion reads by the column names declared in
 * ds_clientes(), so the two must change together.
 */
#include "migration/customer_migration.h"

#include "migration/back_office.h"
#include "migration/main_read.h"
#include "migration/migration_messages.h"
#include "runtime/datastore/datastore.h"
#include "runtime/value/decimal.h"

namespace {

// What every customer is sent with, whatever the main database holds for it.
const rt::Decimal kLimiteCredito(50000000);
constexpr std::int32_t kMorosidadDiasBloqueo = 60;

ClienteRavo clienteDeFila(const rt::DataStore &clientes, long row)
{
    ClienteRavo c;
    const rt::Value numero = clientes.GetItemNumber(row, QStringLiteral("clientes"));
    // A missing number stays a null Decimal instead of going through toDecimal();
    // backOfficeHoldsCustomer() lets a null pass, so such a row is still sent.
    c.cliente = numero.isNull() ? rt::Value::null(rt::ValueType::Decimal)
                                : rt::Value(rt::truncateToPlaces(numero.toDecimal(), 0));
    c.descripcion = clientes.GetItemString(row, QStringLiteral("clientes_descripcion"));
    const RucPartes ruc = splitRuc(clientes.GetItemString(row, QStringLiteral("clientes_ruc")));
    c.documento = ruc.documento;
    c.digito_verificador = ruc.digito_verificador;
    c.direccion = clientes.GetItemString(row, QStringLiteral("clientes_direccion"));
    c.telefono = clientes.GetItemString(row, QStringLiteral("clientes_telefono"));
    c.celular = clientes.GetItemString(row, QStringLiteral("clientes_celular"));
    c.email = clientes.GetItemString(row, QStringLiteral("clientes_mail"));
    c.limite_credito = rt::Value(kLimiteCredito);
    c.morosidad_dias_bloqueo = rt::Value(kMorosidadDiasBloqueo);
    c.pago_iva = rt::Value(pagoIva(clientes.GetItemString(row, QStringLiteral("iva"))));
    return c;
}

} // namespace

rt::DataObject ds_clientes()
{
    rt::DataObjectBuilder b(kDsClientes, rt::Presentation::Tabular);
    // DISTINCT compares all eight selected columns: two rows with the same customer number but
    // different phones both remain, and both are sent.
    b.select(QStringLiteral("SELECT DISTINCT clientes.clientes, clientes.descripcion, clientes.ruc, clientes.direccion, "
                            "clientes.telefono, clientes.celular, clientes.mail, clientes.iva FROM public.clientes"))
        .band(QStringLiteral("detail"), 80);
    const struct { const char *name; const char *type; const char *db; } columns[] = {
        {"clientes", "decimal(0)", "clientes.clientes"},
        {"clientes_descripcion", "char(150)", "clientes.descripcion"},
        {"clientes_ruc", "char(15)", "clientes.ruc"},
        {"clientes_direccion", "char(75)", "clientes.direccion"},
        {"clientes_telefono", "char(15)", "clientes.telefono"},
        {"clientes_celular", "char(15)", "clientes.celular"},
        {"clientes_mail", "char(75)", "clientes.mail"},
        {"iva", "char(1)", "clientes.iva"},
    };
    for (const auto &c : columns)
        b.column(QString::fromLatin1(c.name), QString::fromLatin1(c.type)).db(QString::fromLatin1(c.db));
    return b.build();
}

RucPartes splitRuc(const rt::Value &ruc)
{
    if (ruc.isNull())
        return {rt::Value::null(rt::ValueType::String), rt::Value::null(rt::ValueType::String)};
    const QString text = ruc.toString();
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return {rt::Value(text), rt::Value(text.left(1))};
    // Later dashes are ignored: "123-45-6" gives "123" and "4". A leading dash leaves the document
    // empty, so "-5" gives "" and "5".
    return {rt::Value(text.left(dash)), rt::Value(text.mid(dash + 1, 1))};
}

void migrarClientes(rt::Transaction &sqlca)
{
    // The rows are read before the back office is contacted, so a failed read ends the press
    // without opening a connection there.
    rt::DataStore clientes(kDsClientes);
    if (const std::optional<QString> failure = retrieveFromMain(clientes, sqlca, {})) {
        showSqlError(*failure);
        return;
    }
    BackOffice office(sqlca);
    if (!office.connect()) {
        showSqlError(office.errorText());
        return;
    }
    FailureCount failures;
    QStringList leftOut;
    // Captures by reference, so each call lists the numbers left out up to that moment; with none
    // it returns an empty text that can be appended unconditionally.
    const auto notSent = [&leftOut] {
        if (leftOut.isEmpty())
            return QString();
        return QStringLiteral("\n") + leftOutText(QStringLiteral("el cliente"), QStringLiteral("los clientes"), leftOut);
    };
    int sent = 0;
    const long total = clientes.RowCount();
    for (long row = 1; row <= total; ++row) {
        const ClienteRavo cliente = clienteDeFila(clientes, row);
        if (!backOfficeHoldsCustomer(cliente.cliente)) {
            // A number left out counts neither as sent nor as failed: of 10 rows with 1 left out
            // and 2 failing, sent ends at 7.
            leftOut << cliente.cliente.toString();
            continue;
        }
        if (office.clientesInsertar(cliente) && office.commit()) {
            ++sent;
            continue;
        }
        // the back office is gone: every later customer would fail the same way, each with a box
        if (office.connectionLost()) {
            // Returning here also skips the condicion_venta update below; the customers counted in
            // sent are already committed and stay.
            showSqlError(QStringLiteral("Se perdió la conexión con la base administrativa: se enviaron %1 de %2 clientes; "
                                        "los siguientes no se enviaron.\nError: %3")
                             .arg(QString::number(sent), QString::number(total), office.errorText())
                         + notSent());
            return;
        }
        showSqlError(office.errorText());
        failures.add(office.errorText());
    }
    // every back-office customer, not only those just sent
    if (!office.execute(QStringLiteral("update clientes set condicion_venta =2")) || !office.commit()) {
        // The customers sent are already committed, so only the update is lost; the second box
        // tells how many went.
        showSqlError(office.errorText());
        showOutcome(QStringLiteral("No se pudo fijar la condición de venta de los clientes.\n")
                    + sentSummary(QStringLiteral("clientes"), sent, int(total), failures) + notSent());
        return;
    }
    if (failures.count() > 0 || !leftOut.isEmpty()) {
        showOutcome(sentSummary(QStringLiteral("clientes"), sent, int(total), failures) + notSent());
        return;
    }
    showOutcome(QStringLiteral("clientes migrados"));
}
