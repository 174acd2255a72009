#pragma once

#include <QRect>

// Where the maintenance ancestors put their buttons: one row along the bottom of the client area
// (in layout units), the grids above it.
namespace maintenance_layout {

constexpr int kMargin = 37;
constexpr int kButtonWidth = 420;
constexpr int kButtonHeight = 100;
constexpr int kButtonGap = 27;

// The top of the button row in a client area of this height.
constexpr int buttonTop(int clientHeight)
{
    return clientHeight - kMargin - kButtonHeight;
}

// The space the grids share above the button row.
constexpr int gridsHeight(int clientHeight)
{
    return buttonTop(clientHeight) - kMargin;
}

// The n-th button from the left (0-based) in the row.
constexpr QRect buttonFromLeft(int n, int clientHeight)
{
    return QRect(kMargin + n * (kButtonWidth + kButtonGap), buttonTop(clientHeight), kButtonWidth, kButtonHeight);
}

// The button at the far right of the row.
constexpr QRect buttonAtRight(int clientWidth, int clientHeight)
{
    return QRect(clientWidth - kMargin - kButtonWidth, buttonTop(clientHeight), kButtonWidth, kButtonHeight);
}

} // namespace maintenance_layout
