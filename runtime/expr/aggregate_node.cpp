/*
 * Computes an aggregate by asking the context for a row range, evaluating the operand on each row
 * and folding the non-null results into a sum, a best value or a count.
 */
#include "runtime/expr/aggregate_node.h"

#include "runtime/expr/operators.h"

#include <algorithm>

namespace rt::expr {

Value AggregateNode::evaluate(const RowContext &context, int row) const
{
    RowRange range = context.aggregateRows(m_scope, m_level, row);
    // A running sum stops at the row being evaluated: with a range of 1 to 10 and row 4, rows 1 to
    // 4 are added.
    if (m_kind == Kind::CumulativeSum)
        range.last = std::min(range.last, row);

    // Sums stay exact: decimals, or doubles once a double takes part.
    Value total(std::int32_t(0));
    Value best;
    std::int32_t count = 0;
    for (int r = range.first; r <= range.last; ++r) {
        const Value v = m_operand->evaluate(context, r);
        if (v.isNull())
            continue;
        ++count;
        switch (m_kind) {
        case Kind::Sum: case Kind::Average: case Kind::CumulativeSum:
            total = arithmetic(ArithmeticOp::Add, total, v);
            break;
        case Kind::Maximum:
            if (best.isNull() || compareExactly(v, best) > 0)
                best = v;
            break;
        case Kind::Minimum:
            if (best.isNull() || compareExactly(v, best) < 0)
                best = v;
            break;
        case Kind::Count:
            break;
        }
    }
    switch (m_kind) {
    case Kind::Sum: case Kind::CumulativeSum: return total;
    case Kind::Count: return Value(count);
    case Kind::Average:
        // Without a non-null operand the average is a null decimal, which also avoids dividing by
        // 0; a sum or count over the same rows gives 0.
        return count == 0 ? Value::null(ValueType::Decimal)
                          : arithmetic(ArithmeticOp::Divide, total, Value(count));
    case Kind::Maximum: case Kind::Minimum: return best;
    }
    return Value();
}

} // namespace rt::expr
