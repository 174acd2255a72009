// The grid control: the current item, keys, clicks and focus.
#include "runtime/datagrid/datagrid.h"

#include "runtime/datagrid/cell_editor.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/print/print_preview.h"
#include "runtime/window/virtual_keys.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace rt {

namespace {

// Turns keys, clicks and focus changes into moves of the current item, a row plus a control, and
// raises the events that go with them. Most paths end in setCurrentItem: it settles the pending
// edit through acceptPending, moves the store's row together with m_control and m_column, scrolls,
// raises the focus events and then opens or closes the editor. Counters such as m_inFocusEvent,
// m_inKeyDown and m_inItemChanged tell nested calls that a handler is still running. A handler may
// replace rows or move the focus itself, so the row and control are checked again after events
// before they are relied on.
constexpr int kResizeGrip = 3;        // pixels either side of a header edge that start a resize
// In pixels, compared with the laid-out width: a 20 pixel column dragged by -17 would become 3
// wide, so it keeps its width.
constexpr int kMinimumColumnWidth = 4;
// Counts rowfocuschanged and itemfocuschanged together. At the limit the move itself still takes
// place, just without raising its event.
constexpr int kFocusEventDepth = 8;   // handlers that move the focus back and forth stop here

} // namespace

// ---- which items take the focus ----

QVector<int> DataGrid::tabOrder() const
{
    const QVector<LayoutObject> &objects = m_store->declaration().objects;
    // One column declaring tabsequence switches the whole grid to the declared order. A column
    // whose tabsequence is 0, or a text that toInt cannot read, then has no place in it.
    const bool explicitOrder = std::any_of(objects.begin(), objects.end(), [](const LayoutObject &o) {
        return o.kind == ObjectKind::Column && o.has(QStringLiteral("tabsequence"));
    });
    // index is the position in the declaration's objects, the same number that m_control holds.
    struct Entry
    {
        int tab, y, x, index;
    };
    QVector<Entry> entries;
    for (int i = 0; i < objects.size(); ++i) {
        const LayoutObject &o = objects[i];
        if (o.kind != ObjectKind::Column || o.band != QLatin1String("detail"))
            continue;
        // without any tab order declared, columns follow one another by position
        const int tab = explicitOrder ? o.prop(QStringLiteral("tabsequence")).toInt() : 1;
        if (tab > 0)
            entries.append({tab, o.prop(QStringLiteral("y")).toInt(), o.prop(QStringLiteral("x")).toInt(), i});
    }
    // Tab number first, then top to bottom, then left to right: (tab 1, y 0, x 200) comes before
    // (tab 1, y 8, x 10). Columns equal in all three keep their declaration order, because the
    // sort is stable.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return std::tie(a.tab, a.y, a.x) < std::tie(b.tab, b.y, b.x);
    });
    QVector<int> order;
    for (const Entry &e : entries)
        order.append(e.index);
    return order;
}

// Visible and protect are evaluated for the given row, so a column may take the focus in one row
// and refuse it in the next. A row below 1 is evaluated as row 1, which lets a control be chosen
// before there is a current row.
bool DataGrid::canFocus(int control, long row) const
{
    if (control < 0 || control >= m_store->declaration().objects.size() || !tabOrder().contains(control))
        return false;
    const LayoutObject &o = m_store->declaration().objects[control];
    const long r = std::max(1L, row);
    return isShownValue(m_store->evaluateProperty(o.name, QStringLiteral("visible"), r))
        && !isShownValue(m_store->evaluateProperty(o.name, QStringLiteral("protect"), r));
}

// Several controls may show the same column. The first that can take the focus in the current row
// wins, else the first that shows it, else -1; a caller that needs a focusable control must
// therefore still ask canFocus.
int DataGrid::controlOfColumnNumber(int column) const
{
    const QVector<LayoutObject> &objects = m_store->declaration().objects;
    int fallback = -1;
    for (int i = 0; i < objects.size(); ++i) {
        if (objects[i].kind != ObjectKind::Column || objects[i].columnId != column)
            continue;
        if (canFocus(i, GetRow()))
            return i;
        if (fallback < 0)
            fallback = i;
    }
    return fallback;
}

