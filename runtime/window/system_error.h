#pragma once

#include <QString>

#include <functional>
#include <source_location>
#include <stdexcept>

namespace rt {

// What the application's systemerror event learns about a failed script (the legacy error
// object): number, text, the window or menu, the object and the event it ran in, and the line.
struct ErrorRecord
{
    int number = 0;
    QString text;
    QString windowMenu;
    QString object;
    QString objectEvent;
    int line = 0;
};

// Error number of a failure that is not a RuntimeError (any other exception).
constexpr int kUnclassifiedErrorNumber = 0;

// The exception a script throws for a runtime error; the line is where it was thrown.
class RuntimeError : public std::runtime_error
{
public:
    RuntimeError(int number, const QString &text,
                 std::source_location where = std::source_location::current());

    int number() const { return m_number; }
    QString text() const { return m_text; }
    int line() const { return m_line; }

private:
    int m_number;
    QString m_text;
    int m_line;
};

// The application object installs its systemerror event here. Without a hook, the error is
// shown in a message box and the program goes on.
using SystemErrorHook = std::function<void(const ErrorRecord &)>;
void setSystemErrorHook(SystemErrorHook hook);

// Hands a failed script's record to the hook (or the default box). An error raised while the
// hook itself runs is shown in the default box, never fed back into the hook.
void raiseSystemError(const ErrorRecord &record);

} // namespace rt
