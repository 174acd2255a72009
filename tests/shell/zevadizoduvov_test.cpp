// The start-up road end to end: the application object, the login through each connection
// profile, the main window and the menu window, over a real database.
#include <QCoreApplication>
#include <QEnterEvent>
#include <QFile>
#include <QPointer>

#include "runtime/window/system_error.h"
#include "runtime/window/window_registry.h"
#include "shell/register.h"
#include "shell/zevadizoduvov.h"
#include "startup/register.h"
#include "startup/startup_environment.h"
#include "startup/w_splash.h"
#include "startup/w_system_error.h"
#include "support/dialog_script.h"
#include "support/server_sessions.h"
#include "support/window_driver.h"

using intl::test::DatabaseSuite;
using intl::test::DialogScript;
using intl::test::WindowDriver;
using startup_test::StartupEnvironment;

namespace {

// The same strings are used both to script a response window and to look for an open one in the
// registry.
const QString kLogin = QStringLiteral("w_control_login");
const QString kMain = QStringLiteral("w_principal_zevadizoduvov");
const QString kMenu = QStringLiteral("w_mnu_zevadizoduvov");

// Registers the start-up and shell windows once for the suite and gives each test a settings file,
// folder and home of its own through env. GoogleTest runs TearDown before it destroys the fixture,
// so windows still open are closed while env's folders and globals stand.
class ApplicationStartUp : public DatabaseSuite
{
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the one of the base class, which therefore has to be called
        // by name.
        DatabaseSuite::SetUpTestSuite();
        registerStartup();
        registerShell();
        // The splash stays three seconds; only the test of the splash itself shows it.
        rt::WindowRegistry::registerClass(QStringLiteral("w_splash"), [] { return nullptr; });
    }
    void TearDown() override
    {
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    }

    // The user wakes the login, types the account and clicks the login picture.
    static void logIn(DialogScript &script, const QString &user, const QString &password)
    {
        // User and password are captured by copy because the handler runs when the login opens,
        // after logIn has returned and its reference parameters are gone.
        script.driveResponse(kLogin, [user, password](rt::Window *window) {
            WindowDriver login(window);
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(login.control(QStringLiteral("ole_2")), &enter);
            login.type(QStringLiteral("sle_usuario"), user);
            login.type(QStringLiteral("sle_password"), password);
            login.click(QStringLiteral("p_2"));
        });
    }

    // With false, env leaves sqlca null, so a transaction found there during a test was made by
    // the application object.
    StartupEnvironment env{false};   // the application object makes sqlca
};

} // namespace

// The settings file starts without values, because env points the registry at a new temporary
// folder. The test then reads the defaults twice, from the file and from the globals, to show that
// the start both stores them and uses them.
TEST_F(ApplicationStartUp, FirstStartWritesTheSkinDefaultsAndEndsWhenTheLoginIsClosed)
{
    DialogScript script;
    script.driveResponse(kLogin, [](rt::Window *login) { login->closeWindow(); });
    // Starts at -1 so that the 0 checked below can only come from run().
    int exitCode = -1;
    {
        // The inner block ends the application object before the checks that follow; sqlca must be
        // set while the object lives and null once it is gone.
        zevadizoduvov application;
        EXPECT_NE(globals::sqlca, nullptr);
        exitCode = application.run();
        EXPECT_EQ(globals::vg_folder, env.appFolder() + QLatin1Char('/'));
        EXPECT_EQ(globals::vg_producto, QStringLiteral("zemlar"));
        EXPECT_EQ(globals::vg_build, QStringLiteral("3011"));
        EXPECT_EQ(globals::vg_vers, QStringLiteral("Build 3011"));
        EXPECT_EQ(globals::llave, globals::kSettingsKey);
    }
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(globals::sqlca, nullptr);
    EXPECT_EQ(StartupEnvironment::setting(QStringLiteral("applySkin")), QStringLiteral("false"));
    EXPECT_EQ(StartupEnvironment::setting(QStringLiteral("skinBackcolor")), QStringLiteral("19081182"));
    EXPECT_FALSE(globals::applyskin);
    EXPECT_EQ(globals::skinbackcolor, QStringLiteral("19081182"));
    EXPECT_TRUE(rt::WindowRegistry::openWindows().isEmpty());
}