QString DataGrid::GetColumnName() const
{
    // m_column counts from 1 and the columns vector from 0.
    return m_column > 0 ? m_store->declaration().columns.value(m_column - 1).name : QString();
}

// ---- moving the current item ----

void DataGrid::applyRowChange(long previous)
{
    const long row = GetRow();
    m_lastRow = row;
    if (row == previous || row < 1 || m_inFocusEvent >= kFocusEventDepth)
        return;
    ++m_inFocusEvent;
    runEvent(this, QStringLiteral("rowfocuschanged"), [this, row] { rowfocuschanged(row); });
    --m_inFocusEvent;
}

// A negative control keeps the present one. False means that the edit was refused or the row does
// not exist, and nothing has moved; true means the move was made, even if a focus handler has
// since moved on to another item.
bool DataGrid::setCurrentItem(long row, int control, bool byUser)
{
    // Inside itemchanged the pending text is already being committed, so it is not accepted again.
    // RefusedMayMove passes this test: the typed value is dropped but the focus may leave the
    // cell.
    if (m_inItemChanged == 0) {
        const Outcome outcome = acceptPending();
        if (outcome == Outcome::Refused)
            return false;
    }
    // the handler may have replaced or removed rows
    if (row < 1 || row > RowCount())
        return false;
    // Read after acceptPending, because an itemchanged handler may itself have moved the current
    // item.
    const long previousRow = GetRow();
    const int previousControl = m_control;
    const int target = control >= 0 ? control : previousControl;
    // Row, control and column change before the events are raised, so that handlers calling GetRow
    // or GetColumnName get the new item.
    m_store->SetRow(row);
    if (target >= 0) {
        m_control = target;
        m_column = m_store->declaration().objects[target].columnId;
    }
    verticalScrollBar()->setValue(geometry().scrollToShow(row));
    if (row != previousRow)
        applyRowChange(previousRow);
    // a rowfocuschanged handler that moved the focus itself has raised itemfocuschanged already
    const bool movedByHandler = GetRow() != row || m_control != target;
    const bool itemChanged = row != previousRow || target != previousControl;
    if (itemChanged && !movedByHandler && target >= 0 && m_inFocusEvent < kFocusEventDepth) {
        ++m_inFocusEvent;
        const GridObject dwo = objectFor(m_control);
        runEvent(this, QStringLiteral("itemfocuschanged"), [this, row, &dwo] { itemfocuschanged(row, dwo); });
        --m_inFocusEvent;
    }
    // A move made by the program while the focus is outside the grid closes the editor, so that it
    // neither stays on the old cell nor opens where the user is not typing.
    if (byUser || hasFocus() || (QApplication::focusWidget() && isAncestorOf(QApplication::focusWidget())))
        openEditor();
    else
        closeEditor();
    viewport()->update();
    return true;
}

// False tells the caller that the pending edit was refused or the target row has gone. At the edge
// of the rows there is nowhere to go, yet the edit is still accepted: Enter on the last row stores
// the typed text.
bool DataGrid::moveFocus(Move move)
{
    const long row = GetRow();
    const QVector<int> order = tabOrder();
    switch (move) {
    case Move::NextRow:
    case Move::PreviousRow: {
        const long target = move == Move::NextRow ? row + 1 : row - 1;
        if (target < 1 || target > RowCount())
            return acceptPending() != Outcome::Refused;
        return setCurrentItem(target, m_control, true);
    }
    case Move::NextColumn:
    case Move::PreviousColumn: {
        const int step = move == Move::NextColumn ? 1 : -1;
        // A control outside the tab order gives -1, from which the step forward lands on the first
        // column.
        int position = int(order.indexOf(m_control));
        long r = std::max(1L, row);
        // over the columns of this row, then on into the next (or previous) row
        for (qsizetype tries = 0; tries < 2 * order.size() && r >= 1 && r <= RowCount(); ++tries) {
            position += step;
            if (position >= order.size()) {
                position = 0;
                ++r;
            } else if (position < 0) {
                position = int(order.size()) - 1;
                --r;
            }
            if (r < 1 || r > RowCount())
                break;
            if (canFocus(order[position], r))
                return setCurrentItem(r, order[position], true);
        }
        return acceptPending() != Outcome::Refused;
    }
    }
    return false;
}

