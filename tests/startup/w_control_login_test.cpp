/*
 * Drives the login window with synthetic pointer, key and mouse input and checks its looks, its
 * focus and its connection to the database. driveLogin registers steps that run while open() holds
 * the modal window, so the steps and the expected message boxes must be set up before open() is
 * called. Checks inside the steps see the live window; checks after open() see what the login left
 * in globals::sqlca, globals::loginid and the last_user setting. The main window is not registered
 * here, so the box saying it is missing marks a login that went through.
 */
#include <functional>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QTimer>

#include "runtime/window/event_dispatch.h"
#include "runtime/window/image_button.h"
#include "runtime/window/picture.h"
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

const QString kLogin = QStringLiteral("w_control_login");
const QString kMainWindowMissing = QStringLiteral("La ventana w_principal_zevadizoduvov no está disponible");

class LoginWindow : public DatabaseSuite
{
protected:
    // This hides the base class's version, which therefore has to be called by hand to open the
    // database. The window classes are registered once for the suite; without them open() could
    // not find the login.
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        registerStartup();
    }

    // Opens the login (it is modal) and runs `drive` on it while it is open; the steps scripted
    // after this call are the boxes `drive` is expected to bring up.
    void driveLogin(DialogScript &script, std::function<void(WindowDriver &)> drive)
    {
        // drive is captured by value because it runs later, inside open(), when this function has
        // already returned. The tests' own lambdas may capture locals by reference, since open()
        // is called before those locals leave scope.
        script.driveResponse(kLogin, [drive](rt::Window *window) {
            WindowDriver driver(window);
            drive(driver);
        });
    }
    static void open() { rt::WindowRegistry::openResponse(kLogin); }

    // The pointer enters the image button.
    static void wake(WindowDriver &login)
    {
        QWidget *button = login.control(QStringLiteral("ole_2"));
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        // sendEvent delivers the event before it returns, so callers can check the awake look on
        // the next line. No real pointer has to move.
        QCoreApplication::sendEvent(button, &enter);
    }
    static QString picture(WindowDriver &login, const QString &name)
    {
        return login.control<rt::Picture>(name)->pictureName();
    }
    static QString member(WindowDriver &login, const char *name)
    {
        // The picture names are read as Qt properties of the control. A property that does not
        // exist would read as an empty string, so a misspelt name shows up as a failed comparison.
        return login.control(QStringLiteral("ole_2"))->property(name).toString();
    }
    static bool visible(WindowDriver &login, const QString &name) { return login.control(name)->isVisible(); }
    // Asks the window for its own focus child, which Qt keeps even when the window is not the
    // active one, so the checks do not depend on the desktop giving it the keyboard.
    static QWidget *focus(WindowDriver &login) { return login.window()->focusWidget(); }

    StartupEnvironment env;
};

} // namespace

