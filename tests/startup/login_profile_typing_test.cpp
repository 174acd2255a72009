// The connection profile opened with F12 over the login, typed into and saved through the
// window system while the login (a modal window) stays open, and the login connecting with it.
#include <QCoreApplication>
#include <QEnterEvent>

#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "startup/register.h"
#include "startup_environment.h"
#include "support/dialog_script.h"
#include "support/window_driver.h"

using intl::test::DatabaseSuite;
using intl::test::DialogScript;
using intl::test::WindowDriver;
using startup_test::StartupEnvironment;

namespace {

class ProfileOverLogin : public DatabaseSuite
{
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        registerStartup();
    }

    StartupEnvironment env;
};

} // namespace

TEST_F(ProfileOverLogin, F12ProfileTakesTypingAndClicksWhileTheLoginIsOpenAndTheLoginConnectsWithIt)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    DialogScript script;
    script.driveResponse(QStringLiteral("w_control_login"), [&](rt::Window *window) {
        WindowDriver login(window);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));   // the pointer wakes it
        QCoreApplication::sendEvent(login.control(QStringLiteral("ole_2")), &enter);
        login.type(QStringLiteral("sle_usuario"), server.user);
        login.press(rt::vk::F12);
        rt::Window *opened = rt::WindowRegistry::find(QStringLiteral("w_perfil_conneccion"));
        ASSERT_NE(opened, nullptr);
        WindowDriver profile(opened);
        profile.click(QStringLiteral("op_jdbc"));
        profile.type(QStringLiteral("db_server"), server.host);
        profile.type(QStringLiteral("db_port"), QString::number(server.port));
        profile.type(QStringLiteral("db_name"), database().name());
        profile.click(QStringLiteral("cb_1"));   // Guardar: saves and closes
        EXPECT_TRUE(WindowDriver::waitFor([] { return !rt::WindowRegistry::find(QStringLiteral("w_perfil_conneccion")); }));
        EXPECT_EQ(StartupEnvironment::setting(QStringLiteral("db_server")), server.host);
        EXPECT_EQ(StartupEnvironment::setting(QStringLiteral("db_port")), QString::number(server.port));
        EXPECT_EQ(StartupEnvironment::setting(QStringLiteral("db_name")), database().name());
        EXPECT_EQ(StartupEnvironment::setting(QStringLiteral("db_dbms")), QStringLiteral("JDBC"));
        // back in the login, which takes the rest of the typing
        login.type(QStringLiteral("sle_password"), server.password);
        login.click(QStringLiteral("p_2"));
    });
    // the main window is another library's: here the registry has no such class
    script.expectMessage(QStringLiteral("Atención"),
                         QStringLiteral("La ventana w_principal_zevadizoduvov no está disponible"));
    rt::WindowRegistry::openResponse(QStringLiteral("w_control_login"));
    script.verify();
    EXPECT_TRUE(globals::sqlca->isConnected());
    EXPECT_EQ(globals::sqlca->dbms(), QStringLiteral("JDBC"));
    globals::sqlca->disconnect();
}
