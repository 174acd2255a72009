/*
 * Answers expression queries from a vector of rows, with rows and columns both counted from 1.
 * Column names are resolved to indexes through columnIndex(), and display lists and the group
 * column are stored by that index. Page and group ranges are worked out from the rows each time
 * they are asked for.
 */
#include "support/memory_row_context.h"

#include "runtime/value/builtins.h"

namespace intl::test {

MemoryRowContext::MemoryRowContext(QStringList columnNames) : m_names(std::move(columnNames)) {}

void MemoryRowContext::addRow(std::vector<rt::Value> values)
{
    // Every row gets exactly one value per column, padded or cut, so column() needs to check its
    // index only against columnCount().
    values.resize(m_names.size());
    m_rows.push_back(std::move(values));
}

void MemoryRowContext::setDisplayList(const QString &column, QHash<QString, QString> displayByValue)
{
    if (const std::optional<int> index = columnIndex(column))
        m_displayLists.insert(*index, std::move(displayByValue));
}

void MemoryRowContext::setProperty(const QString &path, const QString &value)
{
    m_properties.insert(path.toLower(), value);
}

void MemoryRowContext::setGroupColumn(const QString &column)
{
    // An unknown name leaves 0, which aggregateRows() takes as no grouping.
    m_groupColumn = columnIndex(column).value_or(0);
}

std::optional<int> MemoryRowContext::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return std::nullopt;
}

rt::Value MemoryRowContext::column(int row, int index) const
{
    if (row < 1 || row > rowCount() || index < 1 || index > columnCount())
        return rt::Value();
    return m_rows[row - 1][index - 1];
}

rt::Value MemoryRowContext::lookupDisplay(int row, int index) const
{
    const rt::Value stored = column(row, index);
    const auto list = m_displayLists.constFind(index);
    // A column without a list, or a null value, is left to the base class.
    if (list == m_displayLists.cend() || stored.isNull())
        return RowContext::lookupDisplay(row, index);
    // a value missing from the list shows as stored
    return rt::Value(list->value(rt::String(stored).toString(), rt::String(stored).toString()));
}

QString MemoryRowContext::describe(const QString &path) const
{
    return m_properties.value(path.toLower(), QStringLiteral("!"));
}

rt::expr::RowRange MemoryRowContext::aggregateRows(rt::expr::AggregateScope scope, int, int row) const
{
    using rt::expr::AggregateScope;
    if (scope == AggregateScope::Page && m_pageSize > 0) {
        // With pages of 10 rows, row 23 gives 22 / 10 * 10 + 1 = 21, so the page runs from 21 to
        // 30, or to the last row if that comes sooner.
        const int first = (row - 1) / m_pageSize * m_pageSize + 1;
        return {first, std::min(first + m_pageSize - 1, rowCount())};
    }
    if (scope == AggregateScope::Group && m_groupColumn > 0) {
        const rt::Value key = column(row, m_groupColumn);
        // The group grows outwards from the row and stops at the first differing neighbour, so
        // equal values further away form a group of their own.
        int first = row, last = row;
        while (first > 1 && column(first - 1, m_groupColumn) == key)
            --first;
        while (last < rowCount() && column(last + 1, m_groupColumn) == key)
            ++last;
        return {first, last};
    }
    return {1, rowCount()};
}

} // namespace intl::test
