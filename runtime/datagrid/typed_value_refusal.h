#pragma once

#include "runtime/datastore/dataobject.h"
#include "runtime/value/value.h"

#include <QString>

namespace rt {

// A column that holds a count, a weight, a measure, a percentage or an amount to charge: the
// grid refuses a negative value typed into it, at the field, with a message.
ColumnBuilder refuseNegative(ColumnBuilder column);
bool refusesNegative(const LayoutObject &column, const Value &value);

// The box that refuses a typed text a field cannot take: "El valor '…' no es válido para …",
// with the reason after a colon when one is given.
void showInvalidValue(const QString &typed, const QString &field, const QString &reason = {});

} // namespace rt
