/*
 * Places one widget, a MaskedEdit or a QComboBox, over a grid cell and translates between the
 * stored value, the text shown and the value to store. open() fills the widget from the store,
 * typing or choosing marks it modified, and data() and value() tell the owner what it now stands
 * for. This class does not write to the store: the owner does, then calls showAccepted() or
 * reload() to bring the widget back in step. m_store, m_object and m_row identify the cell, and
 * most methods read its column through them. For a drop-down, m_choices runs parallel to the
 * combo's entries, so one index must fit both.
 */
#include "runtime/datagrid/cell_editor.h"

#include "runtime/datagrid/list_columns.h"
#include "runtime/datagrid/mask_validator.h"
#include "runtime/datagrid/open_list_keys.h"
#include "runtime/datastore/column_scale.h"
#include "runtime/datastore/datastore.h"
#include "runtime/format/format.h"
#include "runtime/window/masked_edit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace rt {

namespace {

bool isYes(const QString &value)
{
    return value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

bool isList(const QString &style)
{
    return style == QLatin1String("dddw") || style == QLatin1String("ddlb");
}

MaskValidator::LetterCase letterCase(const QString &value)
{
    if (value.compare(QLatin1String("upper"), Qt::CaseInsensitive) == 0)
        return MaskValidator::LetterCase::Upper;
    if (value.compare(QLatin1String("lower"), Qt::CaseInsensitive) == 0)
        return MaskValidator::LetterCase::Lower;
    return MaskValidator::LetterCase::Any;
}

// Null equals only null. Two numbers compare by amount, so 5 and 5.00 are the same; any other
// pair, a number against a text included, compares as text.
bool sameValue(const Value &a, const Value &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.isNumeric() && b.isNumeric())
        return a.toDecimal() == b.toDecimal();
    return a.toString() == b.toString();
}

} // namespace

CellEditor::CellEditor(QWidget *host) : QObject(host), m_host(host) {}

CellEditor::~CellEditor()
{
    // The widget is a child of the host, not of this object, so without this it would outlive the
    // editor.
    close();
}

void CellEditor::open(DataStore &store, int object, long row, const QRect &rect)
{
    close();
    m_store = &store;
    m_object = object;
    m_row = row;
    const LayoutObject &o = store.declaration().objects[object];
    const QString style = o.prop(QStringLiteral("edit.style")).toLower();
    // A check box leaves here with its cell recorded but no widget, so isOpen() stays false.
    if (style == QLatin1String("checkbox"))
        return;
    // While this is set, the combo's activated handler ignores what it is told, so filling the
    // widget never counts as a choice by the user.
    m_loading = true;
    if (isList(style))
        openList();
    else
        openLineEdit(shownText());
    m_loading = false;
    m_modified = false;
    m_heldBeforeTyping.reset();
    m_widget->setObjectName(o.name);
    setGeometry(rect);
    m_widget->show();
}