TEST_F(ApplicationStartUp, TheSplashClosesItselfBeforeTheLoginWaitsForTheUser)
{
    // The suite replaced the splash by a factory that returns null, so the real class is
    // registered again for this test. The last line puts the null factory back for the tests that
    // follow.
    registerStartup();
    // The display time is static and outlives the test, so it is saved here and restored at the
    // end.
    const auto savedTime = w_splash::displayTime();
    w_splash::setDisplayTime(std::chrono::milliseconds(30));
    bool splashGone = false;
    bool loginDriven = false;
    DialogScript script;
    script.driveResponse(QStringLiteral("w_splash"), [&splashGone](rt::Window *splash) {
        // A guarded pointer, because closing may also delete the window while the wait is polling
        // it. Either outcome, deleted or no longer open, counts as closed, and 3000 ms is ample
        // for a splash set to 30 ms.
        const QPointer<rt::Window> watched(splash);
        splashGone = WindowDriver::waitFor([&watched] { return !watched || !watched->isOpen(); }, 3000);
    });
    script.driveResponse(kLogin, [&loginDriven](rt::Window *login) {
        loginDriven = true;
        // the login does not belong to the splash that has just closed
        EXPECT_EQ(login->parentWindow(), nullptr);
        // Pending events are handled first, so that a late effect of the splash's closing would
        // show as a closed login.
        WindowDriver::settle();
        EXPECT_TRUE(login->isOpen());
    });
    {
        zevadizoduvov application;
        application.open(QString());
    }
    // The flags prove that both handlers ran; without them, a start that skipped a window would
    // leave the checks inside its handler unexecuted.
    EXPECT_TRUE(splashGone);
    EXPECT_TRUE(loginDriven);
    w_splash::setDisplayTime(savedTime);
    rt::WindowRegistry::registerClass(QStringLiteral("w_splash"), [] { return nullptr; });
}

// Raises the same record twice, first with the runtime-error window registered and then without
// it. Both ways must fill globals::error; only the means of showing it differs. The application
// object is constructed but not opened, since no login is needed here.
TEST_F(ApplicationStartUp, AnUnhandledScriptErrorIsRecordedAndReported)
{
    zevadizoduvov application;
    {
        // The block ends this script before the second one is created for the other half of the
        // test.
        DialogScript script;
        script.expectResponse(QStringLiteral("w_system_error"));
        rt::raiseSystemError(rt::ErrorRecord{2, QStringLiteral("Referencia nula"), QStringLiteral("w_ww_paises"),
                                             QStringLiteral("cb_1"), QStringLiteral("clicked"), 12});
        EXPECT_EQ(globals::error.number, 2);
        EXPECT_EQ(globals::error.windowMenu, QStringLiteral("w_ww_paises"));
    }
    // Emptied so that the checks at the end cannot pass on the record left by the first half.
    globals::error = {};
    rt::WindowRegistry::unregisterClass(QStringLiteral("w_system_error"));
    DialogScript script;
    // without the runtime-error window the runtime's own box reports the record
    script.expectMessageWhere(QStringLiteral("the runtime's error box"), [](const rt::MessageBoxRequest &box) {
        return box.title == QStringLiteral("Error del Sistema") && box.text.contains(QStringLiteral("Referencia nula"))
               && box.text.contains(QStringLiteral("w_ww_paises"));
    });
    rt::raiseSystemError(rt::ErrorRecord{2, QStringLiteral("Referencia nula"), QStringLiteral("w_ww_paises"),
                                         QStringLiteral("cb_1"), QStringLiteral("clicked"), 12});
    EXPECT_EQ(globals::error.number, 2);
    EXPECT_EQ(globals::error.windowMenu, QStringLiteral("w_ww_paises"));
    // The registry is shared by the whole process, so the class removed above is registered again
    // for later tests.
    rt::WindowRegistry::registerClass<w_system_error>(QStringLiteral("w_system_error"));
}

