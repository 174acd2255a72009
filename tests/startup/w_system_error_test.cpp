/*
 * Makes a button handler throw a runtime error and checks the error window that opens in answer:
 * the details it shows, and what each way out of it does to the application and the database
 * connection. A test queues its driver on a DialogScript, clicks the failing button, and the
 * driver then works the error window while that click is still in progress. Leaving through Cerrar
 * must disconnect and halt, while the other ways out must leave the connection open and the
 * failing window alive. The fixture swaps the halt handler for one that counts, so most endings
 * can be checked without ending the process.
 */
#include "grid/register.h"
#include "startup/register.h"

#include "runtime/datagrid/datagrid.h"
#include "runtime/desktop/desktop.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/system_error.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "startup/uo_transaction.h"

#include "startup_environment.h"
#include "support/database.h"
#include "support/dialog_script.h"
#include "support/screenshots.h"
#include "support/window_driver.h"

#include <QCoreApplication>
#include <QDate>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using intl::test::DialogScript;
using intl::test::WindowDriver;
using startup_test::StartupEnvironment;

namespace {

// Thrown by the handler and expected back in the form's errornum cell.
constexpr int kDivisionByZero = 7;
// Set by the handler just before it throws, so the test can check the reported line without a
// fixed number in it.
int throwLine = 0;

// A window whose button fails as a script does: its clicked handler raises a runtime error.
void registerFailingWindow()
{
    rt::WindowRegistry::registerClass(u"w_prueba_falla"_s, [] {
        auto *window = new rt::Window;
        auto *button = new QPushButton(u"Fallar"_s, window);
        button->setObjectName(u"cb_falla"_s);
        button->setGeometry(10, 10, 120, 30);
        rt::connectEvent(button, &QPushButton::clicked, window, u"clicked"_s, [] {
            // The + 1 points at the throw on the very next line. The two lines must stay together:
            // a line put between them would make the expected number one too small.
            throwLine = __LINE__ + 1;
            throw rt::RuntimeError(kDivisionByZero, u"División por cero"_s);
        });
        return window;
    });
}

class SystemErrorWindowTest : public intl::test::DatabaseSuite
{
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the base's one, so the suite's scratch database is opened
        // only through this call.
        DatabaseSuite::SetUpTestSuite();
        registerStartup();
        registerGrid();
        registerFailingWindow();
    }

    void SetUp() override
    {
        DatabaseSuite::SetUp();
        env = std::make_unique<StartupEnvironment>();
        StartupEnvironment::connectAdmin(*globals::sqlca, database().name());
        // Stands in for the real ending. It notes the connection state at the moment of the halt,
        // which is how a test can tell that the disconnect came first and not after.
        m_previousHalt = rt::setHaltCloseHandler([this] {
            ++halts;
            connectedAtHalt = globals::sqlca->isConnected();
        });
        installSystemErrorWindow();
        failing = rt::WindowRegistry::open(u"w_prueba_falla"_s).window;
        ASSERT_NE(failing, nullptr);
    }

    void TearDown() override
    {
        rt::setSystemErrorHook(nullptr);
        // The fixture's handler captures this, so it must be taken out before the fixture is
        // destroyed.
        rt::setHaltCloseHandler(m_previousHalt);
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
        // Released last, after the windows are closed and their pending events have been handled.
        env.reset();
    }

    // Runs the failing handler; the error window opens and `drive` works it while it is open.
    void failAndDrive(DialogScript &script, const std::function<void(WindowDriver &)> &drive)
    {
        // The step must be queued before the click below, because the error window opens during
        // that click and asks the script what to do with it.
        script.driveResponse(u"w_system_error"_s, [drive](rt::Window *window) {
            WindowDriver driver(window);
            drive(driver);
        });
        WindowDriver(failing).click(u"cb_falla"_s);
    }

    static QString shown(WindowDriver &d, const char *object)
    {
        // Row 1 is the form's only row; rows count from 1. Names ending in _t give the texts of
        // the form's labels by the same path.
        return d.grid(u"dw_error"_s)->store().cellText(1, QString::fromLatin1(object));
    }

