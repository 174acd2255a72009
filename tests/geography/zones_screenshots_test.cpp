// Not a check: with INTL_SCREENSHOT_DIR set, saves a picture of the zone form on a demo zone;
// skipped otherwise. Run under Xvfb:
//   xvfb-run -a scripts/with-test-cluster env QT_QPA_PLATFORM=xcb
//       INTL_SCREENSHOT_DIR=$PWD/docs/screenshots build/tests/test_geography --gtest_filter='ZoneScreenshots.*'
// (one command line).
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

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
        m_folder = qEnvironmentVariable("INTL_SCREENSHOT_DIR");
        if (m_folder.isEmpty())
            GTEST_SKIP() << "INTL_SCREENSHOT_DIR is not set";
        ZonesSuite::SetUp();
    }

    QString m_folder;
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
    QTest::qWait(150);
    QDir().mkpath(m_folder);
    EXPECT_TRUE(form.window->grab().save(QDir(m_folder).filePath(QStringLiteral("w_abm_zonas_int.png"))));
}

} // namespace
