/*
 * Plays the user for window tests: it turns a control's name into clicks and key events sent to
 * top-level windows. Clicks end in clickAt, and keys end in sendKey, which picks the window and
 * leaves it to the focus to decide which widget gets the key. So the methods that act on a named
 * control or grid first find it, then see to the window and the focus, and only then send. Trouble
 * is reported as a non-fatal test failure, after which the method returns early or with null, so a
 * test runs on after a failed step. The driver holds its window weakly and must cope with it being
 * closed under it.
 */
#include "support/window_driver.h"

#include "runtime/window/window_registry.h"

#include "runtime/datagrid/datagrid.h"
#include "runtime/window/virtual_keys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>

namespace intl::test {

namespace {

// What the user selects before typing over a control's content. Done through the control's own
// slot rather than Ctrl+A, whose Ctrl key would reach the window's key event.
void selectAll(QWidget *widget)
{
    // A combo box keeps its text in an inner line edit. One that is not editable has none, so
    // there is nothing to select and the first key typed acts on the list.
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        if (combo->lineEdit())
            combo->lineEdit()->selectAll();
        return;
    }
    // Asked by name because the widgets share no base class with selectAll(); a widget without the
    // slot is left as it is.
    if (widget->metaObject()->indexOfMethod("selectAll()") >= 0)
        QMetaObject::invokeMethod(widget, "selectAll");
}

// A control the user puts the cursor in by clicking it.
QWidget *textBoxOf(QWidget *widget)
{
    // Null for a combo box that is not editable: focusControl then sets the focus directly, where
    // a click would open the list.
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->lineEdit();
    if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget)
        || qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QTextEdit *>(widget))
        return widget;
    return nullptr;
}

// The focus counts as held when it sits in the widget itself, in a child such as the line edit of
// a spin box, or in the widget's focus proxy.
bool holdsFocus(QWidget *widget)
{
    QWidget *focus = QApplication::focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus) || widget->focusProxy() == focus);
}

// The key a character is typed with: Latin-1 keys carry their own code (Qt::Key_A is 'A').
Qt::Key keyForCharacter(QChar c)
{
    // Both cases of a letter give the same key: 'a' becomes 0x41, Qt::Key_A, and 'ñ' becomes 0xD1.
    // A character outside 0x20 to 0xff goes out as Key_unknown, and the text of the event alone
    // carries it.
    const char16_t upper = c.toUpper().unicode();
    return upper >= 0x20 && upper <= 0xff ? Qt::Key(upper) : Qt::Key_unknown;
}

QString textForKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // With Ctrl, Alt or Meta held the event carries no text, so Ctrl+V pastes and does not also
    // type a "v".
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QString();
    // A result of 0 stands for a key that types nothing, such as an arrow, and becomes an empty
    // text.
    const char ascii = QTest::keyToAscii(key);
    return ascii ? QString(QChar::fromLatin1(ascii)) : QString();
}

// The window the platform gives keys to: an open list or menu, else the widget's own window.
QWindow *keyWindow(QWidget *inWindow)
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->windowHandle();
    return inWindow->window()->windowHandle();
}

// The x of a point of a line edit where a click puts the cursor before character `position`.
std::optional<int> xOfTextPosition(QLineEdit *edit, int position)
{
    // Tries each pixel across the middle of the edit and keeps the first and last that map to the
    // position. With pixels 12 to 19 matching, the answer is 15, well away from the borders where
    // a click would fall to a neighbouring position.
    int first = -1, last = -1;
    const int y = edit->height() / 2;
    for (int x = 0; x < edit->width(); ++x) {
        if (edit->cursorPositionAt(QPoint(x, y)) == position) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    // No pixel matches when the position lies beyond the text or is scrolled out of view.
    if (first < 0)
        return std::nullopt;
    return (first + last) / 2;
}

} // namespace

WindowDriver::WindowDriver(rt::Window *window) : m_window(window)
{
    // Only records the failure: the driver still exists, and control() fails again for each name
    // asked of it.
    if (!window)
        ADD_FAILURE() << "WindowDriver given no window";
}

