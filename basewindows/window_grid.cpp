/*
 * Forwards each grid event to the std::function its window has set, or to rt::DataGrid when that
 * is empty. The handler runs instead of the base event, not in addition to it, so one that still
 * wants the grid's own behaviour has to call it itself. Handlers are looked up at each event and
 * can therefore be set or cleared at any time; only the key-down handler needs its setter, since
 * the event must also be bound.
 */
#include "basewindows/window_grid.h"

void WindowGrid::setKeyDownHandler(std::function<long(int, unsigned)> handler)
{
    m_keyDown = std::move(handler);
    // Tests the member, because handler has just been moved from. An empty handler passes an empty
    // event name in place of ue_keydown.
    bindKeyDownEvent(m_keyDown ? QStringLiteral("ue_keydown") : QString());
}

long WindowGrid::ue_keydown(int key, unsigned keyflags)
{
    // Without a handler the answer is 0, so the key goes on to the grid.
    return m_keyDown ? m_keyDown(key, keyflags) : 0;
}

long WindowGrid::itemchanged(long row, const rt::GridObject &dwo, const QString &data)
{
    // The handler's answer becomes the event's answer unchanged. The qualified call reaches the
    // base version; an unqualified one would call this override again without end.
    return onItemChanged ? onItemChanged(row, dwo, data) : rt::DataGrid::itemchanged(row, dwo, data);
}

long WindowGrid::itemerror(long row, const rt::GridObject &dwo, const QString &data)
{
    return onItemError ? onItemError(row, dwo, data) : rt::DataGrid::itemerror(row, dwo, data);
}

void WindowGrid::itemfocuschanged(long row, const rt::GridObject &dwo)
{
    onItemFocusChanged ? onItemFocusChanged(row, dwo) : rt::DataGrid::itemfocuschanged(row, dwo);
}

void WindowGrid::rowfocuschanged(long currentrow)
{
    onRowFocusChanged ? onRowFocusChanged(currentrow) : rt::DataGrid::rowfocuschanged(currentrow);
}

void WindowGrid::clicked(int xpos, int ypos, long row, const rt::GridObject &dwo)
{
    onClicked ? onClicked(xpos, ypos, row, dwo) : rt::DataGrid::clicked(xpos, ypos, row, dwo);
}

void WindowGrid::doubleclicked(int xpos, int ypos, long row, const rt::GridObject &dwo)
{
    onDoubleClicked ? onDoubleClicked(xpos, ypos, row, dwo) : rt::DataGrid::doubleclicked(xpos, ypos, row, dwo);
}

void WindowGrid::rbuttondown(int xpos, int ypos, long row, const rt::GridObject &dwo)
{
    onRButtonDown ? onRButtonDown(xpos, ypos, row, dwo) : rt::DataGrid::rbuttondown(xpos, ypos, row, dwo);
}

void WindowGrid::buttonclicked(long row, long actionreturncode, const rt::GridObject &dwo)
{
    onButtonClicked ? onButtonClicked(row, actionreturncode, dwo)
                    : rt::DataGrid::buttonclicked(row, actionreturncode, dwo);
}

void WindowGrid::getfocus()
{
    onGetFocus ? onGetFocus() : rt::DataGrid::getfocus();
}

void WindowGrid::losefocus()
{
    onLoseFocus ? onLoseFocus() : rt::DataGrid::losefocus();
}

void WindowGrid::retrieveend(long rowcount)
{
    onRetrieveEnd ? onRetrieveEnd(rowcount) : rt::DataGrid::retrieveend(rowcount);
}

long WindowGrid::dberror(long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax, rt::Buffer buffer,
                         long row)
{
    // The handler's result is handed back to the grid as it is, so it has to follow the same
    // return convention as the base event.
    return onDbError ? onDbError(sqldbcode, sqlerrtext, sqlsyntax, buffer, row)
                     : rt::DataGrid::dberror(sqldbcode, sqlerrtext, sqlsyntax, buffer, row);
}
