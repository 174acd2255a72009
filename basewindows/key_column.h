#pragma once

#include <QString>

#include "runtime/value/value.h"

namespace rt {
class DataGrid;
}

// The key-column rule of the maintenance forms: a form's key is row 1, column 1 of its grid, read
// according to the column's type text. "number", "integer...", "long..." and "decimal..." read a
// number, "char..." a text, "date" a date; any other type (datetime, time, an error answer)
// reads nothing and gives an untyped null.
rt::Value keyColumnValue(const rt::DataGrid &grid);

// How a type text is read under that rule.
enum class KeyReading { Number, Text, Date, Unset };
KeyReading keyReadingFor(const QString &lstipo);
