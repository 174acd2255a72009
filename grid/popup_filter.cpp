#include "grid/popup_filter.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <string>

#include <QStringList>

#include "runtime/value/builtins.h"
#include "runtime/expr/expression.h"

namespace {

bool isNumericType(const QString &typeText)
{
    static const QStringList numeric = {QStringLiteral("decim"), QStringLiteral("numbe"), QStringLiteral("long"),
                                        QStringLiteral("ulong"), QStringLiteral("real")};
    return numeric.contains(typeText.left(5).toLower());
}

// The shortest decimal that reads back as exactly this double (1.0 / 3 gives 0.3333333333333333,
// 0.1 gives 0.1). Infinity and NaN give 0.
rt::Decimal roundTripDecimal(double d)
{
    if (!std::isfinite(d))
        return rt::Decimal(0);
    // to_chars without a precision writes the shortest text that parses back to d
    char text[40];
    const auto written = std::to_chars(std::begin(text), std::end(text), d);
    return rt::Decimal(std::string(text, written.ptr));
}

// A number literal of the expression language: '.' for the decimal point and never an exponent,
// whatever the regional settings show. A double is written with every digit it needs to read
// back as itself, or the filter would keep none of the rows it was taken from.
QString numberLiteral(const rt::Value &value)
{
    if (value.type() == rt::ValueType::Double)
        return rt::decimalToPlainString(roundTripDecimal(value.toDouble()));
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
