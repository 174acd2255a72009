/*
 * Turns typed search text into filter expressions over list columns; an empty box adds no
 * condition, and with no text at all the expression is empty.
 */
#include "parties/browse_search.h"

#include "runtime/value/builtins.h"
#include "runtime/expr/expression.h"

namespace {

// upper() of the filter and the upper-casing of the typed text must agree: both are the
// runtime's Upper.
QString beginsWith(const QString &column, const QString &text)
{
    const QString pattern = rt::Upper(rt::Value(QString(text + QLatin1Char('%')))).toString();
    // Typing ana for nombres gives upper(nombres) like the quoted ANA%. Both values go into one
    // arg call, so a %1 or %2 inside the typed text is not taken for a place marker.
    return QStringLiteral("upper(%1) like %2").arg(column, rt::expr::quoted(pattern));
}

} // namespace

QString recipientFilter(const QString &nombres, const QString &apellidos)
{
    if (!nombres.isEmpty() && !apellidos.isEmpty())
        return QStringLiteral("(%1) and (%2)")
            .arg(beginsWith(QStringLiteral("nombres"), nombres), beginsWith(QStringLiteral("apellidos"), apellidos));
    if (!nombres.isEmpty())
        return beginsWith(QStringLiteral("nombres"), nombres);
    if (!apellidos.isEmpty())
        return beginsWith(QStringLiteral("apellidos"), apellidos);
    return {};
}

QString agentFilter(const QString &descripcion)
{
    return descripcion.isEmpty() ? QString() : beginsWith(QStringLiteral("agentes_int_descripcion"), descripcion);
}