TEST_F(LoginWindow, OpensIdleWithTheLastUserAndWakesWhenThePointerEnters)
{
    // Must be stored before open(): the user box already holds the name while the window is still
    // idle and the box hidden.
    StartupEnvironment::setSetting(QStringLiteral("last_user"), QStringLiteral("ana"));
    DialogScript script;
    driveLogin(script, [](WindowDriver &login) {
        EXPECT_EQ(login.window()->windowTitle(), QStringLiteral("Login"));
        EXPECT_EQ(picture(login, QStringLiteral("p_1")), QStringLiteral("loff.dll"));
        EXPECT_EQ(picture(login, QStringLiteral("p_2")), QStringLiteral("blogin.dll"));
        // While idle the button shows uoff.dll and changes to uon.dll under the pointer. Once
        // awake both properties hold uon.dll, so leaving the button no longer changes its picture.
        EXPECT_EQ(member(login, "pictureurl"), QStringLiteral("uoff.dll"));
        EXPECT_EQ(member(login, "pictureoverurl"), QStringLiteral("uon.dll"));
        for (const char *hidden : {"p_2", "sle_usuario", "sle_password"})
            EXPECT_FALSE(visible(login, QString::fromUtf8(hidden))) << hidden;
        EXPECT_EQ(login.text(QStringLiteral("sle_usuario")), QStringLiteral("ana"));

        wake(login);
        EXPECT_EQ(picture(login, QStringLiteral("p_1")), QStringLiteral("lon.dll"));
        for (const char *shown : {"p_2", "sle_usuario", "sle_password"})
            EXPECT_TRUE(visible(login, QString::fromUtf8(shown))) << shown;
        EXPECT_EQ(member(login, "pictureurl"), QStringLiteral("uon.dll"));
        EXPECT_EQ(member(login, "pictureoverurl"), QStringLiteral("uon.dll"));
        // a remembered user: the cursor goes to the password
        EXPECT_EQ(focus(login), login.control(QStringLiteral("sle_password")));
        EXPECT_EQ(login.control<QLineEdit>(QStringLiteral("sle_password"))->echoMode(), QLineEdit::Password);

        auto *timer = login.window()->findChild<QTimer *>();
        // The pointer is used below, so a missing timer has to stop the steps here. The assertion
        // leaves this lambda, not the whole test.
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->isActive());
        // Seven seconds, in milliseconds.
        EXPECT_EQ(timer->interval(), 7000);
    });
    open();
}

TEST_F(LoginWindow, TimerReturnsToIdleOnlyWhenBothBoxesAreEmpty)
{
    DialogScript script;
    driveLogin(script, [](WindowDriver &login) {
        wake(login);
        // nobody remembered: the cursor goes to the user box
        EXPECT_EQ(focus(login), login.control(QStringLiteral("sle_usuario")));
        login.type(QStringLiteral("sle_usuario"), QStringLiteral("ana"));
        // The event is raised by hand, so the test does not wait out the interval. The user box
        // holds ana and the password is empty: one filled box is enough to keep the window awake.
        rt::triggerEvent(login.window(), QStringLiteral("timer"));
        EXPECT_TRUE(visible(login, QStringLiteral("sle_usuario")));
        EXPECT_EQ(picture(login, QStringLiteral("p_1")), QStringLiteral("lon.dll"));

        login.type(QStringLiteral("sle_usuario"), QString());
        // Typing an empty text just selects what the box holds; clear() does the emptying. With
        // both boxes empty the next timer event may return the window to idle.
        login.control<QLineEdit>(QStringLiteral("sle_usuario"))->clear();
        rt::triggerEvent(login.window(), QStringLiteral("timer"));
        EXPECT_EQ(picture(login, QStringLiteral("p_1")), QStringLiteral("loff.dll"));
        for (const char *hidden : {"p_2", "sle_usuario", "sle_password"})
            EXPECT_FALSE(visible(login, QString::fromUtf8(hidden))) << hidden;
        EXPECT_EQ(member(login, "pictureurl"), QStringLiteral("uoff.dll"));
        EXPECT_EQ(member(login, "pictureoverurl"), QStringLiteral("uon.dll"));

        // the image button's click puts the cursor where the pointer's entry would
        wake(login);
        // Moves the cursor away first. Otherwise it would already be in the user box after waking,
        // and the check would pass even if the click did nothing.
        login.control(QStringLiteral("sle_password"))->setFocus();
        login.click(QStringLiteral("ole_2"));
        EXPECT_EQ(focus(login), login.control(QStringLiteral("sle_usuario")));
    });
    open();
}

