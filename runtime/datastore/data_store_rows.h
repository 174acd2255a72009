#pragma once

#include <vector>

#include "runtime/datastore/row_table.h"
#include "runtime/expr/row_context.h"

namespace rt {

class DataStore;

// The rows of a data store as an expression sees them: row n is the n-th id of `rows` (the
// primary buffer for sorts, computed fields and Find; primary and filter buffers together for
// Filter). Names resolve to columns 1..C, then computed fields, then retrieval arguments.
class DataStoreRows : public expr::RowContext
{
public:
    DataStoreRows(const DataStore &store, const std::vector<RowId> &rows) : m_store(store), m_rows(rows) {}

    std::optional<int> columnIndex(const QString &name) const override;
    int columnCount() const override;
    Value column(int row, int index) const override;
    std::optional<QAnyStringView> textInPlace(int row, int index) const override;
    int rowCount() const override { return int(m_rows.size()); }
    int currentRow() const override;
    Value lookupDisplay(int row, int index) const override;
    QString describe(const QString &path) const override;
    expr::RowRange aggregateRows(expr::AggregateScope scope, int level, int row) const override;

private:
    int computeIndex(int index) const;   // layout object of the computed field `index`, or -1
    bool sameGroup(int rowA, int rowB, int level) const;

    const DataStore &m_store;
    const std::vector<RowId> &m_rows;
};

} // namespace rt
