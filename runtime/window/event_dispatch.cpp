/*
 * Runs events by name on QObjects through Qt's meta-object system and turns exceptions thrown in
 * them into error records. invokeEvent() finds the method, converts the arguments and calls it
 * while a frame for the target stands on a shared stack. A failure in a nested invokeEvent() is
 * thrown on as a PendingSystemError until an outer event catches it; the outermost one hands it to
 * raiseSystemError(). runEvent() gives a plain function the same protection, and postEvent()
 * queues an event to run inside it. ModalLoopScope sets the stack aside while a modal loop runs.
 */
#include "runtime/window/event_dispatch.h"

#include "runtime/window/system_error.h"
#include "runtime/window/window.h"

#include <QMetaMethod>
#include <QWidget>

#include <optional>
#include <utility>

namespace rt {

namespace {

// The objects whose events are running, outermost first.
std::vector<QPointer<QObject>> &eventStack()
{
    // The guarded pointers turn null when an object is destroyed during its own event, so entries
    // may be null and readers must check.
    static std::vector<QPointer<QObject>> stack;
    return stack;
}

class StackFrame
{
public:
    // m_nested is set before the body pushes the target, so it tells whether another event was
    // already running.
    explicit StackFrame(QObject *target) : m_nested(!eventStack().empty())
    {
        eventStack().emplace_back(target);
    }
    ~StackFrame() { eventStack().pop_back(); }
    StackFrame(const StackFrame &) = delete;
    StackFrame &operator=(const StackFrame &) = delete;

