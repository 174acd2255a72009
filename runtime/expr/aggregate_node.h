#pragma once

#include "runtime/expr/node.h"
#include "runtime/expr/row_context.h"

namespace rt::expr {

// sum/count/avg/max/min/cumulativesum(x for all|page|group n): x evaluated over the rows that
// the context says the scope covers for the row being evaluated. Nulls are skipped.
class AggregateNode final : public Node
{
public:
    enum class Kind { Sum, Count, Average, Maximum, Minimum, CumulativeSum };

    AggregateNode(Kind kind, NodePtr operand, AggregateScope scope, int level)
        : m_kind(kind), m_operand(std::move(operand)), m_scope(scope), m_level(level) {}
    Value evaluate(const RowContext &context, int row) const override;

private:
    Kind m_kind;
    NodePtr m_operand;
    AggregateScope m_scope;
    int m_level;
};

} // namespace rt::expr
