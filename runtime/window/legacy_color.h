#pragma once

#include <QColor>

#include <cstdint>

class QWidget;

namespace rt {

// Colours are the legacy long values: 0x00BBGGRR, red in the lowest byte, plus a few values
// above 24 bits that stand for system colours.
constexpr std::int64_t kColorButtonFace = 67108864;
constexpr std::int64_t kColorWindowText = 33554432;
constexpr std::int64_t kColorWindowBackground = 1073741824;
constexpr std::int64_t kColorTransparent = 553648127;

// The one conversion from a legacy colour value to a QColor. System colours come from the
// application palette; any other value above 24 bits keeps its low 24 bits.
QColor legacyColor(std::int64_t value);

// Background and text colour of a widget from legacy values; a transparent background lets the
// parent show through.
void setBackColor(QWidget *widget, std::int64_t value);
void setTextColor(QWidget *widget, std::int64_t value);

} // namespace rt
