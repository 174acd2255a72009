/*
 * Turns point sizes into whole pixels and builds fonts from them, so text does not depend on the
 * screen's own resolution.
 */
#include "runtime/window/desktop_font.h"

#include <algorithm>
#include <cmath>

namespace rt {

int pixelsForPoints(int points)
{
    // 8 points come to 10.67 and give 11; the floor of 1 keeps the size valid for setPixelSize().
    return std::max(1, int(std::lround(points * 96.0 / 72.0)));
}

QFont desktopFont(const QString &face, int points, int weight)
{
    QFont font(face);
    font.setPixelSize(pixelsForPoints(points));
    font.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    return font;
}

} // namespace rt
