#include "support/windows/window_suite.h"

#include "globals/globals.h"
#include "runtime/transaction_paths.h"
#include "runtime/window/window_registry.h"
#include "support/window_driver.h"

namespace intl::test {

void WindowSuite::SetUp()
{
    DatabaseSuite::SetUp();
    globals::applyskin = false;
    globals::skinbackcolor = QStringLiteral("19081182");
    m_sqlca = std::make_unique<uo_transaction>();
    transaction_test::configureAdmin(*m_sqlca, transaction_test::Path::Native, database().name());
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
}

void WindowSuite::admin(const QString &sql, const QVariantList &binds)
{
    if (binds.isEmpty())
        transaction_test::adminExec(database(), sql);
    else
        database().exec(sql, binds);
}

QVariant WindowSuite::scalar(const QString &sql, const QVariantList &binds)
{
    return database().scalar(sql, binds);
}

bool WindowSuite::transactionOpen()
{
    return count(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database() "
                                "and state like 'idle in transaction%'"))
        > 0;
}

} // namespace intl::test
