// Not a check: with INTL_SCREENSHOT_DIR set, saves pictures of the export rate form on a demo
// zone, with its country list open, and of the fuel browse; skipped otherwise. Run under Xvfb:
//   xvfb-run -a scripts/with-test-cluster env QT_QPA_PLATFORM=xcb
//       INTL_SCREENSHOT_DIR=$PWD/docs/screenshots build/tests/test_rates --gtest_filter='RateScreenshots.*'
// (one command line).
#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include "support/screenshots.h"

#include "rate_form_driver.h"
#include "rates_fixture.h"
#include "runtime/window/window.h"
#include "runtime/window/window_registry.h"

namespace {

// Works on the demo database, whose rows give the pictures their content.
class RateScreenshots : public rates_test::RatesSuite
{
protected:
    static void SetUpTestSuite() { openDatabase(QStringLiteral("intl_demo_template")); }
    // Keeps RatesSuite::SetUp from truncating the demo rows that the pictures show.
    bool startsEmpty() const override { return false; }

    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once and the test body does not run, so the base setup
        // is left out too.
        if (intl::test::screenshotFolder().isEmpty())
            GTEST_SKIP() << "INTL_SCREENSHOT_DIR is not set";
        RatesSuite::SetUp();
    }

    // Fails without stopping, so a picture that cannot be written does not prevent the next one.
    void save(rt::Window *window, const QString &name)
    {
        EXPECT_TRUE(intl::test::saveScreenshot(window, name)) << name.toStdString();
    }
};

TEST_F(RateScreenshots, ExportRateForm)
{
    // Picks the zone with the most tariff rows, the lowest number on a tie, so the price grid is
    // well filled and the choice is the same on every run.
    const QString zone = scalar(QStringLiteral("select zona from tarifas_exportacion group by zona "
                                               "order by count(*) desc, zona limit 1"))
                             .toString();
    const rt::OpenResult form = rt::WindowRegistry::open(QStringLiteral("w_abm_tarifas_exportacion"));
    ASSERT_TRUE(form.ok());
    // The typing below needs the form to be the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.window.data()));
    intl::test::WindowDriver driver(form.window);
    rates_test::enterCell(driver, QStringLiteral("dw_datos"), QStringLiteral("zona"), 1, zone);
    save(form.window, QStringLiteral("w_abm_tarifas_exportacion.png"));

    // The open list is a window of its own, so it is passed beside the form to appear in the same
    // picture.
    QComboBox *countries = driver.openListInGrid(QStringLiteral("dw_detalles"), QStringLiteral("destinos_pais_exportacion_pais"), 1);
    ASSERT_NE(countries, nullptr);
    EXPECT_TRUE(intl::test::saveScreenshotWithPopup(form.window, countries->view()->window(),
                                                    QStringLiteral("w_abm_tarifas_exportacion_paises.png")));
    // Closes the list so that it does not stay open after the test.
    countries->hidePopup();
}

TEST_F(RateScreenshots, FuelBrowse)
{
    const rt::OpenResult browse = rt::WindowRegistry::open(QStringLiteral("w_ww_fuel_int"));
    ASSERT_TRUE(browse.ok());
    ASSERT_TRUE(QTest::qWaitForWindowActive(browse.window.data()));
    save(browse.window, QStringLiteral("w_ww_fuel_int.png"));
}

} // namespace
