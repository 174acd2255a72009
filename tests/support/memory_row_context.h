#pragma once

#include "runtime/expr/row_context.h"
#include "runtime/value/value.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace intl::test {

// Rows held in memory for expression tests and benchmarks: named columns, drop-down display
// texts, described properties, pages of a fixed size and groups of equal values in one column.
class MemoryRowContext : public rt::expr::RowContext
{
public:
    explicit MemoryRowContext(QStringList columnNames);

    void addRow(std::vector<rt::Value> values);
    void reserveRows(int count) { m_rows.reserve(count); }
    // The display text of each stored value (by its text) of a drop-down column.
    void setDisplayList(const QString &column, QHash<QString, QString> displayByValue);
    // What describe(path) answers; a path never set answers "!".
    void setProperty(const QString &path, const QString &value);
    void setCurrentRow(int row) { m_currentRow = row; }
    void setPageSize(int rows) { m_pageSize = rows; }
    // Consecutive rows with equal values in this column form one group.
    void setGroupColumn(const QString &column);

    std::optional<int> columnIndex(const QString &name) const override;
    int columnCount() const override { return int(m_names.size()); }
    rt::Value column(int row, int index) const override;
    int rowCount() const override { return int(m_rows.size()); }
    int currentRow() const override { return m_currentRow; }
    rt::Value lookupDisplay(int row, int index) const override;
    QString describe(const QString &path) const override;
    rt::expr::RowRange aggregateRows(rt::expr::AggregateScope scope, int level, int row) const override;

private:
    QStringList m_names;
    std::vector<std::vector<rt::Value>> m_rows;
    QHash<int, QHash<QString, QString>> m_displayLists;
    QHash<QString, QString> m_properties;
    int m_currentRow = 0;
    int m_pageSize = 0;
    int m_groupColumn = 0;
};

} // namespace intl::test