    bool nested() const { return m_nested; }

private:
    bool m_nested;
};

// Carries a failure up to the outermost event, with the record of the event it happened in.
struct PendingSystemError
{
    ErrorRecord record;
};

ErrorRecord makeRecord(const QObject *target, const QString &event, int number, const QString &text, int line)
{
    const EventSite site = eventSite(target, event);
    return ErrorRecord{number, text, site.windowMenu, site.object, site.event, line};
}

template <typename Body>
std::optional<ErrorRecord> runCatching(const QObject *target, const QString &event, Body &&body)
{
    try {
        body();
        return std::nullopt;
    } catch (const PendingSystemError &pending) {
        // The record made where the failure happened passes through unchanged, so the report names
        // the inner event and not the callers it unwound through.
        return pending.record;
    } catch (const RuntimeError &e) {
        return makeRecord(target, event, e.number(), e.text(), e.line());
    } catch (const std::exception &e) {
        return makeRecord(target, event, kUnclassifiedErrorNumber, QString::fromUtf8(e.what()), 0);
    } catch (...) {
        return makeRecord(target, event, kUnclassifiedErrorNumber, QStringLiteral("Excepción desconocida"), 0);
    }
}

// QObject's and QWidget's own slots and signals (show, close, deleteLater...) are not events.
int firstEventIndex(const QMetaObject *meta)
{
    // methodCount() includes inherited methods, so it is also the index of the first method a
    // subclass adds.
    if (meta->inherits(&QWidget::staticMetaObject))
        return QWidget::staticMetaObject.methodCount();
    return QObject::staticMetaObject.methodCount();
}

// Best match by name: the exact argument count first, then the fewest extra parameters, then
// the fewest dropped arguments; among equals the most derived declaration.
QMetaMethod findEvent(const QMetaObject *meta, const QString &name, int argCount)
{
    QMetaMethod best;
    int bestScore = 0;
    const int first = firstEventIndex(meta);
    // Derived classes have the higher indexes, so counting down with a strict comparison lets the
    // most derived of equal matches win.
    for (int i = meta->methodCount() - 1; i >= first; --i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Constructor)
            continue;
        if (QString::fromLatin1(method.name()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const int params = method.parameterCount();
        // With 2 arguments, a method taking 2 scores 0, one taking 3 scores 1 and one taking 1
        // scores 1001: the 1000 ranks dropping an argument behind adding parameters.
        const int score = params >= argCount ? params - argCount : 1000 + argCount - params;
        if (!best.isValid() || score < bestScore) {
            best = method;
            bestScore = score;
        }
    }
    return best;
}

// Arguments converted to the method's parameter types, and room for its result.
class PreparedCall
{
public:
    PreparedCall(const QMetaMethod &method, const QVariantList &args) : m_method(method)
    {
        for (int i = 0; i < method.parameterCount(); ++i) {
            const QMetaType type = method.parameterMetaType(i);
            QVariant value = i < args.size() ? args.at(i) : QVariant();
            // A missing argument, or one that will not convert, becomes the default value of the
            // parameter's type, so the call always gets storage of the type it expects.
            if (value.metaType() != type && !value.convert(type))
                value = QVariant(type);
            m_args.push_back(value);
        }
        if (method.returnMetaType().id() != QMetaType::Void)
            m_result = QVariant(method.returnMetaType());
    }

    // Straight into the moc-generated dispatcher, so a failure unwinds through our frames only.
    void invoke(QObject *target)
    {
        std::vector<void *> argv;
        // The first slot is where the dispatcher writes the result, null for a void method; the
        // arguments follow in order.
        argv.push_back(m_result.isValid() ? m_result.data() : nullptr);
        for (QVariant &arg : m_args)
            argv.push_back(arg.data());
        target->qt_metacall(QMetaObject::InvokeMetaMethod, m_method.methodIndex(), argv.data());
    }

    QVariant result() const { return m_result; }

private:
    QMetaMethod m_method;
    std::vector<QVariant> m_args;
    QVariant m_result;
};

MissingEventHandler &missingEventHandler()
{
    static MissingEventHandler handler;
    return handler;
}

void reportMissingEvent(const QObject *target, const QString &name)
{
    if (target && missingEventHandler())
        missingEventHandler()(target, name);
}

} // namespace

MissingEventHandler setMissingEventHandler(MissingEventHandler handler)
{
    // The previous handler is returned, so a caller can put it back later.
    return std::exchange(missingEventHandler(), std::move(handler));
}

EventSite eventSite(const QObject *target, const QString &event)
{
    EventSite site;
    site.event = event;
    if (!target)
        return site;
    const Window *window = enclosingWindow(target);
    if (window)
        site.windowMenu = window->className();
    // A window is named by its class, and anything inside it by its object name.
    site.object = (target == window) ? window->className() : target->objectName();
    return site;
}

bool runEvent(const QObject *target, const QString &event, const std::function<void()> &handler)
{
    std::optional<ErrorRecord> failure;
    {
        StackFrame frame(const_cast<QObject *>(target));
        failure = runCatching(target, event, handler);
    }
    // Reported once the frame is gone, so events run during the report do not count as nested in
    // the failed one. Unlike invokeEvent(), this reports even when it is itself nested, and the
    // caller sees only false.
    if (failure)
        raiseSystemError(*failure);
    return !failure;
}

EventOutcome invokeEvent(QObject *target, const QString &name, const QVariantList &args)
{
    EventOutcome outcome;
    if (!target)
        return outcome;
    const QMetaMethod method = findEvent(target->metaObject(), name, static_cast<int>(args.size()));
    if (!method.isValid()) {
        reportMissingEvent(target, name);
        return outcome;
    }
    outcome.found = true;

    PreparedCall call(method, args);
    std::optional<ErrorRecord> failure;
    {
        StackFrame frame(target);
        failure = runCatching(target, name, [&] { call.invoke(target); });
        // Thrown after runCatching() has returned, so it is the caller's event that catches it;
        // the frame is popped on the way out. The code that made the nested call does not resume,
        // so triggerEvent() gives it no -1 for such a failure.
        if (failure && frame.nested())
            throw PendingSystemError{*failure};
    }
    if (failure) {
        raiseSystemError(*failure);
        outcome.failed = true;
        return outcome;
    }
    outcome.value = call.result();
    return outcome;
}

bool hasEvent(const QObject *target, const QString &name)
{
    // The argument count only ranks candidates and rules none out, so 0 finds the name whatever
    // its parameters.
    return target && findEvent(target->metaObject(), name, 0).isValid();
}

int triggerEvent(QObject *target, const QString &name, const QVariantList &args)
{
    const EventOutcome outcome = invokeEvent(target, name, args);
    return outcome.found && !outcome.failed ? 1 : -1;
}

int postEvent(QObject *target, const QString &name, const QVariantList &args)
{
    if (!hasEvent(target, name)) {
        reportMissingEvent(target, name);
        return -1;
    }
    // The target is also the context object, so Qt drops the queued call if it is destroyed first.
    // runEvent() supplies the outer frame: a failure in invokeEvent() is therefore nested, thrown
    // up to it and reported there, and does not escape into the event loop.
    QMetaObject::invokeMethod(
        target,
        [target, name, args] { runEvent(target, name, [&] { invokeEvent(target, name, args); }); },
        Qt::QueuedConnection);
    return 1;
}

QObject *currentEventTarget()
{
    auto &stack = eventStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (*it)
            return it->data();
    }
    return nullptr;
}

// With the stack empty, an event delivered by the modal loop counts as outermost and reports its
// own failure instead of throwing it through Qt's loop into the event that opened the dialog.
ModalLoopScope::ModalLoopScope() : m_saved(std::move(eventStack()))
{
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    eventStack().clear();
}

ModalLoopScope::~ModalLoopScope()
{
    eventStack() = std::move(m_saved);
}

} // namespace rt
