// Not a check: with INTL_SCREENSHOT_DIR set, saves a picture of the zone form on a demo zone;
// skipped otherwise. Run under Xvfb:
//   xvfb-run -a scripts/with-test-cluster env QT_QPA_PLATFORM=xcb
//       INTL_SCREENSHOT_DIR=$PWD/docs/screenshots build/tests/test_geography --gtest_filter='ZoneScreenshots.*'
// (one command line).
#include <QTest>

#include <gtest/gtest.h>

#include "support/screenshots.h"

#include "runtime/window/window.h"
#include "runtime/window/window_registry.h"
#include "zones_fixture.h"

namespace {

class ZoneScreenshots : public zones_test::ZonesSuite
{
protected:
    static void SetUpTestSuite() { openDatabase(QStringLiteral("intl_demo_template")); }
    bool startsEmpty() const override { return false; }

    void SetUp() override
    {
        if (intl::test::screenshotFolder().isEmpty())
            GTEST_SKIP() << "INTL_SCREENSHOT_DIR is not set";
        ZonesSuite::SetUp();
    }
};

TEST_F(ZoneScreenshots, ZoneForm)
{
    const int zone = scalar(QStringLiteral("select zona from paises_x_zonas group by zona order by count(*) desc, zona "
                                           "limit 1"))
                         .toInt();
    const rt::OpenResult form =
        rt::WindowRegistry::open(QStringLiteral("w_abm_zonas_int"), nullptr, rt::WindowParm::fromNumber(zone));
    ASSERT_TRUE(form.ok());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.window.data()));
    EXPECT_TRUE(intl::test::saveScreenshot(form.window, QStringLiteral("w_abm_zonas_int.png")));
}

} // namespace
