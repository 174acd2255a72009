// The grid control: the in-place editor and the acceptance of an edited value.
#include "runtime/datagrid/datagrid.h"

#include "runtime/datagrid/cell_editor.h"
#include "runtime/datagrid/typed_value_refusal.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/format/format.h"

#include <QApplication>

#include <algorithm>

namespace rt {

namespace {

QString objectType(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Column: return QStringLiteral("column");
    case ObjectKind::Text: return QStringLiteral("text");
    case ObjectKind::Compute: return QStringLiteral("compute");
    case ObjectKind::Button: return QStringLiteral("button");
    case ObjectKind::Line: return QStringLiteral("line");
    case ObjectKind::Picture: return QStringLiteral("bitmap");
    case ObjectKind::GroupBox: return QStringLiteral("groupbox");
    }
    return QStringLiteral("datagrid");
}

} // namespace

QString DataGrid::captionOf(const QString &column) const
{
    // the user knows a column by its caption ("Fecha:" reads "Fecha"), else by its name
    QString caption = m_store->Describe(column + QStringLiteral("_t.text")).trimmed();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.isEmpty() || caption == QLatin1String("!") || caption == QLatin1String("?") ? column : caption;
}

GridObject DataGrid::objectFor(int control) const
{
    const LayoutObject &o = m_store->declaration().objects[control];
    return {o.name, objectType(o.kind), o.band};
}

bool DataGrid::editorIsCurrent() const
{
    return m_editor->isOpen() && m_editor->row() == GetRow() && m_editor->object() == m_control;
}

void DataGrid::openEditor()
{
    const long row = GetRow();
    if (isReadOnly() || row < 1 || m_control < 0 || !canFocus(m_control, row)) {
        closeEditor();
        return;
    }
    if (!editorIsCurrent()) {
        closeEditor();
        const QString name = m_store->declaration().objects[m_control].name;
        m_editor->open(*m_store, m_control, row, objectRect(name, row));
        if (QWidget *w = m_editor->widget()) {
            w->installEventFilter(this);
            // the editor writes as the cell shows
            if (const LaidOutObject *shown = m_painter->layout().object(name))
                w->setFont(shown->font);
        }
    }
    placeEditor();
    QWidget *focus = QApplication::focusWidget();
    if (m_editor->widget() && (focus == this || (focus && isAncestorOf(focus))))
        m_editor->widget()->setFocus(Qt::OtherFocusReason);
    viewport()->update();
}

void DataGrid::closeEditor()
{
    if (!m_editor->isOpen())
        return;
    const bool hadFocus = m_editor->widget()->hasFocus();
    m_editor->close();
    // the focus stays with the grid, not with whatever widget Qt would pick next
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    viewport()->update();
}

void DataGrid::placeEditor()
{
    if (!m_editor->isOpen())
        return;
    const long row = m_editor->row();
    if (row < 1 || row > RowCount()) {
        closeEditor();
        return;
    }
    const GridGeometry g = geometry();
    const QRect rect = objectRect(m_store->declaration().objects[m_editor->object()].name, row);
    const QRect area(0, g.areaTop(), viewport()->width(), g.areaHeight());
    QWidget *w = m_editor->widget();
    if (rect.isEmpty() || !area.contains(rect.center())) {
        w->hide();
        return;
    }
    m_editor->setGeometry(rect.adjusted(1, 1, -1, -1));
    w->show();
}

DataGrid::Outcome DataGrid::acceptPending()
{
    if (!m_editor->isOpen())
        return Outcome::Stored;
    const long row = m_editor->row();
    const int control = m_editor->object();
    // checked before the text counts as modified: a key-down handler may have stored the digits
    // before the refused one already
    if (m_editor->digitRefused()) {
        // while the user types on, the text is kept, not stored: they may still correct it
        if (m_inKeyDown > 0)
            return Outcome::Refused;
        return restoreHeldBeforeTyping(row, control);
    }
    if (!m_editor->isModified())
        return Outcome::Stored;
    // a key-down handler accepting the text at every key meets a number just begun (a minus
    // alone): it is no value yet, nor a refused one, while the user types on
    if (m_inKeyDown > 0 && !m_editor->value()) {
        const QString typed = m_editor->text();
        if (std::none_of(typed.begin(), typed.end(), [](QChar c) { return c.isDigit(); }))
            return Outcome::Refused;
    }
    if (m_inItemChanged > 0) {
        // AcceptText from inside itemchanged: store the pending text, raise nothing again; what
        // the handler writes to the cell after this stands
        const int column = m_store->declaration().objects[control].columnId;
        if (const std::optional<Value> v = m_editor->value())
            m_store->SetItem(row, column, *v);
        if (row == m_pending.row && column == m_pending.column)
            m_pending.accepted = true;
        m_editor->showAccepted();
        return Outcome::Stored;
    }
    // a text refused with a message stays refused, without telling the user again
    if (m_editor->refusalTold())
        return Outcome::Refused;
    const Outcome outcome = commit(row, control, m_editor->data(), m_editor->value());
    if (outcome == Outcome::RefusedMayMove && m_editor->isOpen())
        m_editor->reload();
    return outcome;
}

