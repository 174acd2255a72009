#pragma once

#include "runtime/window/window_parm.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

namespace rt {

class Window;

struct OpenResult
{
    int code = -1;              // 1 opened (or brought to the front), -1 not opened
    QString message;            // why not, in Spanish, for the caller to show
    QPointer<Window> window;    // the instance; null when it closed during its open event
    WindowParm returned;        // a response window's closeWithReturn value; none otherwise

    bool ok() const { return code == 1; }
};

// Windows by class name. At most one instance per class is open: opening a class that is open
// brings that instance to the front, hands it the new parameter and raises `activate` (its `open`
// event does not run again). Class names are case-insensitive, as in the legacy runtime.
class WindowRegistry
{
public:
    using Factory = std::function<Window *()>;

    static void registerClass(const QString &name, Factory factory);
    template <typename W>
    static void registerClass(const QString &name)
    {
        registerClass(name, [] { return new W; });
    }
    static bool isRegistered(const QString &name);
    // Forgets a class, or every class: opening it then answers "no disponible" (tests start clean).
    static void unregisterClass(const QString &name);
    static void unregisterAll();

    // Opens a window. Without a parent, a child, popup or response window belongs to the window
    // whose script is running (or else the active one). A response window is modal even here.
    static OpenResult open(const QString &name, Window *parent = nullptr, const WindowParm &parm = {});
    // Opens a window modally and waits until it has closed; `returned` holds what it handed to
    // closeWithReturn (none when it closed any other way).
    static OpenResult openResponse(const QString &name, Window *parent = nullptr, const WindowParm &parm = {});

    // The open instance of a class, or null; never a window that has closed.
    static Window *find(const QString &name);
    static QList<Window *> openWindows();

    // Closes every open window (each may refuse through closequery); answers whether all closed.
    static bool closeAll();

private:
    static OpenResult openByName(const QString &name, Window *parent, const WindowParm &parm, bool modal);
    static OpenResult openInstance(Window *window, const QString &name, Window *parent,
                                   const WindowParm &parm, bool modal);
    static OpenResult reopen(Window *window, const WindowParm &parm);
    static WindowParm waitUntilClosed(Window *window, const std::function<void(Window *)> &drive);
};

// The legacy CloseWithReturn: closes a response window, handing `value` to its opener.
void closeWithReturn(Window *window, const WindowParm &value);

} // namespace rt