// The comparison is exact and case-sensitive: "false" switches the skin off, while "False", "no"
// and an empty value leave it on.
TEST_F(ApplicationStartUp, SkinIsOnForAnyTextButFalse)
{
    const struct { QString stored; bool on; } cases[] = {
        {QStringLiteral("false"), false}, {QStringLiteral("False"), true},
        {QStringLiteral("no"), true},     {QString(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        StartupEnvironment::setSetting(QStringLiteral("applySkin"), c.stored);
        // 255 differs from the default 19081182, so finding it afterwards shows that a stored
        // colour is kept and not overwritten by the first-start default.
        StartupEnvironment::setSetting(QStringLiteral("skinBackcolor"), QStringLiteral("255"));
        DialogScript script;
        script.driveResponse(kLogin, [](rt::Window *login) { login->closeWindow(); });
        zevadizoduvov application;
        application.open(QString());
        EXPECT_EQ(globals::applyskin, c.on);
        EXPECT_EQ(globals::skinbackcolor, QStringLiteral("255"));
        // The stored text must stay as it was: "no" switches the skin on but is not rewritten as
        // another word.
        EXPECT_EQ(StartupEnvironment::setting(QStringLiteral("applySkin")), c.stored);
    }
}

TEST_F(ApplicationStartUp, LoginThroughEitherProfileOpensTheMainWindowWithTheMenuShowingTheUser)
{
    // a login with the office staff's rights alone, as at the office
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    // The row gives the staff account the type 'V', which the login has to bring into
    // usuario_tipo.
    database().exec(QStringLiteral("insert into usuarios (usuario, tipo) values (?, 'V')"), {server.staffUser});
    // Both rounds use one database and one settings file; each writes its own profile over the
    // last, then runs a whole start, from a new application object to the log-out.
    for (const bool odbc : {false, true}) {
        SCOPED_TRACE(odbc ? "ODBC" : "JDBC");
        if (odbc)
            StartupEnvironment::writeOdbcProfile(database().name());
        else
            StartupEnvironment::writeJdbcProfile(database().name());
        DialogScript script;
        logIn(script, server.staffUser, server.loginPassword);
        zevadizoduvov application;
        application.open(QString());

        EXPECT_EQ(rt::WindowRegistry::find(kLogin), nullptr);   // closed by the main window
        rt::Window *main = rt::WindowRegistry::find(kMain);
        rt::Window *menu = rt::WindowRegistry::find(kMenu);
        // These two stop the test on null, because the lines below use both pointers.
        ASSERT_NE(main, nullptr);
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(menu->parentWindow(), main);
        EXPECT_EQ(menu->parentWidget(), main);   // inside the main window
        // The menu shows the user in capitals, while loginid and last_user keep the name as it was
        // typed.
        EXPECT_EQ(WindowDriver(menu).text(QStringLiteral("st_1")), server.staffUser.toUpper());
        EXPECT_EQ(WindowDriver(main).text(QStringLiteral("sle_vers")), QStringLiteral("Build 3011"));
        EXPECT_EQ(globals::loginid, server.staffUser);
        EXPECT_EQ(globals::usuario_tipo, QStringLiteral("V"));
        EXPECT_EQ(StartupEnvironment::setting(QStringLiteral("last_user")), server.staffUser);
        EXPECT_EQ(globals::sqlca->dbms(), odbc ? QStringLiteral("ODBC") : QStringLiteral("JDBC"));
        // the start-up reads left nothing open on the shared connection
        EXPECT_EQ(intl::test::sessionsIdleInTransaction(database()), 0);

        // the log-out picture closes the main window, and the menu with it
        WindowDriver(main).click(QStringLiteral("p_1"));
        WindowDriver::settle();
        EXPECT_EQ(rt::WindowRegistry::find(kMain), nullptr);
        EXPECT_EQ(rt::WindowRegistry::find(kMenu), nullptr);
        // Cleared so that the 'V' expected in the second round has to come from that round's own
        // login.
        globals::usuario_tipo.clear();
    }
}

TEST_F(ApplicationStartUp, ADifferentPublishedBuildHandsOverToTheUpdaterAndLeavesNoWindow)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    // The program is build 3011, so a published 3012 counts as a different one. Each of the other
    // columns gets a distinct value, which lets the check of datos.xml show which column ends in
    // which element.
    database().exec(QStringLiteral("update versiones set build = 3012, servidor = 'ftp.example', usuario = 'upd', "
                                   "cont = 'secreto', directorio = '/builds', archivo = 'intl.zip' "
                                   "where producto = 'zemlar'"));
    StartupEnvironment::writeJdbcProfile(database().name());
    DialogScript script;
    logIn(script, server.user, server.password);
    script.expectMessage(QStringLiteral("Atención"),
                         QStringLiteral("Existe una nueva versión del Sistema:\nQuorvane (Zemlar) versión 1.0 Build "
                                        "3012\n\nEjecute el actualizador que se creo en su escritorio"));
    {
        zevadizoduvov application;
        application.open(QString());
        // Closing may finish only after open() returns, so events are handled before counting
        // windows. The login must be gone as well as the main window and the menu.
        WindowDriver::settle();
        EXPECT_TRUE(rt::WindowRegistry::openWindows().isEmpty());
    }
    QFile data(env.appFolder() + QStringLiteral("/datos.xml"));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    // The whole text is compared, so the order of the elements and the absence of line breaks
    // between them are part of what is fixed here.
    EXPECT_EQ(QString::fromUtf8(data.readAll()),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><datos><server>ftp.example"
                             "</server><usuario>upd</usuario><pass>secreto</pass><directorio>/builds</directorio>"
                             "<archivo>intl.zip</archivo></datos>"));
    // The desktop lies under env's temporary home, because env sets HOME for the length of the
    // test.
    EXPECT_TRUE(QFile::exists(env.desktop() + QStringLiteral("/actualizador.desktop")));
    // Puts the published build back to 3011, so that a later login on this database is not handed
    // to the updater.
    database().exec(QStringLiteral("update versiones set build = 3011, servidor = null, usuario = null, cont = null, "
                                   "directorio = null, archivo = null where producto = 'zemlar'"));
}