int DataGrid::SetColumn(const ColumnRef &column)
{
    const int number = column.byName() ? m_store->columnNumber(column.name()) : column.number();
    if (number < 1 || number > m_store->columnCount())
        return -1;
    const int control = controlOfColumnNumber(number);
    if (control < 0 || !canFocus(control, GetRow()))
        return -1;
    // Without a current row the choice is just remembered: no edit is accepted and no event
    // raised. focusInEvent keeps it if the column can take the focus once row 1 is current.
    if (GetRow() < 1) {
        m_control = control;
        m_column = number;
        return 1;
    }
    return setCurrentItem(GetRow(), control, false) ? 1 : -1;
}

int DataGrid::SetRow(long row)
{
    if (row < 1 || row > RowCount())
        return -1;
    // Setting the row that is already current succeeds without accepting the pending edit or
    // raising an event.
    if (row == GetRow())
        return 1;
    // Without a control there would be no object for itemfocuschanged and no cell for the editor,
    // so the first column of the tab order is taken.
    if (m_control < 0 && !tabOrder().isEmpty())
        m_control = tabOrder().first();
    return setCurrentItem(row, m_control, false) ? 1 : -1;
}

// Makes the row current as well as visible, so it fails when the pending edit is refused. Rows out
// of range are clamped: in a grid of 20 rows, 99 goes to 20 and 0 to 1.
int DataGrid::ScrollToRow(long row)
{
    if (RowCount() == 0)
        return -1;
    const long target = std::clamp(row, 1L, RowCount());
    if (SetRow(target) < 0)
        return -1;
    // SetRow does not scroll when the row is already current, and a focus handler may have
    // scrolled away from it.
    verticalScrollBar()->setValue(geometry().scrollToShow(target));
    if (m_preview)
        m_preview->scrollToRow(target);
    return 1;
}

// Moves the view and leaves the current row where it is. Ten rows a page of 20 pixels each scroll
// by 200; the scroll bar clamps the result to its range, and the row returned is read after that.
long DataGrid::ScrollNextPage()
{
    if (m_preview)
        return m_preview->scrollNextPage();
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() + geometry().rowsPerPage() * std::max(1, m_painter->bandHeight(QStringLiteral("detail"))));
    return geometry().firstVisibleRow();
}

long DataGrid::ScrollPriorPage()
{
    if (m_preview)
        return m_preview->scrollPriorPage();
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() - geometry().rowsPerPage() * std::max(1, m_painter->bandHeight(QStringLiteral("detail"))));
    return geometry().firstVisibleRow();
}

int DataGrid::SelectRow(long row, bool select)
{
    const int result = m_store->SelectRow(row, select);
    viewport()->update();
    return result;
}

int DataGrid::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
    openEditor();
    return 1;
}

// ---- focus ----

void DataGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The row comes first, since canFocus below depends on it. It is set directly in the store,
    // without its event; the comparison with m_lastRow further down raises it.
    if (RowCount() > 0 && GetRow() < 1)
        m_store->SetRow(1);
    // The remembered control may be protected or hidden in this row, so another one is looked for
    // in tab order.
    if (m_control < 0 || !canFocus(m_control, GetRow())) {
        for (const int control : tabOrder()) {
            if (canFocus(control, GetRow())) {
                m_control = control;
                m_column = m_store->declaration().objects[control].columnId;
                break;
            }
        }
    }
    if (GetRow() != m_lastRow)
        applyRowChange(m_lastRow);
    openEditor();
}

bool DataGrid::focusNextPrevChild(bool next)
{
    // Tab belongs to a grid with items to edit: it moves between its columns; from a read-only
    // grid it goes on to the window's next control
    if (isReadOnly() || tabOrder().isEmpty())
        return QAbstractScrollArea::focusNextPrevChild(next);
    // On false Qt delivers the Tab as an ordinary key press, which reaches handleKey and moves
    // between the columns.
    return false;
}

