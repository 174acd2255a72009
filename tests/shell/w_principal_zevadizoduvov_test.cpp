/*
 * Checks the main window: its layout on resizing, the centring of the menu inside it, the version
 * check on opening and the log-out picture. The fixture connects the global transaction and sets a
 * login name before a test opens the window, and opening it brings up the menu as well. Layout is
 * read back in window units after events have settled. The last test builds a chain of windows
 * below the menu and tries the log-out twice, first with a form that refuses to close and then
 * with the same form willing.
 */
#include <QApplication>
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/window_registry.h"
#include "shell/register.h"
#include "startup/startup_environment.h"
#include "support/dialog_script.h"
#include "support/window_driver.h"

using intl::test::DatabaseSuite;
using intl::test::WindowDriver;
using startup_test::StartupEnvironment;

namespace {

const QString kMain = QStringLiteral("w_principal_zevadizoduvov");
const QString kMenu = QStringLiteral("w_mnu_zevadizoduvov");

class MainWindow : public DatabaseSuite
{
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        registerShell();
    }
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        StartupEnvironment::connectAdmin(*globals::sqlca, database().name());
        // The menu opened with the main window reads this name, so it is set before a test opens
        // anything.
        globals::loginid = QStringLiteral("ana");
    }
    void TearDown() override
    {
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    }

    StartupEnvironment env;
};

} // namespace

TEST_F(MainWindow, ShowsTheBuildAndTheLogOutPictureNearTheBottomAsItIsResized)
{
    rt::WindowRegistry::open(kMain);
    rt::Window *main = rt::WindowRegistry::find(kMain);
    ASSERT_NE(main, nullptr);
    WindowDriver driver(main);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Zevadizoduvov"));
    EXPECT_EQ(driver.text(QStringLiteral("sle_vers")), QStringLiteral("Build 3011"));

    main->setUnitGeometry(main->unitX(), main->unitY(), 4000, 2500);
    WindowDriver::settle();
    // The picture stays 500 units from the right and 600 from the bottom: 4000 - 500 = 3500 and
    // 2500 - 600 = 1900. The build field keeps its x of 105 and moves only vertically, to 2500 -
    // 500 = 2000.
    EXPECT_EQ(rt::unitGeometry(driver.control(QStringLiteral("p_1"))).topLeft(), QPoint(3500, 1900));
    EXPECT_EQ(rt::unitGeometry(driver.control(QStringLiteral("sle_vers"))).topLeft(), QPoint(105, 2000));

    // narrower than 500 units: the picture goes to a negative place
    main->setUnitGeometry(main->unitX(), main->unitY(), 400, 800);
    WindowDriver::settle();
    // The same rule without a lower limit: 400 - 500 = -100.
    EXPECT_EQ(rt::unitGeometry(driver.control(QStringLiteral("p_1"))).x(), -100);
}

TEST_F(MainWindow, KeepsTheMenuCentredOnTheClientSizeItIsTold)
{
    rt::WindowRegistry::open(kMain);
    rt::Window *main = rt::WindowRegistry::find(kMain);
    rt::Window *menu = rt::WindowRegistry::find(kMenu);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(menu, nullptr);
    // Each place is half of the told size less the menu's 1545 by 1096. In the first row the
    // height gives (2000 - 1096) x 0.5 = 452; in the last, -1545 x 0.5 = -772.5 becomes -772,
    // where rounding down would give -773.
    const struct { int width; int height; QPoint menuAt; } cases[] = {
        {3000, 2000, {727, 452}},     // 1455 x 0.5 = 727.5, truncated
        {1000, 1096, {-272, 0}},      // -545 x 0.5 = -272.5, toward zero
        {0, 0, {-772, -548}},         // a minimised frame reports nothing: the next resize centres again
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        // The event is raised directly with a width and height of the test's choosing, so the
        // actual size of the window plays no part.
        rt::triggerEvent(main, QStringLiteral("resize"), {0u, c.width, c.height});
        EXPECT_EQ(rt::unitGeometry(menu).topLeft(), c.menuAt);
        EXPECT_EQ(rt::unitGeometry(menu).size(), QSize(1545, 1096));
    }
}

