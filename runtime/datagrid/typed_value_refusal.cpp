#include "runtime/datagrid/typed_value_refusal.h"

#include "runtime/window/dialogs.h"

namespace rt {

namespace {

const QString kNoNegative = QStringLiteral("edit.nonegative");

} // namespace

ColumnBuilder refuseNegative(ColumnBuilder column)
{
    column.set(kNoNegative, QStringLiteral("yes"));
    return column;
}

bool refusesNegative(const LayoutObject &column, const Value &value)
{
    return !value.isNull() && value.isNumeric() && value.toDecimal() < 0
        && column.prop(kNoNegative).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

void showInvalidValue(const QString &typed, const QString &field, const QString &reason)
{
    const QString text = reason.isEmpty()
        ? QStringLiteral("El valor '%1' no es válido para %2.").arg(typed, field)
        : QStringLiteral("El valor '%1' no es válido para %2: %3.").arg(typed, field, reason);
    messageBox(QStringLiteral("Error de validación"), text, MessageIcon::StopSign);
}

} // namespace rt
