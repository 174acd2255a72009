// Filter, sort, Find, computed fields and property expressions of a data store, through the
// expression language (runtime/expr). Expressions are parsed once and cached by their text.
#include "runtime/datastore/datastore.h"

#include <algorithm>

#include <QRegularExpression>

#include "runtime/datastore/data_store_rows.h"
#include "runtime/datastore/modify_parser.h"
#include "runtime/datastore/sort_keys.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/sort_spec.h"

namespace rt {

// Returns null for a blank text and for one that does not parse; callers decide which of the two
// is acceptable. The shared pointer lets a holder such as m_filterExpression outlive a clearing of
// the cache.
std::shared_ptr<const expr::Expression> DataStore::expressionOf(const QString &text) const
{
    if (text.trimmed().isEmpty())
        return nullptr;
    const auto cached = m_expressions.constFind(text);
    if (cached != m_expressions.constEnd())
        return *cached;
    const DataStoreRows names(*this, m_rows.buffer(Buffer::Primary));
    auto parsed = expr::parse(text, nullptr, &names);
    // A failed parse is stored too, as null, so the same bad text is not parsed again until
    // propertiesChanged empties the cache.
    m_expressions.insert(text, parsed);
    return parsed;
}

bool DataStore::checkFilter(const QString &expression) const
{
    // Blank is valid because it means no filter. checkPropertyExpression differs here: it refuses
    // a value whose expression part is blank.
    return expression.trimmed().isEmpty() || expressionOf(expression) != nullptr;
}

bool DataStore::checkSortSpec(const QString &spec) const
{
    const DataStoreRows names(*this, m_rows.buffer(Buffer::Primary));
    return expr::SortSpec::parse(spec, nullptr, &names).has_value();
}

bool DataStore::checkPropertyExpression(const QString &value) const
{
    return expressionOf(splitPropertyValue(value).expression) != nullptr;
}

// Must run after every change to the layout or to the stored filter and sort texts. Modify only
// writes m_filter and m_sort; the parsed forms that applyFilter and applySort use are made here.
// The rows themselves stay as they are until Filter or Sort is called.
void DataStore::propertiesChanged()
{
    // Code-table lookups compare their version with this number, so the next lookupOf rebuilds
    // them.
    ++m_propertiesVersion;
    rebuildIndexes();
    // a created or destroyed computed field renumbers the names expressions resolved
    m_expressions.clear();
    // If the text no longer parses, say because its computed field was destroyed, this becomes
    // null and applyFilter lets all rows pass, while m_filter keeps the text.
    m_filterExpression = expressionOf(m_filter);
    const DataStoreRows names(*this, m_rows.buffer(Buffer::Primary));
    const auto spec = expr::SortSpec::parse(m_sort, nullptr, &names);
    m_sortSpec = spec && !spec->isEmpty() ? std::make_shared<const expr::SortSpec>(*spec) : nullptr;
    syncChildren();
}

// ---- filter ----

int DataStore::SetFilter(const QString &expression)
{
    // Only the expression is set; the rows move when Filter is called. A text that does not parse
    // returns -1 and leaves the former filter in force.
    if (expression.trimmed().isEmpty()) {
        m_filter.clear();
        m_filterExpression.reset();
        return 1;
    }
    auto parsed = expressionOf(expression);
    if (!parsed)
        return -1;
    m_filter = expression;
    m_filterExpression = std::move(parsed);
    return 1;
}

int DataStore::Filter()
{
    // Rows still to come are read first so that they are filtered as well. The current row is
    // clamped after the primary buffer may have shrunk, and the signal goes out last, when the
    // buffers and the current row agree.
    readAllRows();
    applyFilter();
    clampCurrentRow();
    touched();
    emit rowsChanged();
    return 1;
}

// Joins both buffers and deals the rows out again. With A, B, C in primary and D filtered out, a
// filter that B and D pass leaves primary as B, D and the filter buffer as A, C.
void DataStore::applyFilter()
{
    std::vector<RowId> &primary = m_rows.buffer(Buffer::Primary);
    std::vector<RowId> &filtered = m_rows.buffer(Buffer::Filter);
    // rows that pass keep their order, those coming back from the filter buffer follow them
    std::vector<RowId> all;
    all.reserve(primary.size() + filtered.size());
    all.insert(all.end(), primary.begin(), primary.end());
    all.insert(all.end(), filtered.begin(), filtered.end());
    primary.clear();
    filtered.clear();
    if (!m_filterExpression) {
        primary = std::move(all);
        return;
    }
    const DataStoreRows rows(*this, all);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Row numbers count from 1 in the joined list, not in the buffer a row came from: D in the
        // example above is tested as row 4.
        if (m_filterExpression->isTrueFor(rows, int(i) + 1))
            primary.push_back(all[i]);
        else
            filtered.push_back(all[i]);
    }
}

