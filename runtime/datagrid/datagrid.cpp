// The grid control: data object, store calls and the default events.
#include "runtime/datagrid/datagrid.h"

#include "runtime/datagrid/cell_editor.h"
#include "runtime/datagrid/horizontal_split.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/print/print_job.h"
#include "runtime/print/print_preview.h"

#include <QApplication>
#include <QScrollBar>

namespace rt {

DataGrid::DataGrid(QWidget *parent)
    : QAbstractScrollArea(parent), m_store(new DataStore(this)), m_painter(std::make_unique<LayoutPainter>(*m_store))
{
    setFocusPolicy(Qt::StrongFocus);
    // Focus given to the viewport goes to the grid itself, which handles the keys.
    viewport()->setFocusProxy(this);
    // Without tracking, Qt would deliver mouse moves only while a button is held.
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    m_editor = new CellEditor(viewport());
    connect(m_editor, &CellEditor::chosen, this, [this] { AcceptText(); });
    m_split = new HorizontalSplit(*this);
    connect(m_split, &HorizontalSplit::leftScrolled, this, [this] { viewport()->update(); });
    connect(m_split, &HorizontalSplit::widthChanged, this, [this] { refresh(); });
    // Watches focus across the application, because the editor and the preview are children of the
    // grid: moving between them and the grid is neither gaining nor losing focus. m_hadFocus lets
    // only a real crossing raise an event.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        const bool inside = now && (now == this || isAncestorOf(now));
        if (m_hadFocus && !inside)
            focusLeftGrid();
        else if (!m_hadFocus && inside) {
            m_hadFocus = true;
            runEvent(this, QStringLiteral("getfocus"), [this] { getfocus(); });
        }
    });
    // Comes last, because the store's signals lead to refresh(), which uses m_editor.
    bindStore();
}

DataGrid::~DataGrid()
{
    // Child widgets are destroyed after this class's members, and destroying a focused one can
    // still emit focusChanged. The handler must not run on a half-destroyed grid.
    disconnect(qApp, nullptr, this, nullptr);
}

void DataGrid::bindStore()
{
    connect(m_store, &DataStore::rowsChanged, this, &DataGrid::rowsChanged);
    // rows changed on the store itself, not through the grid: show them as they are now
    connect(m_store, &DataStore::rowsChanged, this, [this] {
        // Grid calls that raise m_rowsMoving do their own follow-up. Without this test an
        // InsertRow() would be treated as a full replacement and close the open editor.
        if (m_rowsMoving == 0)
            afterRowsReplaced(0);
    });
    // more rows of a retrieve still reading: the scroll bar grows, nothing else moves; the rows
    // are painted only where they show, for a repaint per batch would hold the loop all along
    connect(m_store, &DataStore::rowsAppended, this, [this](long first) {
        // If row 20 is the last in view and a batch starts at row 101, only the scroll bars
        // change. With redraw off, refresh() returns at once.
        if (m_redraw && first > geometry().lastVisibleRow())
            updateScrollBars();
        else
            refresh();
        emit rowsChanged();
    });
    connect(m_store, &DataStore::retrieveend, this, [this](long count) {
        runEvent(this, QStringLiteral("retrieveend"), [this, count] { retrieveend(count); });
    });
    connect(m_store, &DataStore::dberror, this, [this](DbError &error) {
        long answer = 0;
        runEvent(this, QStringLiteral("dberror"), [&] {
            answer = dberror(error.sqldbcode, error.sqlerrtext, error.sqlsyntax, error.buffer, error.row);
        });
        // The default answer 0 shows the box. The error arrives by reference, so the returnValue
        // set below reaches the store.
        if (answer != 1)
            messageBox(QStringLiteral("Error de base de datos"), error.sqlerrtext, MessageIcon::StopSign);
        // shown here or suppressed by the handler: the store shows nothing more
        error.returnValue = 1;
    });
    m_store->setAcceptTextHook([this] { return AcceptText(); });
}

int DataGrid::setDataObject(const QString &name)
{
    // The editor sits on an object of the layout about to be replaced, so it closes first. Column
    // 0 and control -1 then mean that no item is current, and the new layout may carry its own
    // preview setting.
    closeEditor();
    const int result = m_store->setDataObject(name);
    m_column = 0;
    m_control = -1;
    syncPreview();
    refresh();
    return result;
}

