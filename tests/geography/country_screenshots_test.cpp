// Not a check: with INTL_SCREENSHOT_DIR set, saves pictures of the country browse after a search
// and of the country form on a country with its cities; skipped otherwise. Run under Xvfb:
//   xvfb-run -a scripts/with-test-cluster env QT_QPA_PLATFORM=xcb
//       INTL_SCREENSHOT_DIR=$PWD/docs/screenshots build/tests/test_geography --gtest_filter='CountryScreenshots.*'
// (one command line).
#include <QTest>

#include <gtest/gtest.h>

#include "support/screenshots.h"

#include "country_fixture.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "support/window_driver.h"

namespace {

class CountryScreenshots : public geography_test::CountrySuite
{
protected:
    void SetUp() override
    {
        if (intl::test::screenshotFolder().isEmpty())
            GTEST_SKIP() << "INTL_SCREENSHOT_DIR is not set";
        CountrySuite::SetUp();
    }

    void save(rt::Window *window, const QString &name) const
    {
        EXPECT_TRUE(intl::test::saveScreenshot(window, name)) << name.toStdString();
    }
};

TEST_F(CountryScreenshots, CountryBrowseAndForm)
{
    const rt::OpenResult browse = rt::WindowRegistry::open(QStringLiteral("w_ww_paises"));
    ASSERT_TRUE(browse.ok());
    ASSERT_TRUE(QTest::qWaitForWindowActive(browse.window.data()));
    intl::test::WindowDriver driver(browse.window);
    driver.type(QStringLiteral("em_like"), QStringLiteral("a"));
    driver.pressIn(QStringLiteral("em_like"), rt::vk::Enter);
    driver.clickCell(QStringLiteral("dw_1"), QStringLiteral("paises_descripcion"), 3);
    save(browse.window, QStringLiteral("w_ww_paises.png"));

    driver.click(QStringLiteral("cb_modificar"));
    rt::Window *form = rt::WindowRegistry::find(QStringLiteral("w_abm_paises"));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    save(form, QStringLiteral("w_abm_paises.png"));
}

} // namespace