TEST_F(MainWindow, ClosesItselfWithoutAMenuWhenTheVersionCheckHandsOver)
{
    // One above the 3011 that the window shows as its own build, which is enough to make the check
    // find a newer version.
    database().exec(QStringLiteral("update versiones set build = 3012 where producto = 'zemlar'"));
    intl::test::DialogScript script;
    script.expectMessageWhere(QStringLiteral("the new-version box"), [](const rt::MessageBoxRequest &box) {
        return box.text.startsWith(QStringLiteral("Existe una nueva versión del Sistema:"));
    });
    const rt::OpenResult opened = rt::WindowRegistry::open(kMain);
    WindowDriver::settle();
    EXPECT_EQ(opened.window, nullptr);
    EXPECT_EQ(rt::WindowRegistry::find(kMain), nullptr);
    EXPECT_EQ(rt::WindowRegistry::find(kMenu), nullptr);
    // Puts the row back so that a later opening on the same data does not hand over. The checks
    // above are EXPECT, not ASSERT, so this line is reached even when one of them fails.
    database().exec(QStringLiteral("update versiones set build = 3011 where producto = 'zemlar'"));
}

namespace {

// A form with unsaved changes whose clerk answers, when it is closed, that it stays open.
class FormKeptOpen : public rt::Window
{
public:
    FormKeptOpen() : rt::Window(Kind::Main) {}
    // Static because the registry creates the form: the test can change the answer without holding
    // the instance. It is shared by all instances, so the test sets it before each log-out.
    static inline bool keepOpen = true;

protected:
    // A result of 1 refuses the close and 0 allows it.
    int closequery() override { return keepOpen ? 1 : 0; }
};

const QString kFormKeptOpen = QStringLiteral("w_prueba_sin_grabar");

// The windows the menu opened, and those they opened, close with the log-out and the program has
// no window left; a window that stays open stops the log-out, leaving the main window and the menu
// for the clerk to go on.
TEST_F(MainWindow, TheLogOutPictureClosesEveryWindowOpenedFromTheMenuOrStopsWhenOneStaysOpen)
{
    registerZevadizoduvov();
    rt::WindowRegistry::registerClass<FormKeptOpen>(kFormKeptOpen);
    rt::WindowRegistry::open(kMain);
    rt::Window *main = rt::WindowRegistry::find(kMain);
    rt::Window *menu = rt::WindowRegistry::find(kMenu);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(menu, nullptr);
    WindowDriver menuDriver(menu);
    menuDriver.click(QStringLiteral("cb_11"));   // Clientes
    menuDriver.click(QStringLiteral("cb_8"));    // Guias
    rt::Window *customers = rt::WindowRegistry::find(QStringLiteral("w_ww_clientes"));
    ASSERT_NE(customers, nullptr);
    ASSERT_NE(rt::WindowRegistry::find(QStringLiteral("w_ww_guias_int")), nullptr);

    // a form the customer browse opened
    FormKeptOpen::keepOpen = true;
    // With the customer browse as parent, the form stands two levels below the menu, so the
    // log-out has to ask beyond the windows the menu opened itself.
    rt::WindowRegistry::open(kFormKeptOpen, customers);
    WindowDriver(main).click(QStringLiteral("p_1"));
    WindowDriver::settle();
    EXPECT_NE(rt::WindowRegistry::find(kMain), nullptr);
    EXPECT_NE(rt::WindowRegistry::find(kMenu), nullptr);
    EXPECT_NE(rt::WindowRegistry::find(kFormKeptOpen), nullptr);

    // The form is still open from the refused attempt; only its answer changes before the second
    // click.
    FormKeptOpen::keepOpen = false;
    WindowDriver(main).click(QStringLiteral("p_1"));
    WindowDriver::settle();
    EXPECT_EQ(rt::WindowRegistry::openWindows(), QList<rt::Window *>());
    QStringList shown;
    // The registry knows just its own windows, so Qt's top-level widgets are examined too. Hidden
    // ones are ignored, and the collected object names show in a failure what was left; even an
    // unnamed widget would add an entry and fail the comparison.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            shown << widget->objectName();
    }
    EXPECT_EQ(shown, QStringList());   // nothing keeps the program running
}

} // namespace