// ---- sort ----

int DataStore::SetSort(const QString &spec)
{
    const DataStoreRows names(*this, m_rows.buffer(Buffer::Primary));
    const auto parsed = expr::SortSpec::parse(spec, nullptr, &names);
    if (!parsed)
        return -1;
    m_sort = spec.trimmed().isEmpty() ? QString() : spec;
    // A blank spec parses to no keys and is held as null, at which applySort returns at once and
    // keeps the present order.
    m_sortSpec = parsed->isEmpty() ? nullptr : std::make_shared<const expr::SortSpec>(*parsed);
    return 1;
}

// Sorting does not change the number of rows, so unlike Filter it has no current row to clamp.
int DataStore::Sort()
{
    readAllRows();
    applySort();
    touched();
    emit rowsChanged();
    return 1;
}

// Each key takes the cheapest of three ways: coded texts, whole numbers read from the cells, or
// the expression evaluated for each row. They are added in the order of the sort spec.
void DataStore::applySort()
{
    if (!m_sortSpec)
        return;
    std::vector<RowId> &primary = m_rows.buffer(Buffer::Primary);
    const DataStoreRows rows(*this, primary);
    // each row's keys are evaluated once; the sort then compares prepared keys only
    SortKeys keys(primary.size());
    for (const expr::SortKey &key : m_sortSpec->keys()) {
        if (addTextSortKey(keys, key.expression->text(), key.descending))
            continue;
        // a column of numbers, decimals or dates: its cells give whole numbers to compare
        const int column = columnNumber(key.expression->text().trimmed()) - 1;
        std::vector<std::int64_t> numbers;
        std::vector<bool> nulls;
        // A false answer means the cells of this column cannot be given as whole numbers, and the
        // key is evaluated below.
        if (column >= 0 && m_rows.cells().orderKeys(primary, column, numbers, nulls)) {
            keys.addWholeNumbers(std::move(numbers), std::move(nulls), key.descending);
            continue;
        }
        std::vector<Value> values;
        values.reserve(primary.size());
        for (std::size_t i = 0; i < primary.size(); ++i)
            values.push_back(key.expression->evaluate(rows, int(i) + 1));
        keys.addValues(std::move(values), key.descending);
    }
    // order holds old positions: for rows a, b, c the order 2, 0, 1 gives c, a, b. The result goes
    // to a new vector because primary is still being read.
    const std::vector<std::size_t> order = keys.order();
    std::vector<RowId> sorted(primary.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        sorted[i] = primary[order[i]];
    primary = std::move(sorted);
}

// The two keys the grids sort by most, a text column and LookUpDisplay of a text column, made once
// per distinct text of the column: the same order as evaluating them, without a value per row.
bool DataStore::addTextSortKey(SortKeys &keys, const QString &expression, bool descending) const
{
    // Only a bare column name as the argument matches, so "LookUpDisplay( city )" captures city.
    // For a longer expression the whole text is tried as a column name, fails, and the key is left
    // to applySort.
    static const QRegularExpression lookup(QStringLiteral("^lookupdisplay\\s*\\(\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*\\)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString text = expression.trimmed();
    const QRegularExpressionMatch match = lookup.match(text);
    const int column = columnNumber(match.hasMatch() ? match.captured(1) : text) - 1;
    // Returning before anything is added to keys matters: applySort then adds this same key in
    // another way.
    if (column < 0 || !m_rows.cells().isText(column))
        return false;
    const CellStore &cells = m_rows.cells();
    const std::vector<RowId> &primary = m_rows.buffer(Buffer::Primary);
    // each distinct text the rows hold is made once; the rows keep the column's numbers of them
    std::vector<QString> distinct(cells.textCodeCount(column));
    std::vector<bool> made(distinct.size(), false);
    std::vector<std::uint32_t> codes(primary.size(), 0);
    std::vector<bool> nulls(primary.size(), false);
    // the display text of each row, as LookUpDisplay gives it: never null, the stored text when
    // the list does not hold the value; looked up once per distinct stored text
    const int control = match.hasMatch() ? m_columnControls.value(column, -1) : -1;
    const Lookup *table = control >= 0 ? lookupOf(control) : nullptr;
    // One past the last real code. With three distinct texts the codes run 0 to 2 and null cells
    // take 3, for which an empty text is appended to textOfCode below.
    const auto emptyCode = std::uint32_t(distinct.size());   // LookUpDisplay of a null cell
    for (std::size_t i = 0; i < primary.size(); ++i) {
        if (cells.isNull(primary[i], column)) {
            // For the plain column a null cell sorts as null; for LookUpDisplay it sorts as an
            // empty text.
            nulls[i] = !match.hasMatch();
            codes[i] = emptyCode;
            continue;
        }
        const std::uint32_t code = cells.textCode(primary[i], column);
        codes[i] = code;
        if (!made[code]) {
            made[code] = true;
            distinct[code] = cells.textOfCode(column, code);
            // Null cells were dealt with above, so a null string here stands for a stored empty
            // text and must not pass for a missing one.
            if (distinct[code].isNull())
                distinct[code] = QLatin1String("");
            if (table) {
                const Value value(distinct[code]);
                const auto found = table->displayByKey.find(lookupKey(value.convertedTo(table->keyType)));
                if (found != table->displayByKey.end())
                    distinct[code] = found->second;
            }
        }
    }
    // These are views into distinct, which must not be changed or resized from here on.
    std::vector<QStringView> textOfCode(distinct.begin(), distinct.end());
    textOfCode.push_back(QStringView(u""));
    keys.addCodedTexts(std::move(codes), textOfCode, std::move(nulls), descending);
    return true;
}

// ---- find ----

long DataStore::Find(const QString &expression, long start, long end)
{
    // A blank expression also gives -1, since expressionOf returns null for it.
    const auto parsed = expressionOf(expression);
    if (!parsed)
        return -1;
    readAllRows();
    const long count = RowCount();
    if (count == 0 || start < 1)
        start = std::max(start, 1L);
    end = std::min(end, count);
    const DataStoreRows rows(*this, m_rows.buffer(Buffer::Primary));
    // A start beyond the end searches backwards: from 6 to 1 the rows are tried as 6, 5, 4 and so
    // on, and the first hit is returned.
    if (start <= end) {
        for (long r = start; r <= end; ++r) {
            if (parsed->isTrueFor(rows, int(r)))
                return r;
        }
    } else {
        for (long r = std::min(start, count); r >= std::max(end, 1L); --r) {
            if (parsed->isTrueFor(rows, int(r)))
                return r;
        }
    }
    // 0 means that no row matched, which includes a store without rows; -1 is kept for a bad
    // expression.
    return 0;
}

// ---- computed fields and property expressions ----

Value DataStore::computedValue(const QString &name, long row) const
{
    const int object = m_object.objectIndex(name);
    if (object < 0 || m_object.objects[object].kind != ObjectKind::Compute)
        return Value();
    const auto parsed = expressionOf(m_object.objects[object].prop(QStringLiteral("expression")));
    if (!parsed)
        return Value();
    const DataStoreRows rows(*this, m_rows.buffer(Buffer::Primary));
    // Row 0 is evaluated as row 1 when the store has rows; in an empty store it stays 0.
    return parsed->evaluate(rows, int(row == 0 && RowCount() > 0 ? 1 : row));
}

// Gives a property's value for one row. An unknown object answers "!", as Describe does.
QString DataStore::evaluateProperty(const QString &object, const QString &property, long row) const
{
    const int index = m_object.objectIndex(object);
    if (index < 0)
        return QStringLiteral("!");
    const QString raw = m_object.objects[index].prop(property.toLower());
    const PropertyValue value = splitPropertyValue(raw);
    // Without an expression the value is the same for each row, and Describe supplies it.
    if (value.expression.isEmpty())
        return Describe(object + QLatin1Char('.') + property);
    const auto parsed = expressionOf(value.expression);
    if (!parsed)
        return value.defaultValue;
    const DataStoreRows rows(*this, m_rows.buffer(Buffer::Primary));
    const Value v = parsed->evaluate(rows, int(row));
    // The default part covers both an expression that does not parse and one that gives null for
    // this row.
    if (v.isNull())
        return value.defaultValue;
    return v.isNumeric() ? decimalToPlainString(v.toDecimal()) : v.toString();
}

void DataStore::setPageRows(long first, long last)
{
    m_pageFirst = first;
    m_pageLast = last;
}

} // namespace rt