// No focus widget at all, as when another application comes to the front, does not count as
// leaving the grid either.
void DataGrid::focusLeftGrid()
{
    // a box or a modal window opened over the grid takes the focus for a while: not a leave
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() || !QApplication::focusWidget())
        return;
    m_hadFocus = false;
    runEvent(this, QStringLiteral("losefocus"), [this] { losefocus(); });
    viewport()->update();
}

// ---- keys ----

bool DataGrid::runKeyDownEvent(QKeyEvent *event)
{
    if (m_keyDownEvent.isEmpty())
        return false;
    const int key = virtualKeyFromQt(event->key(), event->modifiers());
    if (key == 0)
        return false;
    // While this is above 0, acceptPending keeps a half-typed number in the editor instead of
    // restoring the cell or reporting an error.
    ++m_inKeyDown;
    const EventOutcome outcome = invokeEvent(this, m_keyDownEvent, {key, keyFlags(event->modifiers())});
    --m_inKeyDown;
    return outcome.found && !outcome.failed && outcome.value.toLongLong() == 1;
}

// Serves both the grid's own key presses and those filtered from the editor. True consumes the
// key; false leaves it to the editor or to the base class.
bool DataGrid::handleKey(QKeyEvent *event)
{
    if (runKeyDownEvent(event))
        return true;
    // Looked up after the key-down handler, which may have opened or closed the editor.
    const bool list = m_editor->isOpen() && qobject_cast<const QComboBox *>(m_editor->widget()) != nullptr;
    const bool editable = !isReadOnly() && !tabOrder().isEmpty();
    switch (event->key()) {
    case Qt::Key_Tab:
        if (!editable)
            return false;
        // Tab is consumed even when the move is refused, so the focus stays on the cell with the
        // refused text.
        moveFocus(event->modifiers() & Qt::ShiftModifier ? Move::PreviousColumn : Move::NextColumn);
        return true;
    case Qt::Key_Backtab:
        if (!editable)
            return false;
        moveFocus(Move::PreviousColumn);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        if (list && event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier) {
            m_editor->showPopup();
            return true;
        }
        moveFocus(Move::NextRow);
        return true;
    case Qt::Key_Up:
        moveFocus(Move::PreviousRow);
        return true;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
        // With 10 rows a page, PageDown from row 15 of 20 aims at 25 and is clamped to 20.
        const long step = geometry().rowsPerPage() * (event->key() == Qt::Key_PageDown ? 1 : -1);
        if (RowCount() > 0)
            setCurrentItem(std::clamp(GetRow() + step, 1L, RowCount()), m_control, true);
        return true;
    }
    case Qt::Key_F4:
        if (list)
            m_editor->showPopup();
        return list;
    case Qt::Key_Space:
        // With an editor open, the space belongs to the text being typed.
        if (!m_editor->isOpen() && m_control >= 0
            && m_store->declaration().objects[m_control].prop(QStringLiteral("edit.style")) == QLatin1String("checkbox")) {
            toggleCheckBox();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QAbstractScrollArea::keyPressEvent(event);
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (m_editor->isOpen() && watched == m_editor->widget()) {
        // The grid sees the key before the editor does; returning true keeps it from being typed
        // into the cell as well.
        if (event->type() == QEvent::KeyPress)
            return handleKey(static_cast<QKeyEvent *>(event));
        // the editor opened by the first click lies under the second one: the grid still sees
        // the double-click on its cell
        if (event->type() == QEvent::MouseButtonDblClick) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            raiseDoubleClicked(viewport()->mapFromGlobal(mouse->globalPosition().toPoint()));
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// ---- mouse ----

std::optional<int> DataGrid::resizeEdgeAt(const QPoint &p) const
{
    if (m_painter->layout().presentation() != Presentation::Grid || p.y() >= geometry().areaTop())
        return std::nullopt;
    const int x = toLayout(p).x();
    for (const int edge : m_painter->layout().cellEdges()) {
        if (std::abs(x - edge) <= kResizeGrip)
            return edge;
    }
    return std::nullopt;
}

void DataGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (const std::optional<int> edge = resizeEdgeAt(p)) {
            // The edge is a layout x and the start a viewport x; they are never compared, as the
            // drag uses differences of the pointer position.
            m_resize = {*edge, p.x()};
            return;
        }
    }
    long row = 0;
    const GridObject dwo = objectAt(p, &row);
    const int xpos = pixelsToUnitsX(p.x());
    const int ypos = pixelsToUnitsY(p.y());
    if (event->button() == Qt::RightButton) {
        runEvent(this, QStringLiteral("rbuttondown"), [&] { rbuttondown(xpos, ypos, row, dwo); });
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // If the handler resets or retrieves, the row number under the pointer no longer means the row
    // that was clicked.
    const quint64 generation = m_rowsGeneration;
    runEvent(this, QStringLiteral("clicked"), [&] { clicked(xpos, ypos, row, dwo); });
    if (row < 1 || generation != m_rowsGeneration || row > RowCount())
        return;
    const int control = m_store->declaration().objectIndex(dwo.name);
    // A click beside the focusable columns still moves to the row, keeping the current control.
    const bool onColumn = dwo.isColumn() && canFocus(control, row);
    // Must be read before setCurrentItem changes both. It separates the first click on a list
    // cell, which moves there, from the next one, which opens the list.
    const bool wasCurrent = row == GetRow() && control == m_control;
    // the press has given the grid the focus already; a handler may have sent it elsewhere since
    if (!setCurrentItem(row, onColumn ? control : m_control, true))
        return;
    if (onColumn && row == GetRow() && control == m_control
        && m_store->declaration().objects[control].prop(QStringLiteral("edit.style")) == QLatin1String("checkbox"))
        toggleCheckBox();
    else if (onColumn && wasCurrent && m_editor->widget())
        m_editor->showPopup();
    // Reached after the pending edit has been settled: a refused edit returns above and the
    // button's event is not raised.
    if (dwo.type == QLatin1String("button"))
        runEvent(this, QStringLiteral("buttonclicked"), [&] { buttonclicked(row, 0, dwo); });
}

void DataGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (m_resize.edge >= 0) {
        const int delta = p.x() - m_resize.startX;
        if (delta == 0)
            return;
        // widen the columns ending at the edge and move everything right of it
        QStringList changes;
        const CompiledLayout &layout = m_painter->layout();
        for (const LaidOutBand &band : layout.bands()) {
            for (const LaidOutObject &o : band.objects) {
                if (o.kind == ObjectKind::Line)
                    continue;
                // QRect::right() is the last pixel inside, hence the + 1: left 100 and width 20
                // give right 119 and edge 120. The test runs over the bands, so a heading and its
                // cells that end at the same edge widen together.
                if (o.rect.right() + 1 == m_resize.edge && o.rect.width() + delta >= kMinimumColumnWidth)
                    changes << QStringLiteral("%1.width=%2").arg(o.name).arg(pixelsToUnitsX(o.rect.width() + delta));
                else if (o.rect.left() >= m_resize.edge)
                    changes << QStringLiteral("%1.x=%2").arg(o.name).arg(pixelsToUnitsX(o.rect.left() + delta));
            }
        }
        if (changes.isEmpty())
            return;
        Modify(changes.join(QLatin1Char(' ')));
        // The next move is measured from here. Dragging from 200 to 205 moves an edge at 120 to
        // 125; if the start stayed at 200, those 5 pixels would be applied again.
        m_resize.edge += delta;
        m_resize.startX = p.x();
        return;
    }
    viewport()->setCursor(resizeEdgeAt(p) ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void DataGrid::mouseReleaseEvent(QMouseEvent *)
{
    // A negative edge means that no resize is under way.
    m_resize.edge = -1;
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    raiseDoubleClicked(event->position().toPoint());
}

// Shared by the grid's own double-click and the one filtered from the editor, so p must be in
// viewport coordinates.
void DataGrid::raiseDoubleClicked(const QPoint &p)
{
    long row = 0;
    const GridObject dwo = objectAt(p, &row);
    runEvent(this, QStringLiteral("doubleclicked"),
             [&] { doubleclicked(pixelsToUnitsX(p.x()), pixelsToUnitsY(p.y()), row, dwo); });
}

} // namespace rt
