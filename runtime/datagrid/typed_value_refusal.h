#pragma once

#include "runtime/datastore/dataobject.h"
#include "runtime/value/value.h"

#include <QString>

namespace rt {

// A column that holds a count, a weight, a measure, a percentage or an amount to charge: the
// grid refuses a negative value typed into it, at the field, with a message.
ColumnBuilder refuseNegative(ColumnBuilder column);

// A column that holds whole numbers (a count, a code) typed into a plain edit: the grid refuses,
// at the field, a text that is not digits alone. A plain edit would read "1.500", "1,5" or ",5"
// as a fraction and the server would round it; "1.000" may be meant as a thousand.
ColumnBuilder refuseFraction(ColumnBuilder column);

// Why the grid refuses the value typed as `typed` into the control of the column (what follows
// the colon of the refusal box); empty when it takes it. Besides what the control declares, a
// number with more whole digits than the column's declared type holds (ColumnDef::dbType) is
// refused: the server would refuse the save with an overflow.
QString typedValueRefusal(const LayoutObject &control, const ColumnDef &column, const QString &typed,
                          const Value &value);

// The box that refuses a typed text a field cannot take: "El valor '…' no es válido para …",
// with the reason after a colon when one is given.
void showInvalidValue(const QString &typed, const QString &field, const QString &reason = {});

} // namespace rt
