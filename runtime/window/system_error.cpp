/*
 * Routes a failed script's record to one process-wide hook, or to a message box when no hook is
 * installed or one is already running. An exception that leaves the hook is caught and shown in
 * the same box, so a broken handler does not pass it on to the caller.
 */
#include "runtime/window/system_error.h"

#include "runtime/window/dialogs.h"

namespace rt {

namespace {

SystemErrorHook &installedHook()
{
    static SystemErrorHook hook;
    return hook;
}

void showDefaultBox(const ErrorRecord &record)
{
    // concatenated, not arg()-chained: the texts may hold "%1" themselves
    const QString text = QStringLiteral("Error ") + QString::number(record.number) + QStringLiteral(": ")
                         + record.text + QStringLiteral("\nVentana/Menú: ") + record.windowMenu
                         + QStringLiteral("\nObjeto: ") + record.object + QStringLiteral("\nEvento: ")
                         + record.objectEvent + QStringLiteral("\nLínea: ") + QString::number(record.line);
    messageBox(QStringLiteral("Error del Sistema"), text, MessageIcon::StopSign, MessageButtons::OK);
}

} // namespace

RuntimeError::RuntimeError(int number, const QString &text, std::source_location where)
    : std::runtime_error(text.toStdString()),
      m_number(number),
      m_text(text),
      m_line(static_cast<int>(where.line()))
{
}

void setSystemErrorHook(SystemErrorHook hook)
{
    installedHook() = std::move(hook);
}

void raiseSystemError(const ErrorRecord &record)
{
    static bool reporting = false;
    // A copy, so the function being run stays alive if the hook replaces itself through
    // setSystemErrorHook().
    const SystemErrorHook hook = installedHook();
    if (!hook || reporting) {
        showDefaultBox(record);
        return;
    }
    reporting = true;
    try {
        hook(record);
    } catch (const std::exception &e) {
        // Number, object and line stay those of the original failure; only the text becomes the
        // hook's own. RuntimeError stores what() as UTF-8, so fromUtf8() restores accents.
        ErrorRecord inner = record;
        inner.text = QString::fromUtf8(e.what());
        showDefaultBox(inner);
    } catch (...) {
        showDefaultBox(record);
    }
    reporting = false;
}

} // namespace rt
