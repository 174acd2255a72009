#pragma once

#include <QRect>
#include <QSize>

// Where windows put their grids and buttons, in layout units.
namespace maintenance_layout {

constexpr int kMargin = 37;
// Between two grids, or two buttons side by side.
constexpr int kGridGap = 18;
constexpr int kButtonGap = 27;

// ---- The maintenance forms: fixed places, chosen once for the window's size ----
// The forms cannot be resized, so their controls are placed when they are built. A form whose
// places are not given one by one lays them out from its window size (outer frame included)
// with the rules below, which keep the master-and-detail ancestor's proportions.

// Every command button of a maintenance form.
constexpr QSize kFormButton(402, 112);
// The master-and-detail ancestor's window and the top of its button row.
constexpr QSize kMasterDetailWindow(3771, 2548);
constexpr int kMasterDetailButtonTop = 2204;
constexpr int kFormRowAboveBottom = kMasterDetailWindow.height() - kMasterDetailButtonTop;

// The top of a form's button row.
constexpr int formButtonTop(int windowHeight)
{
    return windowHeight - kFormRowAboveBottom;
}

// The bottom of the grids above the row.
constexpr int formGridsBottom(int windowHeight)
{
    return formButtonTop(windowHeight) - kMargin;
}

// The right edge of what the form shows, inside its frame.
constexpr int formRight(int windowWidth)
{
    return windowWidth - 2 * kMargin;
}

// A button of the row at x.
constexpr QRect formButtonAt(int x, int windowHeight)
{
    return QRect(QPoint(x, formButtonTop(windowHeight)), kFormButton);
}

// The n-th button of the row counted from the right edge (0 the rightmost), side by side.
constexpr QRect formButtonFromRight(int n, const QSize &window)
{
    return formButtonAt(formRight(window.width()) - kFormButton.width() - n * (kFormButton.width() + kButtonGap),
                        window.height());
}

// ---- Windows laid out on every resize from their client area (the browses, the cities window) ----

constexpr int kButtonWidth = 420;
constexpr int kButtonHeight = 100;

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
