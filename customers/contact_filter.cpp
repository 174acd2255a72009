/*
 * Turns the text of two search boxes into one filter expression, joining both conditions with
 * "and" when both are filled.
 */
#include "customers/contact_filter.h"

#include "runtime/value/builtins.h"
#include "runtime/expr/expression.h"

namespace {

QString startsWith(const QString &column, const QString &typed)
{
    // Upper-casing both sides makes the match ignore case: "ana" on nombres becomes upper(nombres)
    // like the quoted ANA%.
    const QString pattern = rt::Upper(rt::Value(typed + QLatin1Char('%'))).toString();
    return QStringLiteral("upper(") + column + QStringLiteral(") like ") + rt::expr::quoted(pattern);
}

} // namespace

QString contactFilter(const QString &nombre, const QString &apellido)
{
    if (!nombre.isEmpty() && apellido.isEmpty())
        return startsWith(QStringLiteral("nombres"), nombre);
    // The surname is filled too here, since the case above took an empty one.
    if (!nombre.isEmpty())
        return QLatin1Char('(') + startsWith(QStringLiteral("nombres"), nombre) + QStringLiteral(") and (")
               + startsWith(QStringLiteral("apellidos"), apellido) + QLatin1Char(')');
    if (!apellido.isEmpty())
        return startsWith(QStringLiteral("apellidos"), apellido);
    return QString();
}
