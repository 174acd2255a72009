#pragma once
// The rows an expression keeps over rows held in memory, as a filter keeps them: what the
// expression tests expect and what a data store's filter over the same values must keep.
#include "runtime/expr/expression.h"
#include "support/memory_row_context.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace intl::test {

// The rows (from 1) for which `filter`, parsed against `rows`, is true; a malformed filter fails
// the test and keeps none.
inline QList<int> rowsKeptBy(const MemoryRowContext &rows, const QString &filter)
{
    QString error;
    const auto expression = rt::expr::parse(filter, &error, &rows);
    EXPECT_TRUE(expression) << filter.toStdString() << ": " << error.toStdString();
    QList<int> kept;
    for (int row = 1; expression && row <= rows.rowCount(); ++row) {
        if (expression->isTrueFor(rows, row))
            kept.append(row);
    }
    return kept;
}

} // namespace intl::test