    std::unique_ptr<StartupEnvironment> env;
    // A QPointer turns null when its window is destroyed, so a test can check that the failing
    // window outlived the error.
    QPointer<rt::Window> failing;
    int halts = 0;
    // Starts true so that a halt handler that never ran cannot pass for one that found the
    // connection closed.
    bool connectedAtHalt = true;

private:
    rt::HaltHandler m_previousHalt;
};

TEST_F(SystemErrorWindowTest, ShowsTheErrorOfTheFailedHandlerAndContinuar)
{
    DialogScript script;
    failAndDrive(script, [](WindowDriver &d) {
        EXPECT_EQ(d.window()->windowTitle(), u"Error del Sistema"_s);
        EXPECT_EQ(shown(d, "errornum"), QString::number(kDivisionByZero));
        EXPECT_EQ(shown(d, "message"), u"División por cero"_s);
        EXPECT_EQ(shown(d, "where"), u"w_prueba_falla"_s);
        EXPECT_EQ(shown(d, "object"), u"cb_falla"_s);
        EXPECT_EQ(shown(d, "event"), u"clicked"_s);
        EXPECT_EQ(shown(d, "line"), QString::number(throwLine));
        EXPECT_EQ(shown(d, "message_t"), u"Mensaje :"_s);
        EXPECT_EQ(shown(d, "fecha_t"), u"Fecha Hora :"_s);
        // the date in the short format, then the time
        const QString when = shown(d, "fecha");
        EXPECT_TRUE(when.startsWith(QDate::currentDate().toString(u"dd/MM/yyyy"_s))) << when.toStdString();
        EXPECT_TRUE(QRegularExpression(u"^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"_s).match(when).hasMatch())
            << when.toStdString();
        // the form is shown, not edited
        EXPECT_FALSE(d.grid(u"dw_error"_s)->isEnabled());
        EXPECT_EQ(d.text(u"cb_1"_s), u"Cerrar"_s);
        EXPECT_EQ(d.text(u"cb_3"_s), u"Imprimir"_s);
        d.click(u"cb_2"_s);
        // The click may already have destroyed the window, so a null window counts as closed too.
        EXPECT_FALSE(d.window() && d.window()->isOpen());
    });
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(halts, 0);
    EXPECT_TRUE(globals::sqlca->isConnected());
    EXPECT_TRUE(failing);
}

TEST_F(SystemErrorWindowTest, CerrarDisconnectsWithoutCommittingAndEndsInOrder)
{
    // Leaves a row pending in the application's transaction, for the disconnect to drop.
    ASSERT_EQ(globals::sqlca->execute(u"INSERT INTO paises (pais, descripcion) VALUES (:pais, :nombre)"_s,
                                      {{u"pais"_s, rt::Value(u"999"_s)}, {u"nombre"_s, rt::Value(u"Sin grabar"_s)}}),
              0)
        << globals::sqlca->sqlerrtext().toStdString();

    DialogScript script;
    failAndDrive(script, [](WindowDriver &d) { d.click(u"cb_1"_s); });
    EXPECT_TRUE(script.finished());
    // Asserted first, since connectedAtHalt says something only once the handler has run.
    ASSERT_EQ(halts, 1);
    EXPECT_FALSE(connectedAtHalt);
    EXPECT_FALSE(globals::sqlca->isConnected());
    // Counted over the admin's separate connection, which sees committed rows only. A count of 0
    // therefore shows that Cerrar did not commit the insert.
    EXPECT_EQ(database().scalar(u"SELECT count(*) FROM paises WHERE pais = '999'"_s).toInt(), 0);
}

TEST_F(SystemErrorWindowTest, CerrarWithoutAConnectionStillEnds)
{
    // Drops the connection made in SetUp, so Cerrar finds nothing to disconnect and must still
    // reach the halt.
    globals::sqlca->disconnect();
    DialogScript script;
    failAndDrive(script, [](WindowDriver &d) { d.click(u"cb_1"_s); });
    EXPECT_EQ(halts, 1);
}

