/*
 * Places a window in the middle of its screen by converting the screen's pixels to layout units
 * and halving the difference in each direction.
 */
#include "startup/fn_centrar_ventana.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "runtime/window/layout_units.h"

int centredPosition(int screenUnits, int windowUnits)
{
    // A screen of 4000 units and a window of 2043 give 978.5, so 978.
    return static_cast<int>((screenUnits - windowUnits) * 0.5);
}

void fn_centrar_ventana(QWidget *pa_ventana)
{
    if (!pa_ventana)
        return;
    const QScreen *screen = pa_ventana->screen() ? pa_ventana->screen() : QGuiApplication::primaryScreen();
    const QSize pixels = screen ? screen->geometry().size() : QSize();
    const QRect window = rt::unitGeometry(pa_ventana);
    pa_ventana->setUpdatesEnabled(false);
    rt::moveInUnits(pa_ventana, centredPosition(rt::pixelsToUnitsX(pixels.width()), window.width()),
                    centredPosition(rt::pixelsToUnitsY(pixels.height()), window.height()));
    pa_ventana->setUpdatesEnabled(true);
}
