// Not a check: with INTL_SCREENSHOT_DIR set, saves pictures of the login and of the main window
// with its menu, as a user sees them after a first start on the demo data. Run under a real
// display server to get the desktop's fonts, for example:
//   xvfb-run -a scripts/with-test-cluster env QT_QPA_PLATFORM=xcb
//       INTL_SCREENSHOT_DIR=$PWD/docs/screenshots build/tests/test_shell --gtest_filter='Screenshots.*'
// (one command line).
#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QPointer>
#include <QSqlQuery>

#include "runtime/window/window_registry.h"
#include "shell/register.h"
#include "shell/zevadizoduvov.h"
#include "startup/register.h"
#include "startup/w_splash.h"
#include "startup/startup_environment.h"
#include "support/dialog_script.h"
#include "support/screenshots.h"
#include "support/window_driver.h"

using intl::test::DatabaseSuite;
using intl::test::DialogScript;
using intl::test::WindowDriver;
using startup_test::StartupEnvironment;

namespace {

const QString kDemoUser = QStringLiteral("demo");
const QString kDemoPassword = QStringLiteral("demo-captura");

class Screenshots : public DatabaseSuite
{
protected:
    static void SetUpTestSuite()
    {
        openDatabase(QStringLiteral("intl_demo_template"));
        registerStartup();
        registerShell();
    }
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("INTL_SCREENSHOT_DIR"))
            GTEST_SKIP() << "INTL_SCREENSHOT_DIR is not set";
        DatabaseSuite::SetUp();
        // the program's pictures, in the application folder as the build puts them
        const QDir assets(QStringLiteral(INTL_SOURCE_DIR "/assets"));
        for (const QString &file : assets.entryList(QDir::Files))
            QFile::copy(assets.filePath(file), QDir(env.appFolder()).filePath(file));
        QSqlQuery role(database().admin());
        role.exec(QStringLiteral("drop role if exists demo"));
        role.exec(QStringLiteral("create role demo login password '%1'").arg(kDemoPassword));
        role.exec(QStringLiteral("grant select on all tables in schema public to demo"));
        StartupEnvironment::writeJdbcProfile(database().name());
        StartupEnvironment::setSetting(QStringLiteral("last_user"), kDemoUser);
    }
    void TearDown() override
    {
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    }

    static void save(QWidget *window, const QString &name)
    {
        WindowDriver::settle();
        EXPECT_TRUE(intl::test::saveScreenshot(window, name)) << name.toStdString();
    }

    StartupEnvironment env{false};
};

} // namespace

TEST_F(Screenshots, LoginAndMenu)
{
    const auto savedTime = w_splash::displayTime();
    w_splash::setDisplayTime(std::chrono::milliseconds(30));
    DialogScript script;
    // the splash closes itself before the login asks for the password
    script.driveResponse(QStringLiteral("w_splash"), [](rt::Window *splash) {
        const QPointer<rt::Window> watched(splash);
        WindowDriver::waitFor([&watched] { return !watched || !watched->isOpen(); }, 3000);
    });
    script.driveResponse(QStringLiteral("w_control_login"), [](rt::Window *window) {
        WindowDriver login(window);
        save(window, QStringLiteral("w_control_login_idle.png"));
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(login.control(QStringLiteral("ole_2")), &enter);
        login.type(QStringLiteral("sle_password"), kDemoPassword);
        save(window, QStringLiteral("w_control_login.png"));
        login.click(QStringLiteral("p_2"));
    });
    zevadizoduvov application;
    application.open(QString());
    rt::Window *main = rt::WindowRegistry::find(QStringLiteral("w_principal_zevadizoduvov"));
    ASSERT_NE(main, nullptr);
    // the main window with the menu window inside it
    save(main, QStringLiteral("w_mnu_zevadizoduvov.png"));
    w_splash::setDisplayTime(savedTime);
}
