// Not a check: with INTL_SCREENSHOT_DIR set, saves pictures of the recipient browse after a
// search, of the recipient form on a recipient and of the agent browse; skipped otherwise. Run
// under Xvfb:
//   xvfb-run -a scripts/with-test-cluster env QT_QPA_PLATFORM=xcb
//       INTL_SCREENSHOT_DIR=$PWD/docs/screenshots build/tests/test_parties --gtest_filter='PartiesScreenshots.*'
// (one command line).
#include <QTest>

#include <gtest/gtest.h>

#include "support/screenshots.h"

#include "parties_fixture.h"
#include "runtime/window/window_registry.h"
#include "support/window_driver.h"

namespace {

class PartiesScreenshots : public parties_test::PartiesSuite
{
protected:
    void SetUp() override
    {
        if (intl::test::screenshotFolder().isEmpty())
            GTEST_SKIP() << "INTL_SCREENSHOT_DIR is not set";
        PartiesSuite::SetUp();
    }

    rt::Window *open(const QString &name, const rt::WindowParm &parm = {})
    {
        const rt::OpenResult result = rt::WindowRegistry::open(name, nullptr, parm);
        EXPECT_TRUE(result.ok());
        EXPECT_TRUE(QTest::qWaitForWindowActive(result.window.data()));
        return result.window.data();
    }

    void save(rt::Window *window, const QString &name) const
    {
        EXPECT_TRUE(intl::test::saveScreenshot(window, name)) << name.toStdString();
    }
};

TEST_F(PartiesScreenshots, RecipientBrowseAndFormAndAgentBrowse)
{
    rt::Window *browse = open(QStringLiteral("w_ww_destinatarios_int"), rt::WindowParm::fromText(QStringLiteral("GINT")));
    ASSERT_NE(browse, nullptr);
    intl::test::WindowDriver driver(browse);
    driver.type(QStringLiteral("em_like"), QStringLiteral("ju"));
    save(browse, QStringLiteral("w_ww_destinatarios_int.png"));

    driver.click(QStringLiteral("cb_modificar"));
    rt::Window *form = rt::WindowRegistry::find(QStringLiteral("w_abm_destinatarios_int"));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    save(form, QStringLiteral("w_abm_destinatarios_int.png"));

    rt::Window *agents = open(QStringLiteral("w_ww_agentes_int"));
    ASSERT_NE(agents, nullptr);
    save(agents, QStringLiteral("w_ww_agentes_int.png"));
}

} // namespace