DataGrid::Outcome DataGrid::restoreHeldBeforeTyping(long row, int control)
{
    // A number typed in part is never stored: none of it. The cell goes back to what it held
    // before the edit (a key-down handler may have stored part of the number while it was
    // typed) and keeps the focus so that the user can type the number again.
    beep();
    if (!m_editor->stillHoldsHeldBeforeTyping() && m_inItemChanged == 0) {
        const Value held = m_editor->heldBeforeTyping();
        commit(row, control, held.isNull() ? QString() : held.toString(), held);
    }
    if (m_editor->isOpen()) {
        m_editor->reload();
        m_editor->widget()->setFocus(Qt::OtherFocusReason);   // also when Aceptar was clicked
    }
    return Outcome::Refused;
}

DataGrid::Outcome DataGrid::commit(long row, int control, const QString &data, const std::optional<Value> &value)
{
    const GridObject dwo = objectFor(control);
    const int column = m_store->declaration().objects[control].columnId;
    std::optional<Value> stored = value;
    if (!stored) {
        long answer = 0;
        runEvent(this, QStringLiteral("itemerror"), [&] { answer = itemerror(row, dwo, data); });
        switch (answer) {
        case 1: return Outcome::Refused;
        case 2: stored = Value::null(m_store->declaration().columns[column - 1].type); break;
        case 3: return Outcome::RefusedMayMove;
        default:
            showInvalidValue(data, captionOf(dwo.name));
            if (editorIsCurrent() && m_editor->object() == control)
                m_editor->markRefusalTold();
            return Outcome::Refused;
        }
        m_store->SetItem(row, column, *stored);
        if (editorIsCurrent())
            m_editor->reload();
        viewport()->update();
        return Outcome::Stored;
    }

    if (const QString refusal = typedValueRefusal(m_store->declaration().objects[control],
                                                  m_store->declaration().columns[column - 1], data, *stored);
        !refusal.isEmpty()) {
        showInvalidValue(data, captionOf(dwo.name), refusal);
        if (editorIsCurrent() && m_editor->object() == control)
            m_editor->markRefusalTold();
        return Outcome::Refused;
    }

    const quint64 generation = m_rowsGeneration;
    const Pending outer = m_pending;
    m_pending = {row, column, false};
    long answer = 0;
    ++m_inItemChanged;
    runEvent(this, QStringLiteral("itemchanged"), [&] { answer = itemchanged(row, dwo, data); });
    --m_inItemChanged;
    const Pending after = m_pending;   // the row may have moved while the handler ran
    m_pending = outer;

    // The event's answer decides over the typed value, whatever the handler (or a window it
    // opened, such as a chooser) wrote to the cell meanwhile: 1 and 2 refuse it and leave those
    // writes in place; 0 stores it over them, unless the handler took the text itself with
    // AcceptText, after which its own writes stand.
    if (answer == 1)
        return Outcome::Refused;
    if (answer == 2)
        return Outcome::RefusedMayMove;
    // after a reset or retrieve by the handler the row is another one (or gone): leave it alone
    if (generation == m_rowsGeneration && !after.accepted && after.row >= 1 && after.row <= RowCount())
        m_store->SetItem(after.row, column, *stored);
    if (m_editor->isOpen() && m_editor->row() == after.row && m_editor->object() == control)
        m_editor->showAccepted();
    viewport()->update();
    return Outcome::Stored;
}

int DataGrid::AcceptText()
{
    const Outcome outcome = acceptPending();
    return outcome == Outcome::Stored ? 1 : -1;
}

QString DataGrid::GetText() const
{
    if (editorIsCurrent() && m_editor->widget())
        return m_editor->text();
    const long row = GetRow();
    if (row < 1 || m_control < 0)
        return QString();
    const LayoutObject &o = m_store->declaration().objects[m_control];
    if (o.prop(QStringLiteral("edit.style")).compare(QLatin1String("checkbox"), Qt::CaseInsensitive) == 0)
        return m_store->GetItem(row, o.columnId).toString();
    return m_store->cellText(row, o.name);
}

int DataGrid::SetText(const QString &text)
{
    if (!editorIsCurrent())
        openEditor();
    if (!editorIsCurrent() || !m_editor->widget())
        return -1;
    m_editor->setText(text);
    return 1;
}

void DataGrid::toggleCheckBox()
{
    const long row = GetRow();
    if (isReadOnly() || row < 1 || m_control < 0 || !canFocus(m_control, row))
        return;
    const LayoutObject &o = m_store->declaration().objects[m_control];
    const QString on = o.prop(QStringLiteral("checkbox.on"));
    const QString off = o.prop(QStringLiteral("checkbox.off"));
    const Value current = m_store->GetItem(row, o.columnId);
    const QString next = !current.isNull() && current.toString().trimmed() == on.trimmed() ? off : on;
    const ValueType type = m_store->declaration().columns[o.columnId - 1].type;
    commit(row, m_control, next, parseFormatted(next, QString(), type));
}

} // namespace rt
