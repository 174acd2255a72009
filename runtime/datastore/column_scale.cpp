/*
 * Works out from a column's declared types how many digits it holds, then rounds or checks numbers
 * against that. The two declarations play separate parts: typeText gives the places that
 * asColumnStores() rounds to, while dbType gives the digits and places behind
 * exceedsColumnDigits(). Nothing is cached per column: each call parses the text again, and only
 * the compiled patterns are kept.
 */
#include "runtime/datastore/column_scale.h"

#include <QRegularExpression>

namespace rt {

std::optional<int> columnScale(const ColumnDef &column)
{
    static const QRegularExpression decimal(QStringLiteral("^\\s*decimal\\s*\\(\\s*(\\d+)\\s*\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The closing bracket must follow the first number, so "decimal(2)" gives 2 while
    // "decimal(12,2)" does not match and gives nullopt.
    const QRegularExpressionMatch m = decimal.match(column.typeText);
    return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
}

namespace {

struct DeclaredNumeric
{
    int wholeDigits = 0;
    int places = 0;
};

std::optional<DeclaredNumeric> declaredNumeric(const ColumnDef &column)
{
    static const QRegularExpression numeric(
        QStringLiteral("^\\s*(?:numeric|decimal)\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = numeric.match(column.dbType);
    if (m.hasMatch()) {
        // SQL takes a missing scale as 0: numeric(5) gives 5 whole digits and no places,
        // numeric(12,2) gives 10 and 2.
        const int places = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
        return DeclaredNumeric{m.captured(1).toInt() - places, places};
    }
    // the integer types hold every number of one digit less than their largest has
    const QString type = column.dbType.trimmed().toLower();
    if (type == QLatin1String("smallint") || type == QLatin1String("int2"))
        return DeclaredNumeric{4, 0};
    if (type == QLatin1String("integer") || type == QLatin1String("int") || type == QLatin1String("int4"))
        return DeclaredNumeric{9, 0};
    if (type == QLatin1String("bigint") || type == QLatin1String("int8"))
        return DeclaredNumeric{18, 0};
    return std::nullopt;
}

} // namespace

std::optional<int> columnWholeDigits(const ColumnDef &column)
{
    const std::optional<DeclaredNumeric> declared = declaredNumeric(column);
    return declared ? std::optional<int>(declared->wholeDigits) : std::nullopt;
}

bool exceedsColumnDigits(const ColumnDef &column, const Value &value)
{
    const std::optional<DeclaredNumeric> declared = declaredNumeric(column);
    if (!declared || value.isNull() || !value.isNumeric())
        return false;
    Decimal limit = 1;
    for (int i = 0; i < declared->wholeDigits; ++i)
        limit *= 10;
    // Rounding comes before the comparison because it can add a digit: for numeric(5,2) the limit
    // is 1000, so 999.994 becomes 999.99 and fits, while 999.995 becomes 1000.00 and exceeds it.
    return abs(roundHalfAwayFromZero(value.toDecimal(), declared->places)) >= limit;
}

Value asColumnStores(const ColumnDef &column, const Value &value)
{
    if (value.isNull() || value.type() != ValueType::Decimal)
        return value;
    const std::optional<int> places = columnScale(column);
    return places && *places > 0 ? Value(roundHalfAwayFromZero(value.toDecimal(), *places)) : value;
}

} // namespace rt
