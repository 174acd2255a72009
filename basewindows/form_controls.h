#pragma once

#include <QString>

class QPushButton;
class QWidget;
class WindowGrid;

// The controls the maintenance windows build alike.

// A command button of a form: named for tests and events, captioned, in Arial 10 pt.
QPushButton *formButton(QWidget *parent, const QString &name, const QString &text);

// A grid of a form, bound to sqlca from the start (before it has a data object), as the
// ancestors' grids are.
WindowGrid *formGrid(QWidget *parent, const QString &name);
