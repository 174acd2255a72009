// Not a check: with INTL_SCREENSHOT_DIR set, saves a picture of the migration window with a
// customer and a period entered; skipped otherwise. Run under Xvfb:
//   xvfb-run -a scripts/with-test-cluster env QT_QPA_PLATFORM=xcb
//       INTL_SCREENSHOT_DIR=$PWD/docs/screenshots build/tests/test_migration --gtest_filter='MigrationScreenshots.*'
// (one command line).
#include <QTest>

#include <gtest/gtest.h>

#include "support/screenshots.h"

#include "back_office_fixture.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/window_registry.h"
#include "support/window_driver.h"

namespace {

class MigrationScreenshots : public migration_test::BackOfficeSuite
{
protected:
    void SetUp() override
    {
        if (intl::test::screenshotFolder().isEmpty())
            GTEST_SKIP() << "INTL_SCREENSHOT_DIR is not set";
        BackOfficeSuite::SetUp();
    }
};

TEST_F(MigrationScreenshots, MigrationWindow)
{
    database().exec(QStringLiteral("insert into clientes (clientes, descripcion, iva) values (10, 'Gravada SA', 'G')"));
    const rt::OpenResult opened = rt::WindowRegistry::open(QStringLiteral("w_exp_clientes"));
    ASSERT_TRUE(opened.ok());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(opened.window.data()));
    intl::test::WindowDriver driver(opened.window);
    driver.clickCell(QStringLiteral("dw_1"), QStringLiteral("clientes"), 1);
    driver.typeInGrid(QStringLiteral("dw_1"), QStringLiteral("10"));
    driver.clickCell(QStringLiteral("dw_1"), QStringLiteral("ini"), 1);
    driver.typeInGrid(QStringLiteral("dw_1"), QStringLiteral("01/05/2031"));
    driver.clickCell(QStringLiteral("dw_1"), QStringLiteral("fin"), 1);
    driver.typeInGrid(QStringLiteral("dw_1"), QStringLiteral("31/05/2031"));
    EXPECT_TRUE(intl::test::saveScreenshot(opened.window, QStringLiteral("w_exp_clientes.png")));
}

} // namespace
