#pragma once

#include "runtime/value/value.h"

#include <memory>

namespace rt::expr {

class RowContext;

// One node of a parsed expression. Nodes are immutable after parsing, so one tree serves every
// row and every grid that shares the expression.
class Node
{
public:
    virtual ~Node() = default;
    virtual Value evaluate(const RowContext &context, int row) const = 0;
};

using NodePtr = std::unique_ptr<const Node>;

} // namespace rt::expr
