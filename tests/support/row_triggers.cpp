#include "support/row_triggers.h"

#include "support/database.h"

#include <utility>

namespace intl::test {

void RowTriggers::add(const QString &name, const QString &table, const QString &condition, const QString &body,
                      bool atCommit)
{
    const QString schema = table.contains(QLatin1Char('.')) ? table.section(QLatin1Char('.'), 0, 0) + QLatin1Char('.')
                                                            : QString();
    const QString function = schema + name;
    m_db.exec(QStringLiteral("create or replace function %1() returns trigger language plpgsql as $$"
                             " begin if %2 then %3; end if; return new; end $$")
                  .arg(function, condition, body));
    m_db.exec(atCommit ? QStringLiteral("create constraint trigger %1 after insert on %2 deferrable initially deferred"
                                        " for each row execute function %3()")
                             .arg(name, table, function)
                       : QStringLiteral("create trigger %1 before insert on %2 for each row execute function %3()")
                             .arg(name, table, function));
    m_dropped << QStringLiteral("drop trigger if exists %1 on %2").arg(name, table);
}

void RowTriggers::dropAll()
{
    for (const QString &drop : std::exchange(m_dropped, {}))
        m_db.exec(drop);
}

} // namespace intl::test