void CellEditor::openLineEdit(const QString &shown)
{
    const LayoutObject &o = m_store->declaration().objects[m_object];
    auto *edit = new MaskedEdit(m_host);
    edit->setFrame(false);
    // The mask stays empty for every style but editmask. Column ids count from 1 and the columns
    // vector from 0, hence the - 1.
    std::optional<Mask> mask;
    if (o.prop(QStringLiteral("edit.style")).compare(QLatin1String("editmask"), Qt::CaseInsensitive) == 0)
        mask = Mask(o.prop(QStringLiteral("editmask.mask")), m_store->declaration().columns[o.columnId - 1].type);
    const int limit = o.prop(QStringLiteral("edit.limit")).toInt();
    edit->setMask(mask, limit, letterCase(o.prop(QStringLiteral("edit.case"))));
    if (isYes(o.prop(QStringLiteral("edit.password"))))
        edit->setEchoMode(QLineEdit::Password);
    edit->setReadOnly(isYes(o.prop(QStringLiteral("edit.displayonly"))));
    const int alignment = o.prop(QStringLiteral("alignment")).toInt();
    // 1 is right and 2 is centred; any other number, or a missing property, aligns left.
    edit->setAlignment(alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    edit->load(shown);
    if (isYes(o.prop(QStringLiteral("edit.autoselect"))))
        edit->selectAll();
    // Filling m_choices is what makes this line edit a code table: data(), typedValue() and
    // showAccepted() look at whether the list is empty, not at the property.
    if (isYes(o.prop(QStringLiteral("edit.codetable"))))
        loadChoices();
    // textEdited fires for the user's typing and not for setText() or load(). The first edit keeps
    // the value stored at that moment and later ones leave it alone: if the cell held 10 and a
    // handler stores 1 while 12 is being typed, heldBeforeTyping() still answers 10. Changed text
    // may also be refused with a message again.
    connect(edit, &QLineEdit::textEdited, this, [this] {
        if (!m_heldBeforeTyping)
            m_heldBeforeTyping = storedValue();
        m_modified = true;
        m_refusalTold = false;
    });
    m_widget = edit;
}

void CellEditor::openList()
{
    auto *combo = new QComboBox(m_host);
    loadChoices();
    // Entries go in in the order of m_choices, so the combo's index is also the index of the
    // choice.
    for (const Choice &c : m_choices)
        combo->addItem(c.display);
    const LayoutObject &o = m_store->declaration().objects[m_object];
    DataStore *child = o.prop(QStringLiteral("edit.style")).compare(QLatin1String("dddw"), Qt::CaseInsensitive) == 0
                           ? m_store->GetChild(o.name)
                           : nullptr;
    if (child)
        showListColumns(*combo, *child);
    new OpenListKeys(*combo);
    // The open list's view receives the keys, not the combo, so the filter for Tab has to sit on
    // the view.
    combo->view()->installEventFilter(this);
    const Value stored = m_store->GetItem(m_row, m_store->declaration().objects[m_object].columnId);
    int current = -1;
    for (int i = 0; i < m_choices.size(); ++i) {
        if (sameValue(m_choices[i].data, stored)) {
            current = i;
            break;
        }
    }
    if (current < 0 && !stored.isNull()) {
        // a value missing from the list shows as stored
        combo->addItem(stored.toString());
        // Both lists grow together to keep their indexes equal: with three choices the extra entry
        // becomes index 3 in each.
        m_choices.append({stored.toString(), stored});
        current = int(m_choices.size()) - 1;
    }
    combo->setCurrentIndex(current);
    // the list may open wider than the cell
    const int percent = m_store->declaration().objects[m_object].prop(QStringLiteral("dddw.percentwidth")).toInt();
    // Zero, a negative number or a missing property all mean a list as wide as the cell.
    m_listWidthPercent = percent > 0 ? percent : 100;
    m_storedIndex = current;
    // activated also fires when the user picks the entry that is already current, which is why the
    // index is compared with m_storedIndex.
    connect(combo, &QComboBox::activated, this, [this](int index) {
        // choosing the entry already stored changes nothing
        if (m_loading || index == m_storedIndex)
            return;
        // Has to be set before the signal, because the grid's AcceptText runs inside the emit.
        m_modified = true;
        emit chosen();
    });
    m_widget = combo;
}

bool CellEditor::eventFilter(QObject *watched, QEvent *event)
{
    // A clerk tabs through a row without stopping to press Return in each list.
    auto *combo = qobject_cast<QComboBox *>(m_widget.data());
    if (combo && watched == combo->view() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // The cell is noted first, since the Return sent below can store the choice and run
            // handlers that close the editor or open it on another cell.
            const int object = m_object;
            const long row = m_row;
            QKeyEvent choose(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            // Sent, not posted: the list makes its choice, and chosen is emitted and handled,
            // before the next line runs.
            QCoreApplication::sendEvent(combo->view(), &choose);
            // The choice may have made the form move the focus itself: the Tab lands there, as
            // Return does. Otherwise it goes on from the cell, or from the grid when the choice
            // closed the editor.
            QWidget *onward = !isOpen() ? m_host->parentWidget()
                              : m_object == object && m_row == row ? m_widget.data()
                                                                     : nullptr;
            // The Tab is passed on only to a widget that really has focus; if a handler moved
            // focus elsewhere, the key ends here.
            if (onward && onward->hasFocus()) {
                QKeyEvent tab(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
                QCoreApplication::sendEvent(onward, &tab);
            }
            // The original key is consumed in every case, so the list does not act on the Tab as
            // well.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Fills m_choices from the child list's rows for a dddw, and from the `values` property for the
// other styles. A dddw without a child is left with no choices.
void CellEditor::loadChoices()
{
    m_choices.clear();
    const LayoutObject &o = m_store->declaration().objects[m_object];
    const ValueType type = m_store->declaration().columns[o.columnId - 1].type;
    if (o.prop(QStringLiteral("edit.style")).compare(QLatin1String("dddw"), Qt::CaseInsensitive) == 0) {
        DataStore *child = m_store->GetChild(o.name);
        if (!child)
            return;
        const QString dataColumn = o.prop(QStringLiteral("dddw.datacolumn"));
        const QString displayColumn = o.prop(QStringLiteral("dddw.displaycolumn"));
        // Store rows count from 1, so the last row is RowCount() itself.
        for (long r = 1; r <= child->RowCount(); ++r)
            m_choices.append({child->GetItemString(r, displayColumn).toString(), child->GetItem(r, dataColumn)});
        return;
    }
    // Code table data arrives as text and is converted to the column's type, so that it compares
    // with stored values as a number or date would.
    for (const auto &[display, data] : parseCodeTable(o.prop(QStringLiteral("values"))))
        m_choices.append({display, Value(data).convertedTo(type)});
}

QString CellEditor::shownText() const
{
    const LayoutObject &o = m_store->declaration().objects[m_object];
    const Value v = m_store->GetItem(m_row, o.columnId);
    // Null shows as empty text, before any code table or mask is consulted.
    if (v.isNull())
        return QString();
    if (isYes(o.prop(QStringLiteral("edit.codetable"))))
        return m_store->LookUpDisplay(o.columnId, m_row);
    return editText(v);
}

// With an edit mask the value is written through the same mask that typedValue() parses with, so
// text shown and text typed have one form.
QString CellEditor::editText(const Value &v) const
{
    const LayoutObject &o = m_store->declaration().objects[m_object];
    if (o.prop(QStringLiteral("edit.style")).compare(QLatin1String("editmask"), Qt::CaseInsensitive) == 0)
        return Mask(o.prop(QStringLiteral("editmask.mask")), m_store->declaration().columns[o.columnId - 1].type).format(v);
    return v.toString();
}

// Can be called with nothing open. m_store keeps its old value; m_object at -1 is what tells the
// other methods that there is no cell.
void CellEditor::close()
{
    if (m_widget) {
        m_widget->hide();
        // Closing can be set off by the widget's own signal, as when a choice is accepted, so it
        // is hidden now and deleted once control is back in the event loop.
        m_widget->deleteLater();
    }
    m_widget = nullptr;
    m_object = -1;
    m_row = 0;
    m_modified = false;
    m_refusalTold = false;
    m_heldBeforeTyping.reset();
    m_choices.clear();
}

void CellEditor::setGeometry(const QRect &rect)
{
    if (!m_widget)
        return;
    m_widget->setGeometry(rect);
    // The list takes the larger of its share of the cell and the width of its content: a 120 pixel
    // cell at 150 percent asks for 180, but content 200 wide makes it 200.
    if (auto *combo = qobject_cast<QComboBox *>(m_widget.data()))
        combo->view()->setMinimumWidth(std::max(rect.width() * m_listWidthPercent / 100, listContentWidth(*combo)));
}

QString CellEditor::text() const
{
    if (auto *edit = qobject_cast<QLineEdit *>(m_widget.data()))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(m_widget.data()))
        return combo->currentText();
    return QString();
}

void CellEditor::setText(const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(m_widget.data())) {
        // QLineEdit::setText does not emit textEdited, so the flags are set by hand below.
        // m_heldBeforeTyping is not taken here, as it belongs to the user's own typing.
        edit->setText(text);
        if (auto *masked = qobject_cast<MaskedEdit *>(edit))
            masked->forgetRefusedDigit();   // the program's text is the one meant
        m_modified = true;
        m_refusalTold = false;
    } else if (auto *combo = qobject_cast<QComboBox *>(m_widget.data())) {
        // a list takes a display text or a data value
        for (int i = 0; i < m_choices.size(); ++i) {
            // The first entry matching either way wins, and a text that matches none leaves the
            // list and m_modified as they were. setCurrentIndex does not emit activated, so the
            // choice is pending and not accepted at once.
            if (m_choices[i].display == text || m_choices[i].data.toString() == text) {
                combo->setCurrentIndex(i);
                m_modified = true;
                return;
            }
        }
    }
}

// A list or a closed editor fails the cast and answers false.
bool CellEditor::digitRefused() const
{
    const auto *edit = qobject_cast<const MaskedEdit *>(m_widget.data());
    return edit && edit->digitRefused();
}

Value CellEditor::storedValue() const
{
    return m_store && m_object >= 0 ? m_store->GetItem(m_row, m_store->declaration().objects[m_object].columnId) : Value();
}

// Before any typing this is simply the stored value, so stillHoldsHeldBeforeTyping() is then true.
Value CellEditor::heldBeforeTyping() const
{
    return m_heldBeforeTyping ? *m_heldBeforeTyping : storedValue();
}

bool CellEditor::stillHoldsHeldBeforeTyping() const
{
    return sameValue(heldBeforeTyping(), storedValue());
}

QString CellEditor::data() const
{
    if (auto *combo = qobject_cast<QComboBox *>(m_widget.data())) {
        const int i = combo->currentIndex();
        return i >= 0 && i < m_choices.size() ? m_choices[i].data.toString() : QString();
    }
    if (!m_choices.isEmpty()) {
        if (const std::optional<Value> v = codeTableValue(text()))
            return v->toString();
    }
    // a number with more places than its column is told as the column will hold it
    const std::optional<Value> typed = typedValue();
    const std::optional<Value> stored = value();
    // With two decimal places, a typed 12.347 is told as 12.35. A typed 3.50 equals what will be
    // stored and is returned as typed, and so is text that cannot be parsed at all.
    if (typed && stored && !sameValue(*typed, *stored))
        return editText(*stored);
    return text();
}

std::optional<Value> CellEditor::value() const
{
    const std::optional<Value> typed = typedValue();
    // Text that is no value stays nullopt and is never rounded, so the caller can tell an error
    // from a null.
    if (!typed)
        return typed;
    // What the cell holds once it is left is what its column will store, so that the rules and
    // charges that read the cell work with the stored value.
    const ColumnDef &column = m_store->declaration().columns[m_store->declaration().objects[m_object].columnId - 1];
    return asColumnStores(column, *typed);
}

// The order matters: a list answers by its index, then a code table by its texts, and only without
// choices is the text parsed by mask or as a plain value.
std::optional<Value> CellEditor::typedValue() const
{
    if (!m_store || m_object < 0)
        return std::nullopt;
    const LayoutObject &o = m_store->declaration().objects[m_object];
    const ValueType type = m_store->declaration().columns[o.columnId - 1].type;
    if (auto *combo = qobject_cast<QComboBox *>(m_widget.data())) {
        const int i = combo->currentIndex();
        // No selection gives a null of the column's type, which is a valid value to store, and not
        // nullopt, which would mean an error.
        return i >= 0 && i < m_choices.size() ? m_choices[i].data.convertedTo(type) : Value::null(type);
    }
    const QString typed = text();
    if (!m_choices.isEmpty())
        return codeTableValue(typed);
    if (o.prop(QStringLiteral("edit.style")).compare(QLatin1String("editmask"), Qt::CaseInsensitive) == 0)
        return Mask(o.prop(QStringLiteral("editmask.mask")), type).parse(typed);
    return parseFormatted(typed, QString(), type);
}

// Looks for a display text first, ignoring case, then reads the text as a plain value. In a
// numeric column with "Pagado" for 1, both "pagado" and "1" give 1; a typed 7 gives 7 even if the
// table does not list it.
std::optional<Value> CellEditor::codeTableValue(const QString &typed) const
{
    const LayoutObject &o = m_store->declaration().objects[m_object];
    const ValueType type = m_store->declaration().columns[o.columnId - 1].type;
    for (const Choice &c : m_choices) {
        if (c.display.compare(typed, Qt::CaseInsensitive) == 0)
            return c.data.convertedTo(type);
    }
    return parseFormatted(typed, QString(), type);
}

void CellEditor::reload()
{
    if (!m_store || m_object < 0 || !m_widget)
        return;
    m_loading = true;
    if (auto *edit = qobject_cast<MaskedEdit *>(m_widget.data())) {
        edit->load(shownText());
    } else if (auto *combo = qobject_cast<QComboBox *>(m_widget.data())) {
        const Value stored = m_store->GetItem(m_row, m_store->declaration().objects[m_object].columnId);
        int current = -1;
        for (int i = 0; i < m_choices.size(); ++i) {
            if (sameValue(m_choices[i].data, stored)) {
                current = i;
                break;
            }
        }
        // A stored value without an entry leaves the index at -1 and the combo with nothing
        // selected; unlike openList(), no entry is added for it.
        combo->setCurrentIndex(current);
        // From here on, picking this entry counts as no change, while picking the one stored
        // earlier counts as a change again.
        m_storedIndex = current;
    }
    m_loading = false;
    m_modified = false;
    m_refusalTold = false;
    m_heldBeforeTyping.reset();
}

void CellEditor::showAccepted()
{
    if (!m_store || m_object < 0 || !m_widget)
        return;
    // the text typed stays as it is, cursor and all, while it stands for the value now stored
    if (qobject_cast<QLineEdit *>(m_widget.data()) && m_choices.isEmpty()) {
        const std::optional<Value> typed = typedValue();
        const Value stored = m_store->GetItem(m_row, m_store->declaration().objects[m_object].columnId);
        // A typed "5.0" stays on screen when 5 is stored. If a handler stored something else, or
        // the column rounded the number, the values differ and the stored one is shown.
        if (typed && sameValue(*typed, stored)) {
            // m_heldBeforeTyping is kept on this path, unlike in reload(), so text stored while
            // the user is still typing does not lose the value from before the first key.
            m_modified = false;
            return;
        }
    }
    reload();
}

void CellEditor::showPopup()
{
    if (auto *combo = qobject_cast<QComboBox *>(m_widget.data()))
        combo->showPopup();
}

} // namespace rt