std::unique_ptr<WindowDriver> WindowDriver::open(const QString &name, const rt::WindowParm &parm, rt::Window *opener)
{
    const rt::OpenResult result = rt::WindowRegistry::open(name, opener, parm);
    if (!result.ok() || !result.window) {
        ADD_FAILURE() << "could not open " << name.toStdString() << ": " << result.message.toStdString();
        return nullptr;
    }
    // Waits for activation because keys sent earlier could reach the window that was active
    // before.
    if (!QTest::qWaitForWindowActive(result.window.data())) {
        ADD_FAILURE() << name.toStdString() << " never became the active window";
        return nullptr;
    }
    return std::make_unique<WindowDriver>(result.window);
}

// ---- the platform's input path ----

bool WindowDriver::isBlocked(QWidget *widget)
{
    // With several modal windows open this is the one shown last, so an older modal window
    // underneath counts as blocked too.
    QWindow *modal = QGuiApplication::modalWindow();
    QWindow *handle = widget ? widget->window()->windowHandle() : nullptr;
    if (!modal || !handle)
        return false;
    // the modal window and the windows it opened take input; every other one waits
    for (QWindow *w = handle; w; w = w->transientParent() ? w->transientParent() : w->parent()) {
        // A dialog opened from the modal window meets it after one step up and stays usable. The
        // main window below never meets it, runs out of parents and is blocked.
        if (w == modal)
            return false;
    }
    return true;
}

bool WindowDriver::bringToFront(QWidget *widget)
{
    QWidget *top = widget->window();
    QWindow *handle = top->windowHandle();
    if (!handle)
        return false;
    // An open list or menu takes the keys whichever window is active, so nothing is activated
    // beneath it. True therefore means that input can be sent, not that this window is in front.
    if (QApplication::activePopupWidget() || QGuiApplication::focusWindow() == handle)
        return true;
    if (isBlocked(widget))
        return false;
    top->raise();
    top->activateWindow();
    // Activation arrives as an event of the window system, so the call has to let events run, for
    // up to two seconds, before the answer is known.
    return QTest::qWaitFor([handle] { return QGuiApplication::focusWindow() == handle; }, 2000);
}

void WindowDriver::clickAt(QWidget *widget, const QPoint &point, Qt::MouseButton button, bool doubleClick)
{
    QWidget *top = widget->window();
    // The result is left aside: a click into a blocked window is still sent and simply has no
    // effect there, without a test failure from here.
    bringToFront(widget);
    QWindow *handle = top->windowHandle();
    if (!handle) {
        ADD_FAILURE() << "Widget " << widget->objectName().toStdString() << " is in no shown window";
        return;
    }
    // The event goes to the top-level window, so the point has to be in its coordinates: point
    // (30, 10) of a button placed at (40, 20) becomes (70, 30).
    const QPoint inWindow = widget->mapTo(top, point);
    if (!top->rect().contains(inWindow)) {
        ADD_FAILURE() << "The point clicked in " << widget->objectName().toStdString()
                      << " lies outside its window: no user can click it (a tab stop is reached by keyboard)";
        return;
    }
    // A press that opened a modal loop (the pop-up menu a right press opens) has not come back
    // yet, so the test library still holds its button down; a user lets it go before the next
    // click, and a click with another button held is no click for the window system.
    QTestPrivate::qtestMouseButtons = Qt::NoButton;
    if (doubleClick)
        QTest::mouseDClick(handle, button, Qt::NoModifier, inWindow);
    else
        QTest::mouseClick(handle, button, Qt::NoModifier, inWindow);
}

// `inWindow` only says which window to bring forward. Inside that window the key goes to the
// widget with the focus, which need not be `inWindow`.
void WindowDriver::sendKey(QWidget *inWindow, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    bringToFront(inWindow);
    // Looked up after bringToFront, which lets events run and may see a popup open or close.
    QWindow *target = keyWindow(inWindow);
    if (!target) {
        ADD_FAILURE() << "No shown window takes keys";
        return;
    }
    QTest::sendKeyEvent(QTest::Click, target, key, text, modifiers);
}

