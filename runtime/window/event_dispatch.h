#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <type_traits>
#include <vector>

namespace rt {

// Where an event runs, as a failure's error record names it.
struct EventSite
{
    QString windowMenu;   // class name of the enclosing window
    QString object;       // the control's name, or the window's own for its events
    QString event;
};
EventSite eventSite(const QObject *target, const QString &event);

// Runs a handler entered from Qt (a key, a click, a timer, a window event). Whatever escapes
// it is caught here and raised as the application's systemerror; answers false then.
bool runEvent(const QObject *target, const QString &event, const std::function<void()> &handler);

struct EventOutcome
{
    bool found = false;    // target has an event or function of that name
    bool failed = false;   // it threw, and systemerror was raised
    QVariant value;        // what it returned, when it returns something
};

// Calls a Q_INVOKABLE method (or a signal) of target by name, as the legacy runtime did:
// case-insensitively, reaching the most derived override. Missing arguments get their type's
// empty value; extra ones are dropped. Called from inside another event, a failure travels on
// to the outermost event so the whole script stops; from outside any event it is caught here.
EventOutcome invokeEvent(QObject *target, const QString &name, const QVariantList &args = {});

bool hasEvent(const QObject *target, const QString &name);

// The legacy TriggerEvent: runs now; 1 when it ran, -1 when target has no such event or it failed.
int triggerEvent(QObject *target, const QString &name, const QVariantList &args = {});

// The legacy PostEvent: runs once the current script has ended and control is back in the
// event loop; 1 when queued, -1 when target has no such event. Dropped if target is gone by then.
int postEvent(QObject *target, const QString &name, const QVariantList &args = {});

// Told of every event called by name that its target does not have. The program keeps the legacy
// answer (-1, nothing runs); tests install a handler that fails them, so a misspelt name is seen.
using MissingEventHandler = std::function<void(const QObject *target, const QString &name)>;
MissingEventHandler setMissingEventHandler(MissingEventHandler handler);   // returns the previous one

// The object whose event runs now (innermost), or null outside any event.
QObject *currentEventTarget();

// Held around a nested event loop (a modal window, a box, a system dialog): events dispatched
// inside it start a fresh stack, so no failure travels out through Qt's loop.
class ModalLoopScope
{
public:
    ModalLoopScope();
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope &) = delete;
    ModalLoopScope &operator=(const ModalLoopScope &) = delete;

private:
    std::vector<QPointer<QObject>> m_saved;
};

// Connects a control's signal to a script handler through the dispatch boundary: a failure in
// the handler becomes systemerror instead of unwinding through Qt. `event` names it in the
// error record (for example "clicked"). The handler may take the signal's arguments or none.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection connectEvent(Sender *sender, Signal signal, const QObject *context,
                                     const QString &event, Handler handler)
{
    return QObject::connect(sender, signal, context, [sender, event, handler](auto &&...args) {
        runEvent(sender, event, [&] {
            if constexpr (std::is_invocable_v<const Handler &, decltype(args)...>)
                handler(args...);
            else
                handler();
        });
    });
}

} // namespace rt
