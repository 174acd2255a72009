#include "runtime/datastore/column_scale.h"

#include <QRegularExpression>

namespace rt {

std::optional<int> columnScale(const ColumnDef &column)
{
    static const QRegularExpression decimal(QStringLiteral("^\\s*decimal\\s*\\(\\s*(\\d+)\\s*\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = decimal.match(column.typeText);
    return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
}

Value asColumnStores(const ColumnDef &column, const Value &value)
{
    if (value.isNull() || value.type() != ValueType::Decimal)
        return value;
    const std::optional<int> places = columnScale(column);
    return places && *places > 0 ? Value(roundHalfAwayFromZero(value.toDecimal(), *places)) : value;
}

} // namespace rt
