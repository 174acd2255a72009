#pragma once

#include "runtime/datagrid/grid_geometry.h"
#include "runtime/datagrid/grid_object.h"
#include "runtime/datagrid/layout_painter.h"
#include "runtime/datastore/datastore.h"

#include <QAbstractScrollArea>

#include <memory>

class QScrollBar;

namespace rt {

class CellEditor;
class HorizontalSplit;

namespace print {
class PrintPreview;
}

// The grid control: shows the rows of its data store in the data object's own layout (grid with
// header and resizable columns, freeform, tabular, report), edits the current item in one
// in-place editor and raises the legacy events.
//
// Events are virtual methods with the legacy names and arguments: a window gives its grid a
// subclass (`class dw_1 : public rt::DataGrid`) and overrides `itemchanged`, `clicked`... as the
// legacy scripts did. Each runs through the dispatch boundary (an escaping exception becomes
// systemerror). Key-down user events are Q_INVOKABLE methods of the subclass named with
// bindKeyDownEvent(); they run before the grid's own handling of the key. rowsChanged is a signal.
//
// Rows and columns are numbered from 1; the data-store calls below act on the grid's own store
// and repaint it.
class DataGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // ---- data object and store ----
    // 1, or -1 when no data object has that name; an empty name leaves the grid empty.
    int setDataObject(const QString &name);
    void setDataObject(const rt::DataObject &declaration);
    QString dataObject() const { return m_store->dataObjectName(); }
    DataStore &store() { return *m_store; }
    const DataStore &store() const { return *m_store; }
    const LayoutPainter &painter() const { return *m_painter; }

    int SetTransObject(Transaction *transaction) { return m_store->SetTransObject(transaction); }
    long Retrieve(const QVector<Value> &arguments);
    // Every retrieve raises rowfocuschanged for the current row, also when it is row 1 again: the
    // rows are other rows.
    template <typename... Args>
    long Retrieve(const Args &...arguments)
    {
        ++m_rowsMoving;
        const long result = m_store->Retrieve(arguments...);
        --m_rowsMoving;
        return afterRowsReplaced(result, true);
    }
    // Accepts the pending edit first when `accept` is set; -1 when it is refused.
    int Update(bool accept = true, bool resetFlags = true);
    int ResetUpdate() { return m_store->ResetUpdate(); }
    // A pending edit stays with its row when rows are inserted or deleted around it.
    long InsertRow(long row);
    int DeleteRow(long row);
    int Reset();
    long RowCount() const { return m_store->RowCount(); }
    long FilteredCount() const { return m_store->FilteredCount(); }
    long DeletedCount() const { return m_store->DeletedCount(); }
    long ModifiedCount() const { return m_store->ModifiedCount(); }

    Value GetItem(long row, const ColumnRef &column, Buffer buffer = Buffer::Primary, bool original = false) const
    { return m_store->GetItem(row, column, buffer, original); }
    Value GetItemString(long row, const ColumnRef &column, Buffer buffer = Buffer::Primary, bool original = false) const
    { return m_store->GetItemString(row, column, buffer, original); }
    Value GetItemNumber(long row, const ColumnRef &column, Buffer buffer = Buffer::Primary, bool original = false) const
    { return m_store->GetItemNumber(row, column, buffer, original); }
    Value GetItemDecimal(long row, const ColumnRef &column, Buffer buffer = Buffer::Primary, bool original = false) const
    { return m_store->GetItemDecimal(row, column, buffer, original); }
    Value GetItemDate(long row, const ColumnRef &column, Buffer buffer = Buffer::Primary, bool original = false) const
    { return m_store->GetItemDate(row, column, buffer, original); }
    Value GetItemDateTime(long row, const ColumnRef &column, Buffer buffer = Buffer::Primary, bool original = false) const
    { return m_store->GetItemDateTime(row, column, buffer, original); }
    Value GetItemTime(long row, const ColumnRef &column, Buffer buffer = Buffer::Primary, bool original = false) const
    { return m_store->GetItemTime(row, column, buffer, original); }
    // Stores the value (raising no event) and shows it, in the editor too when it is the current item.
    int SetItem(long row, const ColumnRef &column, const Value &value, Buffer buffer = Buffer::Primary);
    template <typename T>
        requires(std::is_same_v<T, long> || std::is_same_v<T, long long>)
    int SetItem(long row, const ColumnRef &column, T value) { return SetItem(row, column, Value::fromWholeNumber(value)); }
    ItemStatus GetItemStatus(long row, const ColumnRef &column, Buffer buffer = Buffer::Primary) const
    { return m_store->GetItemStatus(row, column, buffer); }
    int SetItemStatus(long row, const ColumnRef &column, Buffer buffer, ItemStatus status)
    { return m_store->SetItemStatus(row, column, buffer, status); }
    ItemStatus GetRowStatus(long row, Buffer buffer = Buffer::Primary) const { return m_store->GetRowStatus(row, buffer); }

