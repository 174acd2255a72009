#pragma once

#include <QRect>
#include <QString>

#include <cstdint>

class QLabel;
class QPushButton;
class QWidget;

// The controls the customer and contact browses place, at their layout-unit rectangles.

// A button in Tahoma 10 pt (Arial 8 pt with `small`).
QPushButton *browseButton(QWidget *parent, const QString &name, const QString &text, const QRect &units,
                          bool small = false);
// A bold white label on the given background colour (a legacy colour long).
QLabel *boxLabel(QWidget *parent, const QString &name, const QString &text, const QRect &units, std::int64_t back);
// The most characters a browse's search box holds.
constexpr int kSearchLength = 26;
