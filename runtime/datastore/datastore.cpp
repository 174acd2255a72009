/*
 * Keeps the rows of a data object as lists of row ids, one list per buffer, over a shared table of
 * cells and statuses. Calls take 1-based row and column numbers, which rowId() and resolveColumn()
 * turn into an id and a 0-based index before the table is reached. Taking a declaration resets the
 * table and rebuilds the indexes, so it has to come before rows are inserted. Operations that move
 * rows then adjust the current row, bump the content version and emit rowsChanged, in that order,
 * so listeners see a settled state.
 */
#include "runtime/datastore/datastore.h"

#include <algorithm>

#include "runtime/sql/server_cursor.h"
#include "runtime/window/dialogs.h"

namespace rt {

DataStore::DataStore(QObject *parent) : QObject(parent) {}

DataStore::DataStore(const QString &dataObject, QObject *parent) : QObject(parent)
{
    // An unknown name is not reported from here: the store is simply left without columns, and
    // InsertRow then answers -1.
    setDataObject(dataObject);
}

// Defaulted here and not in the header, because the unique_ptr to ServerCursor needs the complete
// type to destroy it, and the header only forward-declares it.
DataStore::~DataStore() = default;

// ---- data object ----

int DataStore::setDataObject(const QString &name)
{
    if (name.trimmed().isEmpty()) {
        setDataObject(DataObject());
        return 1;
    }
    const auto found = DataObjectRegistry::instance().find(name.trimmed());
    // Nothing has been touched yet, so an unknown name leaves the previous data object and its
    // rows in place.
    if (!found)
        return -1;
    setDataObject(*found);
    return 1;
}

void DataStore::setDataObject(const DataObject &declaration)
{
    // Reading stops before the columns change; a batch arriving later would otherwise be stored
    // under a different column layout.
    stopReading();
    m_object = declaration;
    m_sort = declaration.sort;
    m_filter = declaration.filter;
    m_currentRow = 0;
    rebuildIndexes();
    QVector<ValueType> types;
    for (const ColumnDef &c : m_object.columns)
        types.append(c.type);
    m_rows.reset(types);
    // Arguments, parsed expressions and child lists all belong to the previous declaration.
    m_arguments.clear();
    m_expressions.clear();
    m_children.clear();
    propertiesChanged();
    touched();
    emit rowsChanged();
}

void DataStore::rebuildIndexes()
{
    m_columnIndex.clear();
    // Names that differ only in case share one entry, and the later column wins.
    for (int i = 0; i < m_object.columns.size(); ++i)
        m_columnIndex.insert(m_object.columns[i].name.toLower(), i);
    m_computes.clear();
    for (int i = 0; i < m_object.objects.size(); ++i) {
        if (m_object.objects[i].kind == ObjectKind::Compute)
            m_computes.append(i);
    }
    m_columnControls.clear();
    for (int c = 0; c < m_object.columns.size(); ++c)
        m_columnControls.append(m_object.controlOfColumn(c));
    prepareLookups();
}

int DataStore::columnNumber(const QString &name) const
{
    // A missing name gives -1 + 1 = 0, the legacy answer for no such column.
    return m_columnIndex.value(name.toLower(), -1) + 1;
}

int DataStore::resolveColumn(const ColumnRef &column) const
{
    if (column.byName())
        return m_columnIndex.value(column.name().toLower(), -1);
    const int n = column.number();
    // With 5 columns, number 3 gives index 2, while 0 and 6 give -1.
    return n >= 1 && n <= columnCount() ? n - 1 : -1;
}

const std::vector<RowId> *DataStore::rowsOf(Buffer buffer) const
{
    return &m_rows.buffer(buffer);
}

std::optional<RowId> DataStore::rowId(long row, Buffer buffer) const
{
    const std::vector<RowId> &rows = m_rows.buffer(buffer);
    // The lower bound is tested first, since a negative row cast to size_t would become a huge
    // number.
    if (row < 1 || std::size_t(row) > rows.size())
        return std::nullopt;
    return rows[std::size_t(row - 1)];
}

// ---- rows ----

Value DataStore::initialValue(int column) const
{
    const ColumnDef &c = m_object.columns[column];
    const QString initial = c.initial.trimmed();
    if (initial.isEmpty())
        return Value::null(c.type);
    if (initial.compare(QLatin1String("today"), Qt::CaseInsensitive) == 0
        || initial.compare(QLatin1String("today()"), Qt::CaseInsensitive) == 0) {
        // In a datetime column "today" means midnight of the current day, with no time of day.
        return c.type == ValueType::DateTime ? Value(QDateTime(QDate::currentDate(), QTime(0, 0)))
                                             : Value(QDate::currentDate());
    }
    if (initial.compare(QLatin1String("now"), Qt::CaseInsensitive) == 0
        || initial.compare(QLatin1String("now()"), Qt::CaseInsensitive) == 0) {
        return c.type == ValueType::Time ? Value(QTime::currentTime()) : Value(QDateTime::currentDateTime());
    }
    // initial literals use '.' as the decimal point, as in the declarations
    if (c.type == ValueType::Decimal || c.type == ValueType::Double) {
        // Text that does not parse as a plain decimal falls through to the general conversion
        // below.
        Decimal d;
        if (decimalFromPlainString(initial, d))
            return Value(d).convertedTo(c.type);
    }
    return Value(initial).convertedTo(c.type);
}

long DataStore::InsertRow(long row)
{
    // a row appended while rows are still to come would end up among them
    readAllRows();
    // The count is taken after the read above, because the rows it brings in move the end of the
    // buffer.
    std::vector<RowId> &primary = m_rows.buffer(Buffer::Primary);
    const long count = long(primary.size());
    if (row < 0 || row > count + 1 || m_object.columns.isEmpty())
        return -1;
    const RowId id = m_rows.newRow();
    for (int c = 0; c < columnCount(); ++c) {
        // Defaults go straight into the cells, not through setItem as a script's change does.
        // Columns without an initial value are left as newRow() made them.
        if (!m_object.columns[c].initial.isEmpty())
            m_rows.cells().setValue(id, c, initialValue(c));
    }
    // With 5 rows, 0 and 6 both append as row 6, while 3 puts the new row at 3 and pushes the old
    // row 3 to 4.
    const long at = (row == 0 || row == count + 1) ? count + 1 : row;
    primary.insert(primary.begin() + (at - 1), id);
    // Keeps the same record current: with row 4 current, an insert at 2 makes it row 5.
    if (m_currentRow >= at)
        ++m_currentRow;
    // a store without a current row gets one: DeleteRow(0) after Reset and InsertRow(0) deletes it
    clampCurrentRow();
    touched();
    emit rowsChanged();
    return at;
}

int DataStore::DeleteRow(long row)
{
    // Without a current row this is still 0, and the range check below answers -1.
    if (row == 0)
        row = m_currentRow;
    std::vector<RowId> &primary = m_rows.buffer(Buffer::Primary);
    if (row < 1 || std::size_t(row) > primary.size())
        return -1;
    const RowId id = primary[std::size_t(row - 1)];
    primary.erase(primary.begin() + (row - 1));
    // a row that was never stored leaves without a trace; a stored one waits in the delete
    // buffer for the next Update
    if (!m_rows.isNew(id))
        m_rows.buffer(Buffer::Delete).push_back(id);
    // Deleting above the current row shifts it up by one. Deleting the current row keeps the
    // number, so the following row becomes current; if it was the last of 3, the clamp brings it
    // to 2.
    if (m_currentRow > row)
        --m_currentRow;
    clampCurrentRow();
    touched();
    emit rowsChanged();
    return 1;
}

int DataStore::Reset()
{
    // the drop-down lists keep their rows: they belong to the columns, not to the rows
    stopReading();
    m_rows.clear();
    m_currentRow = 0;
    touched();
    emit rowsChanged();
    return 1;
}

int DataStore::ResetUpdate()
{
    m_rows.resetUpdate();
    return 1;
}

long DataStore::ModifiedCount() const
{
    long n = 0;
    // Rows hidden by the filter still count as pending changes; deleted ones are counted by
    // DeletedCount() instead.
    for (Buffer b : {Buffer::Primary, Buffer::Filter}) {
        for (RowId id : m_rows.buffer(b))
            n += m_rows.isModified(id) ? 1 : 0;
    }
    return n;
}

// Keeps the invariant that the current row is between 1 and the row count, or 0 when the primary
// buffer is empty.
void DataStore::clampCurrentRow()
{
    const long count = RowCount();
    if (m_currentRow > count)
        m_currentRow = count;
    if (m_currentRow < 1)
        m_currentRow = count > 0 ? 1 : 0;
}

int DataStore::SetRow(long row)
{
    // While a retrieve is still reading, RowCount() covers only the rows held so far, so a row yet
    // to arrive is refused.
    if (row < 1 || row > RowCount())
        return -1;
    m_currentRow = row;
    return 1;
}

int DataStore::SelectRow(long row, bool select)
{
    const std::vector<RowId> &primary = m_rows.buffer(Buffer::Primary);
    if (row == 0) {
        for (RowId id : primary)
            m_rows.setSelected(id, select);
        return 1;
    }
    const auto id = rowId(row, Buffer::Primary);
    if (!id)
        return -1;
    m_rows.setSelected(*id, select);
    return 1;
}

bool DataStore::IsSelected(long row) const
{
    const auto id = rowId(row, Buffer::Primary);
    return id && m_rows.isSelected(*id);
}

long DataStore::GetSelectedRow(long after) const
{
    const std::vector<RowId> &primary = m_rows.buffer(Buffer::Primary);
    // A 1-based row number is also the 0-based index of the row after it: after 3, the search
    // starts at index 3, which is row 4. Starting from 0 and passing each answer back in visits
    // the selected rows in order until 0 comes back.
    for (std::size_t i = std::size_t(std::max(after, 0L)); i < primary.size(); ++i) {
        if (m_rows.isSelected(primary[i]))
            return long(i) + 1;
    }
    return 0;
}

// ---- items ----

Value DataStore::item(long row, const ColumnRef &column, Buffer buffer, bool original, ValueType as) const
{
    const int c = resolveColumn(column);
    const auto id = rowId(row, buffer);
    // A bad row or column gives a typed null, which the caller cannot tell from a null cell.
    if (c < 0 || !id)
        return Value::null(as == ValueType::Any ? ValueType::String : as);
    const Value v = original ? m_rows.original(*id, c) : m_rows.cells().value(*id, c);
    return as == ValueType::Any ? v : v.convertedTo(as);
}

Value DataStore::GetItem(long row, const ColumnRef &column, Buffer buffer, bool original) const
{
    return item(row, column, buffer, original, ValueType::Any);
}

Value DataStore::GetItemString(long row, const ColumnRef &column, Buffer buffer, bool original) const
{
    return item(row, column, buffer, original, ValueType::String);
}

Value DataStore::GetItemNumber(long row, const ColumnRef &column, Buffer buffer, bool original) const
{
    return item(row, column, buffer, original, ValueType::Double);
}

Value DataStore::GetItemDecimal(long row, const ColumnRef &column, Buffer buffer, bool original) const
{
    return item(row, column, buffer, original, ValueType::Decimal);
}

Value DataStore::GetItemDate(long row, const ColumnRef &column, Buffer buffer, bool original) const
{
    return item(row, column, buffer, original, ValueType::Date);
}

Value DataStore::GetItemDateTime(long row, const ColumnRef &column, Buffer buffer, bool original) const
{
    return item(row, column, buffer, original, ValueType::DateTime);
}

Value DataStore::GetItemTime(long row, const ColumnRef &column, Buffer buffer, bool original) const
{
    return item(row, column, buffer, original, ValueType::Time);
}

int DataStore::SetItem(long row, const ColumnRef &column, const Value &value, Buffer buffer)
{
    const int c = resolveColumn(column);
    const auto id = rowId(row, buffer);
    if (c < 0 || !id)
        return -1;
    m_rows.setItem(*id, c, value);
    // Only the content version moves, so a view has to compare contentVersion() to notice the new
    // value.
    touched();
    return 1;
}

ItemStatus DataStore::GetRowStatus(long row, Buffer buffer) const
{
    const auto id = rowId(row, buffer);
    return id ? m_rows.rowStatus(*id) : ItemStatus::NotModified;
}

ItemStatus DataStore::GetItemStatus(long row, const ColumnRef &column, Buffer buffer) const
{
    // A reference by name also carries number 0, so byName() must be tested first or every named
    // column would be taken for the row.
    if (!column.byName() && column.number() == 0)
        return GetRowStatus(row, buffer);
    const int c = resolveColumn(column);
    const auto id = rowId(row, buffer);
    if (c < 0 || !id)
        return ItemStatus::NotModified;
    // Columns know only these two statuses; whether the row is new is answered by GetRowStatus().
    return m_rows.isColumnModified(*id, c) ? ItemStatus::DataModified : ItemStatus::NotModified;
}

int DataStore::SetItemStatus(long row, const ColumnRef &column, Buffer buffer, ItemStatus status)
{
    const auto id = rowId(row, buffer);
    if (!id)
        return -1;
    // Read before any status is changed, since the branches below depend on what the row was.
    const bool isNew = m_rows.isNew(*id);
    if (!column.byName() && column.number() == 0) {
        switch (status) {
        case ItemStatus::NotModified:
            // the row's current values now count as the stored ones
            m_rows.markStored(*id);
            m_rows.setRowStatus(*id, ItemStatus::NotModified);
            break;
        case ItemStatus::New:
            m_rows.markStored(*id);
            m_rows.setRowStatus(*id, ItemStatus::New);
            break;
        case ItemStatus::NewModified:
            m_rows.setRowStatus(*id, ItemStatus::NewModified);
            break;
        case ItemStatus::DataModified:
            // A row that was never stored has nothing in the database to update, so it becomes
            // NewModified and stays an insert.
            if (isNew) {
                m_rows.setRowStatus(*id, ItemStatus::NewModified);
                break;
            }
            // a changed row with no changed column writes every updatable column
            m_rows.setRowStatus(*id, ItemStatus::DataModified);
            for (int c = 0; c < columnCount(); ++c) {
                if (m_object.columns[c].updatable)
                    m_rows.setColumnModified(*id, c, true);
            }
            break;
        }
        return 1;
    }
    const int c = resolveColumn(column);
    if (c < 0)
        return -1;
    if (status == ItemStatus::DataModified) {
        m_rows.setColumnModified(*id, c, true);
        m_rows.setRowStatus(*id, isNew ? ItemStatus::NewModified : ItemStatus::DataModified);
    } else if (status == ItemStatus::NotModified) {
        m_rows.setColumnModified(*id, c, false);
        // The row returns to NotModified only with its last changed column: with two changed,
        // clearing one leaves it DataModified and clearing the second resets it. A new row keeps
        // its status either way.
        if (!isNew && !m_rows.anyColumnModified(*id))
            m_rows.setRowStatus(*id, ItemStatus::NotModified);
    } else {
        return -1;   // New and NewModified describe rows, not columns
    }
    return 1;
}

// ---- errors ----

long DataStore::reportDbError(const DbError &error)
{
    // Handlers receive a reference they may write to, so they get a copy of the caller's error.
    // Directly connected handlers have run by the time emit returns, which is why returnValue can
    // be read right after it.
    DbError event = error;
    emit dberror(event);
    if (event.returnValue != 1)
        messageBox(QStringLiteral("Error de base de datos"), event.sqlerrtext, MessageIcon::StopSign);
    return event.returnValue;
}

} // namespace rt
