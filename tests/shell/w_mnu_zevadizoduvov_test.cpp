/*
 * Checks the menu window as it appears inside the main window: what it shows for the user who
 * logged in, and what each of its buttons opens. The tests go through openMenu, which sets the
 * login name and opens the main window, and the menu is then looked up in the window registry. The
 * kButtons table drives two opposite tests, one with the target classes unregistered and one with
 * OpenedWindow registered under their names, so the results do not depend on the real business
 * windows.
 */
#include <QPushButton>

#include "runtime/window/layout_units.h"
#include "runtime/window/window_registry.h"
#include "shell/register.h"
#include "startup/startup_environment.h"
#include "support/dialog_script.h"
#include "support/window_driver.h"

using intl::test::DatabaseSuite;
using intl::test::DialogScript;
using intl::test::WindowDriver;
using startup_test::StartupEnvironment;

namespace {

const QString kMain = QStringLiteral("w_principal_zevadizoduvov");
const QString kMenu = QStringLiteral("w_mnu_zevadizoduvov");

// Stands for a business window built elsewhere: records how it was opened.
class OpenedWindow : public rt::Window
{
    Q_OBJECT
public:
    OpenedWindow() : rt::Window(Kind::Main) {}
    int opens = 0;
    int activations = 0;

protected:
    void open() override { ++opens; }
    void activate() override { ++activations; }
};

struct MenuButton
{
    const char *name;
    const char *caption;
    const char *opens;
};

// The button cb_12 is left out because it is hidden; it has a test of its own.
const MenuButton kButtons[] = {
    {"cb_rpt_clientes", "Reporte Clientes", "w_rpt_guias_clientes"},
    {"cb_13", "Reporte 2", "w_rpt_totales_x_fecha"},
    {"cb_5", "Reporte 1", "w_rpt_demo"},
    {"cb_3", "Tarifas Export", "w_abm_tarifas_exportacion"},
    {"cb_2", "Tarifas Imp", "w_abm_tarifas_importacion"},
    {"cb_11", "Clientes", "w_ww_clientes"},
    {"cb_10", "Tipo", "w_ww_tipo_envio_int"},
    {"cb_8", "Guias", "w_ww_guias_int"},
    {"cb_7", "Fuel", "w_ww_fuel_int"},
    {"cb_6", "Seguros", "w_ww_seguros_int"},
    {"cb_4", "Agentes", "w_ww_agentes_int"},
    {"cb_1", "Paises", "w_ww_paises"},
};

class MenuWindow : public DatabaseSuite
{
protected:
    // This static function hides the one in DatabaseSuite, which therefore has to be called by
    // name.
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        registerShell();
    }
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        StartupEnvironment::connectAdmin(*globals::sqlca, database().name());
    }
    // Windows are closed here while env still exists; as a member it is destroyed only after
    // TearDown.
    void TearDown() override
    {
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    }

    // The main window after a login, with the menu window inside it.
    rt::Window *openMenu(const QString &user)
    {
        // Set before the opening, because the menu reads the name while it opens. The result is
        // null when no menu came up, so callers check it first.
        globals::loginid = user;
        rt::WindowRegistry::open(kMain);
        return rt::WindowRegistry::find(kMenu);
    }

    StartupEnvironment env;
};

} // namespace

TEST_F(MenuWindow, ShowsTheUserInUpperCaseLoadsItsTypeAndStartsOnPaises)
{
    database().exec(QStringLiteral("insert into usuarios (usuario, tipo) values ('Ana.Perez', '1')"));
    rt::Window *menu = openMenu(QStringLiteral("Ana.Perez"));
    ASSERT_NE(menu, nullptr);
    WindowDriver driver(menu);
    EXPECT_EQ(driver.text(QStringLiteral("st_1")), QStringLiteral("ANA.PEREZ"));
    // The upper case is for display; the global keeps the spelling under which the row in usuarios
    // was inserted.
    EXPECT_EQ(globals::loginid, QStringLiteral("Ana.Perez"));
    EXPECT_EQ(globals::usuario_tipo, QStringLiteral("1"));
    EXPECT_EQ(menu->focusWidget(), driver.control(QStringLiteral("cb_1")));
    EXPECT_FALSE(menu->isWindow());   // a child window without frame, inside the main window
    EXPECT_EQ(menu->unitWidth(), 1545);
    EXPECT_EQ(menu->unitHeight(), 1096);
    // exactly one menu window
    EXPECT_EQ(rt::WindowRegistry::find(kMain)->findChildren<rt::Window *>().size(), 1);
}

