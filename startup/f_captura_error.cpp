/*
 * Cuts a database error text down to its readable part and shows it in one common box. Both entry
 * functions build their text through the capture functions, which can also be called without
 * showing anything.
 */
#include "startup/f_captura_error.h"

#include "runtime/value/builtins.h"
#include "runtime/window/dialogs.h"

namespace {

// The characters from position 19 on: the state prefix is dropped.
QString afterStatePrefix(const QString &sqlerrtext)
{
    return rt::Mid(rt::Value(sqlerrtext), rt::Value(std::int32_t(19))).toString();
}

void showSqlBox(const QString &text)
{
    rt::messageBox(QStringLiteral("SQL"), text, rt::MessageIcon::StopSign, rt::MessageButtons::OK);
}

} // namespace

QString captureErrorText(const QString &sqlerrtext)
{
    return rt::Trim(rt::Value(afterStatePrefix(sqlerrtext))).toString();
}

QString captureErrorAbmText(const QString &sqlerrtext)
{
    QString remainder = afterStatePrefix(sqlerrtext);
    const qsizetype noChange = remainder.indexOf(QStringLiteral("No change"), 0, Qt::CaseSensitive);
    // indexOf gives -1 when the phrase is missing, and the text then stays whole; a phrase at
    // position 0 leaves nothing.
    if (noChange >= 0)
        remainder.truncate(noChange);
    return rt::Trim(rt::Value(remainder)).toString();
}

void f_captura_error(const QString &sqlerrtext)
{
    showSqlBox(captureErrorText(sqlerrtext));
}

void f_captura_errorabm(const QString &sqlerrtext)
{
    showSqlBox(captureErrorAbmText(sqlerrtext));
}