    int SetFilter(const QString &expression) { return m_store->SetFilter(expression); }
    int Filter() { return int(afterRowsReplaced(m_store->Filter())); }
    int SetSort(const QString &spec) { return m_store->SetSort(spec); }
    int Sort() { return int(afterRowsReplaced(m_store->Sort())); }
    long Find(const QString &expression, long start, long end) { return m_store->Find(expression, start, end); }
    DataStore *GetChild(const QString &column) { return m_store->GetChild(column); }
    QString LookUpDisplay(const ColumnRef &column, long row) const { return m_store->LookUpDisplay(column, row); }
    QString Describe(const QString &paths) const { return m_store->Describe(paths); }
    // Property changes repaint the grid; "datagrid.print.preview = yes" puts the print preview
    // of the rows in the grid's place until it is set to "no".
    QString Modify(const QString &text);
    // The preview shown while datagrid.print.preview is "yes", else null.
    print::PrintPreview *preview() const { return m_preview; }
    // Prints the rows with the grid's print settings; 1, or -1 when nothing could be printed.
    int Print();
    // Moves an object into another band. Objects paint in declaration order, so those made by
    // Modify("create ...") lie in front already; 1, or -1 for an unknown object or band.
    int SetPosition(const QString &object, const QString &band, bool bringToFront);

    // ---- the current item ----
    // Validates and stores the pending edit (itemerror, itemchanged); 1, or -1 when refused.
    int AcceptText();
    // What the editor of the current item holds (the stored value shown when nothing is pending).
    QString GetText() const;
    // Replaces what the editor holds, as if the user had typed it; stored on the next AcceptText.
    int SetText(const QString &text);
    // Makes a column current; -1 when it has no control the user could put the cursor in
    // (hidden, protected or outside the tab order).
    int SetColumn(const ColumnRef &column);
    int GetColumn() const { return m_column; }
    QString GetColumnName() const;
    // Makes a row current (rowfocuschanged) and shows it; -1 for a row that does not exist.
    int SetRow(long row);
    long GetRow() const { return m_store->GetRow(); }
    // In the print preview: shows the page holding the row (the row becomes current all the same).
    int ScrollToRow(long row);
    // Scroll by one screen, or in the print preview by one page; the first row then in view
    // (in the preview: the page then in view).
    long ScrollNextPage();
    long ScrollPriorPage();
    int SelectRow(long row, bool select);
    bool IsSelected(long row) const { return m_store->IsSelected(row); }
    long GetSelectedRow(long after) const { return m_store->GetSelectedRow(after); }
    // Off: changes are not painted until it is set on again (then everything is).
    int SetRedraw(bool on);
    // The legacy SetFocus: the grid takes the keyboard focus, the editor on its current item.
    int SetFocus();
    bool isReadOnly() const;

    // Names a Q_INVOKABLE user event of this grid, `(int key, unsigned keyflags)`, to run on every
    // key pressed while the grid has the focus, before the grid's own handling; an event that
    // returns 1 keeps the grid from handling the key.
    void bindKeyDownEvent(const QString &userEvent) { m_keyDownEvent = userEvent; }

    // Splits the horizontal scrolling: the left `width` pixels scroll on their own; 0 joins them.
    void setHorizontalSplit(int width);
    // Shows the grip beside the horizontal scroll bar that lets the user split the grid (HSplitScroll).
    void setHSplitScroll(bool on);
    int horizontalSplit() const;

    // The object under a point of the viewport, and its row (0 for the header or empty space).
    GridObject objectAt(const QPoint &viewportPoint, long *row = nullptr) const;
    // Viewport rectangle of an object in a row (for tests and drivers); empty when not shown.
    QRect objectRect(const QString &object, long row) const;
    GridGeometry geometry() const;

