#pragma once

#include "runtime/value/value.h"

#include <optional>

namespace rt::expr {

enum class ArithmeticOp { Add, Subtract, Multiply, Divide };
enum class ComparisonOp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

// Arithmetic of the expression language. A null operand gives null. Numbers stay exact
// (decimal) unless a double takes part; whole numbers added, subtracted or multiplied stay
// longs while they fit. Division by zero gives null. `+` joins two texts; a text and another
// value are joined as texts.
Value arithmetic(ArithmeticOp op, const Value &a, const Value &b);
Value negate(const Value &a);

// Three-way comparison of two non-null values: texts exactly and case-sensitively, numbers by
// value, a date against a datetime by their dates, a text against a date or time by reading the
// text as one, a text against a number by value when the text is a number and otherwise as
// texts. None when either is null or the two cannot be compared.
std::optional<int> compareValues(const Value &a, const Value &b);

// A comparison operator: a boolean, or a null boolean when either operand is null.
Value comparison(ComparisonOp op, const Value &a, const Value &b);

// Order of values compared exactly: nulls before every value, then compareValues; values that
// cannot be compared are ordered by their texts. Maximum and minimum take it.
int compareExactly(const Value &a, const Value &b);

// Row order for sorts: as compareExactly, except that two texts are in the order a Spanish
// reader looks them up (rt::compareTextsForSort).
int compareForSort(const Value &a, const Value &b);

// Whether a condition holds: null is false.
inline bool isTrue(const Value &v)
{
    return !v.isNull() && v.toBool();
}

} // namespace rt::expr
