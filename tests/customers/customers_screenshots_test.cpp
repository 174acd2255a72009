// Not a check: with INTL_SCREENSHOT_DIR set, saves pictures of the customer browse after a
// search, of the customer form on the customer found and of that customer's contacts; skipped
// otherwise (see support/screenshots.h for the command line).
#include <QTest>

#include <gtest/gtest.h>

#include "customers_fixture.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/screenshots.h"

namespace {

class CustomerScreenshots : public customers_test::CustomerSuite
{
protected:
    void SetUp() override
    {
        if (intl::test::screenshotFolder().isEmpty())
            GTEST_SKIP() << "INTL_SCREENSHOT_DIR is not set";
        CustomerSuite::SetUp();
    }
};

TEST_F(CustomerScreenshots, CustomerBrowseFormAndContacts)
{
    // the demo customer with the most contacts, found by part of its name
    const qlonglong customer =
        scalar(QStringLiteral("select clientes from contactos group by clientes order by count(*) desc, clientes limit 1"))
            .toLongLong();
    const QString name = scalar(QStringLiteral("select descripcion from clientes where clientes = ?"), {customer}).toString();
    ASSERT_FALSE(name.isEmpty());

    rt::Window *browse = openWindow(QStringLiteral("w_ww_clientes"));
    driver().type(QStringLiteral("em_like"), name.left(3));
    driver().pressIn(QStringLiteral("em_like"), rt::vk::Enter);
    rt::DataGrid *list = grid(QStringLiteral("dw_1"));
    const long row = list->Find(QStringLiteral("clientes_clientes = %1").arg(customer), 1, list->RowCount());
    ASSERT_GE(row, 1);
    driver().clickCell(QStringLiteral("dw_1"), QStringLiteral("clientes_descripcion"), row);
    EXPECT_TRUE(intl::test::saveScreenshot(browse, QStringLiteral("w_ww_clientes.png")));

    driver().click(QStringLiteral("cb_modificar"));
    rt::Window *form = rt::WindowRegistry::find(QStringLiteral("w_abm_clientes"));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_TRUE(intl::test::saveScreenshot(form, QStringLiteral("w_abm_clientes.png")));
    form->closeWindow();
    intl::test::WindowDriver::settle();

    driver().click(QStringLiteral("cb_contactos"));
    rt::Window *contacts = rt::WindowRegistry::find(QStringLiteral("w_ww_contactos"));
    ASSERT_NE(contacts, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(contacts));
    EXPECT_TRUE(intl::test::saveScreenshot(contacts, QStringLiteral("w_ww_contactos.png")));
}

} // namespace
