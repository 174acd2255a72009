/*
 * Carries a window through the states Created, Open, Closing and Closed, and turns the Qt events
 * it receives into legacy events run through runEvent(). Opening goes from attach() over runOpen()
 * and present() to raiseActivate(). Closing, whether from closeWindow() or the title bar, arrives
 * in closeEvent(), which closes dependent windows, asks closequery, runs close and ends in
 * finishClose(). The handlers consult m_state, so that a request arriving in the middle of a close
 * does not start a second one.
 */
#include "runtime/window/window.h"

#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace rt {

namespace {

bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool pressIfAvailable(QAbstractButton *button)
{
    // On false the caller goes on, so Enter or Esc with a hidden or disabled button still reaches
    // the key event.
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

} // namespace

Window::Window(Kind kind) : m_kind(kind)
{
    startKeyTracking();
}

Window::~Window() = default;

QString Window::className() const
{
    if (!m_className.isEmpty())
        return m_className;
    // Drops the namespace: "rt::Window" gives "Window". Without a colon lastIndexOf() is -1, so
    // mid(0) keeps the whole name.
    const QString cppName = QString::fromLatin1(metaObject()->className());
    return cppName.mid(cppName.lastIndexOf(QLatin1Char(':')) + 1);
}

bool Window::isOpen() const
{
    // A closing window still counts as open, so closeChildWindows() of its opener asks it, is
    // refused and stops as well.
    return m_state == State::Open || m_state == State::Closing;
}

void Window::setFrameStyle(const FrameStyle &style)
{
    m_frame = style;
    if (m_state == State::Created)
        return;   // applied when the window is opened
    const bool wasVisible = isVisible();
    setWindowFlags(frameFlags());   // hides a visible window: show it again
    if (wasVisible)
        show();
}

void Window::setBackColor(std::int64_t legacyColor)
{
    // The rt:: is needed: inside the class the bare name finds this method instead of the free
    // function.
    rt::setBackColor(this, legacyColor);
}

void Window::centerOnScreen()
{
    QRect area;
    if (!isWindow() && parentWidget()) {
        area = parentWidget()->rect();
    } else {
        // With a parent, its screen is used, so the window comes up on the monitor where the
        // parent is.
        const QScreen *s = parentWidget() ? parentWidget()->screen() : screen();
        if (s)
            area = s->availableGeometry();
    }
    if (area.isEmpty())
        return;
    const QSize outer = isWindow() ? frameGeometry().size() : size();
    // In an area of 1920 x 1040 at (0, 0), an outer size of 800 x 600 lands at (560, 220). For a
    // child window the coordinates are relative to the parent, whose rect() starts at (0, 0).
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void Window::setUnitGeometry(int x, int y, int width, int height)
{
    // a fixed-size window is unfixed while it is resized, then fixed at its new size
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    rt::setUnitGeometry(this, QRect(x, y, width, height));
    m_unitsSet = true;
    m_requestedSize = QSize(width, height);
    // Before attach() the final frame is not set yet; present() applies the policy then.
    if (m_state != State::Created)
        applySizePolicy();
}

int Window::unitX() const { return unitGeometry(this).x(); }
int Window::unitY() const { return unitGeometry(this).y(); }
int Window::unitWidth() const { return unitGeometry(this).width(); }
int Window::unitHeight() const { return unitGeometry(this).height(); }

void Window::setDefaultButton(QAbstractButton *button)
{
    m_defaultButton = button;
}

void Window::setCancelButton(QAbstractButton *button)
{
    m_cancelButton = button;
}

void Window::applyTabOrder(const std::vector<std::pair<QWidget *, int>> &order)
{
    std::vector<std::pair<QWidget *, int>> sorted = order;
    // Numbers 20, 0, 10, 20 come out as 0, 10, 20, 20, with the two 20s in their given order,
    // which the stable sort guarantees.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto &a, const auto &b) { return a.second < b.second; });
    QWidget *previous = nullptr;
    for (const auto &[widget, number] : sorted) {
        if (number == 0) {
            // Tab now skips the control but a click can still focus it; one that took no focus at
            // all stays that way.
            widget->setFocusPolicy(widget->focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus);
            continue;
        }
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void Window::timer(double seconds)
{
    if (!m_timer) {
        m_timer = new QTimer(this);
        // never early: a coarse timer may fire 5% before its interval
        m_timer->setTimerType(Qt::PreciseTimer);
        connect(m_timer, &QTimer::timeout, this, [this] {
            // Ticks are dropped while the window is closing, for instance while a closequery
            // handler waits on a message box.
            if (m_state == State::Open)
                runEvent(this, QStringLiteral("timer"), [this] { timer(); });
        });
    }
    if (seconds <= 0) {
        m_timer->stop();
        return;
    }
    // Rounds to the nearest millisecond: 0.25 gives 250. The lower bound of 1 matters because
    // 0.0004 would round to 0, and a zero interval fires on every pass of the event loop.
    m_timer->start(std::max(1, static_cast<int>(seconds * 1000 + 0.5)));
}

int Window::triggerEvent(const QString &name, const QVariantList &args)
{
    return rt::triggerEvent(this, name, args);
}

int Window::postEvent(const QString &name, const QVariantList &args)
{
    return rt::postEvent(this, name, args);
}

bool Window::closeWindow()
{
    switch (m_state) {
    case State::Closing:
        return false;
    case State::Closed:
        return true;
    case State::Created:
    case State::Open:
        break;
    }
    // Qualified because close() is the legacy event here. QWidget::close() sends a QCloseEvent to
    // closeEvent() and returns whether it was accepted.
    return QWidget::close();
}

void Window::open() {}
void Window::activate() {}
void Window::close() {}
int Window::closequery() { return 0; }
void Window::resize(unsigned, int, int) {}
void Window::key(int, unsigned) {}
void Window::timer() {}

bool Window::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        // the registry raises activate itself right after opening; this catches later activations
        if (isWindow() && m_state == State::Open && !m_active)
            raiseActivate();
        break;
    // Clearing the flag lets the next WindowActivate raise the event again.
    case QEvent::WindowDeactivate:
        m_active = false;
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void Window::closeEvent(QCloseEvent *event)
{
    switch (m_state) {
    case State::Closed:
        event->accept();
        return;
    case State::Closing:
        event->ignore();
        return;
    // A window that was never opened goes without closequery or close, as its open event never ran
    // either.
    case State::Created:
        finishClose();
        event->accept();
        return;
    case State::Open:
        break;
    }
    // Set before any script runs, so a close requested from a child window or from closequery is
    // refused instead of starting over.
    m_state = State::Closing;
    int refused = 0;
    if (!closeChildWindows())
        refused = 1;
    else
        runEvent(this, QStringLiteral("closequery"), [this, &refused] { refused = closequery(); });
    // The window is usable again after a refusal, but child windows that had already closed stay
    // closed.
    if (refused != 0) {
        m_state = State::Open;
        event->ignore();
        return;
    }
    // Still in state Closing here, so a closeWindow() call inside the close event answers false
    // and has no further effect.
    runEvent(this, QStringLiteral("close"), [this] { close(); });
    finishClose();
    event->accept();
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_state != State::Open)
        return;
    // Minimised is tested first because a window can carry both states at once, when it was
    // maximised before being minimised.
    const unsigned sizeType = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    const int width = pixelsToUnitsX(event->size().width());
    const int height = pixelsToUnitsY(event->size().height());
    runEvent(this, QStringLiteral("resize"), [&] { resize(sizeType, width, height); });
}

void Window::keyPressEvent(QKeyEvent *event)
{
    if (m_state != State::Open) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted up front, so a key handled in a child window does not travel on to the window
    // around it.
    event->accept();
    if (isEnterKey(event->key()) && pressIfAvailable(m_defaultButton))
        return;
    if (event->key() == Qt::Key_Escape && pressIfAvailable(m_cancelButton))
        return;
    // The code is 0 for a key without a virtual-key code; the event runs all the same.
    const int code = virtualKeyFromQt(event->key(), event->modifiers());
    const unsigned flags = keyFlags(event->modifiers());
    runEvent(this, QStringLiteral("key"), [&] { key(code, flags); });
}

void Window::attach(const QString &className, Window *parent, const WindowParm &parm, bool modal)
{
    m_className = className;
    if (objectName().isEmpty())
        setObjectName(className);
    m_parentWindow = parent;
    m_parm = parm;
    m_modal = modal || m_kind == Kind::Response;
    // a main window stands on its own; the others belong to their parent and go with it
    QWidget *qtParent = (m_kind == Kind::Main) ? nullptr : parent;
    // The form with flags keeps popup and response windows top-level; setParent() with the parent
    // alone would embed them in it.
    setParent(qtParent, frameFlags());
    // a modal window blocks input to every window but itself and those it owns: a main window
    // opened from one is owned by it for the window system, yet outlives it
    if (m_kind == Kind::Main && parent && parent->isModal() && parent->window()->windowHandle()) {
        // Forces the native window into being, since windowHandle() is null until then and the
        // owner should be set before the window is shown.
        create();
        if (QWindow *handle = windowHandle())
            handle->setTransientParent(parent->window()->windowHandle());
    }
    // Must come before show(): a change of modality on a visible window takes effect only after it
    // is hidden and shown again.
    if (m_modal)
        setWindowModality(Qt::ApplicationModal);
    // Open already before the open event runs, so a script that closes the window from there goes
    // through the full close path.
    m_state = State::Open;
}

void Window::runOpen()
{
    runEvent(this, QStringLiteral("open"), [this] { open(); });
}

void Window::present()
{
    // Centred before show() so that it does not appear elsewhere and jump, and again below, since
    // the frame and a corrected size change the outer rectangle.
    if (m_centered)
        centerOnScreen();
    show();
    // the frame is known once shown: give the outer size the units asked for
    if (m_unitsSet && isWindow()) {
        // The position is read back, as centring may have moved the window, while the size is the
        // one last requested.
        const QRect requested(unitGeometry(this).topLeft(), m_requestedSize);
        if (unitsToPixels(requested).size() != frameGeometry().size())
            setUnitGeometry(requested.x(), requested.y(), requested.width(), requested.height());
        if (m_centered)
            centerOnScreen();
    }
    applySizePolicy();
    raise();
    if (isWindow())
        activateWindow();
}

void Window::raiseActivate()
{
    // Set before the event runs, so a WindowActivate arriving meanwhile does not raise it twice.
    m_active = true;
    runEvent(this, QStringLiteral("activate"), [this] { activate(); });
}

Qt::WindowFlags Window::frameFlags() const
{
    // A child window opened without a parent falls through and gets a frame of its own.
    if (m_kind == Kind::Child && m_parentWindow)
        return Qt::Widget;
    // CustomizeWindowHint switches off the default decorations, leaving just those added below.
    Qt::WindowFlags flags = (m_kind == Kind::Response ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    if (!m_frame.titleBar)
        return flags | Qt::FramelessWindowHint;
    flags |= Qt::WindowTitleHint;
    if (m_frame.controlMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (m_frame.minimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (m_frame.maximizeBox)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

void Window::applySizePolicy()
{
    // Equal minimum and maximum sizes stop the user from resizing; setUnitGeometry() lifts them
    // before it sets a new size.
    if (isWindow() && !m_frame.resizable)
        setFixedSize(size());
}

bool Window::closeChildWindows()
{
    // Guarded pointers, because closing one window runs scripts that may destroy others in the
    // list.
    QList<QPointer<Window>> children;
    for (Window *child : findChildren<Window *>(Qt::FindDirectChildrenOnly))
        children.append(child);
    // A main window it opened stands on its own on the screen, yet closes with its opener too;
    // one a modal window opened outlives it (the login opens the main window, then closes).
    if (!m_modal) {
        // Main windows have no Qt parent, so findChildren() misses them; m_parentWindow still
        // names the opener. The parent() test keeps popups from being listed twice.
        for (Window *opened : WindowRegistry::openWindows()) {
            if (opened->m_parentWindow == this && opened->parent() != this)
                children.append(opened);
        }
    }
    for (const QPointer<Window> &child : std::as_const(children)) {
        if (child && child->isOpen() && !child->closeWindow())
            return false;
    }
    return true;
}

void Window::finishClose()
{
    // Set first, so that a close request made by a slot of windowClosed() is answered as done.
    m_state = State::Closed;
    m_active = false;
    if (m_timer)
        m_timer->stop();
    hide();
    emit windowClosed();
    giveBackActivation();
    // Deferred because closeEvent() of this very object is still on the call stack.
    deleteLater();
}

void Window::giveBackActivation()
{
    // The window that opened this one is in front again and gets `activate`, whether or not a
    // window manager hands it the focus. Later, so that a closing window finishes first and an
    // opener waiting on a modal window has gone on.
    QPointer<Window> opener = m_parentWindow;
    // An opener that is itself closing is left out, so closing its child windows does not activate
    // it.
    if (!opener || !opener->isWindow() || opener->m_state != State::Open)
        return;
    // The conditions are tested again inside, as scripts may have run before the timer fires. With
    // the opener as context, the call is dropped if the opener is destroyed.
    QTimer::singleShot(0, opener, [opener] {
        if (!opener || opener->m_state != State::Open || !opener->isVisible() || opener->m_active)
            return;
        // a window opened meanwhile (a modal one above it) keeps the front
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != opener && !opener->isAncestorOf(modal))
            return;
        opener->activateWindow();
        // If activateWindow() has already delivered WindowActivate, event() has raised it;
        // otherwise it is raised here, and the flag keeps a late WindowActivate from repeating it.
        if (!opener->m_active)
            opener->raiseActivate();
    });
}

Window *enclosingWindow(QObject *object)
{
    // Starts at the object itself and takes the nearest window, so a control in a child window
    // yields that child, not the window around it.
    for (QObject *o = object; o; o = o->parent()) {
        if (auto *window = qobject_cast<Window *>(o))
            return window;
    }
    return nullptr;
}

const Window *enclosingWindow(const QObject *object)
{
    // The cast only shares the walk above, which modifies nothing.
    return enclosingWindow(const_cast<QObject *>(object));
}

} // namespace rt
