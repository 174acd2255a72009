#include "zones_fixture.h"

#include "geography/geography_dataobjects.h"
#include "geography/register_zones.h"
#include "runtime/transaction_paths.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "support/window_driver.h"

namespace zones_test {

void ZonesSuite::SetUp()
{
    intl::test::DatabaseSuite::SetUp();
    registerGeographyLists();
    registerZones();
    globals::applyskin = false;
    globals::skinbackcolor = QStringLiteral("19081182");
    if (startsEmpty())
        admin(QStringLiteral("TRUNCATE zonas_int, paises_x_zonas, ciudades_x_zonas, tarifario_x_zona, ciudades_int, "
                             "paises CASCADE"));
    m_sqlca = std::make_unique<uo_transaction>();
    transaction_test::configureAdmin(*m_sqlca, transaction_test::Path::Native, database().name());
    ASSERT_EQ(m_sqlca->connect(), 0) << m_sqlca->sqlerrtext().toStdString();
    globals::sqlca = m_sqlca.get();
}

void ZonesSuite::TearDown()
{
    rt::WindowRegistry::closeAll();
    intl::test::WindowDriver::settle();
    globals::sqlca = nullptr;
    if (m_sqlca)
        m_sqlca->disconnect();
    m_sqlca.reset();
}

void ZonesSuite::admin(const QString &sql)
{
    transaction_test::adminExec(database(), sql);
}

QVariant ZonesSuite::scalar(const QString &sql, const QVariantList &binds)
{
    return database().scalar(sql, binds);
}

int ZonesSuite::count(const QString &table, int zone)
{
    return scalar(QStringLiteral("select count(*) from %1 where zona = ?").arg(table), {zone}).toInt();
}

bool ZonesSuite::transactionOpen()
{
    return scalar(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database() "
                                 "and state like 'idle in transaction%'"))
               .toInt()
        > 0;
}

} // namespace zones_test