TEST_F(LoginWindow, EnterWhileIdleDoesNothingAndF12OpensTheProfileWindowInBothLooks)
{
    const QString profile = QStringLiteral("w_perfil_conneccion");
    DialogScript script;
    driveLogin(script, [&](WindowDriver &login) {
        login.press(rt::vk::Enter);   // the login picture is hidden: nothing is tried
        EXPECT_FALSE(globals::sqlca->isConnected());
        login.press(rt::vk::F12);
        rt::Window *opened = rt::WindowRegistry::find(profile);
        ASSERT_NE(opened, nullptr);
        // The profile window must be gone before the second F12, or the find below would return
        // this one and prove nothing.
        opened->closeWindow();
        wake(login);
        // This time the key goes to an edit box of the awake window rather than to the window
        // itself; it must open the profile from there too.
        login.pressIn(QStringLiteral("sle_usuario"), rt::vk::F12);
        ASSERT_NE(rt::WindowRegistry::find(profile), nullptr);
        rt::WindowRegistry::find(profile)->closeWindow();
    });
    open();
}

TEST_F(LoginWindow, F12SaysSoWhenTheProfileWindowIsNotInTheProgram)
{
    // Replaces the registered class with a factory that yields no window, which makes the open
    // fail. The registry outlives the test, so registerStartup() at the end has to put the real
    // class back.
    rt::WindowRegistry::registerClass(QStringLiteral("w_perfil_conneccion"), [] { return nullptr; });
    DialogScript script;
    driveLogin(script, [](WindowDriver &login) { login.press(rt::vk::F12); });
    script.expectMessage(QStringLiteral("Atención"), QStringLiteral("La ventana w_perfil_conneccion no está disponible"));
    open();
    registerStartup();
}

TEST_F(LoginWindow, FailedConnectsSayWhyAndLeaveTheCursorInThePassword)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    // A case pairs what is wrong with the box text it must bring. Where profile is false, no
    // connection settings are written, so even the right password cannot lead to a connection.
    const struct { const char *what; bool profile; QString database; QString password; QString text; } cases[] = {
        {"wrong password", true, database().name(), QStringLiteral("equivocada"),
         QStringLiteral("Autentificacion fallida para el usuario ") + server.user},
        {"empty password", true, database().name(), QString(),
         QStringLiteral("Un password es necesario para esta conexion")},
        {"no profile", false, QString(), server.password,
         QStringLiteral("No se completaron datos necesarios para satisfacer el pedido")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Starts the case without settings. A profile left by the case before would let the last
        // one connect, and the check for a missing last_user needs that value absent.
        StartupEnvironment::clearSettings();
        if (c.profile)
            StartupEnvironment::writeJdbcProfile(c.database);
        DialogScript script;
        driveLogin(script, [&](WindowDriver &login) {
            wake(login);
            login.type(QStringLiteral("sle_usuario"), server.user);
            login.type(QStringLiteral("sle_password"), c.password);
            // Enter is pressed in the user box, so finding the cursor in the password afterwards
            // shows that the failure moved it there.
            login.pressIn(QStringLiteral("sle_usuario"), rt::vk::Enter);
            EXPECT_EQ(focus(login), login.control(QStringLiteral("sle_password")));
            EXPECT_EQ(login.text(QStringLiteral("sle_password")), c.password);
            EXPECT_TRUE(visible(login, QStringLiteral("p_2")));
            EXPECT_FALSE(globals::sqlca->isConnected());
        });
        script.expectMessage(QStringLiteral("Error"), c.text);
        open();
        // setting() answers with this marker when nothing is stored. A failed login must neither
        // remember the user nor set loginid.
        EXPECT_EQ(StartupEnvironment::setting(QStringLiteral("last_user")), QStringLiteral("<missing>"));
        EXPECT_TRUE(globals::loginid.isEmpty());
    }
}

