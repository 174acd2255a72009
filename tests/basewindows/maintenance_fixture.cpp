#include "maintenance_fixture.h"

#include "basewindows/register.h"
#include "runtime/transaction_paths.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "support/window_driver.h"

namespace basewindows_test {

void MaintenanceSuite::SetUp()
{
    intl::test::DatabaseSuite::SetUp();
    registerBaseWindows();
    globals::applyskin = false;
    globals::skinbackcolor = QStringLiteral("19081182");
    m_sqlca = std::make_unique<uo_transaction>();
    transaction_test::configureAdmin(*m_sqlca, transaction_test::Path::Native, database().name());
    ASSERT_EQ(m_sqlca->connect(), 0) << m_sqlca->sqlerrtext().toStdString();
    globals::sqlca = m_sqlca.get();
}

void MaintenanceSuite::TearDown()
{
    rt::WindowRegistry::closeAll();
    intl::test::WindowDriver::settle();
    globals::sqlca = nullptr;
    if (m_sqlca)
        m_sqlca->disconnect();
    m_sqlca.reset();
}

void MaintenanceSuite::admin(const QString &sql)
{
    transaction_test::adminExec(database(), sql);
}

QVariant MaintenanceSuite::scalar(const QString &sql, const QVariantList &binds)
{
    return database().scalar(sql, binds);
}

bool MaintenanceSuite::transactionOpen()
{
    return scalar(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database() "
                                 "and state like 'idle in transaction%'"))
               .toInt()
        > 0;
}

} // namespace basewindows_test
