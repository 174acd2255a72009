/*
 * Reports a text box's keys as signals and holds an edit back until it is committed. Typing only
 * sets a flag; Enter and loss of focus both go through commit(), which emits modified when the
 * flag is set. Presses of Up and Down become a selection move in the attached grid and never reach
 * the base class.
 */
#include "runtime/datagrid/search_box.h"

#include "runtime/datagrid/datagrid.h"
#include "runtime/window/desktop_font.h"
#include "runtime/window/virtual_keys.h"

#include <QFocusEvent>

#include <algorithm>
#include <QKeyEvent>

namespace rt {

SearchBox::SearchBox(QWidget *parent) : MaskedEdit(parent)
{
    // textEdited fires for the user's edits, not for setText() or clear(), so text the program
    // sets does not count as a change.
    connect(this, &QLineEdit::textEdited, this, [this] { m_changed = true; });
}

SearchBox *SearchBox::anyText(QWidget *parent, const QString &name, int length)
{
    auto *box = new SearchBox(parent);
    box->setObjectName(name);
    box->setFont(rt::desktopFont(QStringLiteral("Arial"), 10));
    box->setMask(Mask(QString(length, QLatin1Char('x')), ValueType::String));
    return box;
}

void SearchBox::setSelectionGrid(DataGrid *grid)
{
    m_grid = grid;
}

DataGrid *SearchBox::selectionGrid() const
{
    return m_grid;
}

void SearchBox::clearText()
{
    clear();
    // An edit typed before the clearing may still be pending; dropping it keeps the next commit()
    // silent.
    m_changed = false;
}

void SearchBox::moveSelection(DataGrid *grid, int step)
{
    if (!grid || grid->RowCount() < 1)
        return;
    const long selected = grid->GetSelectedRow(0);
    long to = 1;   // nothing selected: Down selects the first row, Up nothing
    if (selected >= 1)
        to = std::clamp(selected + step, 1L, grid->RowCount());
    // On the last of 5 rows a step of 1 clamps back to 5, so the selection is left untouched.
    if (selected >= 1 ? to == selected : step < 0)
        return;
    grid->SelectRow(0, false);
    grid->ScrollToRow(to);
    grid->SelectRow(to, true);
}

void SearchBox::commit()
{
    if (!m_changed)
        return;
    // Reset before the signal: a handler that takes the focus away comes back here through
    // focusOutEvent() and must not raise modified twice.
    m_changed = false;
    emit modified();
}

void SearchBox::keyPressEvent(QKeyEvent *event)
{
    const int key = virtualKeyFromQt(event->key(), event->modifiers());
    if (key != 0)
        emit keyDown(key, keyFlags(event->modifiers()));
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        moveSelection(m_grid, event->key() == Qt::Key_Down ? 1 : -1);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // the search first; the text box then hands Enter on to the window's default button
        commit();
        break;
    default:
        break;
    }
    MaskedEdit::keyPressEvent(event);
}

void SearchBox::keyReleaseEvent(QKeyEvent *event)
{
    MaskedEdit::keyReleaseEvent(event);
    // A held key may send a release for every repeat; only the real one is reported.
    if (event->isAutoRepeat())
        return;
    const int key = virtualKeyFromQt(event->key(), event->modifiers());
    emit keyUp(key, keyFlags(event->modifiers()));
}

void SearchBox::focusOutEvent(QFocusEvent *event)
{
    MaskedEdit::focusOutEvent(event);
    // a list or box opened over the window only borrows the focus
    if (event->reason() == Qt::PopupFocusReason)
        return;
    commit();
    emit focusLost();
}

} // namespace rt