TEST_F(MenuWindow, AUserWithoutARowGetsNoTypeAndNoMessage)
{
    rt::Window *menu = openMenu(QStringLiteral("sin_fila"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(globals::usuario_tipo.isEmpty());
}

TEST_F(MenuWindow, RavoButtonIsNeverShownAndTipoStandsInItsPlace)
{
    rt::Window *menu = openMenu(QStringLiteral("ana"));
    ASSERT_NE(menu, nullptr);
    // findChild also returns hidden widgets, so the button can be examined although the user
    // cannot see it.
    auto *ravo = menu->findChild<QPushButton *>(QStringLiteral("cb_12"));
    auto *tipo = menu->findChild<QPushButton *>(QStringLiteral("cb_10"));
    ASSERT_NE(ravo, nullptr);
    EXPECT_FALSE(ravo->isVisible());
    EXPECT_EQ(ravo->text(), QStringLiteral("Ravo"));
    EXPECT_TRUE(tipo->isVisible());
    EXPECT_EQ(rt::unitGeometry(ravo), rt::unitGeometry(tipo));
    // its script opens the migration window all the same
    DialogScript script;
    script.expectMessage(QStringLiteral("Atención"), QStringLiteral("La ventana w_exp_clientes no está disponible"));
    // QAbstractButton::click works on a hidden button as long as it is enabled, so the script
    // behind it runs.
    ravo->click();
}

TEST_F(MenuWindow, EachButtonSaysWhenItsWindowIsNotAvailable)
{
    for (const MenuButton &b : kButtons)
        rt::WindowRegistry::unregisterClass(QString::fromUtf8(b.opens));
    rt::Window *menu = openMenu(QStringLiteral("ana"));
    ASSERT_NE(menu, nullptr);
    WindowDriver driver(menu);
    DialogScript script;
    for (const MenuButton &b : kButtons) {
        const QString name = QString::fromUtf8(b.name);
        EXPECT_EQ(driver.text(name), QString::fromUtf8(b.caption));
        // The message is announced before the click that raises it. For cb_13 the expected text is
        // "La ventana w_rpt_totales_x_fecha no está disponible".
        script.expectMessage(QStringLiteral("Atención"),
                             QStringLiteral("La ventana %1 no está disponible").arg(QString::fromUtf8(b.opens)));
        driver.click(name);
    }
    // True once the announced messages have been used up, one for each row of the table.
    EXPECT_TRUE(script.finished());
    EXPECT_NE(rt::WindowRegistry::find(kMenu), nullptr);   // nothing broke
}

TEST_F(MenuWindow, EachButtonOpensItsWindowOnceWithTheMenuAsParent)
{
    for (const MenuButton &b : kButtons)
        rt::WindowRegistry::registerClass<OpenedWindow>(QString::fromUtf8(b.opens));
    rt::Window *menu = openMenu(QStringLiteral("ana"));
    ASSERT_NE(menu, nullptr);
    WindowDriver driver(menu);
    for (const MenuButton &b : kButtons) {
        SCOPED_TRACE(b.name);
        driver.click(QString::fromUtf8(b.name));
        driver.click(QString::fromUtf8(b.name));
        // The cast gives null both when nothing is open under the name and when the window is of
        // another class.
        auto *opened = qobject_cast<OpenedWindow *>(rt::WindowRegistry::find(QString::fromUtf8(b.opens)));
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->parentWindow(), menu);
        EXPECT_TRUE(opened->parm().isNone());
        EXPECT_EQ(opened->opens, 1);        // the second click brings it to the front
        // Opening activates the window once and the second click once more; a lower bound is used
        // because further activations do no harm.
        EXPECT_GE(opened->activations, 2);
    }
}

#include "w_mnu_zevadizoduvov_test.moc"
