// The grid control: data object, store calls and the default events.
#include "runtime/datagrid.h"

#include "runtime/datagrid/cell_editor.h"
#include "runtime/dialogs.h"
#include "runtime/event_dispatch.h"
#include "runtime/print/print_preview.h"

#include <QApplication>
#include <QScrollBar>

namespace rt {

// The painter is constructed from the store it draws, so m_store has to be initialised before
// m_painter.
DataGrid::DataGrid(QWidget *parent)
    : QAbstractScrollArea(parent), m_store(new DataStore(this)), m_painter(std::make_unique<LayoutPainter>(*m_store))
{
    setFocusPolicy(Qt::StrongFocus);
    // The viewport passes focus on to the grid, so the grid itself, not its viewport, holds focus
    // when no editor does.
    viewport()->setFocusProxy(this);
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    m_editor = new CellEditor(viewport());
    connect(m_editor, &CellEditor::chosen, this, [this] { AcceptText(); });
    m_splitBar = new QScrollBar(Qt::Horizontal, this);
    m_splitBar->hide();
    connect(m_splitBar, &QScrollBar::valueChanged, this, [this] { viewport()->update(); });
    // Focus is watched for the whole application because it can sit on the grid or on the editor
    // widget inside it. Moving between the two leaves `inside` true and raises nothing; crossing
    // the grid's border raises an event. m_hadFocus is set before getfocus runs, so a focus change
    // made by the handler does not raise getfocus a second time.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        const bool inside = now && (now == this || isAncestorOf(now));
        if (m_hadFocus && !inside)
            focusLeftGrid();
        else if (!m_hadFocus && inside) {
            m_hadFocus = true;
            runEvent(this, QStringLiteral("getfocus"), [this] { getfocus(); });
        }
    });
    bindStore();
}

DataGrid::~DataGrid()
{
    // Child widgets are destroyed after this body has run and can still move the focus; without
    // the disconnect the focusChanged lambda would then run on a half-destroyed grid.
    disconnect(qApp, nullptr, this, nullptr);
}

void DataGrid::bindStore()
{
    connect(m_store, &DataStore::rowsChanged, this, &DataGrid::rowsChanged);
    connect(m_store, &DataStore::retrieveend, this, [this](long count) {
        runEvent(this, QStringLiteral("retrieveend"), [this, count] { retrieveend(count); });
    });
    connect(m_store, &DataStore::dberror, this, [this](DbError &error) {
        long answer = 0;
        // The handler's answer decides who reports the error: 1 means it has dealt with it,
        // anything else brings up the message box.
        runEvent(this, QStringLiteral("dberror"), [&] {
            answer = dberror(error.sqldbcode, error.sqlerrtext, error.sqlsyntax, error.buffer, error.row);
        });
        if (answer != 1)
            messageBox(QStringLiteral("Error de base de datos"), error.sqlerrtext, MessageIcon::StopSign);
        // shown here or suppressed by the handler: the store shows nothing more
        error.returnValue = 1;
    });
    // Through this hook the store can have the text pending in the editor accepted before it goes
    // on.
    m_store->setAcceptTextHook([this] { return AcceptText(); });
}

int DataGrid::setDataObject(const QString &name)
{
    // The editor remembers its cell as an index into the current layout's objects, so it must
    // close before that layout is replaced.
    closeEditor();
    const int result = m_store->setDataObject(name);
    m_column = 0;
    m_control = -1;
    refresh();
    return result;
}

void DataGrid::setDataObject(const rt::DataObject &declaration)
{
    closeEditor();
    m_store->setDataObject(declaration);
    m_column = 0;
    m_control = -1;
    refresh();
}

long DataGrid::Retrieve(const QVector<Value> &arguments)
{
    return afterRowsChange(m_store->Retrieve(arguments));
}

int DataGrid::Update(bool accept, bool resetFlags)
{
    // Text that cannot be accepted stops the update before the store is asked to write anything.
    if (accept && AcceptText() < 0)
        return -1;
    // The store is told not to accept text: that was either done just above or declined by the
    // caller.
    const int result = m_store->Update(false, resetFlags);
    refresh();
    return result;
}

int DataGrid::Reset()
{
    closeEditor();
    return int(afterRowsChange(m_store->Reset()));
}

// Common last step of Retrieve and Reset. The store's result passes through untouched, so a row
// count or an error code reaches the caller as it was.
long DataGrid::afterRowsChange(long result)
{
    ++m_rowsGeneration;
    // a pending edit belongs to the rows that were there: show what is stored now
    closeEditor();
    // a grid with rows always has a current row
    if (m_store->GetRow() < 1 && m_store->RowCount() > 0)
        m_store->SetRow(1);
    // The row change is applied only when the row number differs. If the last row was 0 and five
    // rows arrive, row 1 becomes current and applyRowChange(0) runs; if row 1 was current before
    // and after, it does not run, although the data is new.
    if (m_store->GetRow() != m_lastRow)
        applyRowChange(m_lastRow);
    refresh();
    return result;
}

int DataGrid::SetItem(long row, const ColumnRef &column, const Value &value, Buffer buffer)
{
    const int result = m_store->SetItem(row, column, value, buffer);
    // A column may be given by name or by number; both are brought to a number to compare with the
    // pending cell and the open editor.
    const int number = column.byName() ? m_store->columnNumber(column.name()) : column.number();
    if (result == 1 && buffer == Buffer::Primary && row == m_pending.row && number == m_pending.column)
        m_pending.overridden = true;
    // An open editor on the same cell would go on showing the old value, so it is reloaded. This
    // drops whatever was typed into it and not yet stored.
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
    // a protect, visible or tab change may take the current item's editor away
    if (m_editor->isOpen() && !canFocus(m_editor->object(), m_editor->row()))
        closeEditor();
    refresh();
    return result;
}

bool DataGrid::isReadOnly() const
{
    return m_store->Describe(QStringLiteral("datagrid.readonly")).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

// While redraw is off, refresh returns at once, so scroll bars and editor position fall behind as
// well as the painting. Turning it on again catches up with one refresh.
int DataGrid::SetRedraw(bool on)
{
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
    // An open editor is only moved to its place. A closed one is opened only when focus is on the
    // grid or inside it, so refreshing a grid the user is not in brings up no editor.
    if (m_editor->isOpen())
        placeEditor();
    else if (hasFocus() || (QApplication::focusWidget() && isAncestorOf(QApplication::focusWidget())))
        openEditor();
    viewport()->update();
    followPreviewSetting();
}

// Brings the preview widget in line with the print.preview property; refresh calls it, so a Modify
// of the property takes effect there.
void DataGrid::followPreviewSetting()
{
    const bool wanted =
        m_store->Describe(QStringLiteral("datagrid.print.preview")).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    if (wanted && !m_preview) {
        m_preview = new print::PrintPreview(*m_store, this);
        m_preview->show();
    } else if (!wanted && m_preview) {
        m_preview->hide();
        // Deletion waits for the event loop, in case the preview is still handling the event that
        // led here. The pointer is cleared at once, so a later "yes" builds a new preview.
        m_preview->deleteLater();
        m_preview = nullptr;
    }
    if (m_preview) {
        m_preview->setGeometry(rect());
        m_preview->refresh();
    }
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
// Any answer other than 1 lets bindStore show the message, so a grid without its own handler
// reports database errors.
long DataGrid::dberror(long, const QString &, const QString &, Buffer, long) { return 0; }

} // namespace rt
