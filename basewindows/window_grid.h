#pragma once

#include <functional>

#include "runtime/datagrid/datagrid.h"

// A grid whose events run handlers that its window sets. The maintenance ancestors point them at
// virtual members of their own (dw_datos_itemchanged...), so a descendant form extends or
// replaces a grid event the way it extends a user event. An event without a handler behaves as
// the plain grid's.
class WindowGrid : public rt::DataGrid
{
    Q_OBJECT
public:
    using rt::DataGrid::DataGrid;

    std::function<long(long row, const rt::GridObject &dwo, const QString &data)> onItemChanged;
    std::function<long(long row, const rt::GridObject &dwo, const QString &data)> onItemError;
    std::function<void(long row, const rt::GridObject &dwo)> onItemFocusChanged;
    std::function<void(long currentrow)> onRowFocusChanged;
    std::function<void(int xpos, int ypos, long row, const rt::GridObject &dwo)> onClicked;
    std::function<void(int xpos, int ypos, long row, const rt::GridObject &dwo)> onDoubleClicked;
    std::function<void(int xpos, int ypos, long row, const rt::GridObject &dwo)> onRButtonDown;
    std::function<void(long row, long actionreturncode, const rt::GridObject &dwo)> onButtonClicked;
    std::function<void()> onGetFocus;
    std::function<void()> onLoseFocus;
    std::function<void(long rowcount)> onRetrieveEnd;
    std::function<long(long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax, rt::Buffer buffer,
                       long row)>
        onDbError;

    // The key-down user event: runs on every key pressed in the grid, before the grid handles it;
    // answering 1 keeps the grid from handling the key.
    void setKeyDownHandler(std::function<long(int key, unsigned keyflags)> handler);
    Q_INVOKABLE long ue_keydown(int key, unsigned keyflags);

    long itemchanged(long row, const rt::GridObject &dwo, const QString &data) override;
    long itemerror(long row, const rt::GridObject &dwo, const QString &data) override;
    void itemfocuschanged(long row, const rt::GridObject &dwo) override;
    void rowfocuschanged(long currentrow) override;
    void clicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override;
    void doubleclicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override;
    void rbuttondown(int xpos, int ypos, long row, const rt::GridObject &dwo) override;
    void buttonclicked(long row, long actionreturncode, const rt::GridObject &dwo) override;
    void getfocus() override;
    void losefocus() override;
    void retrieveend(long rowcount) override;
    long dberror(long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax, rt::Buffer buffer,
                 long row) override;

private:
    std::function<long(int, unsigned)> m_keyDown;
};
