/*
 * Shows the start-up picture for a set time and then closes itself. The constructor lays out the
 * picture and texts; the open event starts the timer, shapes the window and fills in the running
 * version; the timer event closes it, and the close event undoes the shaping with the handle kept
 * in il_handle.
 */
#include "startup/w_splash.h"
#include "startup/application_icon.h"

#include "globals/colours.h"
#include "runtime/desktop/desktop.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"
#include "runtime/window/picture.h"
#include "globals/globals.h"
#include "runtime/window/desktop_font.h"

#include <QIcon>
#include <QLabel>

namespace {

// Shared by all splash windows, so it can be set before one exists.
std::chrono::milliseconds splashTime{3000};

QLabel *smallText(QWidget *parent, const QString &name, const QString &text, const QRect &units)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(rt::desktopFont(QStringLiteral("Verdana"), 7));
    rt::setBackColor(label, colours::kWhite);
    rt::setUnitGeometry(label, units);
    return label;
}

} // namespace

w_splash::w_splash() : rt::Window(Kind::Response)
{
    setFrameStyle({.titleBar = false, .controlMenu = false});
    setUnitGeometry(0, 0, 2752, 1608);
    setCentered(true);
    setWindowIcon(applicationIcon());
    // The splash takes no mouse or keyboard input. Not by disabling it: a disabled window greys
    // its texts, and the build must stay readable.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);

    st_2 = smallText(this, QStringLiteral("st_2"), QStringLiteral("2002-2017"), QRect(585, 1096, 288, 52));
    st_1 = smallText(this, QStringLiteral("st_1"), QStringLiteral("Version"), QRect(1074, 788, 315, 64));
    // Created after the labels, so Qt stacks it over them until they are raised.
    p_1 = new rt::Picture(this);
    p_1->setObjectName(QStringLiteral("p_1"));
    rt::setUnitGeometry(p_1, QRect(5, 0, 2743, 1600));
    p_1->setPictureName(QStringLiteral("entrada.bmp"));
    // the texts lie above the picture
    st_2->raise();
    st_1->raise();
}

// Read once in the open event: a splash already open keeps the time it started with.
void w_splash::setDisplayTime(std::chrono::milliseconds time)
{
    splashTime = time;
}

std::chrono::milliseconds w_splash::displayTime()
{
    return splashTime;
}

void w_splash::open()
{
    // The class's own timer() hides the base function that takes seconds, hence the qualified
    // call. Counting in double keeps fractions: 250 ms becomes 0.25.
    Window::timer(std::chrono::duration<double>(splashTime).count());
    il_handle = setirshaped(this, QStringLiteral("splash.dll"), colours::kWhite);
    st_1->setText(globals::vg_vers);
    st_2->setText(QStringLiteral("2002-2017"));
}

void w_splash::timer()
{
    closeWindow();
}

void w_splash::close()
{
    unsetirshaped(this, il_handle);
}

std::int32_t w_splash::setirshaped(rt::Window *hwnd, const QString &filename, std::int64_t rgb)
{
    return rt::shapeWindow(hwnd, filename, rgb);
}

void w_splash::unsetirshaped(rt::Window *hwnd, std::int32_t handle)
{
    rt::unshapeWindow(hwnd, handle);
}
