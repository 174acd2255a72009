/*
 * Creates the browses' buttons and coloured labels as children of the given parent, each named,
 * given its font and placed from layout units.
 */
#include "customers/browse_controls.h"

#include <QLabel>
#include <QPushButton>

#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"

QPushButton *browseButton(QWidget *parent, const QString &name, const QString &text, const QRect &units, bool small)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(small ? QFont(QStringLiteral("Arial"), 8) : QFont(QStringLiteral("Tahoma"), 10));
    rt::setUnitGeometry(button, units);
    return button;
}

QLabel *boxLabel(QWidget *parent, const QString &name, const QString &text, const QRect &units, std::int64_t back)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font(QStringLiteral("Arial"), 10);
    font.setBold(true);
    label->setFont(font);
    // A plain label leaves its background unpainted, so the Window colour set below would not show
    // without this.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, rt::legacyColor(back));
    palette.setColor(QPalette::WindowText, Qt::white);
    // The edits above were made on a copy of the palette, so they take effect only here.
    label->setPalette(palette);
    rt::setUnitGeometry(label, units);
    return label;
}