    // ---- events: override in the window's grid class ----
    // Before a changed value is stored: 0 stores it, 1 refuses it and keeps the focus on the
    // item, 2 refuses it and lets the focus move.
    virtual long itemchanged(long row, const GridObject &dwo, const QString &data);
    // The text is not a value of the column: 0 refuses it with the runtime's message, 1 refuses
    // it silently, 2 stores it anyway (as null when it cannot be converted), 3 refuses it and lets the focus move.
    virtual long itemerror(long row, const GridObject &dwo, const QString &data);
    virtual void itemfocuschanged(long row, const GridObject &dwo);
    virtual void rowfocuschanged(long currentrow);
    virtual void clicked(int xpos, int ypos, long row, const GridObject &dwo);
    virtual void doubleclicked(int xpos, int ypos, long row, const GridObject &dwo);
    virtual void rbuttondown(int xpos, int ypos, long row, const GridObject &dwo);
    virtual void buttonclicked(long row, long actionreturncode, const GridObject &dwo);
    virtual void getfocus();
    virtual void losefocus();
    virtual void retrieveend(long rowcount);
    // A database error of Retrieve or Update: 1 keeps the runtime from showing its own box.
    virtual long dberror(long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax, Buffer buffer, long row);

signals:
    // After every retrieve, filter, sort, insert, delete and reset (the legacy catch-all event).
    void rowsChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    enum class Move { NextColumn, PreviousColumn, NextRow, PreviousRow };

    void bindStore();
    void syncPreview();
    // After a retrieve, reset, filter or sort: the rows are other rows now.
    long afterRowsReplaced(long result, bool retrieved = false);
    // After rows came or went around the ones shown; `at` moved by `delta` (0: row `at` is gone).
    void afterRowsMoved(long at, int delta);
    void refresh();
    void updateScrollBars();
    int scrollY() const;
    int scrollX(int viewportX) const;
    int paneOf(int viewportX) const;
    QPoint toLayout(const QPoint &viewportPoint) const;

    // painting (datagrid_paint.cpp)
    void paintPane(QPainter &painter, const QRect &clip, int offsetX);
    BandPaintOptions rowOptions(long row) const;

    // focus and navigation (datagrid_input.cpp)
    bool handleKey(QKeyEvent *event);
    bool runKeyDownEvent(QKeyEvent *event);
    bool moveFocus(Move move);
    bool setCurrentItem(long row, int control, bool byUser);
    QVector<int> tabOrder() const;
    bool canFocus(int control, long row) const;
    int controlOfColumnNumber(int column) const;
    void applyRowChange(long previous);
    void focusLeftGrid();
    void toggleCheckBox();
    void raiseDoubleClicked(const QPoint &viewportPoint);
    std::optional<int> resizeEdgeAt(const QPoint &viewportPoint) const;

    // editing (datagrid_edit.cpp)
    void openEditor();
    void closeEditor();
    void placeEditor();
    bool editorIsCurrent() const;
    enum class Outcome { Stored, Refused, RefusedMayMove };
    Outcome commit(long row, int control, const QString &data, const std::optional<Value> &value);
    Outcome acceptPending();
    Outcome restoreHeldBeforeTyping(long row, int control);
    GridObject objectFor(int control) const;
    QString captionOf(const QString &column) const;

    DataStore *m_store = nullptr;
    std::unique_ptr<LayoutPainter> m_painter;
    CellEditor *m_editor = nullptr;
    HorizontalSplit *m_split = nullptr;
    bool m_hsplitScroll = false;
    print::PrintPreview *m_preview = nullptr;
    int m_column = 0;             // current column number, 0 when none
    int m_control = -1;           // the current column's control
    long m_lastRow = 0;           // the current row as rowfocuschanged last reported it
    bool m_redraw = true;
    int m_inItemChanged = 0;      // depth of itemchanged handlers running
    int m_inKeyDown = 0;          // the key-down event is running: the user is typing on
    quint64 m_rowsGeneration = 0; // changes when rows are replaced: a handler's reset, retrieve, delete
    struct Pending
    {
        long row = 0;
        int column = 0;
        bool accepted = false;    // the handler stored the typed text itself (AcceptText)
    } m_pending;                  // the item whose itemchanged runs
    int m_inFocusEvent = 0;
    int m_rowsMoving = 0;         // an insert or delete through the grid is under way
    bool m_hadFocus = false;
    QString m_keyDownEvent;
    struct Resize
    {
        int edge = -1;            // layout x of the right edge being dragged
        int startX = 0;
    } m_resize;
};

} // namespace rt
