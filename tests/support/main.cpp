// The main of every test program: a QApplication exists (offscreen) before any test runs,
// because windows, grids and SQL drivers need one.
#include "support/dialog_script.h"
#include "support/missing_events.h"
#include "runtime/desktop/desktop_look.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rt::installDesktopLook();
    // Tests open and close windows without running the application's loop; closing the last
    // one must not stop the modal loops that later tests start.
    QApplication::setQuitOnLastWindowClosed(false);
    // A box or dialog that a test did not script fails it instead of waiting for a user.
    intl::test::installStrictInteractions();
    intl::test::failOnMissingEvents();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
