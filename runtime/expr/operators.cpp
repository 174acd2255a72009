/*
 * Computes arithmetic, comparison and ordering on pairs of values whose types may differ. The
 * operand types choose the path: a double turns the pair into doubles, other numbers are worked
 * out as decimals, and texts are joined or read as the other side's type. compareValues is the
 * core of the comparing half and may find no order at all. comparison turns that into a null
 * boolean, while compareExactly falls back to texts so that sorting gets an answer. The functions
 * share no state and can be called in any order.
 */
#include "runtime/expr/operators.h"

#include "runtime/value/builtins.h"
#include "runtime/value/text_order.h"

#include <cmath>
#include <limits>

namespace rt::expr {

namespace {

bool isIntegral(const Value &v)
{
    switch (v.type()) {
    case ValueType::Integer: case ValueType::Long: case ValueType::ULong:
        return true;
    default:
        return false;
    }
}

// Numbers and booleans (true is 1) take part in arithmetic and numeric comparison.
bool isNumberLike(const Value &v)
{
    return v.isNumeric() || v.type() == ValueType::Boolean;
}

// Narrows to a 32-bit integer when the value fits: 2147483647 stays an integer, 2147483648 stays a
// decimal. The argument must be whole, because the conversion would drop a fraction.
Value fromExactWhole(const Decimal &d)
{
    if (d >= Decimal(std::numeric_limits<std::int32_t>::min())
        && d <= Decimal(std::numeric_limits<std::int32_t>::max()))
        return Value(static_cast<std::int32_t>(d.convert_to<long long>()));
    return Value(d);
}

Value numericArithmetic(ArithmeticOp op, const Value &a, const Value &b)
{
    // Tested before the decimal path, so one double is enough to make the result a double. A zero
    // divisor gives null here, not infinity.
    if (a.type() == ValueType::Double || b.type() == ValueType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        switch (op) {
        case ArithmeticOp::Add: return Value(x + y);
        case ArithmeticOp::Subtract: return Value(x - y);
        case ArithmeticOp::Multiply: return Value(x * y);
        case ArithmeticOp::Divide: return y == 0.0 ? Value::null(ValueType::Double) : Value(x / y);
        }
    }
    const Decimal x = a.toDecimal(), y = b.toDecimal();
    Decimal result;
    switch (op) {
    case ArithmeticOp::Add: result = x + y; break;
    case ArithmeticOp::Subtract: result = x - y; break;
    case ArithmeticOp::Multiply: result = x * y; break;
    // Division returns before the whole-number step below, so 7 / 2 is 3.5 and 6 / 2 is the
    // decimal 3, not an integer.
    case ArithmeticOp::Divide:
        if (y == 0)
            return Value::null(ValueType::Decimal);
        return Value(Decimal(x / y));
    }
    if (isIntegral(a) && isIntegral(b))
        return fromExactWhole(result);
    return Value(result);
}

// Picks the type a null result carries: text wins over double, double over decimal. Two integers
// therefore give a null decimal, and an operand of type Any leaves the choice to the other one.
ValueType nullResultType(const Value &a, const Value &b)
{
    if (a.type() == ValueType::String || b.type() == ValueType::String)
        return ValueType::String;
    if (a.type() == ValueType::Double || b.type() == ValueType::Double)
        return ValueType::Double;
    if (a.isNumeric() || b.isNumeric())
        return ValueType::Decimal;
    return a.type() != ValueType::Any ? a.type() : b.type();
}

template <typename T>
int threeWay(const T &x, const T &y)
{
    return x < y ? -1 : (y < x ? 1 : 0);
}

std::optional<int> compareNumbers(const Value &a, const Value &b)
{
    if (a.type() == ValueType::Double || b.type() == ValueType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        // With NaN both tests in threeWay would be false and the result would be 0, making NaN
        // equal to every number.
        if (std::isnan(x) || std::isnan(y))
            return std::nullopt;
        return threeWay(x, y);
    }
    return threeWay(a.toDecimal(), b.toDecimal());
}

// The less detailed type decides what is compared: a datetime of 1 May at 18:30 equals the date 1
// May, since both are reduced to dates. Both values must be temporal.
std::optional<int> compareTemporal(const Value &a, const Value &b)
{
    const ValueType ta = a.type(), tb = b.type();
    if (ta == ValueType::Time || tb == ValueType::Time)
        return threeWay(a.toTime(), b.toTime());
    if (ta == ValueType::Date || tb == ValueType::Date)
        return threeWay(a.toDate(), b.toDate());
    return threeWay(a.toDateTime(), b.toDateTime());
}

// A text against a number: by value when the text is a number, else both as texts.
std::optional<int> compareTextWithNumber(const Value &text, const Value &number)
{
    // '10' against 9 compares 10 with 9 and gives 1; 'abc' against 9 compares 'abc' with the text
    // of 9.
    if (rt::IsNumber(text).toBool())
        return compareNumbers(Value(text.toDecimal()), number);
    return threeWay(text.toString(), rt::String(number).toString());
}

} // namespace

Value arithmetic(ArithmeticOp op, const Value &a, const Value &b)
{
    // Nulls are settled before joining, so 'a' + null is a null text and not 'a'.
    if (a.isNull() || b.isNull())
        return Value::null(nullResultType(a, b));
    // Comes before the numeric case: '1' + 2 is '12', not 3.
    if (op == ArithmeticOp::Add && (a.type() == ValueType::String || b.type() == ValueType::String))
        return Value(rt::String(a).toString() + rt::String(b).toString());
    if (isNumberLike(a) && isNumberLike(b))
        return numericArithmetic(op, a, b);
    return Value::null(nullResultType(a, b));
}

Value negate(const Value &a)
{
    if (a.isNull() || !isNumberLike(a))
        return Value::null(a.type() == ValueType::Double ? ValueType::Double : ValueType::Decimal);
    switch (a.type()) {
    case ValueType::Double: return Value(-a.toDouble());
    case ValueType::Decimal: return Value(Decimal(-a.toDecimal()));
    // Integers and booleans are negated as decimals, so -2147483648 becomes the decimal 2147483648
    // without overflowing.
    default: return fromExactWhole(-a.toDecimal());
    }
}

std::optional<int> compareValues(const Value &a, const Value &b)
{
    if (a.isNull() || b.isNull())
        return std::nullopt;
    const bool aText = a.type() == ValueType::String, bText = b.type() == ValueType::String;
    if (aText && bText)
        return threeWay(a.toString(), b.toString());
    if (isNumberLike(a) && isNumberLike(b))
        return compareNumbers(a, b);
    if (a.isTemporal() && b.isTemporal())
        return compareTemporal(a, b);
    if (aText && b.isTemporal()) {
        // The text is read as the type of the other side; a text that can't be read that way has
        // no order against it.
        const Value read = a.convertedTo(b.type());
        return read.isNull() ? std::nullopt : compareTemporal(read, b);
    }
    if (a.isTemporal() && bText) {
        const Value read = b.convertedTo(a.type());
        return read.isNull() ? std::nullopt : compareTemporal(a, read);
    }
    if (aText && isNumberLike(b))
        return compareTextWithNumber(a, b);
    if (isNumberLike(a) && bText) {
        // The helper wants the text first, so the operands are swapped and the sign of the answer
        // is turned back.
        const std::optional<int> reversed = compareTextWithNumber(b, a);
        return reversed ? std::optional<int>(-*reversed) : std::nullopt;
    }
    // Objects have equality but no order: two different ones give none, so both = and <> yield
    // null for them.
    if (a.type() == ValueType::Object && b.type() == ValueType::Object && a.toObject() == b.toObject())
        return 0;
    return std::nullopt;
}

Value comparison(ComparisonOp op, const Value &a, const Value &b)
{
    const std::optional<int> order = compareValues(a, b);
    if (!order)
        return Value::null(ValueType::Boolean);
    switch (op) {
    case ComparisonOp::Equal: return Value(*order == 0);
    case ComparisonOp::NotEqual: return Value(*order != 0);
    case ComparisonOp::Less: return Value(*order < 0);
    case ComparisonOp::Greater: return Value(*order > 0);
    case ComparisonOp::LessEqual: return Value(*order <= 0);
    case ComparisonOp::GreaterEqual: return Value(*order >= 0);
    }
    return Value::null(ValueType::Boolean);
}

int compareForSort(const Value &a, const Value &b)
{
    if (!a.isNull() && !b.isNull() && a.type() == ValueType::String && b.type() == ValueType::String)
        return compareTextsForSort(a.textView(), b.textView());
    return compareExactly(a, b);
}

int compareExactly(const Value &a, const Value &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (const std::optional<int> order = compareValues(a, b))
        return *order;
    // Reached by pairs without an order, such as a NaN and a number.
    return threeWay(rt::String(a).toString(), rt::String(b).toString());
}

} // namespace rt::expr
