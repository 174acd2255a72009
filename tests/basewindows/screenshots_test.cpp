// Not a check: with INTL_SCREENSHOT_DIR set, saves pictures of the customer browse (sorted by a
// header, its arrow showing) and of the calculator in the middle of a sum; skipped otherwise.
// Run under Xvfb:
//   xvfb-run -a scripts/with-test-cluster env QT_QPA_PLATFORM=xcb
//       INTL_SCREENSHOT_DIR=$PWD/docs/screenshots build/tests/test_basewindows --gtest_filter='Screenshots.*'
// (one command line).
#include <QTest>

#include <gtest/gtest.h>

#include "support/screenshots.h"

#include "maintenance_fixture.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/window_driver.h"

namespace {

class Screenshots : public basewindows_test::MaintenanceSuite
{
protected:
    static void SetUpTestSuite() { openDatabase(QStringLiteral("intl_demo_template")); }

    void SetUp() override
    {
        if (intl::test::screenshotFolder().isEmpty())
            GTEST_SKIP() << "INTL_SCREENSHOT_DIR is not set";
        MaintenanceSuite::SetUp();
    }

    void save(rt::Window *window, const QString &name) const
    {
        EXPECT_TRUE(intl::test::saveScreenshot(window, name)) << name.toStdString();
    }
};

TEST_F(Screenshots, CustomerBrowseAndCalculator)
{
    const rt::OpenResult browse = rt::WindowRegistry::open(QStringLiteral("w_ww_simple"));
    ASSERT_TRUE(browse.ok());
    ASSERT_TRUE(QTest::qWaitForWindowActive(browse.window.data()));
    intl::test::WindowDriver driver(browse.window);
    driver.type(QStringLiteral("em_like"), QStringLiteral("a"));
    driver.clickCell(QStringLiteral("dw_1"), QStringLiteral("descripcion_t"), 0);
    driver.clickCell(QStringLiteral("dw_1"), QStringLiteral("descripcion"), 3);
    save(browse.window, QStringLiteral("w_ww_simple.png"));

    intl::test::DialogScript script;
    script.driveResponse(QStringLiteral("w_calculador"), [this](rt::Window *calculator) {
        intl::test::WindowDriver keypad(calculator);
        for (const char *button : {"cb_1", "cb_2", "cb_5", "cb_dot", "cb_7", "cb_5", "cb_plus", "cb_4"})
            keypad.click(QString::fromUtf8(button));
        save(calculator, QStringLiteral("w_calculador.png"));
        calculator->closeWindow();
    });
    rt::WindowRegistry::openResponse(QStringLiteral("w_calculador"), browse.window);
}

} // namespace
