#pragma once

#include <QRect>

class QWidget;

namespace rt {

// Window geometry is described in the legacy layout units, which are not pixels and differ per
// direction. Conversions happen here and nowhere else.
constexpr double kPixelsPerUnitX = 0.2188;   // about 4.57 units a pixel
constexpr double kPixelsPerUnitY = 0.25;

int unitsToPixelsX(int units);
int unitsToPixelsY(int units);
int pixelsToUnitsX(int pixels);
int pixelsToUnitsY(int pixels);
QRect unitsToPixels(const QRect &units);
QRect pixelsToUnits(const QRect &pixels);

// Places a control (or a window, by its outer frame) in layout units. The units given are
// remembered, so reading them back answers exactly what was set while the widget stays where
// it was put (a pixel holds several units, a plain conversion would drift).
void setUnitGeometry(QWidget *widget, const QRect &units);
void moveInUnits(QWidget *widget, int x, int y);
QRect unitGeometry(const QWidget *widget);

} // namespace rt
