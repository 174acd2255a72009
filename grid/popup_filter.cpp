#include "grid/popup_filter.h"

#include <QStringList>

#include "runtime/builtins.h"
#include "runtime/expr/expression.h"

namespace {

bool isNumericType(const QString &typeText)
{
    static const QStringList numeric = {QStringLiteral("decim"), QStringLiteral("numbe"), QStringLiteral("long"),
                                        QStringLiteral("ulong"), QStringLiteral("real")};
    return numeric.contains(typeText.left(5).toLower());
}

// A number literal of the expression language: '.' for the decimal point and never an exponent,
// whatever the regional settings show.
QString numberLiteral(const rt::Value &value)
{
    if (value.type() == rt::ValueType::Double)
        return rt::decimalToPlainString(rt::decimalFromDouble(value.toDouble()));
    return rt::decimalToPlainString(value.toDecimal());
}

} // namespace

QString popupFilter(const QString &column, const QString &typeText, const rt::Value &value, bool excluding)
{
    if (value.isNull())
        return (excluding ? QStringLiteral("not isnull(") : QStringLiteral("isnull(")) + column + QLatin1Char(')');
    const QString comparison = excluding ? QStringLiteral(" <> ") : QStringLiteral(" = ");
    if (isNumericType(typeText) && value.isNumeric())
        return column + comparison + numberLiteral(value);
    return QStringLiteral("string(") + column + QLatin1Char(')') + comparison
        + rt::expr::quoted(rt::String(value).toString());
}
