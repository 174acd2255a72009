#pragma once

#include <QStringList>

class QWidget;

namespace rt {
class DataGrid;
}

namespace intl::test {

// The visible controls inside `window` whose caption or text needs more room than the control
// has, as "name: text (N px short)" — a check box whose caption runs past its edge, a label cut short, an
// masked edit (a date) that must scroll to show what it holds — with the pixels it lacks. Empty when every
// text is seen whole.
QStringList cutTexts(const QWidget *window);

// The same for the fixed texts a grid's layout paints (a form's labels, a list's headings), by
// the room their layout gives them inside the cell's padding.
QStringList cutLayoutTexts(const rt::DataGrid *grid);

} // namespace intl::test