// The real ending, in a process of its own: every modal loop ends, so control comes back to the
// code that started the application's loop (here, the test's own exit with its status).
TEST_F(SystemErrorWindowTest, CerrarEndsTheApplicationInOrder)
{
    // In this style the child process runs the test binary again from its start, so it builds its
    // own application, fixture and connection instead of inheriting forked ones.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child takes out the counting handler so that the real halt runs. Status 3 means control
    // came back from the click with the connection closed, 4 that it was still open.
    EXPECT_EXIT(
        {
            rt::setHaltCloseHandler(nullptr);
            DialogScript script;
            failAndDrive(script, [](WindowDriver &d) { d.click(u"cb_1"_s); });
            std::exit(globals::sqlca->isConnected() ? 4 : 3);
        },
        ::testing::ExitedWithCode(3), "");
}

// An error in a start-up window, before the application's loop runs: the loop, once started,
// ends at once.
TEST_F(SystemErrorWindowTest, CerrarBeforeTheApplicationLoopStartsStillEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The five-second timer is a guard: if exec() did not end at once, the timer would exit with 4
    // and the test would fail rather than hang. Status 3 is reached only when exec() returns by
    // itself.
    EXPECT_EXIT(
        {
            rt::setHaltCloseHandler(nullptr);
            DialogScript script;
            failAndDrive(script, [](WindowDriver &d) { d.click(u"cb_1"_s); });
            QTimer::singleShot(5000, [] { std::exit(4); });
            QCoreApplication::exec();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST_F(SystemErrorWindowTest, ClosingThroughTheControlMenuCarriesOn)
{
    DialogScript script;
    // Closes the window itself with no button pressed, which has to count as carrying on: no halt,
    // and the connection kept.
    failAndDrive(script, [](WindowDriver &d) { EXPECT_TRUE(d.window()->closeWindow()); });
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(halts, 0);
    EXPECT_TRUE(globals::sqlca->isConnected());
}

TEST_F(SystemErrorWindowTest, ImprimirHandsTheFormToThePrintDialogAndComesBack)
{
    DialogScript script;
    // The print dialog's step is added while the error window's driver is running. The script has
    // already taken the error window's own step off its queue, so the new one is next in line.
    failAndDrive(script, [&script](WindowDriver &d) {
        rt::DataGrid *form = d.grid(u"dw_error"_s);
        script.driveResponse(u"w_impresion"_s, [form](rt::Window *dialog) {
            EXPECT_EQ(dialog->parm().object(), form);
            EXPECT_EQ(dialog->parentWindow(), rt::enclosingWindow(form));
            // Leaves the print dialog, so that the click on cb_3 can return to this driver.
            WindowDriver(dialog).click(u"cb_2"_s);
        });
        d.click(u"cb_3"_s);
        EXPECT_TRUE(script.finished());
        ASSERT_TRUE(d.window());
        EXPECT_TRUE(d.window()->isOpen());
        // The form must come back from the print dialog with its row still in place.
        EXPECT_EQ(form->RowCount(), 1);
        EXPECT_EQ(shown(d, "message"), u"División por cero"_s);
        d.click(u"cb_2"_s);
    });
    EXPECT_EQ(halts, 0);
}

// A picture of the window for the documentation, taken when INTL_SCREENSHOT_DIR names a folder
// (run under Xvfb with the xcb platform); skipped otherwise. Not a check. One command line:
//   xvfb-run -a scripts/with-test-cluster env QT_QPA_PLATFORM=xcb
//       INTL_SCREENSHOT_DIR=$PWD/docs/screenshots build/tests/test_startup --gtest_filter='SystemErrorWindowTest.Screenshot'
TEST_F(SystemErrorWindowTest, Screenshot)
{
    if (intl::test::screenshotFolder().isEmpty())
        GTEST_SKIP() << "INTL_SCREENSHOT_DIR is not set";
    DialogScript script;
    failAndDrive(script, [](WindowDriver &d) {
        // The condition is never true, so this waits the full 200 ms and lets the window paint
        // before it is saved.
        WindowDriver::waitFor([] { return false; }, 200);
        EXPECT_TRUE(intl::test::saveScreenshot(d.window(), u"w_system_error.png"_s));
        d.click(u"cb_2"_s);
    });
}

} // namespace