void WindowDriver::sendText(QWidget *inWindow, const QString &text)
{
    // one key per character: a character outside the basic plane is two UTF-16 units, typed as one
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Text made of "a" and one emoji has three units and gives two keys: one unit, then two. A
        // high surrogate at the very end has no partner and is sent alone.
        const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        sendKey(inWindow, keyForCharacter(text[i]), Qt::NoModifier, text.mid(i, units));
        // The loop itself steps over one unit, so only the second half of a pair is added here.
        i += units - 1;
    }
}

// ---- controls ----

QWidget *WindowDriver::control(const QString &objectName) const
{
    // The weak pointer turns null once the window is deleted, for instance by a button the test
    // pressed earlier.
    if (!m_window) {
        ADD_FAILURE() << "The window is gone; no control " << objectName.toStdString();
        return nullptr;
    }
    auto *found = m_window->findChild<QWidget *>(objectName);
    if (!found)
        ADD_FAILURE() << "Window " << m_window->className().toStdString() << " has no control "
                      << objectName.toStdString();
    return found;
}

// The gate for methods that act on a control. A missing one is already reported by control(), so
// only the hidden case is added. Being disabled is no obstacle here: a click on a disabled control
// is sent and does nothing.
QWidget *WindowDriver::usableControl(const QString &objectName) const
{
    QWidget *widget = control(objectName);
    if (widget && !widget->isVisible()) {
        ADD_FAILURE() << "Control " << objectName.toStdString() << " is not visible";
        return nullptr;
    }
    return widget;
}

QWidget *WindowDriver::focusTarget() const
{
    // Once the window is gone this is null, and typeKeys and pressKey then do nothing.
    return m_window ? m_window.data() : nullptr;
}

bool WindowDriver::focusControl(QWidget *widget) const
{
    // Tested before anything is sent, because setFocus below does not pass through the window
    // system and a modal window would not stop it.
    if (isBlocked(widget)) {
        ADD_FAILURE() << "Control " << widget->objectName().toStdString()
                      << " takes no input: a modal window blocks its window";
        return false;
    }
    bringToFront(widget);
    // The click leaves the cursor somewhere in the text and drops any selection, which is why
    // type() selects only afterwards.
    if (QWidget *box = textBoxOf(widget))
        clickAt(box, box->rect().center());
    else
        widget->setFocus(Qt::TabFocusReason);
    if (!holdsFocus(widget)) {
        ADD_FAILURE() << "Control " << widget->objectName().toStdString() << " did not take the focus";
        return false;
    }
    return true;
}

void WindowDriver::type(const QString &objectName, const QString &text)
{
    QWidget *widget = usableControl(objectName);
    if (!widget || !focusControl(widget))
        return;
    // The first character typed replaces the selection. With an empty `text` no key is sent, so
    // the old content stays, selected but not deleted.
    selectAll(widget);
    sendText(widget, text);
}

void WindowDriver::typeKeys(const QString &text)
{
    if (QWidget *target = focusTarget())
        sendText(target, text);
}

void WindowDriver::press(int virtualKey, Qt::KeyboardModifiers modifiers)
{
    const std::optional<rt::KeyStroke> stroke = rt::keyStrokeForVirtualKey(virtualKey);
    if (!stroke) {
        ADD_FAILURE() << "No key produces the virtual-key code " << virtualKey;
        return;
    }
    // The code may need modifiers of its own to be produced; they are joined with the caller's,
    // not replaced by them.
    pressKey(stroke->key, stroke->modifiers | modifiers);
}

void WindowDriver::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = focusTarget();
    if (!target)
        return;
    // a window inside another one: the user clicks into it before typing there
    QWidget *focus = QApplication::focusWidget();
    // Applies only to an embedded window whose children do not have the focus. A blocked one is
    // left alone, so that the focus does not move behind a modal window.
    if (!target->isWindow() && !(focus && target->isAncestorOf(focus)) && !isBlocked(target)) {
        // The child that last had the focus in there gets it back, so the key lands where the user
        // had been working; without one the window itself takes it.
        QWidget *inside = target->focusWidget();
        (inside ? inside : target)->setFocus(Qt::MouseFocusReason);
    }
    sendKey(target, key, modifiers, textForKey(key, modifiers));
}

