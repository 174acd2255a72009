/*
 * Picks a fixed delete statement and its success text by table, then runs the statement on a
 * back-office connection opened for this one call and commits it.
 */
#include "migration/clearing.h"

#include "migration/back_office.h"
#include "migration/migration_messages.h"

namespace {

struct Clearing
{
    const char *statement;
    const char *success;
};

Clearing clearingOf(BackOfficeTable table)
{
    switch (table) {
    case BackOfficeTable::Clientes: return {"delete from clientes where cliente > 0", "Clientes Borrados"};
    case BackOfficeTable::Facturas: return {"delete from facturas", "Facturas Borradas"};
    case BackOfficeTable::Guias: break;
    }
    return {"delete from guias", "Guias Borradas"};
}

} // namespace

void limpiar(rt::Transaction &sqlca, BackOfficeTable table)
{
    const Clearing clearing = clearingOf(table);
    BackOffice office(sqlca);
    // The chain stops at the first step that fails, so errorText() still holds that step's message
    // when it is shown.
    if (!office.connect() || !office.execute(QString::fromLatin1(clearing.statement)) || !office.commit()) {
        showSqlError(office.errorText());
        return;
    }
    showOutcome(QString::fromLatin1(clearing.success));
}