void DataGrid::setDataObject(const rt::DataObject &declaration)
{
    closeEditor();
    m_store->setDataObject(declaration);
    m_column = 0;
    m_control = -1;
    syncPreview();
    refresh();
}

long DataGrid::Retrieve(const QVector<Value> &arguments)
{
    // Keeps the store's rowsChanged from running the follow-up during the call; it runs once
    // below, with `retrieved` set, which the signal handler could not know.
    ++m_rowsMoving;
    const long result = m_store->Retrieve(arguments);
    --m_rowsMoving;
    return afterRowsReplaced(result, true);
}

int DataGrid::Update(bool accept, bool resetFlags)
{
    // A refused edit stops here, before the store writes anything.
    if (accept && AcceptText() < 0)
        return -1;
    const int result = m_store->Update(false, resetFlags);
    refresh();
    return result;
}

int DataGrid::Reset()
{
    closeEditor();
    return int(afterRowsReplaced(m_store->Reset()));
}

long DataGrid::afterRowsReplaced(long result, bool retrieved)
{
    // The changed number tells code that is waiting on an itemchanged handler that its row may no
    // longer be the same one.
    ++m_rowsGeneration;
    // a pending edit belongs to the rows that were there: show what is stored now
    closeEditor();
    // a grid with rows always has a current row
    if (m_store->GetRow() < 1 && m_store->RowCount() > 0)
        m_store->SetRow(1);
    // After a retrieve the current row may again be 1 with m_lastRow also 1; passing 0 as the
    // previous row reports it anyway. A sort or filter that leaves the number unchanged reports
    // nothing.
    if (m_store->GetRow() != m_lastRow)
        applyRowChange(m_lastRow);
    else if (retrieved && m_store->GetRow() >= 1)
        applyRowChange(0);   // the same number, another row
    refresh();
    return result;
}

long DataGrid::InsertRow(long row)
{
    ++m_rowsMoving;
    const long inserted = m_store->InsertRow(row);
    --m_rowsMoving;
    // The number the store returns, not `row`, tells where the new row stands.
    if (inserted > 0)
        afterRowsMoved(inserted, 1);
    return inserted;
}

int DataGrid::DeleteRow(long row)
{
    // Row 0 means the current row. It is resolved before the delete, because the store's current
    // row may be another one afterwards.
    const long target = row == 0 ? GetRow() : row;
    ++m_rowsMoving;
    const int result = m_store->DeleteRow(row);
    --m_rowsMoving;
    if (result == 1)
        afterRowsMoved(target, 0);
    return result;
}

void DataGrid::afterRowsMoved(long at, int delta)
{
    // Renumbers a remembered row. After an insert at 3, row 3 becomes 4 and 5 becomes 6; after a
    // delete at 3, row 5 becomes 4. The deleted row itself is not shifted, so callers handle it
    // separately.
    const auto follow = [at, delta](long &row) {
        if (row > at || (delta > 0 && row == at))
            row += delta > 0 ? 1 : -1;
    };
    // An editor on another row is only renumbered, not reopened, so its typed text survives.
    if (m_editor->isOpen()) {
        long row = m_editor->row();
        if (delta == 0 && row == at)
            closeEditor();
        else {
            follow(row);
            m_editor->setRow(row);
        }
    }
    // An itemchanged handler may itself insert or delete rows, so the item under validation has to
    // follow as well.
    if (m_pending.row > 0) {
        if (delta == 0 && m_pending.row == at)
            ++m_rowsGeneration;   // the row being validated is gone
        else
            follow(m_pending.row);
    }
    // the current row keeps its place among the rows: no row focus change for that
    if (m_lastRow > 0 && !(delta == 0 && m_lastRow == at))
        follow(m_lastRow);
    if (m_store->GetRow() < 1 && m_store->RowCount() > 0)
        m_store->SetRow(1);
    // With an insert above current row 5, m_lastRow is already 6 here; if the store's row is 6
    // too, no event is raised.
    if (m_store->GetRow() != m_lastRow)
        applyRowChange(m_lastRow);
    refresh();
}

