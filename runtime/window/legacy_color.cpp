/*
 * Turns legacy colour numbers into QColor and applies them to widgets. Both setters go through
 * legacyColor; to store a colour they copy the widget's palette, change one role and set it back,
 * which keeps the other roles. System colours are read from the application palette at the time of
 * the call.
 */
#include "runtime/window/legacy_color.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

namespace rt {

QColor legacyColor(std::int64_t value)
{
    switch (value) {
    case kColorButtonFace:
        return QGuiApplication::palette().color(QPalette::Button);
    case kColorWindowText:
        return QGuiApplication::palette().color(QPalette::WindowText);
    case kColorWindowBackground:
        // the legacy "window background" is the white of edits and grids, Qt's Base role
        return QGuiApplication::palette().color(QPalette::Base);
    case kColorTransparent:
        return QColor(Qt::transparent);
    default:
        break;
    }
    // Red is the lowest byte: 255 gives (255, 0, 0) and 16711680 gives (0, 0, 255).
    const auto rgb = static_cast<std::uint32_t>(value) & 0xFFFFFFu;
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

void setBackColor(QWidget *widget, std::int64_t value)
{
    const QColor color = legacyColor(value);
    // A transparent value just turns off the fill; the palette stays as it was.
    if (color.alpha() == 0) {
        widget->setAutoFillBackground(false);
        return;
    }
    QPalette palette = widget->palette();
    palette.setColor(widget->backgroundRole(), color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setTextColor(QWidget *widget, std::int64_t value)
{
    QPalette palette = widget->palette();
    palette.setColor(widget->foregroundRole(), legacyColor(value));
    widget->setPalette(palette);
}

} // namespace rt
