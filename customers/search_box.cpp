/*
 * Turns a line edit's keys and edits into named events that run the window's handlers. The press
 * event runs before the edit handles the key and the release event after it, so a press handler
 * still sees the old text. A flag raised by typing decides whether a confirmed text counts as
 * modified.
 */
#include "customers/search_box.h"

#include <QKeyEvent>

#include "runtime/datagrid/mask_validator.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/virtual_keys.h"

namespace {

constexpr int kSearchLength = 26;

} // namespace

SearchBox::SearchBox(QWidget *parent, const QString &name) : QLineEdit(parent)
{
    setObjectName(name);
    setFont(QFont(QStringLiteral("Arial"), 10));
    setMaxLength(kSearchLength);
    setValidator(new rt::MaskValidator(rt::Mask(QString(kSearchLength, QLatin1Char('x')), rt::ValueType::String), 0,
                                       rt::MaskValidator::LetterCase::Any, this));
    // Qt sends textEdited only for the user's own edits, so a text set from code does not raise
    // the flag.
    connect(this, &QLineEdit::textEdited, this, [this] { m_changed = true; });
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (!m_changed)
            return;
        // Lowered before the handler runs: if the handler moves the focus, editingFinished can
        // come again, and it must then find nothing to do.
        m_changed = false;
        if (onModified)
            rt::runEvent(this, QStringLiteral("modified"), onModified);
    });
}

long SearchBox::ue_key(int key, unsigned)
{
    if (onKeyDown)
        onKeyDown(key);
    return 0;
}

long SearchBox::digitando(int key, unsigned)
{
    if (onKeyUp)
        onKeyUp(key);
    return 0;
}

long SearchBox::keys(int, unsigned)
{
    return 0;
}

long SearchBox::tab(int, unsigned)
{
    return 0;
}

void SearchBox::clearQuietly()
{
    clear();
    // The flag may still stand from earlier typing, which clear() does not undo.
    m_changed = false;
}

void SearchBox::keyPressEvent(QKeyEvent *event)
{
    const int key = rt::virtualKeyFromQt(event->key(), event->modifiers());
    rt::runEvent(this, QStringLiteral("ue_key"), [this, key] { ue_key(key, 0); });
    // the arrows belong to the list: the box has no use for them
    if (key == rt::vk::Up || key == rt::vk::Down) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SearchBox::keyReleaseEvent(QKeyEvent *event)
{
    QLineEdit::keyReleaseEvent(event);
    if (event->isAutoRepeat())
        return;
    const int key = rt::virtualKeyFromQt(event->key(), event->modifiers());
    rt::runEvent(this, QStringLiteral("digitando"), [this, key] { digitando(key, 0); });
}