int DataGrid::SetItem(long row, const ColumnRef &column, const Value &value, Buffer buffer)
{
    const int result = m_store->SetItem(row, column, value, buffer);
    // A column may be given by name or number; both are reduced to a number to compare with the
    // column under the editor.
    const int number = column.byName() ? m_store->columnNumber(column.name()) : column.number();
    // The editor shows the primary buffer, so writes to other buffers leave it alone.
    if (result == 1 && buffer == Buffer::Primary && m_editor->isOpen() && m_editor->row() == row) {
        if (m_store->declaration().objects.value(m_editor->object()).columnId == number)
            m_editor->reload();
    }
    if (m_redraw)
        viewport()->update();
    return result;
}

QString DataGrid::Modify(const QString &text)
{
    const QString result = m_store->Modify(text);
    // The text may have switched the print preview on or off.
    syncPreview();
    // a protect, visible or tab change may take the current item's editor away
    if (m_editor->isOpen() && !canFocus(m_editor->object(), m_editor->row()))
        closeEditor();
    refresh();
    return result;
}

int DataGrid::SetPosition(const QString &object, const QString &band, bool)
{
    static const QStringList bands = {QStringLiteral("header"), QStringLiteral("detail"), QStringLiteral("summary"),
                                      QStringLiteral("footer")};
    if (m_store->declaration().objectIndex(object) < 0 || !bands.contains(band.trimmed().toLower()))
        return -1;
    // Becomes a property change such as "name.band=header". Modify() answers with an empty string
    // on success and also repaints.
    return Modify(object + QStringLiteral(".band=") + band.trimmed().toLower()).isEmpty() ? 1 : -1;
}

void DataGrid::syncPreview()
{
    // Brings the preview widget in line with the property: creates it, removes it, or refreshes
    // the one already shown. It can therefore be called after any change that might touch the
    // property.
    const bool on = m_store->Describe(QStringLiteral("datagrid.print.preview")).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    if (on && !m_preview) {
        closeEditor();
        m_preview = new print::PrintPreview(*m_store, this);
        m_preview->setHSplitScroll(m_hsplitScroll);
        m_preview->setGeometry(rect());
        m_preview->show();
        // The preview covers the grid, so it takes over the keyboard if the grid had it.
        if (hasFocus())
            m_preview->setFocus(Qt::OtherFocusReason);
    } else if (!on && m_preview) {
        delete m_preview;
        m_preview = nullptr;
    } else if (m_preview) {
        m_preview->refresh();
    }
}

int DataGrid::Print()
{
    // Stores the pending edit first, so that the printout includes it.
    if (AcceptText() < 0)
        return -1;
    return print::printDataStore(*m_store);
}

bool DataGrid::isReadOnly() const
{
    return m_store->Describe(QStringLiteral("datagrid.readonly")).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

int DataGrid::SetRedraw(bool on)
{
    // Set before refresh(), which does nothing while the flag is off; switching on thus catches up
    // on everything held back.
    m_redraw = on;
    viewport()->setUpdatesEnabled(on);
    if (on)
        refresh();
    return 1;
}

void DataGrid::refresh()
{
    if (!m_redraw)
        return;
    updateScrollBars();
    // An open editor is only moved. A new one opens only when the focus is on the grid or inside
    // it, so repainting an unfocused grid brings up no editor.
    if (m_editor->isOpen())
        placeEditor();
    else if (hasFocus() || (QApplication::focusWidget() && isAncestorOf(QApplication::focusWidget())))
        openEditor();
    viewport()->update();
}

// ---- default events: nothing, and the legacy default return values ----

long DataGrid::itemchanged(long, const GridObject &, const QString &) { return 0; }
long DataGrid::itemerror(long, const GridObject &, const QString &) { return 0; }
void DataGrid::itemfocuschanged(long, const GridObject &) {}
void DataGrid::rowfocuschanged(long) {}
void DataGrid::clicked(int, int, long, const GridObject &) {}
void DataGrid::doubleclicked(int, int, long, const GridObject &) {}
void DataGrid::rbuttondown(int, int, long, const GridObject &) {}
void DataGrid::buttonclicked(long, long, const GridObject &) {}
void DataGrid::getfocus() {}
void DataGrid::losefocus() {}
void DataGrid::retrieveend(long) {}
// Returning 0 makes the store's dberror handler show its message box.
long DataGrid::dberror(long, const QString &, const QString &, Buffer, long) { return 0; }

} // namespace rt
