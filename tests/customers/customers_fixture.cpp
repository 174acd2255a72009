/*
 * Gives each customer test the same start and end, and short calls to fill in the form's record.
 * Setting up registers the windows, sets the user type and deletes leftover rows; tearing down
 * closes the windows before the connection goes. A test calls openWindow first, since the typing
 * helpers go through the driver it stores.
 */
#include "customers_fixture.h"

#include <QTest>

#include "customers/register.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "support/grid_typing.h"

namespace customers_test {

namespace {

const QString kFormGrid = QStringLiteral("dw_datos");

} // namespace

void CustomerSuite::SetUp()
{
    intl::test::WindowSuite::SetUp();
    registerCustomers();
    globals::usuario_tipo = QStringLiteral("A");
    forgetTestRows();
}

void CustomerSuite::forgetTestRows()
{
    // the suite's tests share one scratch database: each starts from the demo rows alone
    for (const char *trigger : {"refuse_customer_delete", "refuse_customer_insert", "refuse_billing_type"})
        admin(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON clientes").arg(QLatin1String(trigger)));
    admin(QStringLiteral("DROP TRIGGER IF EXISTS refuse_contact_insert ON contactos"));
    // Waybills and contacts go before the customers they refer to. The triggers are already
    // dropped by now, so one left by an earlier test can't refuse these deletes.
    admin(QStringLiteral("DELETE FROM guias_internacionales WHERE guia LIKE 'QZX%'"));
    admin(QStringLiteral("DELETE FROM contactos WHERE clientes >= 700000 OR nombres LIKE 'Qzx%'"));
    admin(QStringLiteral("DELETE FROM clientes WHERE clientes >= 700000 OR nombres LIKE 'Qzx%' OR cedula LIKE 'QZX%'"));
    admin(QStringLiteral("DELETE FROM zonas WHERE zona >= 9900"));
}

void CustomerSuite::TearDown()
{
    rt::WindowRegistry::closeAll();
    intl::test::WindowDriver::settle();
    m_driver.reset();
    // Cleared before the connection object is destroyed, so the global never points at a dead one.
    globals::sqlca = nullptr;
    if (m_sqlca)
        m_sqlca->disconnect();
    m_sqlca.reset();
}

rt::Window *CustomerSuite::openWindow(const QString &className, const rt::WindowParm &parm)
{
    m_driver = intl::test::WindowDriver::open(className, parm);
    // A failed open is recorded but doesn't stop the test; the driver is then null and driver()
    // must not be used.
    EXPECT_TRUE(m_driver);
    return m_driver ? m_driver->window() : nullptr;
}

void CustomerSuite::enter(const QString &column, const QString &typed)
{
    intl::test::enterCell(driver(), kFormGrid, column, 1, typed);
}

void CustomerSuite::erase(const QString &column)
{
    intl::test::eraseCell(driver(), kFormGrid, column, 1);
}

void CustomerSuite::choose(const QString &column, const QString &shown)
{
    driver().pickInGrid(kFormGrid, column, 1, shown);
    driver().pressInGrid(kFormGrid, rt::vk::Tab);
}

} // namespace customers_test
