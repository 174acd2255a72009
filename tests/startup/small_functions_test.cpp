/*
 * Checks three small start-up helpers: the centring of a window, the version text and the branch
 * setting. The arithmetic of the centring is tried on plain numbers before a real widget is
 * placed. Tests that change a global or the registry variable save it first and write it back at
 * the end.
 */
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "runtime/window/layout_units.h"
#include "runtime/desktop/registry.h"
#include "globals/globals.h"
#include "startup/f_regsucursal.h"
#include "startup/fn_centrar_ventana.h"
#include "startup/get_vers.h"

// Truncation differs from rounding down only below zero: a window wider than the screen gives -3
// from -3.5, not -4.
TEST(CentrarVentana, HalfTheDifferenceTruncatedTowardZero)
{
    const struct { int screen; int window; int position; } cases[] = {
        {2001, 1000, 500},   // the half unit is dropped
        {2000, 1000, 500},
        {993, 1000, -3},     // -7 x 0.5 = -3.5, toward zero
        {1000, 1000, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        EXPECT_EQ(centredPosition(c.screen, c.window), c.position);
    }
}

TEST(CentrarVentana, PlacesTheWindowOnTheWholeScreenAndRedrawsAgain)
{
    QWidget window;
    rt::setUnitGeometry(&window, QRect(0, 0, 1000, 800));
    // Switched off beforehand so that the last check proves the function switches updates on
    // again.
    window.setUpdatesEnabled(false);
    fn_centrar_ventana(&window);

    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QRect placed = rt::unitGeometry(&window);
    // The screen is converted from pixels to units before halving, since the window's size is in
    // units too.
    EXPECT_EQ(placed.x(), centredPosition(rt::pixelsToUnitsX(screen.width()), 1000));
    EXPECT_EQ(placed.y(), centredPosition(rt::pixelsToUnitsY(screen.height()), 800));
    EXPECT_EQ(placed.size(), QSize(1000, 800));
    EXPECT_TRUE(window.updatesEnabled());
}

TEST(GetVers, AnswersTheGlobalAsItStands)
{
    const QString saved = globals::vg_vers;
    globals::vg_vers = QStringLiteral("Build 3011");
    EXPECT_EQ(get_vers(), QStringLiteral("Build 3011"));
    globals::vg_vers = QString();
    // A null text must come back null; a merely empty one would fail this check.
    EXPECT_TRUE(get_vers().isNull());
    globals::vg_vers = saved;
}

// The value is compared as text, not as a number, so "00" and " 0" count as set and give 0.
TEST(RegSucursal, OneOnlyForMissingEmptyOrZero)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray savedFile = qgetenv("INTL_REGISTRY");
    const QString savedKey = globals::llave;
    // Points the registry at a file in the temporary folder, which keeps the user's own settings
    // untouched.
    qputenv("INTL_REGISTRY", dir.filePath(QStringLiteral("intl.ini")).toUtf8());
    globals::llave = globals::kSettingsKey;

    EXPECT_EQ(f_regsucursal(), 1);   // no value at all
    const struct { const char *stored; int result; } cases[] = {
        {"", 1}, {"0", 1}, {"00", 0}, {" 0", 0}, {"1", 0}, {"Central", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_EQ(rt::registrySet(globals::llave, QStringLiteral("Sucursal"), QString::fromUtf8(c.stored)), 1);
        EXPECT_EQ(f_regsucursal(), c.result);
    }

    globals::llave = savedKey;
    qputenv("INTL_REGISTRY", savedFile);
}
