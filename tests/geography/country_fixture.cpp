#include "country_fixture.h"

#include "geography/register.h"
#include "runtime/transaction_paths.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "support/window_driver.h"

namespace geography_test {

void CountrySuite::SetUp()
{
    intl::test::DatabaseSuite::SetUp();
    registerGeography();
    globals::applyskin = false;
    globals::skinbackcolor = QStringLiteral("19081182");
    m_sqlca = std::make_unique<uo_transaction>();
    transaction_test::configureAdmin(*m_sqlca, transaction_test::Path::Native, database().name());
    ASSERT_EQ(m_sqlca->connect(), 0) << m_sqlca->sqlerrtext().toStdString();
    globals::sqlca = m_sqlca.get();
}

void CountrySuite::TearDown()
{
    rt::WindowRegistry::closeAll();
    intl::test::WindowDriver::settle();
    globals::sqlca = nullptr;
    if (m_sqlca)
        m_sqlca->disconnect();
    m_sqlca.reset();
}

void CountrySuite::admin(const QString &sql)
{
    transaction_test::adminExec(database(), sql);
}

QVariant CountrySuite::scalar(const QString &sql, const QVariantList &binds)
{
    return database().scalar(sql, binds);
}

} // namespace geography_test
