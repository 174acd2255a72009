/*
 * Evaluates parsed expressions: a node evaluates the children it needs for the given row, combines
 * their values and returns the result, taking columns and row facts from the context. Evaluation
 * changes nothing in the nodes. Null travels through the tree as a value: the logical nodes treat
 * it as unknown, and like and in return a null boolean for a null subject. The like node does
 * extra work when it is built, choosing shortcuts that evaluation then tries from the most direct
 * to the most general.
 */
#include "runtime/expr/nodes.h"

#include "runtime/value/builtins.h"
#include "runtime/expr/row_context.h"

#include <QDateTime>

#include <array>
#include <type_traits>

namespace rt::expr {

namespace {

// Unknown / false / true of three-valued logic.
enum class Truth { Unknown, False, True };

// Null is tested first, so toBool() is asked only of values that are present.
Truth truthOf(const Value &v)
{
    if (v.isNull())
        return Truth::Unknown;
    return v.toBool() ? Truth::True : Truth::False;
}

Value valueOf(Truth t)
{
    switch (t) {
    case Truth::True: return Value(true);
    case Truth::False: return Value(false);
    case Truth::Unknown: break;
    }
    return Value::null(ValueType::Boolean);
}

// The text a LIKE compares: texts as they are, other values as their default text.
QString likeText(const Value &v)
{
    return v.type() == ValueType::String ? v.toString() : rt::String(v).toString();
}

} // namespace

// An index fixed at parse time wins; otherwise the name is looked up on each call, and the result
// is empty when the context does not know it.
std::optional<int> ColumnRef::resolve(const RowContext &context) const
{
    return index ? index : context.columnIndex(name);
}

Value ColumnNode::evaluate(const RowContext &context, int row) const
{
    const std::optional<int> index = m_ref.resolve(context);
    return index ? context.column(row, *index) : Value();
}

Value NegateNode::evaluate(const RowContext &context, int row) const
{
    return negate(m_operand->evaluate(context, row));
}

Value ArithmeticNode::evaluate(const RowContext &context, int row) const
{
    return arithmetic(m_op, m_left->evaluate(context, row), m_right->evaluate(context, row));
}

Value ComparisonNode::evaluate(const RowContext &context, int row) const
{
    return comparison(m_op, m_left->evaluate(context, row), m_right->evaluate(context, row));
}

Value LogicalNode::evaluate(const RowContext &context, int row) const
{
    // The decisive value settles the result whatever the other side is, even null: "false and
    // null" is false and "null or true" is true, while "true and null" stays null.
    const Truth decisive = m_op == Op::And ? Truth::False : Truth::True;
    const Truth left = truthOf(m_left->evaluate(context, row));
    // The right operand is not evaluated once the left one has settled the result.
    if (left == decisive)
        return valueOf(decisive);
    const Truth right = truthOf(m_right->evaluate(context, row));
    if (right == decisive)
        return valueOf(decisive);
    if (left == Truth::Unknown || right == Truth::Unknown)
        return valueOf(Truth::Unknown);
    // Neither side was decisive or unknown, so both are true for an and, or both false for an or.
    return valueOf(m_op == Op::And ? Truth::True : Truth::False);
}

Value NotNode::evaluate(const RowContext &context, int row) const
{
    switch (truthOf(m_operand->evaluate(context, row))) {
    case Truth::True: return Value(false);
    case Truth::False: return Value(true);
    case Truth::Unknown: break;
    }
    return Value::null(ValueType::Boolean);
}

// A constant pattern is compiled once here instead of on every row. The shortcuts below depend on
// that compiled pattern, so a pattern that varies by row, or is a null constant, leaves them unset
// and evaluate() takes the general path.
LikeNode::LikeNode(NodePtr subject, NodePtr pattern, bool negated)
    : m_subject(std::move(subject)), m_pattern(std::move(pattern)), m_negated(negated)
{
    if (const Value *pattern = constantValue(*m_pattern); pattern && !pattern->isNull())
        m_compiled.emplace(likeText(*pattern));
    // For upper(x) or lower(x) the node remembers x itself, so the text can be converted while it
    // is matched. The name is compared exactly; a call that fails this test is still evaluated
    // correctly as an ordinary subject. The pointers kept here borrow from m_subject, which this
    // node owns.
    const auto *call = dynamic_cast<const CallNode *>(m_subject.get());
    if (m_compiled && call && call->arguments().size() == 1) {
        if (call->name() == QLatin1String("upper"))
            m_fold = LikePattern::Fold::Upper;
        else if (call->name() == QLatin1String("lower"))
            m_fold = LikePattern::Fold::Lower;
        if (m_fold != LikePattern::Fold::None)
            m_foldedOperand = call->arguments().front().get();
    }
    // The cast gives null when the operand is anything but a bare column, and evaluate() then
    // skips the in-place path.
    if (m_compiled)
        m_textColumn = dynamic_cast<const ColumnNode *>(m_foldedOperand ? m_foldedOperand : m_subject.get());
}

// upper(x) like / lower(x) like: converts while matching, or converts the whole text when a
// character's case mapping is not one character.
bool LikeNode::matchesFolded(const Value &operand) const
{
    const QString text = likeText(operand);
    if (const std::optional<bool> matched = m_compiled->matchesFolded(text, m_fold))
        return *matched;
    // Reached for a text such as "straße" under upper: ß becomes two letters, so the lengths no
    // longer agree character by character.
    const Value converted = m_fold == LikePattern::Fold::Upper ? rt::Upper(operand) : rt::Lower(operand);
    return m_compiled->matches(likeText(converted));
}

// The match on the column's cell read where the rows keep it, no value made for it (a filter's
// like over every row of a store); none when the rows do not lend the cell.
std::optional<Value> LikeNode::matchesInPlace(const ColumnNode &column, const RowContext &context, int row) const
{
    // An empty optional means "not answered here, evaluate the usual way", whereas a null boolean
    // inside it is the final answer for a null cell.
    const std::optional<int> index = column.ref().resolve(context);
    if (!index)
        return std::nullopt;
    const std::optional<QAnyStringView> text = context.textInPlace(row, *index);
    if (!text)
        return std::nullopt;
    // A null view stands for a null cell; a text that is merely empty goes on and can match '%'.
    if (text->isNull())
        return Value::null(ValueType::Boolean);
    // QAnyStringView may hold UTF-16, Latin-1 or UTF-8. The pattern has matchers for the first
    // two; UTF-8 gives no answer and is converted to a whole text below.
    std::optional<bool> matched = text->visit([this](auto chars) -> std::optional<bool> {
        using Chars = decltype(chars);
        if constexpr (std::is_same_v<Chars, QStringView> || std::is_same_v<Chars, QLatin1StringView>)
            return m_compiled->matchesFolded(chars, m_fold);
        else
            return std::nullopt;
    });
    // a case conversion that is not one character per character converts the whole text
    if (!matched)
        matched = matchesFolded(Value(text->toString()));
    // Comparing with the flag flips the answer for "not like": a match with m_negated set gives
    // false.
    return Value(*matched != m_negated);
}

Value LikeNode::evaluate(const RowContext &context, int row) const
{
    if (m_textColumn) {
        if (std::optional<Value> matched = matchesInPlace(*m_textColumn, context, row))
            return *std::move(matched);
    }
    // This evaluates x rather than the upper(x) or lower(x) call, since matchesFolded() does the
    // conversion.
    if (m_foldedOperand) {
        const Value operand = m_foldedOperand->evaluate(context, row);
        if (operand.isNull())
            return Value::null(ValueType::Boolean);
        return Value(matchesFolded(operand) != m_negated);
    }
    const Value subject = m_subject->evaluate(context, row);
    if (subject.isNull())
        return Value::null(ValueType::Boolean);
    bool matched = false;
    if (m_compiled) {
        matched = m_compiled->matches(likeText(subject));
    } else {
        // The pattern may differ on each row, so it is evaluated and compiled anew, and a null
        // pattern makes the result null.
        const Value pattern = m_pattern->evaluate(context, row);
        if (pattern.isNull())
            return Value::null(ValueType::Boolean);
        matched = LikePattern(likeText(pattern)).matches(likeText(subject));
    }
    return Value(matched != m_negated);
}

Value InNode::evaluate(const RowContext &context, int row) const
{
    const Value subject = m_subject->evaluate(context, row);
    if (subject.isNull())
        return Value::null(ValueType::Boolean);
    bool sawNull = false;
    for (const NodePtr &item : m_list) {
        const Value v = item->evaluate(context, row);
        if (v.isNull()) {
            // A null item does not end the search, because a later one may still match: 2 in
            // (null, 2) is true, 3 in (null, 2) is null and 3 in (1, 2) is false.
            sawNull = true;
            continue;
        }
        // When compareValues() gives no order, the item counts as different and does not make the
        // result null.
        const std::optional<int> order = compareValues(subject, v);
        if (order && *order == 0)
            return Value(!m_negated);
    }
    // as in SQL: not found among a list holding a null is unknown
    return sawNull ? Value::null(ValueType::Boolean) : Value(m_negated);
}

Value IfNode::evaluate(const RowContext &context, int row) const
{
    // Only the chosen branch is evaluated, and a null condition chooses the false one.
    return isTrue(m_condition->evaluate(context, row)) ? m_whenTrue->evaluate(context, row)
                                                       : m_whenFalse->evaluate(context, row);
}

Value CallNode::evaluate(const RowContext &context, int row) const
{
    // The commonest small call needs neither array nor vector. In all three paths the span refers
    // to local values, so a body must not keep it after returning.
    if (m_arguments.size() == 1) {
        const Value argument = m_arguments.front()->evaluate(context, row);
        return m_body(std::span<const Value>(&argument, 1));
    }
    constexpr std::size_t inlineCount = 4;
    // Up to four values stay on the stack, sparing an allocation per row. The span carries the
    // real argument count, not 4, because bodies with two forms choose by its size; a call without
    // arguments gets an empty span.
    if (m_arguments.size() <= inlineCount) {
        std::array<Value, inlineCount> values;
        for (std::size_t i = 0; i < m_arguments.size(); ++i)
            values[i] = m_arguments[i]->evaluate(context, row);
        return m_body(std::span<const Value>(values.data(), m_arguments.size()));
    }
    std::vector<Value> values;
    values.reserve(m_arguments.size());
    for (const NodePtr &argument : m_arguments)
        values.push_back(argument->evaluate(context, row));
    return m_body(values);
}

Value RowInfoNode::evaluate(const RowContext &context, int row) const
{
    switch (m_what) {
    case What::ThisRow: return Value(std::int32_t(row));
    case What::CurrentRow: return Value(std::int32_t(context.currentRow()));
    case What::RowCount: return Value(std::int32_t(context.rowCount()));
    }
    return Value::null(ValueType::Long);
}

Value TodayNode::evaluate(const RowContext &, int) const
{
    // The clock is read at each evaluation, so rows evaluated at different moments can get
    // different values.
    return Value(QDateTime::currentDateTime());
}

Value DescribeNode::evaluate(const RowContext &context, int row) const
{
    const Value path = m_path->evaluate(context, row);
    // A null path gives a null text without asking the context.
    if (path.isNull())
        return Value::null(ValueType::String);
    return Value(context.describe(path.toString()));
}

Value LookupDisplayNode::evaluate(const RowContext &context, int row) const
{
    const std::optional<int> index = m_column.resolve(context);
    // A column that cannot be resolved gives a null text rather than an error.
    return index ? context.lookupDisplay(row, *index) : Value::null(ValueType::String);
}

} // namespace rt::expr
