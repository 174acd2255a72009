#pragma once

#include <QFont>
#include <QString>

namespace rt {

// Whole pixels for a point size, as the desktop the windows were drawn on rounds them at 96 dots
// an inch: 10 points are 13 pixels, not 13 and a third. Controls were measured in those pixels.
int pixelsForPoints(int points);

// `face` at `points` in those whole pixels, for window controls and grid columns alike, so a
// caption takes the room its control was given.
QFont desktopFont(const QString &face, int points, int weight = QFont::Normal);

} // namespace rt
