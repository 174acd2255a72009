#pragma once

#include "runtime/value.h"

#include <QByteArray>

#include <optional>

// PostgreSQL's text format for values, as libpq sends parameters and returns columns.
namespace rt::pgtext {

struct Parameter
{
    unsigned int type = 0;            // type oid; 0 lets the server infer it from the statement
    std::optional<QByteArray> text;   // none for NULL
};

// A host variable's value as a parameter. Whole numbers and doubles are typed so that
// expressions over them resolve; texts, decimals, dates and booleans go untyped and take the
// type the statement gives them (a decimal reaches a numeric column exactly, as text).
Parameter parameter(const Value &value);
// The value type a column of the given type oid is read as.
ValueType valueType(unsigned int oid);
// A column value in text format; null is read with valueType(oid).
Value decode(unsigned int oid, const char *text, int length);

} // namespace rt::pgtext
