#pragma once

#include "runtime/value/value.h"

#include <QAnyStringView>
#include <QString>

#include <optional>

namespace rt::expr {

// Which rows an aggregate such as sum(x for page) runs over.
enum class AggregateScope { All, Page, Group };

// An inclusive range of 1-based row numbers; empty when last < first.
struct RowRange
{
    int first = 1;
    int last = 0;
    bool isEmpty() const { return last < first; }
};

// What an expression reads while it is evaluated: the rows of a data store (or of a test's
// table) and the few properties of the grid that expressions may ask for. Rows and columns are
// numbered from 1, as in `#n` and getrow().
class RowContext
{
public:
    virtual ~RowContext() = default;

    // The number of a column, computed field or retrieval argument named `name`, compared without
    // regard to case; none when nothing has that name. Called once per name, when an expression
    // is parsed against this context.
    virtual std::optional<int> columnIndex(const QString &name) const = 0;
    // Columns that `#n` may name: 1 .. columnCount().
    virtual int columnCount() const = 0;
    virtual Value column(int row, int index) const = 0;
    // The text of a text column's cell where the context keeps it, for a test that only reads
    // its characters (like): no value is made for it. A null view for a null cell; none when the
    // context lends no such text (the default), and the caller reads column() instead. The view
    // lasts while the rows are not changed.
    virtual std::optional<QAnyStringView> textInPlace(int /*row*/, int /*index*/) const { return std::nullopt; }
    virtual int rowCount() const = 0;

    // The grid's current row for currentrow(); 0 when there is none.
    virtual int currentRow() const { return 0; }
    // The text a drop-down or code-table column shows for its value in `row`; the value as text
    // when the column has no such list.
    virtual Value lookupDisplay(int row, int index) const;
    // describe('path'): the property's value as text, "?" for no value, "!" for no object.
    virtual QString describe(const QString &path) const;
    // The rows an aggregate of `scope` (group `level` for groups) covers when computed for `row`.
    // By default every scope covers all rows.
    virtual RowRange aggregateRows(AggregateScope scope, int level, int row) const;
};

} // namespace rt::expr
