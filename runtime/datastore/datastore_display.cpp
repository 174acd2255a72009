// What a cell shows: drop-down lists (one child data store per drop-down column control, shared
// by all rows), the display texts of drop-down and code-table columns, and display formats.
#include "runtime/datastore/datastore.h"

#include "runtime/format/format.h"

namespace rt {

namespace {

// Tests the object kind first, so an edit.style set on anything but a column never makes a list.
// prepareLookups and syncChildren both go by this test, which keeps the entries marked DropDown
// the same ones that get a child.
bool isDropDown(const LayoutObject &o)
{
    return o.kind == ObjectKind::Column
        && o.prop(QStringLiteral("edit.style")).compare(QLatin1String("dddw"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The same key for equal values of different types: a city number held as text "5" in one
// column finds the number 5 of the list's data column.
QString DataStore::lookupKey(const Value &v)
{
    // A null string compares equal to the key of an empty text, so callers must keep nulls out:
    // lookupOf skips list rows whose data cell is null, and cells that are null are not looked up.
    if (v.isNull())
        return QString();
    if (v.isNumeric())
        return decimalToPlainString(v.toDecimal());
    // Qt::ISODate does not depend on the locale and carries no milliseconds, so two date-times
    // that differ only in those share a key.
    switch (v.type()) {
    case ValueType::Date: return v.toDate().toString(Qt::ISODate);
    case ValueType::DateTime: return v.toDateTime().toString(Qt::ISODate);
    case ValueType::Time: return v.toTime().toString(Qt::ISODate);
    default: return v.toString();
    }
}

void DataStore::prepareLookups()
{
    // Entries sit at the same positions as m_object.objects, which is the index lookupOf takes.
    // Starting afresh also drops the cached texts and the child pointers, so syncChildren has to
    // run afterwards or drop-down columns show their stored values.
    m_lookups.assign(std::size_t(m_object.objects.size()), Lookup());
    for (int i = 0; i < m_object.objects.size(); ++i) {
        const LayoutObject &o = m_object.objects[i];
        if (o.kind != ObjectKind::Column)
            continue;
        // A drop-down column that also has "values" uses its child list; the code table is
        // ignored.
        if (isDropDown(o))
            m_lookups[std::size_t(i)].source = Lookup::Source::DropDown;
        else if (!o.prop(QStringLiteral("values")).isEmpty())
            m_lookups[std::size_t(i)].source = Lookup::Source::CodeTable;
    }
}

// Builds the new set of children beside the old one. A child whose list name is unchanged moves
// over with its rows, so a Modify elsewhere does not lose a retrieved list. m_lookups must already
// have one entry per layout object.
void DataStore::syncChildren()
{
    std::map<QString, std::unique_ptr<DataStore>> kept;
    for (int i = 0; i < m_object.objects.size(); ++i) {
        const LayoutObject &o = m_object.objects[i];
        if (!isDropDown(o))
            continue;
        const QString list = o.prop(QStringLiteral("dddw.name")).trimmed();
        const QString key = o.name.toLower();
        auto existing = m_children.find(key);
        if (existing != m_children.end() && existing->second->dataObjectName().compare(list, Qt::CaseInsensitive) == 0) {
            kept[key] = std::move(existing->second);
        } else if (DataObjectRegistry::instance().contains(list)) {
            auto child = std::make_unique<DataStore>(list);
            // Without a transaction the child stays unconnected, and retrieveChildren passes it
            // over.
            if (m_transaction)
                child->SetTransObject(transObject());
            kept[key] = std::move(child);
        }
        const auto made = kept.find(key);
        // The pointer stays good when the map is moved, because only the unique_ptr moves and not
        // the store. A list name the registry does not hold leaves it null.
        m_lookups[std::size_t(i)].child = made == kept.end() ? nullptr : made->second.get();
    }
    // Children not carried over are destroyed here, and pointers that GetChild handed out for them
    // stop being valid.
    m_children = std::move(kept);
}

void DataStore::retrieveChildren()
{
    // argument-free lists fill themselves once; a list with arguments is retrieved by the window
    for (auto &[name, child] : m_children) {
        // A list whose retrieval brought no rows still has a RowCount of 0 and is retrieved again
        // on the next call.
        if (child->m_object.arguments.isEmpty() && child->RowCount() == 0 && child->transObject())
            child->Retrieve();
    }
}

// Uses the lower-cased control name, as syncChildren does for its keys. The store keeps ownership;
// null means there is no such drop-down column or its list is not registered.
DataStore *DataStore::GetChild(const QString &column)
{
    const auto it = m_children.find(column.trimmed().toLower());
    return it == m_children.end() ? nullptr : it->second.get();
}

// Returns the value-to-text table of one control, rebuilt only when the version it was made from
// has moved on: the child's m_version for a drop-down, m_propertiesVersion for a code table. Null
// tells the caller to show the stored value.
const DataStore::Lookup *DataStore::lookupOf(int control) const
{
    Lookup &lookup = m_lookups[std::size_t(control)];
    const LayoutObject &o = m_object.objects[control];
    switch (lookup.source) {
    case Lookup::Source::None:
        return nullptr;
    case Lookup::Source::DropDown: {
        if (!lookup.child)
            return nullptr;
        const DataStore &child = *lookup.child;
        if (lookup.version == child.m_version)
            return &lookup;
        lookup.displayByKey.clear();
        const int data = child.resolveColumn(o.prop(QStringLiteral("dddw.datacolumn")));
        const int display = child.resolveColumn(o.prop(QStringLiteral("dddw.displaycolumn")));
        // Cells are converted to this type before lookupKey, so both sides of the search are
        // written alike. When the data column is not found, the column's own type stands in and
        // the table stays empty.
        lookup.keyType = data >= 0 ? child.m_object.columns[data].type : m_object.columns[o.columnId - 1].type;
        if (data >= 0 && display >= 0) {
            // Only the child's primary buffer counts, so a row filtered out of the list gives no
            // display text.
            for (RowId row : child.m_rows.buffer(Buffer::Primary)) {
                if (child.m_rows.cells().isNull(row, data))
                    continue;
                // The first row wins among duplicates: with (1, North) and then (1, South), the
                // value 1 shows North.
                lookup.displayByKey.try_emplace(lookupKey(child.m_rows.cells().value(row, data)),
                                                child.m_rows.cells().text(row, display));
            }
        }
        lookup.version = child.m_version;
        return &lookup;
    }
    case Lookup::Source::CodeTable:
        break;
    }
    if (lookup.version == m_propertiesVersion)
        return &lookup;
    lookup.displayByKey.clear();
    lookup.keyType = m_object.columns[o.columnId - 1].type;
    for (const auto &[shown, data] : parseCodeTable(o.prop(QStringLiteral("values")))) {
        // Code-table data is text, so it takes the column's type first; for a number column the
        // entry "5" is then keyed like the cell value 5. The first of several equal entries is
        // kept.
        lookup.displayByKey.try_emplace(lookupKey(Value(data).convertedTo(lookup.keyType)), shown);
    }
    lookup.version = m_propertiesVersion;
    return &lookup;
}

QString DataStore::LookUpDisplay(const ColumnRef &column, long row) const
{
    const int c = resolveColumn(column);
    const auto id = rowId(row, Buffer::Primary);
    return c < 0 || !id ? QString() : lookupText(*id, c);
}

// Finds the control through m_columnControls, as the caller knows only the column; cellText
// already has the control and asks lookupOf directly. A column without a control, a null, or a
// value not in the list gives the plain text.
QString DataStore::lookupText(RowId row, int column) const
{
    const Value value = m_rows.cells().value(row, column);
    const int control = m_columnControls.value(column, -1);
    const Lookup *lookup = control >= 0 ? lookupOf(control) : nullptr;
    if (!lookup || value.isNull())
        return value.toString();
    const auto it = lookup->displayByKey.find(lookupKey(value.convertedTo(lookup->keyType)));
    return it == lookup->displayByKey.end() ? value.toString() : it->second;
}

QString DataStore::cellText(long row, const QString &object) const
{
    const int index = m_object.objectIndex(object);
    if (index < 0)
        return QString();
    const LayoutObject &o = m_object.objects[index];
    // An empty format and "[general]" mean the same: the value's own toString is used instead of
    // rt::format.
    QString format = o.prop(QStringLiteral("format"));
    bool general = format.isEmpty() || format.compare(QLatin1String("[general]"), Qt::CaseInsensitive) == 0;
    // a column edited through a mask and given no display format shows as its mask writes it
    if (general && o.kind == ObjectKind::Column
        && o.prop(QStringLiteral("edit.style")).compare(QLatin1String("editmask"), Qt::CaseInsensitive) == 0) {
        format = o.prop(QStringLiteral("editmask.mask"));
        general = format.trimmed().isEmpty();
    }
    switch (o.kind) {
    case ObjectKind::Column: {
        const auto id = rowId(row, Buffer::Primary);
        if (!id)
            return QString();
        const int column = o.columnId - 1;
        const Value value = m_rows.cells().value(*id, column);
        // A display text found here is returned as it is, without the display format. A value the
        // list does not hold falls through and is formatted like that of any other column.
        if (const Lookup *lookup = lookupOf(index); lookup && !value.isNull()) {
            const auto it = lookup->displayByKey.find(lookupKey(value.convertedTo(lookup->keyType)));
            if (it != lookup->displayByKey.end())
                return it->second;
        }
        return general ? value.toString() : rt::format(value, format);
    }
    case ObjectKind::Compute: {
        const Value value = computedValue(o.name, row);
        return general ? value.toString() : rt::format(value, format);
    }
    case ObjectKind::Text: case ObjectKind::Button: case ObjectKind::GroupBox:
        // The text may be an expression, so it is evaluated for this row.
        return evaluateProperty(o.name, QStringLiteral("text"), row);
    case ObjectKind::Line: case ObjectKind::Picture:
        break;
    }
    return QString();
}

} // namespace rt
