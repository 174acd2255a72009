/*
 * Checks with a locking select whether a zone row is still there and turns the outcome into a
 * refusal or nothing.
 */
#include "geography/stored_zone.h"

#include "basewindows/maintenance_messages.h"
#include "runtime/sql/transaction.h"

namespace stored_zone {

std::optional<Refusal> lock(rt::Transaction &sqlca, const QString &table, const rt::Value &zone)
{
    rt::Value found = rt::Value::null(rt::ValueType::Decimal);
    // The zone is bound as a value; a table name can't be, so it is put into the text.
    sqlca.selectInto(QStringLiteral("select zona from %1 where zona = :zona for update").arg(table),
                     {{QStringLiteral("zona"), zone}}, {&found});
    if (sqlca.sqlcode() == rt::Transaction::failure)
        return Refusal{kSaveErrorText, sqlca.sqlerrtext()};
    if (sqlca.sqlcode() == rt::Transaction::notFound)
        return Refusal{QStringLiteral("Otro usuario borró esta zona mientras estaba abierta; no se grabó nada."), {}};
    return std::nullopt;
}

} // namespace stored_zone
