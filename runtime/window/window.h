#pragma once

#include "runtime/window/window_parm.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <utility>
#include <vector>

class QAbstractButton;
class QTimer;

namespace rt {

// The decorations of a window's frame, as its description gives them.
struct FrameStyle
{
    bool titleBar = true;
    bool controlMenu = true;
    bool minimizeBox = false;
    bool maximizeBox = false;
    bool resizable = false;
};

// Base of every window. Windows are opened by class name through WindowRegistry, which runs
// `open`, shows the window and raises `activate`.
//
// The legacy events are the protected virtuals `open`, `activate`, `close`, `closequery`,
// `resize`, `key` and `timer`; a descendant that extends one calls the base first. User events
// and window functions are Q_INVOKABLE virtuals, reached by name through triggerEvent/postEvent.
// Note the names: `close()` is the close event, closeWindow() is what closes the window;
// resize(sizeType, w, h) is the resize event, QWidget::resize(w, h) still sizes it; timer() is
// the timer event, timer(seconds) starts the timer (a descendant that overrides one of these
// reaches the other as Window::timer(...) or QWidget::resize(...)).
class Window : public QWidget
{
    Q_OBJECT
public:
    enum class Kind {
        Main,       // a top-level window of its own
        Child,      // lives inside its parent window's client area and closes with it
        Popup,      // a top-level window that stays above its parent
        Response,   // modal: the script that opens it waits until it has closed
    };

    explicit Window(Kind kind = Kind::Main);
    ~Window() override;

    Kind kind() const { return m_kind; }
    // The name the window was opened by (its class name in the system's terms).
    QString className() const;
    // The parameter of the latest open (none when it was opened without one).
    const WindowParm &parm() const { return m_parm; }
    Window *parentWindow() const { return m_parentWindow; }
    // Opened and not yet closed.
    bool isOpen() const;

    void setFrameStyle(const FrameStyle &style);
    void setBackColor(std::int64_t legacyColor);
    // Centred on the screen (a child window: in its parent) each time it is opened.
    void setCentered(bool centered) { m_centered = centered; }
    bool isCentered() const { return m_centered; }
    void centerOnScreen();

    // Geometry in layout units; width and height are the outer size, frame included.
    void setUnitGeometry(int x, int y, int width, int height);
    int unitX() const;
    int unitY() const;
    int unitWidth() const;
    int unitHeight() const;

    // Enter presses the default button and Esc the cancel button, when they are visible and
    // enabled and the control with the focus has not used the key itself; the `key` event does
    // not see those presses.
    void setDefaultButton(QAbstractButton *button);
    void setCancelButton(QAbstractButton *button);
    // Tab order by the legacy numbers: ascending, ties in the order given; 0 takes the control
    // out of the Tab chain.
    void applyTabOrder(const std::vector<std::pair<QWidget *, int>> &order);

    // Starts (or restarts) the window's timer; the `timer` event runs at every tick. 0 stops it.
    void timer(double seconds);

    // The legacy TriggerEvent/PostEvent on this window (see event_dispatch.h): -1 without such an event.
    int triggerEvent(const QString &name, const QVariantList &args = {});
    int postEvent(const QString &name, const QVariantList &args = {});

    // Closes the window: closes its child windows and, unless it is modal, the windows opened
    // with it as parent (each through its own close handling; one that refuses stops the close,
    // and this window stays),
    // asks `closequery` (nonzero refuses), runs the `close` event and lets the window go. Answers whether it closed. A request made while the
    // window is already closing is refused; the close under way goes on.
    bool closeWindow();

    using QWidget::resize;

signals:
    // The window has closed (its `close` event has run); it is deleted soon after.
    void windowClosed();

protected:
    Q_INVOKABLE virtual void open();
    Q_INVOKABLE virtual void activate();
    Q_INVOKABLE virtual void close();
    Q_INVOKABLE virtual int closequery();
    // The new size of the client area in layout units; sizeType 0 normal, 1 minimised, 2 maximised.
    Q_INVOKABLE virtual void resize(unsigned sizeType, int newWidth, int newHeight);
    // A key that no control used: its virtual-key code and the legacy flags (1 Shift, 2 Ctrl).
    Q_INVOKABLE virtual void key(int keyCode, unsigned keyFlags);
    Q_INVOKABLE virtual void timer();

    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class State { Created, Open, Closing, Closed };

    friend class WindowRegistry;
    friend void closeWithReturn(Window *window, const WindowParm &value);

    // The opening steps, in the order the registry runs them.
    void attach(const QString &className, Window *parent, const WindowParm &parm, bool modal);
    void runOpen();
    void present();
    void raiseActivate();
    void deliverParm(const WindowParm &parm) { m_parm = parm; }
    bool isModal() const { return m_modal; }
    const WindowParm &returnValue() const { return m_returnValue; }

    Qt::WindowFlags frameFlags() const;
    void applySizePolicy();
    bool closeChildWindows();
    void finishClose();
    void giveBackActivation();

    Kind m_kind;
    State m_state = State::Created;
    QString m_className;
    WindowParm m_parm;
    WindowParm m_returnValue;
    QPointer<Window> m_parentWindow;
    FrameStyle m_frame;
    bool m_centered = false;
    bool m_modal = false;
    bool m_active = false;
    bool m_unitsSet = false;
    QSize m_requestedSize;   // outer size in units, as last set
    QPointer<QAbstractButton> m_defaultButton;
    QPointer<QAbstractButton> m_cancelButton;
    QTimer *m_timer = nullptr;
};

// The window an object belongs to (the object itself when it is one), or null.
Window *enclosingWindow(QObject *object);
const Window *enclosingWindow(const QObject *object);

} // namespace rt
