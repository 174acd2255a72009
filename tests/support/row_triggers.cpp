/*
 * Puts PL/pgSQL triggers on the tables of a scratch database so that chosen rows fail as they
 * arrive. A refusal needs only a trigger that raises; ending a session takes a trigger that waits
 * on an advisory lock and a SessionKiller that holds that lock. The drop statements pile up as
 * triggers are made and are run together at the end.
 */
#include "support/row_triggers.h"

#include "support/database.h"
#include "support/session_killer.h"

#include <gtest/gtest.h>

#include <utility>

namespace intl::test {

void RowTriggers::add(const QString &name, const QString &table, const QString &condition, const QString &body,
                      bool atCommit)
{
    // The function goes in the table's own schema: for table "s.t" and name "hold_row" it is
    // "s.hold_row", while the trigger keeps the bare name, since PostgreSQL takes no schema there.
    const QString schema = table.contains(QLatin1Char('.')) ? table.section(QLatin1Char('.'), 0, 0) + QLatin1Char('.')
                                                            : QString();
    const QString function = schema + name;
    // A before trigger must return the new row, or the insert would silently skip it.
    m_db.exec(QStringLiteral("create or replace function %1() returns trigger language plpgsql as $$"
                             " begin if %2 then %3; end if; return new; end $$")
                  .arg(function, condition, body));
    // PostgreSQL defers only constraint triggers, and those must be after triggers.
    m_db.exec(atCommit ? QStringLiteral("create constraint trigger %1 after insert on %2 deferrable initially deferred"
                                        " for each row execute function %3()")
                             .arg(name, table, function)
                       : QStringLiteral("create trigger %1 before insert on %2 for each row execute function %3()")
                             .arg(name, table, function));
    m_dropped << QStringLiteral("drop trigger if exists %1 on %2").arg(name, table);
}

std::unique_ptr<SessionKiller> RowTriggers::failAt(RowFailure failure, const QString &table, const QString &condition)
{
    if (failure == RowFailure::Refused) {
        add(QStringLiteral("refuse_row"), table, condition, QStringLiteral("raise exception 'fila rechazada'"));
        return nullptr;
    }
    add(QStringLiteral("hold_row"), table, condition, SessionKiller::waitHere(), failure == RowFailure::SessionEndedAtCommit);
    auto killer = std::make_unique<SessionKiller>(m_db.name(), false);
    EXPECT_TRUE(killer->ok()) << "the killer's lock could not be taken";
    return killer;
}

void RowTriggers::dropAll()
{
    // The list is emptied first, so a second call drops nothing twice.
    for (const QString &drop : std::exchange(m_dropped, {}))
        m_db.exec(drop);
}

} // namespace intl::test
