/*
 * Checks that five windows carry the icon held in qorvi.ico. The test makes the assets folder
 * current, loads the expected picture, builds the windows there, and then compares each window's
 * icon with it pixel by pixel.
 */
#include "runtime/window/picture.h"
#include "shell/w_mnu_zevadizoduvov.h"
#include "shell/w_principal_zevadizoduvov.h"
#include "startup/w_control_login.h"
#include "startup/w_perfil_conneccion.h"
#include "startup/w_splash.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The start-up road's windows carry the application's own icon, read from the application folder
// the program starts in (for the test, the source tree's assets).
TEST(ApplicationIcon, TheStartUpAndShellWindowsCarryIt)
{
    const QString previousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral(INTL_SOURCE_DIR "/assets")));
    const QImage expected = rt::loadPicture(QStringLiteral("qorvi.ico")).toImage();
    ASSERT_FALSE(expected.isNull());

    // The windows are built by this initialiser, while the assets folder is still current; a
    // relative icon path would not resolve after the folder is put back.
    const struct
    {
        const char *name;
        std::unique_ptr<QWidget> window;
    } windows[] = {
        {"w_splash", std::make_unique<w_splash>()},
        {"w_control_login", std::make_unique<w_control_login>()},
        {"w_perfil_conneccion", std::make_unique<w_perfil_conneccion>()},
        {"w_principal_zevadizoduvov", std::make_unique<w_principal_zevadizoduvov>()},
        {"w_mnu_zevadizoduvov", std::make_unique<w_mnu_zevadizoduvov>()},
    };
    // Put back before the checks, so a fatal failure in the loop cannot leave later tests in
    // another folder.
    QDir::setCurrent(previousFolder);
    for (const auto &w : windows) {
        SCOPED_TRACE(w.name);
        const QIcon icon = w.window->windowIcon();
        ASSERT_FALSE(icon.isNull());
        // Images in different pixel formats compare as unequal, hence the conversion first.
        EXPECT_EQ(icon.pixmap(expected.size()).toImage().convertToFormat(expected.format()), expected);
    }
}

} // namespace
