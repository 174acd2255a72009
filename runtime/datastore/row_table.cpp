#include "runtime/datastore/row_table.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>

namespace rt {

namespace {

// Rows from which emptying a store is worth asking the allocator to return memory.
constexpr RowId kLargeRowCount = 65536;

} // namespace

void RowTable::reset(const QVector<ValueType> &types)
{
    clear();
    m_cells = CellStore(types);
}

void RowTable::clear()
{
    const bool large = m_cells.rowCount() >= kLargeRowCount;
    // the arrays go with their room, not only their rows: a store emptied gives its memory back
    m_cells.clear();
    for (auto &b : m_buffers)
        std::vector<RowId>().swap(b);
    m_flags.clear();
    m_changes.clear();
#ifdef __GLIBC__
    // the allocator keeps large freed blocks for the process unless asked to hand them back
    if (large)
        malloc_trim(0);
#endif
}

RowId RowTable::newRow()
{
    const RowId row = m_cells.appendRow();
    m_flags.push_back(std::uint8_t(ItemStatus::New));
    return row;
}

void RowTable::adoptRetrieved(RowId first)
{
    const RowId end = m_cells.rowCount();
    m_flags.growTo(end, std::uint8_t(ItemStatus::NotModified));
    // grown by doubling: room made to fit each batch would copy the whole buffer every batch
    std::vector<RowId> &primary = buffer(Buffer::Primary);
    for (RowId r = first; r < end; ++r)
        primary.push_back(r);
}

bool RowTable::makeRoomToAdopt(std::size_t rows)
{
    std::vector<RowId> &primary = buffer(Buffer::Primary);
    if (primary.size() + rows <= primary.capacity())
        return false;
    primary.reserve(std::max(primary.capacity() * 2, primary.size() + rows));
    return true;
}

void RowTable::setRowStatus(RowId row, ItemStatus status)
{
    m_flags[row] = std::uint8_t((m_flags[row] & ~kStatusMask) | std::uint8_t(status));
}

bool RowTable::isNew(RowId row) const
{
    const ItemStatus s = rowStatus(row);
    return s == ItemStatus::New || s == ItemStatus::NewModified;
}

bool RowTable::isModified(RowId row) const
{
    const ItemStatus s = rowStatus(row);
    return s == ItemStatus::DataModified || s == ItemStatus::NewModified;
}

RowTable::Change &RowTable::change(RowId row)
{
    Change &c = m_changes[row];
    if (c.modified.empty())
        c.modified.resize(std::size_t(m_cells.columnCount()), false);
    return c;
}

bool RowTable::isColumnModified(RowId row, int column) const
{
    const auto it = m_changes.find(row);
    return it != m_changes.end() && it->second.modified[std::size_t(column)];
}

bool RowTable::anyColumnModified(RowId row) const
{
    const auto it = m_changes.find(row);
    return it != m_changes.end()
        && std::any_of(it->second.modified.begin(), it->second.modified.end(), [](bool m) { return m; });
}

void RowTable::setColumnModified(RowId row, int column, bool modified)
{
    if (!modified && m_changes.find(row) == m_changes.end())
        return;
    change(row).modified[std::size_t(column)] = modified;
}

bool RowTable::holdsStored(RowId row, int column, const Value &value) const
{
    const ItemStatus status = rowStatus(row);
    if (status != ItemStatus::NotModified && status != ItemStatus::DataModified)
        return false;
    if (isColumnModified(row, column))
        return false;
    const ValueType type = m_cells.type(column);
    const Value converted = value.isNull() || value.type() == type ? value : value.convertedTo(type);
    return m_cells.value(row, column) == converted;
}

bool RowTable::setsBackToRead(RowId row, int column, const Value &value) const
{
    if (rowStatus(row) != ItemStatus::DataModified || !isColumnModified(row, column))
        return false;
    const Change &c = m_changes.at(row);
    const auto read = std::find_if(c.originals.begin(), c.originals.end(),
                                   [column](const auto &o) { return o.first == column; });
    if (read == c.originals.end())
        return false;
    const ValueType type = m_cells.type(column);
    return read->second == (value.isNull() || value.type() == type ? value : value.convertedTo(type));
}

void RowTable::setItem(RowId row, int column, const Value &value)
{
    // Writing back what a retrieved row already holds changes nothing to save: the UPDATE would
    // otherwise write, and check, a column this window never changed.
    if (holdsStored(row, column, value))
        return;
    // Nor does a changed column set back to what was read: the stored value would stay as it is.
    if (setsBackToRead(row, column, value)) {
        m_cells.setValue(row, column, value);
        setColumnModified(row, column, false);
        if (!anyColumnModified(row))
            setRowStatus(row, ItemStatus::NotModified);
        return;
    }
    switch (rowStatus(row)) {
    case ItemStatus::New:
        setRowStatus(row, ItemStatus::NewModified);
        break;
    case ItemStatus::NotModified:
        setRowStatus(row, ItemStatus::DataModified);
        break;
    case ItemStatus::DataModified:
    case ItemStatus::NewModified:
        break;
    }
    Change &c = change(row);
    if (rowStatus(row) == ItemStatus::DataModified) {
        const bool known = std::any_of(c.originals.begin(), c.originals.end(),
                                       [column](const auto &o) { return o.first == column; });
        if (!known)
            c.originals.emplace_back(column, m_cells.value(row, column));
    }
    c.modified[std::size_t(column)] = true;
    m_cells.setValue(row, column, value);
}

Value RowTable::original(RowId row, int column) const
{
    const auto it = m_changes.find(row);
    if (it != m_changes.end()) {
        for (const auto &[c, v] : it->second.originals) {
            if (c == column)
                return v;
        }
    }
    return m_cells.value(row, column);
}

void RowTable::markStored(RowId row)
{
    m_changes.erase(row);
}

void RowTable::resetUpdate()
{
    m_changes.clear();
    for (Buffer b : {Buffer::Primary, Buffer::Filter}) {
        for (RowId row : buffer(b)) {
            // a row inserted and never touched was not written: it stays a new row, so that a
            // value given to it later inserts it rather than updating a row that does not exist
            if (rowStatus(row) != ItemStatus::New)
                setRowStatus(row, ItemStatus::NotModified);
        }
    }
    buffer(Buffer::Delete).clear();
}

void RowTable::setSelected(RowId row, bool on)
{
    if (on)
        m_flags[row] |= kSelected;
    else
        m_flags[row] &= std::uint8_t(~kSelected);
}

std::size_t RowTable::memoryUsage() const
{
    std::size_t total = m_cells.memoryUsage() + m_flags.memoryUsage();
    for (const auto &b : m_buffers)
        total += b.capacity() * sizeof(RowId);
    // a hash node per changed row with its flags and originals
    total += m_changes.size() * (sizeof(Change) + 64 + std::size_t(m_cells.columnCount()) / 8);
    return total;
}

} // namespace rt
