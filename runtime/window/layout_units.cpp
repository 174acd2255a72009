#include "runtime/window/layout_units.h"

#include <QVariant>
#include <QWidget>

#include <cmath>

namespace rt {

namespace {

constexpr const char *kUnitsProperty = "rtUnitGeometry";

int toPixels(int units, double factor)
{
    return static_cast<int>(std::lround(units * factor));
}

int toUnits(int pixels, double factor)
{
    return static_cast<int>(std::lround(pixels / factor));
}

// A window's units count its frame; a control's are its own rectangle inside the parent.
QRect outerPixels(const QWidget *widget)
{
    return widget->isWindow() ? widget->frameGeometry() : widget->geometry();
}

} // namespace

int unitsToPixelsX(int units) { return toPixels(units, kPixelsPerUnitX); }
int unitsToPixelsY(int units) { return toPixels(units, kPixelsPerUnitY); }
int pixelsToUnitsX(int pixels) { return toUnits(pixels, kPixelsPerUnitX); }
int pixelsToUnitsY(int pixels) { return toUnits(pixels, kPixelsPerUnitY); }

QRect unitsToPixels(const QRect &units)
{
    return QRect(unitsToPixelsX(units.x()), unitsToPixelsY(units.y()),
                 unitsToPixelsX(units.width()), unitsToPixelsY(units.height()));
}

QRect pixelsToUnits(const QRect &pixels)
{
    return QRect(pixelsToUnitsX(pixels.x()), pixelsToUnitsY(pixels.y()),
                 pixelsToUnitsX(pixels.width()), pixelsToUnitsY(pixels.height()));
}

void setUnitGeometry(QWidget *widget, const QRect &units)
{
    const QRect pixels = unitsToPixels(units);
    // remembered first: a visible widget's resize event runs inside resize() and reads them back
    widget->setProperty(kUnitsProperty, units);
    if (widget->isWindow()) {
        // move() places the frame; the frame's own border comes off the client size
        const QSize frameExtra = widget->frameGeometry().size() - widget->geometry().size();
        widget->move(pixels.topLeft());
        widget->resize(pixels.size() - frameExtra);
    } else {
        widget->setGeometry(pixels);
    }
}

void moveInUnits(QWidget *widget, int x, int y)
{
    QRect units = unitGeometry(widget);
    units.moveTo(x, y);
    setUnitGeometry(widget, units);
}

QRect unitGeometry(const QWidget *widget)
{
    const QRect pixels = outerPixels(widget);
    const QVariant remembered = widget->property(kUnitsProperty);
    if (remembered.isValid() && unitsToPixels(remembered.toRect()) == pixels)
        return remembered.toRect();
    return pixelsToUnits(pixels);
}

} // namespace rt