TEST_F(LoginWindow, OtherFailuresShowTheDatabaseText)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    // The user and password are right and only the database name is wrong, so the failure is not
    // one of those that have a text of their own.
    StartupEnvironment::writeJdbcProfile(QStringLiteral("no_existe_esta_base"));
    DialogScript script;
    driveLogin(script, [&](WindowDriver &login) {
        wake(login);
        login.type(QStringLiteral("sle_usuario"), server.user);
        login.type(QStringLiteral("sle_password"), server.password);
        login.click(QStringLiteral("p_2"));
    });
    // The wording after the code belongs to the server, so the match covers just the title, the
    // SQLSTATE prefix and the database name. 3D000 is PostgreSQL's code for a database that does
    // not exist.
    script.expectMessageWhere(QStringLiteral("the database's own text"), [](const rt::MessageBoxRequest &box) {
        return box.title == QLatin1String("Error") && box.text.startsWith(QLatin1String("SQLSTATE = 3D000"))
               && box.text.contains(QLatin1String("no_existe_esta_base"));
    });
    open();
}

TEST_F(LoginWindow, ConnectsThroughEitherProfileRemembersTheUserAndOpensTheMainWindow)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    for (const bool odbc : {false, true}) {
        SCOPED_TRACE(odbc ? "ODBC" : "JDBC");
        if (odbc)
            StartupEnvironment::writeOdbcProfile(database().name());
        else
            StartupEnvironment::writeJdbcProfile(database().name());
        // loginid is global, so the ODBC pass would otherwise find the value the JDBC pass left
        // and succeed without setting anything.
        globals::loginid.clear();
        DialogScript script;
        driveLogin(script, [&](WindowDriver &login) {
            wake(login);
            login.type(QStringLiteral("sle_usuario"), server.user);
            login.type(QStringLiteral("sle_password"), server.password);
            login.click(QStringLiteral("p_2"));
        });
        // the main window is another library's: here the registry has no such class
        script.expectMessage(QStringLiteral("Atención"), kMainWindowMissing);
        open();
        EXPECT_TRUE(globals::sqlca->isConnected());
        EXPECT_EQ(globals::sqlca->dbms(), odbc ? QStringLiteral("ODBC") : QStringLiteral("JDBC"));
        EXPECT_FALSE(globals::sqlca->autocommit());
        EXPECT_EQ(globals::loginid, server.user);
        EXPECT_EQ(StartupEnvironment::setting(QStringLiteral("last_user")), server.user);
        // Closes the connection so that isConnected() in the next pass speaks of the ODBC login
        // and not of this one.
        globals::sqlca->disconnect();
    }
}

TEST_F(LoginWindow, AnOdbcProfileSavedByTheProfileWindowConnects)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    StartupEnvironment::writeOdbcProfile(database().name());
    // the text the profile window stores for ODBC: no installed driver has that name
    StartupEnvironment::setSetting(QStringLiteral("db_driver"), kLegacyOdbcDriver);
    DialogScript script;
    driveLogin(script, [&](WindowDriver &login) {
        wake(login);
        login.type(QStringLiteral("sle_usuario"), server.user);
        login.type(QStringLiteral("sle_password"), server.password);
        login.click(QStringLiteral("p_2"));
    });
    script.expectMessage(QStringLiteral("Atención"), kMainWindowMissing);
    open();
    EXPECT_TRUE(globals::sqlca->isConnected());
    EXPECT_EQ(globals::sqlca->dbms(), QStringLiteral("ODBC"));
    EXPECT_EQ(StartupEnvironment::setting(QStringLiteral("db_driver")), kLegacyOdbcDriver);   // the profile keeps it
    globals::sqlca->disconnect();
}

TEST_F(LoginWindow, ProfileIsReadAgainAtEveryAttempt)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    DialogScript script;
    driveLogin(script, [&](WindowDriver &login) {
        wake(login);
        login.type(QStringLiteral("sle_usuario"), server.user);
        login.type(QStringLiteral("sle_password"), server.password);
        // Both attempts happen in the same open window. The first brings the error box and keeps
        // the typed text, so the second click needs no retyping and differs only in the profile
        // written between them.
        login.click(QStringLiteral("p_2"));   // no profile yet
        StartupEnvironment::writeJdbcProfile(database().name());
        login.click(QStringLiteral("p_2"));
    });
    script.expectMessage(QStringLiteral("Error"),
                         QStringLiteral("No se completaron datos necesarios para satisfacer el pedido"));
    script.expectMessage(QStringLiteral("Atención"), kMainWindowMissing);
    open();
    EXPECT_TRUE(globals::sqlca->isConnected());
}

