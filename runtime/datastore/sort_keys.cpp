#include "runtime/datastore/sort_keys.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "runtime/datastore/text_hash.h"
#include "runtime/expr/operators.h"
#include "runtime/value/text_order.h"

namespace rt {

namespace {

int sign(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

template <typename T>
int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

void SortKeys::addTexts(std::vector<QStringView> texts, std::vector<bool> nulls, bool descending)
{
    Key key;
    key.kind = Kind::Text;
    key.descending = descending;
    key.texts = std::move(texts);
    key.nulls = std::move(nulls);
    rankTexts(key);
    m_keys.push_back(std::move(key));
}

void SortKeys::addWholeNumbers(std::vector<std::int64_t> numbers, std::vector<bool> nulls, bool descending)
{
    Key key;
    key.kind = Kind::Whole;
    key.descending = descending;
    key.wholes = std::move(numbers);
    key.nulls = std::move(nulls);
    m_keys.push_back(std::move(key));
}

void SortKeys::addValues(std::vector<Value> values, bool descending)
{
    Key key;
    key.descending = descending;
    key.values = std::move(values);
    bool allText = true, allWhole = true, allExact = true, allDouble = true, allDates = true;
    key.nulls.resize(m_rows);
    for (std::size_t row = 0; row < m_rows; ++row) {
        const Value &v = key.values[row];
        key.nulls[row] = v.isNull();
        if (v.isNull())
            continue;
        const ValueType t = v.type();
        const bool whole = t == ValueType::Integer || t == ValueType::Long || t == ValueType::ULong;
        allText = allText && t == ValueType::String;
        allWhole = allWhole && whole;
        allExact = allExact && (whole || t == ValueType::Decimal);
        allDouble = allDouble && t == ValueType::Double;
        allDates = allDates && t == ValueType::Date;
    }
    // the kinds compare as expr::compareForSort does: doubles when a double takes part, else
    // exact decimals (whole numbers are exact as doubles too)
    key.kind = allText ? Kind::Text
        : (allWhole || allDouble) ? Kind::Number
        : allExact ? Kind::Decimal
        : allDates ? Kind::Whole
                   : Kind::Other;
    for (std::size_t row = 0; row < m_rows; ++row) {
        const Value &v = key.values[row];
        switch (key.kind) {
        case Kind::Text: key.texts.push_back(v.textView()); break;
        case Kind::Number: key.numbers.push_back(v.toDouble()); break;
        case Kind::Decimal: key.decimals.push_back(v.toDecimal()); break;
        case Kind::Whole: key.wholes.push_back(v.isNull() ? 0 : v.toDate().toJulianDay()); break;
        case Kind::Rank: case Kind::Other: break;
        }
    }
    if (key.kind == Kind::Text)
        rankTexts(key);
    m_keys.push_back(std::move(key));
}

// A text key with few distinct values (a country name, a service) is numbered in order once,
// so that most comparisons compare two numbers instead of two texts.
void SortKeys::rankTexts(Key &key) const
{
    const std::size_t limit = m_rows / 8;
    std::unordered_map<QStringView, std::uint32_t, TextHash, TextEqual> distinct;   // text -> first appearance
    std::vector<std::uint32_t> first(m_rows, 0);
    for (std::size_t row = 0; row < m_rows; ++row) {
        if (key.nulls[row])
            continue;
        first[row] = distinct.try_emplace(key.texts[row], std::uint32_t(distinct.size())).first->second;
        if (distinct.size() > limit) {
            collateTexts(key);
            return;
        }
    }
    struct Distinct
    {
        QStringView text;
        std::uint32_t first;
        QCollatorSortKey collated;
    };
    std::vector<Distinct> sorted;
    sorted.reserve(distinct.size());
    for (const auto &[text, firstSeen] : distinct)
        sorted.push_back({text, firstSeen, textSortKey(text)});
    std::sort(sorted.begin(), sorted.end(), [](const Distinct &a, const Distinct &b) {
        const int order = a.collated.compare(b.collated);
        return order != 0 ? order < 0 : a.text.compare(b.text, Qt::CaseSensitive) < 0;
    });
    std::vector<std::uint32_t> rankOfFirst(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        rankOfFirst[sorted[i].first] = std::uint32_t(i);
    key.ranks.resize(m_rows, 0);
    for (std::size_t row = 0; row < m_rows; ++row) {
        if (!key.nulls[row])
            key.ranks[row] = rankOfFirst[first[row]];
    }
    key.kind = Kind::Rank;
}

void SortKeys::collateTexts(Key &key) const
{
    key.collated.reserve(m_rows);
    for (std::size_t row = 0; row < m_rows; ++row)
        key.collated.push_back(textSortKey(key.nulls[row] ? QStringView() : key.texts[row]));
}

SortKeys::Slot SortKeys::slotOf(const Key &key, std::size_t row) const
{
    Slot s;
    switch (key.kind) {
    case Kind::Rank: s.rank = key.ranks[row]; break;
    case Kind::Text: s.collated = &key.collated[row]; break;
    case Kind::Number: s.number = key.numbers[row]; break;
    case Kind::Decimal: s.decimal = &key.decimals[row]; break;
    case Kind::Whole: s.whole = key.wholes[row]; break;
    case Kind::Other: break;
    }
    return s;
}

int SortKeys::compareKey(std::size_t k, std::size_t rowA, const Slot *slotA, std::size_t rowB, const Slot *slotB) const
{
    const Key &key = m_keys[k];
    switch (key.kind) {
    case Kind::Rank: return threeWay(slotA->rank, slotB->rank);
    case Kind::Text: {
        const int order = slotA->collated->compare(*slotB->collated);
        // texts the collation holds equal still get one order, as compareTextsForSort gives them
        return order != 0 ? sign(order) : sign(key.texts[rowA].compare(key.texts[rowB], Qt::CaseSensitive));
    }
    case Kind::Whole: return threeWay(slotA->whole, slotB->whole);
    case Kind::Number: return threeWay(slotA->number, slotB->number);
    case Kind::Decimal: return threeWay(*slotA->decimal, *slotB->decimal);
    case Kind::Other: break;
    }
    return expr::compareForSort(key.values[rowA], key.values[rowB]);
}

// The keys of each row sit inside the array being sorted, so the comparisons read memory in the
// order the sort walks it instead of jumping between rows.
std::vector<std::size_t> SortKeys::orderByEntries() const
{
    std::vector<Entry> entries(m_rows);
    for (std::size_t row = 0; row < m_rows; ++row) {
        Entry &e = entries[row];
        e.row = std::uint32_t(row);
        e.nulls = 0;
        for (std::size_t k = 0; k < m_keys.size(); ++k) {
            if (m_keys[k].nulls[row])
                e.nulls |= 1U << k;
            else
                e.keys[k] = slotOf(m_keys[k], row);
        }
    }
    const auto less = [this](const Entry &a, const Entry &b) {
        for (std::size_t k = 0; k < m_keys.size(); ++k) {
            const bool nullA = (a.nulls >> k) & 1U, nullB = (b.nulls >> k) & 1U;
            const int order = nullA || nullB ? (nullA == nullB ? 0 : (nullA ? -1 : 1))
                                             : compareKey(k, a.row, &a.keys[k], b.row, &b.keys[k]);
            if (order != 0)
                return (m_keys[k].descending ? -order : order) < 0;
        }
        return a.row < b.row;   // equal keys keep their order: a stable sort without its moves
    };
    std::sort(entries.begin(), entries.end(), less);
    std::vector<std::size_t> rows(m_rows);
    for (std::size_t i = 0; i < m_rows; ++i)
        rows[i] = entries[i].row;
    return rows;
}

std::vector<std::size_t> SortKeys::orderByRows() const
{
    std::vector<std::size_t> rows(m_rows);
    std::iota(rows.begin(), rows.end(), std::size_t(0));
    const auto less = [this](std::size_t a, std::size_t b) {
        for (std::size_t k = 0; k < m_keys.size(); ++k) {
            const Key &key = m_keys[k];
            const bool nullA = key.nulls[a], nullB = key.nulls[b];
            int order = 0;
            if (nullA || nullB) {
                order = nullA == nullB ? 0 : (nullA ? -1 : 1);
            } else {
                const Slot slotA = slotOf(key, a), slotB = slotOf(key, b);
                order = compareKey(k, a, &slotA, b, &slotB);
            }
            if (order != 0)
                return (key.descending ? -order : order) < 0;
        }
        return a < b;
    };
    std::sort(rows.begin(), rows.end(), less);
    return rows;
}

// One key of whole numbers, the commonest sort (a date, an amount): each row's key becomes one
// number that puts nulls first and follows the direction, and the pairs sort as plain numbers.
bool SortKeys::orderByOneWholeKey(std::vector<std::size_t> &rows) const
{
    if (m_keys.size() != 1 || m_keys[0].kind != Kind::Whole)
        return false;
    const Key &key = m_keys[0];
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    std::vector<std::pair<std::int64_t, std::uint32_t>> pairs(m_rows);
    for (std::size_t row = 0; row < m_rows; ++row) {
        const std::int64_t v = key.wholes[row];
        if (!key.nulls[row] && (v <= lowest + 1 || v == highest))
            return false;   // no number left to stand for null
        // descending: the opposite number, and null the highest so that it comes last
        const std::int64_t folded = key.nulls[row] ? (key.descending ? highest : lowest) : (key.descending ? -v : v);
        pairs[row] = {folded, std::uint32_t(row)};
    }
    std::sort(pairs.begin(), pairs.end());   // equal keys by row: the order they had
    rows.resize(m_rows);
    for (std::size_t i = 0; i < m_rows; ++i)
        rows[i] = pairs[i].second;
    return true;
}

std::vector<std::size_t> SortKeys::order() const
{
    std::vector<std::size_t> rows;
    if (orderByOneWholeKey(rows))
        return rows;
    return m_keys.size() <= kInlineKeys ? orderByEntries() : orderByRows();
}

} // namespace rt
