/*
 * Checks the two ways out of the w_error box: OK halts the application, while closing the box does
 * not. The fixture swaps the halt handler for a counter, so that a click on OK comes back to the
 * test instead of ending the test process. The last test removes that handler and lets the real
 * ending happen in a child process.
 */
#include "shell/register.h"
#include "shell/w_error.h"

#include "runtime/desktop/desktop.h"
#include "runtime/window/picture.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/window_driver.h"

#include <QDir>

#include <gtest/gtest.h>

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

class ErrorBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerShell();
        m_previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(INTL_SOURCE_DIR "/assets")));
        m_previousHalt = rt::setHaltHandler([this] { ++halts; });
    }
    // The counting handler captures this fixture, so it must be replaced before the fixture is
    // destroyed.
    void TearDown() override
    {
        rt::setHaltHandler(m_previousHalt);
        QDir::setCurrent(m_previousFolder);
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    }

    int halts = 0;

private:
    QString m_previousFolder;
    rt::HaltHandler m_previousHalt;
};

TEST_F(ErrorBoxTest, OkEndsTheApplicationWithoutClosingTheBoxFirst)
{
    DialogScript script;
    script.driveResponse(QStringLiteral("w_error"), [this](rt::Window *box) {
        WindowDriver driver(box);
        EXPECT_EQ(box->windowTitle(), w_error::boxTitle());
        EXPECT_TRUE(box->windowTitle().endsWith(QStringLiteral(" - Error de aplicación")));
        EXPECT_EQ(driver.text(QStringLiteral("cb_1")), QStringLiteral("OK"));
        EXPECT_FALSE(driver.control<rt::Picture>(QStringLiteral("p_1"))->pixmap().isNull());
        driver.click(QStringLiteral("cb_1"));
        // Counted right after the click, while the box is still open: the halt comes from the
        // click itself and not from closing. The check after openResponse shows that no second
        // halt follows.
        EXPECT_EQ(halts, 1);
        EXPECT_TRUE(box->isOpen());
    });
    rt::WindowRegistry::openResponse(QStringLiteral("w_error"));
    script.verify();
    EXPECT_EQ(halts, 1);
}

TEST_F(ErrorBoxTest, ClosingTheBoxLeavesTheApplicationRunning)
{
    DialogScript script;
    script.driveResponse(QStringLiteral("w_error"), [](rt::Window *box) { EXPECT_TRUE(box->closeWindow()); });
    rt::WindowRegistry::openResponse(QStringLiteral("w_error"));
    EXPECT_EQ(halts, 0);
    EXPECT_EQ(rt::WindowRegistry::find(QStringLiteral("w_error")), nullptr);
}

// The real ending, in a process of its own: OK ends it at once with a clean exit status, and
// nothing after the box runs.
TEST_F(ErrorBoxTest, OkEndsTheProcessAtOnce)
{
    // The threadsafe style starts the test program afresh for the child, which runs this test
    // again from its set-up.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // If OK failed to end the process, openResponse would return and the exit status would be 3
    // instead of the expected 0.
    EXPECT_EXIT(
        {
            rt::setHaltHandler(nullptr);
            DialogScript script;
            script.driveResponse(QStringLiteral("w_error"),
                                 [](rt::Window *box) { WindowDriver(box).click(QStringLiteral("cb_1")); });
            rt::WindowRegistry::openResponse(QStringLiteral("w_error"));
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
