#pragma once

#include <QString>

#include "runtime/value/value.h"

// The filter the grid's pop-up menu sets for "keep the rows whose `column` equals (or, with
// `excluding`, differs from) the clicked `value`". Numeric columns (type text beginning "decim",
// "numbe", "long", "ulong" or "real") compare the number written in the expression language's own
// syntax; any other type compares the column's default text with the value's, as a quoted
// literal. A null value keeps the rows whose column is null (or, excluding, is not null).
QString popupFilter(const QString &column, const QString &typeText, const rt::Value &value, bool excluding);
