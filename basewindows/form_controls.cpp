/*
 * Builds buttons and grids with common settings and makes a button's click run as one database
 * step.
 */
#include "basewindows/form_controls.h"

#include <QFont>
#include <QPushButton>

#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "runtime/window/desktop_font.h"
#include "runtime/window/event_dispatch.h"

QPushButton *formButton(QWidget *parent, const QString &name, const QString &text)
{
    // The parent given here owns the button and deletes it, so callers must not.
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(rt::desktopFont(QStringLiteral("Arial"), 10));
    return button;
}

WindowGrid *formGrid(QWidget *parent, const QString &name)
{
    auto *grid = new WindowGrid(parent);
    grid->setObjectName(name);
    grid->SetTransObject(sqlcaTransaction());
    return grid;
}

void connectStepClick(QPushButton *button, QObject *context, std::function<void()> step)
{
    rt::connectEvent(button, &QPushButton::clicked, context, QStringLiteral("clicked"), [step = std::move(step)] {
        // Must be declared before step() runs: its scope ends after the step, also when the step
        // returns early or throws.
        const SqlcaStep whole;
        step();
    });
}
