/*
 * Answers an expression's questions about names, cells and row ranges from a data store. Columns,
 * computed fields and arguments share one index counted from 1, which columnIndex() hands out and
 * column() takes apart again, so both must keep the same order and counts. A computed field is
 * evaluated with this same object as its context, so column() can be entered again from within
 * itself. Row numbers are positions in m_rows and become row ids only where the store is read. The
 * object holds references, so the store and the id list must outlive it.
 */
#include "runtime/datastore/data_store_rows.h"

#include "runtime/datastore/datastore.h"
#include "runtime/expr/expression.h"

namespace rt {

namespace {

// Computed fields may refer to each other; a field that ends up referring to itself gives null
// instead of recursing without end.
thread_local int computeDepth = 0;
// The depth is counted per thread across all DataStoreRows objects: 32 nested evaluations run, and
// a field reached inside the 32nd gives null.
constexpr int kMaxComputeDepth = 32;

} // namespace

std::optional<int> DataStoreRows::columnIndex(const QString &name) const
{
    const int columns = m_store.columnCount();
    const int column = m_store.columnNumber(name);
    if (column > 0)
        return column;
    // With 3 columns and 2 computed fields, the computed fields get 4 and 5 and the first argument
    // 6. A name used twice goes to the column first, then to the computed field.
    for (int k = 0; k < m_store.m_computes.size(); ++k) {
        if (m_store.m_object.objects[m_store.m_computes[k]].name.compare(name, Qt::CaseInsensitive) == 0)
            return columns + k + 1;
    }
    for (int a = 0; a < m_store.m_object.arguments.size(); ++a) {
        if (m_store.m_object.arguments[a].name.compare(name, Qt::CaseInsensitive) == 0)
            return columns + int(m_store.m_computes.size()) + a + 1;
    }
    return std::nullopt;
}

int DataStoreRows::columnCount() const
{
    return m_store.columnCount();
}

int DataStoreRows::computeIndex(int index) const
{
    const int k = index - m_store.columnCount() - 1;
    return k >= 0 && k < m_store.m_computes.size() ? m_store.m_computes[k] : -1;
}

Value DataStoreRows::column(int row, int index) const
{
    const int columns = m_store.columnCount();
    const bool validRow = row >= 1 && std::size_t(row) <= m_rows.size();
    if (index >= 1 && index <= columns) {
        // A row out of range still gives a null of the column's own type, not an untyped one.
        if (!validRow)
            return Value::null(m_store.m_object.columns[index - 1].type);
        return m_store.m_rows.cells().value(m_rows[std::size_t(row - 1)], index - 1);
    }
    const int compute = computeIndex(index);
    if (compute >= 0) {
        const auto expression = m_store.expressionOf(m_store.m_object.objects[compute].prop(QStringLiteral("expression")));
        if (!expression || computeDepth >= kMaxComputeDepth)
            return Value();
        ++computeDepth;
        const Value v = expression->evaluate(*this, row);
        --computeDepth;
        return v;
    }
    const int argument = index - columns - int(m_store.m_computes.size()) - 1;
    if (argument >= 0 && argument < m_store.m_object.arguments.size()) {
        // An argument that is declared but has no value yet reads as a null of its declared type.
        if (argument < m_store.m_arguments.size())
            return m_store.m_arguments[argument];
        return Value::null(m_store.m_object.arguments[argument].type);
    }
    return Value();
}

std::optional<QAnyStringView> DataStoreRows::textInPlace(int row, int index) const
{
    // Only a stored cell can give a view of its text; computed fields, arguments and rows out of
    // range give nullopt.
    if (index < 1 || index > m_store.columnCount() || row < 1 || std::size_t(row) > m_rows.size())
        return std::nullopt;
    return m_store.m_rows.cells().textInPlace(m_rows[std::size_t(row - 1)], index - 1);
}

int DataStoreRows::currentRow() const
{
    return int(m_store.GetRow());
}

Value DataStoreRows::lookupDisplay(int row, int index) const
{
    if (index < 1 || index > m_store.columnCount() || row < 1 || std::size_t(row) > m_rows.size())
        return rt::expr::RowContext::lookupDisplay(row, index);
    return Value(m_store.lookupText(m_rows[std::size_t(row - 1)], index - 1));
}

QString DataStoreRows::describe(const QString &path) const
{
    return m_store.Describe(path);
}

bool DataStoreRows::sameGroup(int rowA, int rowB, int level) const
{
    const auto &groups = m_store.m_object.groups;
    // Levels are nested: level 2 compares the columns of the first two groups. A name that
    // resolves to nothing is passed over, and level 0 compares nothing, so all rows count as one
    // group.
    for (int l = 0; l < level && l < groups.size(); ++l) {
        for (const QString &by : groups[l].by) {
            const std::optional<int> c = columnIndex(by);
            if (c && column(rowA, *c) != column(rowB, *c))
                return false;
        }
    }
    return true;
}

expr::RowRange DataStoreRows::aggregateRows(expr::AggregateScope scope, int level, int row) const
{
    const int count = rowCount();
    switch (scope) {
    case expr::AggregateScope::All:
        break;
    case expr::AggregateScope::Page:
        // The page's last row is cut to the row count: a page of 21 to 40 over 35 rows gives 21 to
        // 35. With no valid page set, the range is all rows.
        if (m_store.m_pageLast >= m_store.m_pageFirst && m_store.m_pageFirst >= 1)
            return {int(m_store.m_pageFirst), int(std::min<long>(m_store.m_pageLast, count))};
        break;
    case expr::AggregateScope::Group: {
        if (row < 1 || row > count)
            break;
        int first = row;
        int last = row;
        // A group is an unbroken run around the row, so the rows must be sorted by the group's
        // columns. For values A A B A, row 1 gives 1 to 2, but row 4 gives only itself.
        while (first > 1 && sameGroup(first - 1, row, level))
            --first;
        while (last < count && sameGroup(last + 1, row, level))
            ++last;
        return {first, last};
    }
    }
    return {1, count};
}

} // namespace rt