void WindowDriver::pressIn(const QString &objectName, int virtualKey, Qt::KeyboardModifiers modifiers)
{
    QWidget *widget = usableControl(objectName);
    if (!widget)
        return;
    // the cursor goes into the control without moving within it
    if (isBlocked(widget)) {
        ADD_FAILURE() << "Control " << objectName.toStdString() << " takes no input: a modal window blocks its window";
        return;
    }
    // Reached only after the test for a modal window, since setFocus would move the focus in a
    // blocked window as well.
    bringToFront(widget);
    widget->setFocus(Qt::TabFocusReason);
    press(virtualKey, modifiers);
}

void WindowDriver::click(const QString &objectName)
{
    if (QWidget *widget = usableControl(objectName))
        clickAt(widget, widget->rect().center());
}

void WindowDriver::clickAtTextPosition(const QString &objectName, int position)
{
    auto *edit = qobject_cast<QLineEdit *>(usableControl(objectName));
    if (!edit) {
        ADD_FAILURE() << objectName.toStdString() << " is not a text box";
        return;
    }
    const std::optional<int> x = xOfTextPosition(edit, position);
    if (!x) {
        ADD_FAILURE() << "No point of " << objectName.toStdString() << " puts the cursor at " << position;
        return;
    }
    // Uses the same height at which xOfTextPosition probed, so the click maps to the position it
    // found.
    clickAt(edit, QPoint(*x, edit->height() / 2));
}

void WindowDriver::paste(const QString &text)
{
    // This replaces the application's clipboard, and the text stays there after the call.
    QGuiApplication::clipboard()->setText(text);
    pressKey(Qt::Key_V, Qt::ControlModifier);
}

void WindowDriver::focusByTab(const QString &objectName)
{
    QWidget *widget = usableControl(objectName);
    if (!widget)
        return;
    // Qt::StrongFocus and Qt::WheelFocus contain the TabFocus bit and pass; Qt::ClickFocus and
    // Qt::NoFocus fail, as does a disabled control.
    if (!widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus)) {
        ADD_FAILURE() << "Control " << objectName.toStdString() << " is no tab stop: no key reaches it";
        return;
    }
    if (isBlocked(widget)) {
        ADD_FAILURE() << "Control " << objectName.toStdString() << " takes no input: a modal window blocks its window";
        return;
    }
    bringToFront(widget);
    widget->setFocus(Qt::TabFocusReason);
    if (!holdsFocus(widget))
        ADD_FAILURE() << "Control " << objectName.toStdString() << " did not take the focus";
}

