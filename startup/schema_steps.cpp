#include "startup/schema_steps.h"

#include <QSet>
#include <QStringList>

#include "runtime/sql/transaction.h"
#include "startup/schema_steps_built.h"

namespace {

// The record is read only where it exists and the login may read it: a statement on a missing
// table fails, and the staff's logins read it by a grant of their own (db/rights/main/staff.sql).
bool stepsRecordReadable(rt::Transaction &tx)
{
    rt::Value readable = rt::Value::null(rt::ValueType::Long);
    tx.selectInto(QStringLiteral("SELECT coalesce(has_table_privilege(to_regclass('public.esquema_pasos'), 'SELECT'), "
                                 "false)::int"),
                  {}, {&readable});
    return tx.sqlcode() == 0 && readable.toLong() == 1;
}

} // namespace

SchemaVersion schemaVersionOf(rt::Transaction &tx)
{
    if (!stepsRecordReadable(tx))
        return SchemaVersion::Older;
    rt::Value recorded = rt::Value::null(rt::ValueType::String);
    tx.selectInto(QStringLiteral("SELECT string_agg(paso::text, ' ') FROM public.esquema_pasos"), {}, {&recorded});
    if (tx.sqlcode() != 0)
        return SchemaVersion::Older;
    QSet<int> steps;
    for (const QString &step : recorded.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        steps.insert(step.toInt());
    const QSet<int> known(kSchemaStepsBuiltWith.begin(), kSchemaStepsBuiltWith.end());
    if (!(steps - known).isEmpty())
        return SchemaVersion::Newer;
    return steps == known ? SchemaVersion::Same : SchemaVersion::Older;
}
