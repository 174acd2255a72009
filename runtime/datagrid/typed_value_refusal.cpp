/*
 * Marks columns with rules for typed numbers and words the reason when a typed value breaks one.
 * refuseNegative() and refuseFraction() set a property to yes on the column being built;
 * typedValueRefusal() looks for the same property names on the control. Its tests run in a fixed
 * order and the first broken rule gives the reason, which showInvalidValue() can put in its
 * message.
 */
#include "runtime/datagrid/typed_value_refusal.h"

#include "runtime/datastore/column_scale.h"
#include "runtime/window/dialogs.h"

#include <QRegularExpression>

namespace rt {

namespace {

const QString kNoNegative = QStringLiteral("edit.nonegative");
const QString kWholeNumber = QStringLiteral("edit.wholenumber");

bool marked(const LayoutObject &column, const QString &property)
{
    return column.prop(property).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

bool isNegative(const Value &value)
{
    return !value.isNull() && value.isNumeric() && value.toDecimal() < 0;
}

// Digits alone, an optional sign before them (a negative is refused for its own reason).
bool isPlainWholeNumber(const QString &typed)
{
    static const QRegularExpression digits(QStringLiteral("^\\s*[-+]?\\d+\\s*$"));
    return digits.match(typed).hasMatch();
}

} // namespace

ColumnBuilder refuseNegative(ColumnBuilder column)
{
    column.set(kNoNegative, QStringLiteral("yes"));
    return column;
}

ColumnBuilder refuseFraction(ColumnBuilder column)
{
    column.set(kWholeNumber, QStringLiteral("yes"));
    return column;
}

QString typedValueRefusal(const LayoutObject &control, const ColumnDef &column, const QString &typed,
                          const Value &value)
{
    if (marked(control, kNoNegative) && isNegative(value))
        return QStringLiteral("no puede ser negativo");
    // The text is judged, not the value: "1.000" fails for its point whatever number it was read
    // as, while "-5" passes this test.
    if (marked(control, kWholeNumber) && !value.isNull() && !isPlainWholeNumber(typed))
        return QStringLiteral("debe ser un número entero, escrito solo con cifras");
    // The dereference relies on exceedsColumnDigits() being true only for a column whose digit
    // count is known.
    if (exceedsColumnDigits(column, value))
        return QStringLiteral("no puede tener más de %1 cifras").arg(*columnWholeDigits(column));
    return {};
}

void showInvalidValue(const QString &typed, const QString &field, const QString &reason)
{
    // One arg() call fills all places in a single pass, so a "%2" typed by the user stays as
    // typed.
    const QString text = reason.isEmpty()
        ? QStringLiteral("El valor '%1' no es válido para %2.").arg(typed, field)
        : QStringLiteral("El valor '%1' no es válido para %2: %3.").arg(typed, field, reason);
    messageBox(QStringLiteral("Error de validación"), text, MessageIcon::StopSign);
}

} // namespace rt