void WindowDriver::pressByKeyboard(const QString &objectName)
{
    focusByTab(objectName);
    // focusByTab returns nothing, so the focus is looked at again: without it the space would
    // press whatever else holds the focus.
    if (QWidget *widget = control(objectName); widget && holdsFocus(widget))
        sendKey(widget, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
}

QString WindowDriver::text(const QString &objectName) const
{
    // Takes control() and not usableControl(), so the text of a hidden control can be read too. A
    // missing control is null, fails each cast below and ends as an empty string.
    QWidget *widget = control(objectName);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    // The text comes back as it was set, including the "&" that marks a mnemonic.
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        return plain->toPlainText();
    if (auto *rich = qobject_cast<QTextEdit *>(widget))
        return rich->toPlainText();
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentText();
    // Includes the prefix and suffix of the spin box, not the bare number.
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
        return spin->text();
    if (widget)
        ADD_FAILURE() << "Control " << objectName.toStdString() << " shows no text";
    return QString();
}

// ---- grids ----

rt::DataGrid *WindowDriver::grid(const QString &objectName) const
{
    auto *found = qobject_cast<rt::DataGrid *>(usableControl(objectName));
    // When the window itself is gone control() has said so, and a second message about the grid
    // would mislead.
    if (!found && m_window)
        ADD_FAILURE() << objectName.toStdString() << " is not a grid";
    return found;
}

QWidget *WindowDriver::gridFocusTarget(rt::DataGrid *grid) const
{
    // a list or menu that closed leaves no window active on a platform without a window manager:
    // the grid's window gets the focus back as a window manager gives it
    bringToFront(grid);
    QWidget *focus = QApplication::focusWidget();
    // The editor when one has the focus, otherwise the grid. typeInGrid selects in this widget,
    // and chooseInGrid expects it to be a combo box.
    return focus && grid->isAncestorOf(focus) ? focus : grid;
}

QWidget *WindowDriver::gridEditor(const QString &gridName) const
{
    rt::DataGrid *g = grid(gridName);
    if (!g)
        return nullptr;
    QWidget *focus = QApplication::focusWidget();
    // The viewport is a child of the grid too, but focus there means that no editor is open. The
    // grid itself is ruled out because a widget is not its own ancestor.
    return focus && g->isAncestorOf(focus) && focus != g->viewport() ? focus : nullptr;
}

void WindowDriver::clickCell(const QString &gridName, const QString &object, long row, Qt::MouseButton button)
{
    rt::DataGrid *g = grid(gridName);
    if (!g)
        return;
    // Row 0 is the header and needs no scrolling. For other rows this has to precede objectRect,
    // whose rectangle depends on what is scrolled into view.
    if (row > 0)   // as the user drags the scroll bar: the current row stays
        g->verticalScrollBar()->setValue(g->geometry().scrollToShow(row));
    const QRect rect = g->objectRect(object, row);
    if (rect.isEmpty()) {
        ADD_FAILURE() << "Grid " << gridName.toStdString() << " shows no " << object.toStdString() << " in row " << row;
        return;
    }
    // The rectangle is in viewport coordinates, so the click is made in the viewport and not in
    // the grid around it.
    clickAt(g->viewport(), rect.center(), button);
}

void WindowDriver::doubleClickCell(const QString &gridName, const QString &object, long row)
{
    rt::DataGrid *g = grid(gridName);
    if (!g)
        return;
    if (row > 0)
        g->verticalScrollBar()->setValue(g->geometry().scrollToShow(row));
    const QRect rect = g->objectRect(object, row);
    if (rect.isEmpty()) {
        ADD_FAILURE() << "Grid " << gridName.toStdString() << " shows no " << object.toStdString() << " in row " << row;
        return;
    }
    clickAt(g->viewport(), rect.center(), Qt::LeftButton, true);
}

void WindowDriver::clickInGridEditor(const QString &gridName, int position)
{
    // Works only while the focus is in a line edit inside the grid; a closed editor or a drop-down
    // list ends in the failure below.
    auto *edit = qobject_cast<QLineEdit *>(gridEditor(gridName));
    if (!edit) {
        ADD_FAILURE() << "The current item of " << gridName.toStdString() << " has no text editor open";
        return;
    }
    const std::optional<int> x = xOfTextPosition(edit, position);
    if (!x) {
        ADD_FAILURE() << "No point of the editor puts the cursor at " << position;
        return;
    }
    clickAt(edit, QPoint(*x, edit->height() / 2));
}

void WindowDriver::typeInGrid(const QString &gridName, const QString &text)
{
    rt::DataGrid *g = grid(gridName);
    if (!g)
        return;
    // gridFocusTarget brings the window forward first, so the editor is known before its content
    // is selected and typed over.
    selectAll(gridFocusTarget(g));
    sendText(g, text);
}

void WindowDriver::pressInGrid(const QString &gridName, int virtualKey, Qt::KeyboardModifiers modifiers)
{
    rt::DataGrid *g = grid(gridName);
    const std::optional<rt::KeyStroke> stroke = rt::keyStrokeForVirtualKey(virtualKey);
    if (!g || !stroke) {
        ADD_FAILURE() << "Cannot press virtual key " << virtualKey << " in " << gridName.toStdString();
        return;
    }
    // the user looks at the grid: when the focus is elsewhere in the window it goes to the grid
    if (!isBlocked(g) && !holdsFocus(g))
        g->setFocus(Qt::OtherFocusReason);
    // The joined set also decides the text of the event: with Ctrl among them the key carries
    // none.
    const Qt::KeyboardModifiers all = stroke->modifiers | modifiers;
    sendKey(g, stroke->key, all, textForKey(stroke->key, all));
}

void WindowDriver::chooseInGrid(const QString &gridName, const QString &shown)
{
    rt::DataGrid *g = grid(gridName);
    if (!g)
        return;
    auto *combo = qobject_cast<QComboBox *>(gridFocusTarget(g));
    if (!combo) {
        QWidget *focus = QApplication::focusWidget();
        ADD_FAILURE() << "The current item of " << gridName.toStdString() << " is not a drop-down list (the focus is in "
                      << (focus ? focus->metaObject()->className() : "nothing") << " "
                      << (focus ? focus->objectName().toStdString() : std::string()) << ")";
        return;
    }
    // Looked up before the list opens, so an unknown entry fails without leaving a popup open for
    // the next step. findText matches the whole text, case included.
    const int index = combo->findText(shown);
    if (index < 0) {
        ADD_FAILURE() << "The list of " << gridName.toStdString() << " has no " << shown.toStdString();
        return;
    }
    sendKey(g, Qt::Key_F4, Qt::NoModifier, QString());
    QAbstractItemView *view = combo->view();
    if (!waitFor([view] { return view->isVisible(); }, 2000)) {
        ADD_FAILURE() << "The list of " << gridName.toStdString() << " did not open";
        return;
    }
    const QModelIndex item = view->model()->index(index, combo->modelColumn(), view->rootIndex());
    // Moves only the highlight in the popup. The combo box takes the entry with the Return sent
    // next, as it does for a user, so its own signals and the grid's handling run.
    view->setCurrentIndex(item);
    sendKey(view, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
}

void WindowDriver::clickListCell(const QString &gridName, const QString &object, long row)
{
    clickCell(gridName, object, row);
    // A click may only have made the cell current. Escape is sent just when a popup is open, since
    // otherwise it would reach the editor or the window.
    if (QWidget *popup = QApplication::activePopupWidget())
        sendKey(popup, Qt::Key_Escape, Qt::NoModifier, QString());
}

QComboBox *WindowDriver::openListInGrid(const QString &gridName, const QString &object, long row)
{
    clickCell(gridName, object, row);
    rt::DataGrid *g = grid(gridName);
    // the in-place editor takes the column's name; one closed before waits for its deletion hidden
    QComboBox *combo = nullptr;
    if (g) {
        for (QComboBox *editor : g->findChildren<QComboBox *>(object))
            combo = editor->isVisible() ? editor : combo;
    }
    if (!combo) {
        ADD_FAILURE() << object.toStdString() << " of " << gridName.toStdString() << " is not a drop-down list";
        return nullptr;
    }
    // The click may have opened the list already, and F4 would then close it again.
    if (!combo->view()->isVisible())
        sendKey(g, Qt::Key_F4, Qt::NoModifier, QString());
    if (!waitFor([combo] { return combo->view()->isVisible(); }, 2000)) {
        ADD_FAILURE() << "The list of " << object.toStdString() << " did not open";
        return nullptr;
    }
    return combo;
}

void WindowDriver::pickInGrid(const QString &gridName, const QString &object, long row, const QString &shown)
{
    // Leaves the cell current with its list closed, which chooseInGrid needs because it opens the
    // list itself with F4.
    clickListCell(gridName, object, row);
    chooseInGrid(gridName, shown);
}

void WindowDriver::settle()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // processEvents does not by itself carry out deletions asked for with deleteLater(), so they
    // are sent explicitly; the second pass handles what the deletions posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool WindowDriver::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

} // namespace intl::test
