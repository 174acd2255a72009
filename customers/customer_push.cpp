/*
 * Turns row 1 of the customer form into the record the back office takes and sends it there. The
 * push passes a series of gates: a row that is already stored, a main connection at hand, a number
 * the back office can hold. A back office connection is opened only past them. The grid is only
 * read, so a push that stops anywhere leaves the form as it was.
 */
#include "customers/customer_push.h"

#include "basewindows/sqlca_commands.h"
#include "migration/migration_messages.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/dialogs.h"
#include "runtime/sql/transaction.h"

namespace {

// Truncates instead of rounding, so 12.9 gives 12; a null stays null and is never converted.
rt::Value wholeNumber(const rt::Value &number)
{
    if (number.isNull())
        return rt::Value::null(rt::ValueType::Decimal);
    return rt::Value(rt::truncateToPlaces(number.toDecimal(), 0));
}

bool storedAlready(const rt::DataGrid &grid)
{
    if (grid.RowCount() < 1 || grid.GetItemNumber(1, 1).isNull())
        return false;
    // A retrieved row that was edited has neither status, so it passes, and its edits are sent as
    // the grid shows them even if they are not saved yet.
    const rt::ItemStatus status = grid.GetRowStatus(1);
    return status != rt::ItemStatus::New && status != rt::ItemStatus::NewModified;
}

} // namespace

ClienteRavo customerForBackOffice(const rt::DataGrid &grid)
{
    ClienteRavo cliente;
    cliente.cliente = wholeNumber(grid.GetItemNumber(1, 1));
    cliente.descripcion = grid.GetItemString(1, QStringLiteral("descripcion"));
    cliente.documento = grid.GetItemString(1, QStringLiteral("ruc"));
    cliente.digito_verificador = rt::Value(QStringLiteral("4"));
    cliente.direccion = grid.GetItemString(1, QStringLiteral("direccion"));
    cliente.telefono = grid.GetItemString(1, QStringLiteral("telefono"));
    cliente.celular = grid.GetItemString(1, QStringLiteral("celular"));
    cliente.email = grid.GetItemString(1, QStringLiteral("mail"));
    cliente.limite_credito = grid.GetItemDecimal(1, QStringLiteral("limite"));
    cliente.morosidad_dias_bloqueo = wholeNumber(grid.GetItemNumber(1, QStringLiteral("dias_bloqueo")));
    cliente.pago_iva = rt::Value(pagoIva(grid.GetItemString(1, QStringLiteral("iva"))));
    return cliente;
}

void pushCustomerToBackOffice(const rt::DataGrid &grid)
{
    // what is not on file in the main database has no number the back office could keep
    if (!storedAlready(grid)) {
        rt::messageBox(QStringLiteral("Atención"), QStringLiteral("Grabe el cliente antes de migrarlo."),
                       rt::MessageIcon::Exclamation);
        return;
    }
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return;
    const ClienteRavo cliente = customerForBackOffice(grid);
    if (!backOfficeHoldsCustomer(cliente.cliente)) {
        rt::messageBox(QStringLiteral("Atención"),
                       leftOutText(QStringLiteral("el cliente"), QStringLiteral("los clientes"),
                                   {cliente.cliente.toString()}),
                       rt::MessageIcon::Exclamation);
        return;
    }
    BackOffice office(*sqlca);
    // Each step runs only when the one before it succeeded, so nothing is inserted without a
    // connection or committed after a refused insert, and one message serves all three failures.
    if (!office.connect() || !office.clientesInsertar(cliente) || !office.commit())
        rt::messageBox(BackOffice::errorTitle, office.errorText());
}