// A database a newer program has updated, publishing that program's build: the login hands the
// build over to the updater first, as the main window does on any database, and only then refuses
// the database; no window opens.
TEST_F(ApplicationStartUp, ADatabaseNewerThanTheProgramHandsOverToThePublishedBuildBeforeItIsRefused)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    database().exec(QStringLiteral("update versiones set build = 3012, servidor = 'ftp.example' where producto = 'zemlar'"));
    // One step past the highest recorded makes the database newer than the program, whatever the
    // number of steps is.
    database().exec(QStringLiteral("insert into public.esquema_pasos (paso, archivo) select max(paso) + 1, 'siguiente.sql' "
                                   "from public.esquema_pasos"));
    StartupEnvironment::writeJdbcProfile(database().name());
    DialogScript script;
    logIn(script, server.staffUser, server.loginPassword);
    script.expectMessage(QStringLiteral("Atención"),
                         QStringLiteral("Existe una nueva versión del Sistema:\nQuorvane (Zemlar) versión 1.0 Build "
                                        "3012\n\nEjecute el actualizador que se creo en su escritorio"));
    script.expectMessage(QStringLiteral("Base de datos"),
                         QStringLiteral("La base de datos está en una versión posterior a la de este programa. "
                                        "Actualice este programa antes de usarlo."));
    {
        zevadizoduvov application;
        application.open(QString());
        WindowDriver::settle();
        EXPECT_TRUE(rt::WindowRegistry::openWindows().isEmpty());
        // Checked inside the block, while the application object and its sqlca still exist.
        EXPECT_FALSE(globals::sqlca->isConnected());
    }
    // Both files are written although the account, folder and archive columns are not filled in by
    // this test, and although the login is refused afterwards.
    EXPECT_TRUE(QFile::exists(env.appFolder() + QStringLiteral("/datos.xml")));
    EXPECT_TRUE(QFile::exists(env.desktop() + QStringLiteral("/actualizador.desktop")));
    // The added step is removed by its file name, since its number was computed by the insert.
    database().exec(QStringLiteral("delete from public.esquema_pasos where archivo = 'siguiente.sql'"));
    database().exec(QStringLiteral("update versiones set build = 3011, servidor = null where producto = 'zemlar'"));
}
