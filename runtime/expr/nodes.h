#pragma once

#include "runtime/expr/functions.h"
#include "runtime/expr/like_pattern.h"
#include "runtime/expr/node.h"
#include "runtime/expr/operators.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

// The node kinds of the expression tree. Internal to the expression engine: only Parser builds
// them.
namespace rt::expr {

class LiteralNode final : public Node
{
public:
    explicit LiteralNode(Value value) : m_value(std::move(value)) {}
    Value evaluate(const RowContext &, int) const override { return m_value; }
    const Value &value() const { return m_value; }

private:
    Value m_value;
};

// The value of a literal node (also one folded from constant parts at parse time); null for
// any other node.
inline const Value *constantValue(const Node &node)
{
    const auto *literal = dynamic_cast<const LiteralNode *>(&node);
    return literal ? &literal->value() : nullptr;
}

// A column named in the expression. Resolved to its number when the expression is parsed against
// a context; otherwise looked up by name on each evaluation.
struct ColumnRef
{
    QString name;
    std::optional<int> index;
    std::optional<int> resolve(const RowContext &context) const;
};

class ColumnNode final : public Node
{
public:
    explicit ColumnNode(ColumnRef ref) : m_ref(std::move(ref)) {}
    Value evaluate(const RowContext &context, int row) const override;
    const ColumnRef &ref() const { return m_ref; }

private:
    ColumnRef m_ref;
};

class NegateNode final : public Node
{
public:
    explicit NegateNode(NodePtr operand) : m_operand(std::move(operand)) {}
    Value evaluate(const RowContext &context, int row) const override;

private:
    NodePtr m_operand;
};

class ArithmeticNode final : public Node
{
public:
    ArithmeticNode(ArithmeticOp op, NodePtr left, NodePtr right)
        : m_op(op), m_left(std::move(left)), m_right(std::move(right)) {}
    Value evaluate(const RowContext &context, int row) const override;

private:
    ArithmeticOp m_op;
    NodePtr m_left, m_right;
};

class ComparisonNode final : public Node
{
public:
    ComparisonNode(ComparisonOp op, NodePtr left, NodePtr right)
        : m_op(op), m_left(std::move(left)), m_right(std::move(right)) {}
    Value evaluate(const RowContext &context, int row) const override;

private:
    ComparisonOp m_op;
    NodePtr m_left, m_right;
};

// `and` / `or` with three-valued logic (null is unknown), evaluated left to right and stopping
// as soon as the result is known.
class LogicalNode final : public Node
{
public:
    enum class Op { And, Or };
    LogicalNode(Op op, NodePtr left, NodePtr right)
        : m_op(op), m_left(std::move(left)), m_right(std::move(right)) {}
    Value evaluate(const RowContext &context, int row) const override;

private:
    Op m_op;
    NodePtr m_left, m_right;
};

class NotNode final : public Node
{
public:
    explicit NotNode(NodePtr operand) : m_operand(std::move(operand)) {}
    Value evaluate(const RowContext &context, int row) const override;

private:
    NodePtr m_operand;
};

// `subject [not] like pattern`. A constant pattern is compiled once, at parse time. For the
// type-ahead searches, `upper(x) like 'AB%'` (or lower) with a constant pattern converts x's
// characters one by one while matching instead of building the converted text for each row.
class LikeNode final : public Node
{
public:
    LikeNode(NodePtr subject, NodePtr pattern, bool negated);
    Value evaluate(const RowContext &context, int row) const override;

private:
    bool matchesFolded(const Value &operand) const;
    std::optional<Value> matchesInPlace(const ColumnNode &column, const RowContext &context, int row) const;

    NodePtr m_subject;
    NodePtr m_pattern;
    std::optional<LikePattern> m_compiled;
    const Node *m_foldedOperand = nullptr;   // x of upper(x) / lower(x), owned by m_subject
    // The column whose text is matched, upper- or lower-cased or as it is, when the pattern is
    // constant: its cells are read in place where the rows lend them. Owned by m_subject.
    const ColumnNode *m_textColumn = nullptr;
    LikePattern::Fold m_fold = LikePattern::Fold::None;
    bool m_negated;
};

class InNode final : public Node
{
public:
    InNode(NodePtr subject, std::vector<NodePtr> list, bool negated)
        : m_subject(std::move(subject)), m_list(std::move(list)), m_negated(negated) {}
    Value evaluate(const RowContext &context, int row) const override;

private:
    NodePtr m_subject;
    std::vector<NodePtr> m_list;
    bool m_negated;
};

// if(condition, a, b): only the chosen branch is evaluated; a null condition is false.
class IfNode final : public Node
{
public:
    IfNode(NodePtr condition, NodePtr whenTrue, NodePtr whenFalse)
        : m_condition(std::move(condition)), m_whenTrue(std::move(whenTrue)), m_whenFalse(std::move(whenFalse)) {}
    Value evaluate(const RowContext &context, int row) const override;

private:
    NodePtr m_condition, m_whenTrue, m_whenFalse;
};

// A function of the values of its arguments (the built-ins and the application's own).
class CallNode final : public Node
{
public:
    CallNode(QString name, const FunctionBody &body, std::vector<NodePtr> arguments)
        : m_name(std::move(name)), m_body(body), m_arguments(std::move(arguments)) {}
    Value evaluate(const RowContext &context, int row) const override;
    // The function's name in lower case.
    const QString &name() const { return m_name; }
    const std::vector<NodePtr> &arguments() const { return m_arguments; }

private:
    QString m_name;
    FunctionBody m_body;
    std::vector<NodePtr> m_arguments;
};

// getrow(), currentrow(), rowcount().
class RowInfoNode final : public Node
{
public:
    enum class What { ThisRow, CurrentRow, RowCount };
    explicit RowInfoNode(What what) : m_what(what) {}
    Value evaluate(const RowContext &context, int row) const override;

private:
    What m_what;
};

// today(): the current date with the time of day, so that a "[SHORTDATE] [TIME]" format shows
// both; compared with a date it counts as that date.
class TodayNode final : public Node
{
public:
    Value evaluate(const RowContext &context, int row) const override;
};

class DescribeNode final : public Node
{
public:
    explicit DescribeNode(NodePtr path) : m_path(std::move(path)) {}
    Value evaluate(const RowContext &context, int row) const override;

private:
    NodePtr m_path;
};

class LookupDisplayNode final : public Node
{
public:
    explicit LookupDisplayNode(ColumnRef column) : m_column(std::move(column)) {}
    Value evaluate(const RowContext &context, int row) const override;

private:
    ColumnRef m_column;
};

} // namespace rt::expr
