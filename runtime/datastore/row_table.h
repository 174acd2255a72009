#pragma once

#include <unordered_map>
#include <vector>

#include "runtime/datastore/cell_store.h"

namespace rt {

// The three buffers of a data store.
enum class Buffer { Primary = 0, Filter = 1, Delete = 2 };

// Row and item status, with the legacy meanings: a New row was inserted and never touched, a
// NewModified row was inserted and then given a value, a DataModified row was retrieved and changed.
enum class ItemStatus { NotModified, DataModified, New, NewModified };

// The rows of a data store: cells, the three buffers of row ids, the status of each row and
// column, the selection flag and, for changed retrieved rows only, the original values.
class RowTable
{
public:
    void reset(const QVector<ValueType> &types);   // new column layout, no rows
    void clear();                                   // no rows, same layout

    CellStore &cells() { return m_cells; }
    const CellStore &cells() const { return m_cells; }
    std::vector<RowId> &buffer(Buffer b) { return m_buffers[int(b)]; }
    const std::vector<RowId> &buffer(Buffer b) const { return m_buffers[int(b)]; }

    RowId newRow();                      // status New, in no buffer yet
    // Rows [first, cells().rowCount()) read by a retrieve: NotModified, appended to the primary buffer.
    void adoptRetrieved(RowId first);
    // Doubles the primary buffer when `rows` more would not fit: true when it did. The buffer is
    // one array, and copying a large one is a pause of its own, best not added to a batch's.
    bool makeRoomToAdopt(std::size_t rows);

    ItemStatus rowStatus(RowId row) const { return ItemStatus(m_flags[row] & kStatusMask); }
    void setRowStatus(RowId row, ItemStatus status);
    bool isNew(RowId row) const;
    bool isModified(RowId row) const;    // DataModified or NewModified
    bool isColumnModified(RowId row, int column) const;
    void setColumnModified(RowId row, int column, bool modified);
    bool anyColumnModified(RowId row) const;

    // A script or user value: records the original of a retrieved row and marks the status.
    // A value a retrieved row already holds in an unchanged column marks nothing; a changed
    // column set back to the value read is unchanged again (the row too, when it was the last).
    void setItem(RowId row, int column, const Value &value);
    // The value the row had when it was retrieved (or last saved), else the current value.
    Value original(RowId row, int column) const;
    // Forgets originals and column flags: the row's current values count as stored.
    void markStored(RowId row);
    // After a successful save: every written row NotModified (untouched new rows stay new),
    // originals dropped, delete buffer emptied.
    void resetUpdate();

    bool isSelected(RowId row) const { return m_flags[row] & kSelected; }
    void setSelected(RowId row, bool on);

    std::size_t memoryUsage() const;

private:
    static constexpr std::uint8_t kStatusMask = 0x3;
    static constexpr std::uint8_t kSelected = 0x4;

    struct Change
    {
        std::vector<bool> modified;                  // by column
        std::vector<std::pair<int, Value>> originals;
    };

    Change &change(RowId row);
    bool holdsStored(RowId row, int column, const Value &value) const;
    bool setsBackToRead(RowId row, int column, const Value &value) const;

    CellStore m_cells;
    std::vector<RowId> m_buffers[3];
    ChunkedArray<std::uint8_t> m_flags;              // status and selection, by row id
    std::unordered_map<RowId, Change> m_changes;     // only rows with changed columns
};

} // namespace rt
