#pragma once

#include <QString>

#include <functional>

class QObject;
class QPushButton;
class QWidget;
class WindowGrid;

// The controls the maintenance windows build alike.

// A command button of a form: named for tests and events, captioned, in Arial 10 pt.
QPushButton *formButton(QWidget *parent, const QString &name, const QString &text);

// A grid of a form, bound to sqlca from the start (before it has a data object), as the
// ancestors' grids are.
WindowGrid *formGrid(QWidget *parent, const QString &name);

// Runs `step` on each click of the button (as its "clicked" event) as one step on sqlca
// (SqlcaStep): whatever a failed save or delete leaves open is undone when the click ends.
void connectStepClick(QPushButton *button, QObject *context, std::function<void()> step);
