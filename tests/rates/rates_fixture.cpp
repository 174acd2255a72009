#include "rates_fixture.h"

#include "geography/register.h"
#include "rates/register.h"
#include "runtime/transaction_paths.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "support/window_driver.h"

namespace rates_test {

void RatesSuite::SetUp()
{
    intl::test::DatabaseSuite::SetUp();
    registerGeography();
    registerRates();
    globals::applyskin = false;
    globals::skinbackcolor = QStringLiteral("19081182");
    if (startsEmpty())
        admin(QStringLiteral("TRUNCATE zonas_exportacion, destinos_pais_exportacion, destinos_ciudad_exportacion, "
                             "tarifas_exportacion, excedentes_exportacion, zonas_importacion, origen_pais_importacion, "
                             "origen_ciudad_importacion, tarifas_importacion, fuel_int, seguros_int, tipo_envio_int, "
                             "monedas"));
    m_sqlca = std::make_unique<uo_transaction>();
    transaction_test::configureAdmin(*m_sqlca, transaction_test::Path::Native, database().name());
    ASSERT_EQ(m_sqlca->connect(), 0) << m_sqlca->sqlerrtext().toStdString();
    globals::sqlca = m_sqlca.get();
}

void RatesSuite::TearDown()
{
    rt::WindowRegistry::closeAll();
    intl::test::WindowDriver::settle();
    globals::sqlca = nullptr;
    if (m_sqlca)
        m_sqlca->disconnect();
    m_sqlca.reset();
}

void RatesSuite::admin(const QString &sql)
{
    transaction_test::adminExec(database(), sql);
}

QVariant RatesSuite::scalar(const QString &sql, const QVariantList &binds)
{
    return database().scalar(sql, binds);
}

bool RatesSuite::transactionOpen()
{
    return scalar(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database() "
                                 "and state like 'idle in transaction%'"))
               .toInt()
        > 0;
}

} // namespace rates_test