// The login opens the main window only on a database that has exactly the schema steps of the
// program, as the staff's own login reads them. One a step behind, or made before there were
// steps, is refused as a failed login is, with the command that brings it up; one that a newer
// program has updated (a step this program does not know), with a word to update this program.
TEST_F(LoginWindow, OpensOnlyADatabaseWithExactlyTheSchemaStepsOfTheProgram)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    // %1 becomes the name of the case's database when the expected box is built; <carpeta> stays
    // in the message as it is, for the reader to fill in.
    const QString olderText =
        QStringLiteral("La base de datos está en una versión anterior a la de este programa. Pida a quien la administra "
                       "que la actualice con:\n\nscripts/pg build <carpeta> %1 db/main db/rights/main");
    const QString newerText = QStringLiteral(
        "La base de datos está en una versión posterior a la de este programa. Actualice este programa antes de usarlo.");
    enum Login { Opens, RefusedAsOlder, RefusedAsNewer };
    // The changes are relative to the highest step, so they hold as steps are added. If the
    // program's last step were 12, the delete would leave 11 (older) and the insert would add 13
    // (newer). Dropping the table stands for a database that never recorded steps, and counts as
    // older too.
    const struct
    {
        const char *what;
        const char *change;   // made to the database before the login (none: as built)
        Login login;
    } cases[] = {
        {"up to date", nullptr, Opens},
        {"one step behind", "delete from public.esquema_pasos where paso = (select max(paso) from public.esquema_pasos)",
         RefusedAsOlder},
        {"made before the steps", "drop table public.esquema_pasos", RefusedAsOlder},
        {"one step ahead", "insert into public.esquema_pasos (paso, archivo) select max(paso) + 1, 'siguiente.sql' "
                           "from public.esquema_pasos",
         RefusedAsNewer},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new database for the case: the deleted, dropped or added steps of one case must not
        // reach the next.
        intl::test::ScratchDatabase office(QStringLiteral("intl_template"));
        ASSERT_TRUE(office.isValid()) << office.error().toStdString();
        StartupEnvironment::writeJdbcProfile(office.name());
        if (c.change)
            office.exec(QString::fromUtf8(c.change));
        const bool opens = c.login == Opens;
        // otro differs from the staff user, so the check after open() can tell both outcomes
        // apart: an accepted login replaces it and a refused one leaves it.
        StartupEnvironment::setSetting(QStringLiteral("last_user"), QStringLiteral("otro"));
        globals::loginid.clear();
        DialogScript script;
        driveLogin(script, [&](WindowDriver &login) {
            wake(login);
            login.type(QStringLiteral("sle_usuario"), server.staffUser);
            login.type(QStringLiteral("sle_password"), server.loginPassword);
            login.click(QStringLiteral("p_2"));
            if (!opens) {
                EXPECT_EQ(focus(login), login.control(QStringLiteral("sle_password")));
            }
        });
        if (opens)
            script.expectMessage(QStringLiteral("Atención"), kMainWindowMissing);
        else
            script.expectMessage(QStringLiteral("Base de datos"),
                                 c.login == RefusedAsOlder ? olderText.arg(office.name()) : newerText);
        open();
        // Reading the steps takes a connection, so the credentials were already accepted when a
        // refusal comes. The refusal must close that connection again and leave loginid empty.
        EXPECT_EQ(globals::sqlca->isConnected(), opens);
        EXPECT_EQ(globals::loginid, opens ? server.staffUser : QString());
        EXPECT_EQ(StartupEnvironment::setting(QStringLiteral("last_user")), opens ? server.staffUser : QStringLiteral("otro"));
        // Ends the session on this case's database before office leaves scope and the next case
        // connects.
        globals::sqlca->disconnect();
    }
}
