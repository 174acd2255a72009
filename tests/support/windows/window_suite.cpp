#include "support/windows/window_suite.h"

#include "globals/globals.h"
#include "runtime/transaction_paths.h"
#include "runtime/window/window_registry.h"
#include "support/server_sessions.h"
#include "support/window_driver.h"

#include <QSqlQuery>

namespace intl::test {

namespace {

// Triggers and functions of the public schema as drop statements, one per object.
QStringList userObjects(ScratchDatabase &db)
{
    QStringList objects;
    QSqlQuery query(db.admin());
    query.exec(QStringLiteral(
        "select format('DROP TRIGGER IF EXISTS %I ON %s', t.tgname, t.tgrelid::regclass) from pg_trigger t "
        "join pg_class c on c.oid = t.tgrelid join pg_namespace n on n.oid = c.relnamespace "
        "where not t.tgisinternal and n.nspname = 'public' "
        "union all "
        "select format('DROP FUNCTION IF EXISTS %s CASCADE', p.oid::regprocedure) from pg_proc p "
        "join pg_namespace n on n.oid = p.pronamespace where n.nspname = 'public' "
        "and not exists (select 1 from pg_depend d where d.objid = p.oid and d.deptype = 'e') order by 1 desc"));
    while (query.next())
        objects << query.value(0).toString();
    return objects;
}

} // namespace

void WindowSuite::SetUp()
{
    DatabaseSuite::SetUp();
    m_objectsAtStart = userObjects(database());
    m_objectsRecorded = true;
    globals::applyskin = false;
    globals::skinbackcolor = QStringLiteral("19081182");
    m_sqlca = std::make_unique<uo_transaction>();
    // the windows act with the staff's rights alone, as a login at the office does
    transaction_test::configureStaff(*m_sqlca, transaction_test::Path::Native, database().name());
    ASSERT_EQ(m_sqlca->connect(), 0) << m_sqlca->sqlerrtext().toStdString();
    globals::sqlca = m_sqlca.get();
}

void WindowSuite::TearDown()
{
    rt::WindowRegistry::closeAll();
    WindowDriver::settle();
    globals::sqlca = nullptr;
    if (m_sqlca)
        m_sqlca->disconnect();
    m_sqlca.reset();
    // a trigger or function a test made (to refuse a write) must not reach the next test
    if (!m_objectsRecorded)
        return;   // the test was skipped before the suite's set-up
    for (const QString &drop : userObjects(database())) {
        if (!m_objectsAtStart.contains(drop))
            transaction_test::adminExec(database(), drop);
    }
}

void WindowSuite::admin(const QString &sql, const QVariantList &binds)
{
    if (binds.isEmpty())
        transaction_test::adminExec(database(), sql);
    else
        database().exec(sql, binds);
}

WindowSuite::AutovacuumHeldOff::AutovacuumHeldOff(const QString &table) : m_table(table)
{
    admin(QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = false)").arg(m_table));
}

WindowSuite::AutovacuumHeldOff::~AutovacuumHeldOff()
{
    admin(QStringLiteral("ALTER TABLE %1 RESET (autovacuum_enabled)").arg(m_table));
    admin(QStringLiteral("VACUUM (ANALYZE) %1").arg(m_table));
}

QVariant WindowSuite::scalar(const QString &sql, const QVariantList &binds)
{
    return database().scalar(sql, binds);
}

bool WindowSuite::transactionOpen()
{
    return sessionsIdleInTransaction(database()) > 0;
}

} // namespace intl::test
