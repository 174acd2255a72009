/*
 * Builds the main window, with a version field and a picture that closes it on a click, and
 * directs what follows the login. The open event applies the skin, shows the version, closes the
 * login window if it is found, and opens the menu only when the version check answers 1. Each
 * resize event places the picture, the version field and the menu again from the new size.
 */
#include "shell/w_principal_zevadizoduvov.h"
#include "startup/application_icon.h"

#include <QLineEdit>

#include "globals/colours.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"
#include "runtime/window/picture.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "startup/f_verifica_version.h"
#include "startup/open_window.h"
#include "runtime/window/desktop_font.h"

namespace {

constexpr std::int64_t kBackColor = 26567196;
const QString kMenuWindow = QStringLiteral("w_mnu_zevadizoduvov");

// Positions are kept as the legacy 16-bit integers.
int asInteger(int units)
{
    // Values from -32768 to 32767 pass unchanged; a larger one wraps, so 40000 becomes -25536.
    return static_cast<std::int16_t>(units);
}

} // namespace

w_principal_zevadizoduvov::w_principal_zevadizoduvov() : rt::Window(Kind::Main)
{
    setWindowTitle(QStringLiteral("Zevadizoduvov"));
    setWindowIcon(applicationIcon());
    setFrameStyle(rt::FrameStyle{true, true, true, true, true});
    setUnitGeometry(0, 0, 3602, 1956);
    setCentered(true);
    setBackColor(kBackColor);

    sle_vers = new QLineEdit(QStringLiteral("version"), this);
    sle_vers->setObjectName(QStringLiteral("sle_vers"));
    rt::setUnitGeometry(sle_vers, QRect(105, 1696, 933, 112));
    sle_vers->setReadOnly(true);
    sle_vers->setFrame(false);
    sle_vers->setFocusPolicy(Qt::NoFocus);
    sle_vers->setFont(rt::desktopFont(QStringLiteral("Tahoma"), 10));
    rt::setTextColor(sle_vers, colours::kWhite);
    QPalette palette = sle_vers->palette();
    // A line edit paints its background with the palette's Base role, so the red is set there.
    palette.setColor(QPalette::Base, rt::legacyColor(colours::kCompanyRed));
    sle_vers->setPalette(palette);

    p_1 = new rt::Picture(this);
    p_1->setObjectName(QStringLiteral("p_1"));
    rt::setUnitGeometry(p_1, QRect(3287, 1580, 206, 200));
    p_1->setPictureName(QStringLiteral("login_out.jpg"));
    rt::connectEvent(p_1, &rt::Picture::clicked, this, QStringLiteral("clicked"), [this] { p_1_clicked(); });

    globals::addSkinControl(this, QRect(59, 1512, 146, 128));
}

void w_principal_zevadizoduvov::open()
{
    globals::skinBlock(this);
    sle_vers->setText(globals::vg_vers);
    if (rt::Window *login = rt::WindowRegistry::find(QStringLiteral("w_control_login")))
        login->closeWindow();
    // Any answer but 1 closes this window, and the return keeps the menu from being opened in it.
    if (f_verifica_version() != 1) {
        closeWindow();
        return;
    }
    openWindow(kMenuWindow);
}

// At an outer size of 3602 by 1956 the picture goes to 3102, 1356. The menu is looked up by name
// and skipped while it is not open; it is centred in the reported size, with halves cut off: (3602
// - 1545) * 0.5 gives 1028.
void w_principal_zevadizoduvov::resize(unsigned, int newWidth, int newHeight)
{
    // the window's own outer size, not the client size the event reports
    rt::moveInUnits(p_1, asInteger(unitWidth() - 500), asInteger(unitHeight() - 600));
    // Only y follows the window, 1456 at a height of 1956; x stays as it is.
    rt::moveInUnits(sle_vers, rt::unitGeometry(sle_vers).x(), asInteger(unitHeight() - 500));
    if (rt::Window *menu = rt::WindowRegistry::find(kMenuWindow))
        rt::moveInUnits(menu, static_cast<int>((newWidth - menu->unitWidth()) * 0.5),
                        static_cast<int>((newHeight - menu->unitHeight()) * 0.5));
}

void w_principal_zevadizoduvov::p_1_clicked()
{
    closeWindow();
}
