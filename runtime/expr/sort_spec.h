#pragma once

#include "runtime/expr/expression.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace rt::expr {

class RowContext;

// One key of a sort: an expression (a column, LookUpDisplay(column) or any other expression)
// and its direction.
struct SortKey
{
    std::shared_ptr<const Expression> expression;
    bool descending = false;
};

// A sort specification such as "paises_descripcion A, LookUpDisplay(ciudad) D" or
// "nombres asc,apellidos asc": keys separated by commas, each an expression followed by a blank
// and its direction (A, D, asc or desc, in any case; ascending when left out). A blank text is
// the empty specification: no sort.
class SortSpec
{
public:
    // The parsed sort order, or none with a Spanish message in `error` when a key is malformed.
    // `names` resolves column names now, as in parse().
    static std::optional<SortSpec> parse(const QString &text, QString *error = nullptr,
                                         const RowContext *names = nullptr);

    bool isEmpty() const { return m_keys.empty(); }
    const std::vector<SortKey> &keys() const { return m_keys; }

    // Order of two rows: negative when rowA comes first. Nulls come before every value
    // ascending (and so after them descending).
    int compare(const RowContext &context, int rowA, int rowB) const;

    // For sorting many rows: evaluate each row's keys once, then compare the key lists.
    std::vector<Value> keyValues(const RowContext &context, int row) const;
    int compareKeyValues(const std::vector<Value> &a, const std::vector<Value> &b) const;

private:
    std::vector<SortKey> m_keys;
};

} // namespace rt::expr
