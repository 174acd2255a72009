/*
 * Keeps two tables under one normalised class name: factories that create windows, and the
 * instance last opened for each class. An open request first looks for a live instance and hands
 * it to reopen; otherwise the factory runs and openInstance picks the parent, attaches, records
 * and opens the window. A modal open then stays in a nested event loop until the window has
 * closed. Instance entries are not removed on closing, so lookups have to test both the guarded
 * pointer and isOpen.
 */
#include "runtime/window/window_registry.h"

#include "runtime/window/event_dispatch.h"
#include "runtime/window/interaction_seam.h"
#include "runtime/window/window.h"

#include <QApplication>
#include <QEventLoop>
#include <QHash>
#include <QTimer>

#include <memory>

namespace rt {

namespace {

// The table key is lower case, so the trimmed name is kept here in its registered spelling; that
// is the spelling the window receives in attach.
struct RegisteredClass
{
    QString name;
    WindowRegistry::Factory factory;
};

struct RegistryState
{
    QHash<QString, RegisteredClass> classes;       // by lower-case name
    QHash<QString, QPointer<Window>> instances;    // by lower-case name
};

// Built on first use, so a class can be registered from another file's static initialiser,
// whatever the initialisation order.
RegistryState &state()
{
    static RegistryState s;
    return s;
}

// Every table access goes through this key: " W_Main " and "w_main" both become "w_main" and share
// one entry.
QString keyOf(const QString &name)
{
    return name.trimmed().toLower();
}

Window *openOrNull(Window *window)
{
    return window && window->isOpen() ? window : nullptr;
}

// A window that has closed is no parent: it is deleted soon after, and its children with it
// (a splash that has just closed may still be the application's active window).
Window *defaultParent()
{
    // The window whose event is being handled comes before the active one, because a running
    // script need not belong to the window that has the focus.
    if (Window *running = openOrNull(enclosingWindow(currentEventTarget())))
        return running;
    return openOrNull(qobject_cast<Window *>(QApplication::activeWindow()));
}

// The code keeps its default of -1, so ok() is false, and the message shows the name as the caller
// wrote it.
OpenResult notAvailable(const QString &name)
{
    OpenResult result;
    result.message = QStringLiteral("La ventana %1 no está disponible").arg(name);
    return result;
}

// A null window still counts as success: it stands for one that opened and has closed again, or
// was answered without being shown.
OpenResult opened(Window *window)
{
    OpenResult result;
    result.code = 1;
    result.window = window;
    return result;
}

} // namespace

void WindowRegistry::registerClass(const QString &name, Factory factory)
{
    state().classes.insert(keyOf(name), RegisteredClass{name.trimmed(), std::move(factory)});
}

bool WindowRegistry::isRegistered(const QString &name)
{
    return state().classes.contains(keyOf(name));
}

void WindowRegistry::unregisterClass(const QString &name)
{
    state().classes.remove(keyOf(name));
}

// Only the factories go. Windows already open stay in the instance table, so find and closeAll
// still reach them.
void WindowRegistry::unregisterAll()
{
    state().classes.clear();
}

OpenResult WindowRegistry::open(const QString &name, Window *parent, const WindowParm &parm)
{
    return openByName(name, parent, parm, false);
}

OpenResult WindowRegistry::openResponse(const QString &name, Window *parent, const WindowParm &parm)
{
    return openByName(name, parent, parm, true);
}

Window *WindowRegistry::find(const QString &name)
{
    // The entry may outlive its window: the QPointer turns null once the object is deleted, and
    // isOpen covers the time between closing and deletion.
    const auto it = state().instances.constFind(keyOf(name));
    if (it == state().instances.cend())
        return nullptr;
    Window *window = it->data();
    return window && window->isOpen() ? window : nullptr;
}

// Returns a separate list, in no fixed order because it comes from a hash, so closeAll can walk it
// while close events open windows and change the table.
QList<Window *> WindowRegistry::openWindows()
{
    QList<Window *> windows;
    for (const QPointer<Window> &window : std::as_const(state().instances)) {
        if (window && window->isOpen())
            windows.append(window.data());
    }
    return windows;
}

// A refusal does not stop the loop: the remaining windows are still asked to close. With nothing
// open the answer is true.
bool WindowRegistry::closeAll()
{
    bool allClosed = true;
    for (Window *window : openWindows()) {
        // an earlier close may have taken this one with it (a child window)
        if (window->isOpen() && !window->closeWindow())
            allClosed = false;
    }
    return allClosed;
}

OpenResult WindowRegistry::openByName(const QString &name, Window *parent, const WindowParm &parm, bool modal)
{
    // The instance is looked up before the class, so a window that is still open can be brought
    // forward even after its class was unregistered. Parent and modal are not used on that path.
    if (Window *existing = find(name))
        return reopen(existing, parm);
    const auto found = state().classes.constFind(keyOf(name));
    if (found == state().classes.cend())
        return notAvailable(name);
    Window *window = found->factory();
    if (!window)
        return notAvailable(name);
    return openInstance(window, found->name, parent, parm, modal);
}

OpenResult WindowRegistry::openInstance(Window *window, const QString &name, Window *parent,
                                        const WindowParm &parm, bool modal)
{
    // Both the call and the window's own kind can make it modal, which is why the object must
    // exist before this is decided.
    modal = modal || window->kind() == Window::Kind::Response;
    std::function<void(Window *)> drive;
    // The seam is consulted for modal windows only. Its plan may answer at once, so nothing is
    // shown, or supply a function that operates the window while the loop below runs.
    if (InteractionSeam *seam = modal ? interactionSeam() : nullptr) {
        ResponsePlan plan = seam->responseWindow(name, parm);
        if (plan.answer) {
            delete window;   // never opened, has no parent yet
            OpenResult result = opened(nullptr);
            result.returned = *plan.answer;
            return result;
        }
        drive = std::move(plan.drive);
    }

    if (!parent) {
        // a main window opened from a modal one belongs to it: it would take no input otherwise
        Window *running = defaultParent();
        // Without an explicit parent, a Main window opened from an ordinary window stays
        // independent; from a modal one it becomes a child. Other kinds take the running window
        // whenever there is one.
        if (window->kind() != Window::Kind::Main || (running && running->isModal()))
            parent = running;
    }
    window->attach(name, parent, parm, modal);
    // Recorded before the open event, so the entry already exists while that script runs; insert
    // also replaces what an earlier instance of the class left behind.
    state().instances.insert(keyOf(name), window);
    window->runOpen();
    // Scripts run during runOpen, present and raiseActivate, and may close the window, so isOpen
    // is tested again after each step.
    if (window->isOpen())
        window->present();
    if (window->isOpen())
        window->raiseActivate();
    if (!window->isOpen())
        return opened(nullptr);
    if (!modal)
        return opened(window);

    OpenResult result = opened(nullptr);
    result.returned = waitUntilClosed(window, drive);
    return result;
}

// The parameter is delivered before the window is shown and activated, so the activate script
// already sees the new value. That script may close the window, hence the last isOpen test.
OpenResult WindowRegistry::reopen(Window *window, const WindowParm &parm)
{
    window->deliverParm(parm);
    if (!window->isVisible())
        window->show();
    window->raise();
    if (window->isWindow())
        window->activateWindow();
    window->raiseActivate();
    return opened(window->isOpen() ? window : nullptr);
}

WindowParm WindowRegistry::waitUntilClosed(Window *window, const std::function<void(Window *)> &drive)
{
    // Stays at its default when the window is destroyed without emitting windowClosed; the
    // destroyed connection then ends the loop, which would otherwise wait forever.
    auto returned = std::make_shared<WindowParm>();
    QEventLoop loop;
    QObject::connect(window, &Window::windowClosed, &loop, [&loop, returned, window] {
        *returned = window->returnValue();
        loop.quit();
    });
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (drive) {
        // A zero timer fires only once loop.exec is processing events, so a close made by drive
        // reaches a running loop; quitting before exec would have no effect. With the window as
        // context, the call is dropped if the window is gone.
        QTimer::singleShot(0, window, [window, drive] {
            runEvent(window, QStringLiteral("drive"), [&] { drive(window); });
            // a driven window left open is closed, refusing or not, so the opener goes on
            if (window->isOpen() && !window->closeWindow() && window->isOpen())
                window->finishClose();
        });
    }
    ModalLoopScope modal;
    loop.exec();
    return *returned;
}

void closeWithReturn(Window *window, const WindowParm &value)
{
    if (!window)
        return;
    // Stored before closing, because the windowClosed handler in waitUntilClosed reads returnValue
    // while the window closes.
    window->m_returnValue = value;
    window->closeWindow();
}

} // namespace rt
