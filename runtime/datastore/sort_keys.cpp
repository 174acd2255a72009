#include "runtime/datastore/sort_keys.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "runtime/datastore/text_hash.h"
#include "runtime/expr/operators.h"
#include "runtime/value/text_order.h"

namespace rt {

namespace {

template <typename T>
int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A text of codes and numbers (waybill, invoice and tax numbers): up to 16 characters among
// digits, spaces, "-", "." and "/" and letters of one case without accents. The collation orders
// such texts as the codes of their characters do, so each one's characters, packed from the
// first into two words (NUL after the last, below every one of them), order it by two numbers.
struct PlainText
{
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::uint32_t code = 0;

    bool operator<(const PlainText &other) const
    {
        return high != other.high ? high < other.high : low < other.low;
    }
    bool sameText(const PlainText &other) const { return high == other.high && low == other.low; }
};

constexpr unsigned kSmallLetters = 1;
constexpr unsigned kCapitalLetters = 2;

// False when `text` is not such a text; `cases` gathers the letters' cases seen.
bool packPlainText(QStringView text, PlainText &packed, unsigned &cases)
{
    if (text.size() > 16)
        return false;
    std::uint64_t words[2] = {0, 0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'a' && c <= u'z')
            cases |= kSmallLetters;
        else if (c >= u'A' && c <= u'Z')
            cases |= kCapitalLetters;
        else if (!(c >= u'0' && c <= u'9') && c != u' ' && c != u'-' && c != u'.' && c != u'/')
            return false;
        words[i / 8] |= std::uint64_t(c) << (8 * (7 - i % 8));
    }
    packed.high = words[0];
    packed.low = words[1];
    // "a" before "B" in the collation, after it by the codes
    return cases != (kSmallLetters | kCapitalLetters);
}

} // namespace

void SortKeys::addTexts(std::vector<QStringView> texts, std::vector<bool> nulls, bool descending)
{
    Key key;
    key.descending = descending;
    key.nulls = std::move(nulls);
    rankTexts(key, texts);
    m_keys.push_back(std::move(key));
}

void SortKeys::addCodedTexts(std::vector<std::uint32_t> codes, const std::vector<QStringView> &textOfCode,
                             std::vector<bool> nulls, bool descending)
{
    Key key;
    key.descending = descending;
    key.nulls = std::move(nulls);
    rankCodes(key, codes, textOfCode);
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
    if (allText) {
        std::vector<QStringView> texts;
        texts.reserve(m_rows);
        for (const Value &v : key.values)
            texts.push_back(v.textView());
        rankTexts(key, texts);
        key.values.clear();
        m_keys.push_back(std::move(key));
        return;
    }
    key.kind = (allWhole || allDouble) ? Kind::Number
        : allExact ? Kind::Decimal
        : allDates ? Kind::Whole
                   : Kind::Other;
    for (std::size_t row = 0; row < m_rows; ++row) {
        const Value &v = key.values[row];
        switch (key.kind) {
        case Kind::Number: key.numbers.push_back(v.toDouble()); break;
        case Kind::Decimal: key.decimals.push_back(v.toDecimal()); break;
        case Kind::Whole: key.wholes.push_back(v.isNull() ? 0 : v.toDate().toJulianDay()); break;
        case Kind::Rank: case Kind::Other: break;
        }
    }
    m_keys.push_back(std::move(key));
}

// A text key is numbered in order once per distinct text, whatever their number, so that the
// sort compares two numbers instead of two texts, and each distinct text is collated once.
void SortKeys::rankTexts(Key &key, const std::vector<QStringView> &texts) const
{
    std::unordered_map<QStringView, std::uint32_t, TextHash, TextEqual> distinct;   // text -> code
    std::vector<std::uint32_t> codes(m_rows, 0);
    std::vector<QStringView> textOfCode;
    for (std::size_t row = 0; row < m_rows; ++row) {
        if (key.nulls[row])
            continue;
        const auto [at, added] = distinct.try_emplace(texts[row], std::uint32_t(textOfCode.size()));
        if (added)
            textOfCode.push_back(texts[row]);
        codes[row] = at->second;
    }
    rankCodes(key, codes, textOfCode);
}

void SortKeys::rankCodes(Key &key, const std::vector<std::uint32_t> &codes, const std::vector<QStringView> &textOfCode) const
{
    // only the texts some row holds are collated
    std::vector<bool> held(textOfCode.size(), false);
    for (std::size_t row = 0; row < m_rows; ++row) {
        if (!key.nulls[row])
            held[codes[row]] = true;
    }
    std::vector<std::uint32_t> rankOfCode;
    if (!rankPlainTexts(textOfCode, held, rankOfCode))
        rankCollated(textOfCode, held, rankOfCode);
    key.ranks.resize(m_rows, 0);
    for (std::size_t row = 0; row < m_rows; ++row) {
        if (!key.nulls[row])
            key.ranks[row] = rankOfCode[codes[row]];
    }
    key.kind = Kind::Rank;
}

// Texts of codes and numbers only, as a column of waybill numbers holds them: ranked by their
// characters' codes, with no collation key made.
bool SortKeys::rankPlainTexts(const std::vector<QStringView> &textOfCode, const std::vector<bool> &held,
                              std::vector<std::uint32_t> &rankOfCode)
{
    std::vector<PlainText> packed;
    packed.reserve(textOfCode.size());
    unsigned cases = 0;
    for (std::uint32_t code = 0; code < textOfCode.size(); ++code) {
        if (!held[code])
            continue;
        packed.emplace_back();
        packed.back().code = code;
        if (!packPlainText(textOfCode[code], packed.back(), cases))
            return false;
    }
    std::sort(packed.begin(), packed.end());
    rankOfCode.assign(textOfCode.size(), 0);
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < packed.size(); ++i) {
        if (i > 0 && !packed[i].sameText(packed[i - 1]))
            ++rank;
        rankOfCode[packed[i].code] = rank;
    }
    return true;
}

void SortKeys::rankCollated(const std::vector<QStringView> &textOfCode, const std::vector<bool> &held,
                            std::vector<std::uint32_t> &rankOfCode)
{
    std::vector<std::uint32_t> sorted;
    std::vector<QCollatorSortKey> collated;
    for (std::uint32_t code = 0; code < textOfCode.size(); ++code) {
        if (held[code]) {
            sorted.push_back(std::uint32_t(collated.size()));
            collated.push_back(textSortKey(textOfCode[code]));
        }
    }
    std::vector<std::uint32_t> codeOf;   // of each collated text
    codeOf.reserve(collated.size());
    for (std::uint32_t code = 0; code < textOfCode.size(); ++code) {
        if (held[code])
            codeOf.push_back(code);
    }
    // texts the collation holds equal still get one order, as compareTextsForSort gives them
    std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int order = collated[a].compare(collated[b]);
        return order != 0 ? order < 0 : textOfCode[codeOf[a]].compare(textOfCode[codeOf[b]], Qt::CaseSensitive) < 0;
    });
    // equal texts kept under several codes share one rank
    rankOfCode.assign(textOfCode.size(), 0);
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const std::uint32_t code = codeOf[sorted[i]];
        if (i > 0 && textOfCode[code] != textOfCode[codeOf[sorted[i - 1]]])
            ++rank;
        rankOfCode[code] = rank;
    }
}

SortKeys::Slot SortKeys::slotOf(const Key &key, std::size_t row) const
{
    Slot s;
    switch (key.kind) {
    case Kind::Rank: s.rank = key.ranks[row]; break;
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

// One key whose numbers span no more than a few times the rows (days, counts, ranks of texts):
// the rows are counted per number and laid out in one pass each, in the order they had.
bool SortKeys::countingSort(const std::vector<std::array<std::int64_t, 2>> &keys, std::vector<std::size_t> &rows) const
{
    if (keys.empty())
        return false;
    // nulls stand at the ends of the numbers' range: they get the places just outside it
    std::int64_t low = std::numeric_limits<std::int64_t>::max(), high = std::numeric_limits<std::int64_t>::min();
    for (const auto &k : keys) {
        if (k[0] != std::numeric_limits<std::int64_t>::min() && k[0] != std::numeric_limits<std::int64_t>::max()) {
            low = std::min(low, k[0]);
            high = std::max(high, k[0]);
        }
    }
    if (low > high) {
        low = 0;
        high = 0;
    }
    if (std::uint64_t(high) - std::uint64_t(low) > 4 * std::uint64_t(keys.size()))
        return false;
    const auto slot = [&](std::int64_t k) {
        if (k == std::numeric_limits<std::int64_t>::min())
            return std::size_t(0);
        if (k == std::numeric_limits<std::int64_t>::max())
            return std::size_t(high - low) + 2;
        return std::size_t(k - low) + 1;
    };
    std::vector<std::size_t> start(std::size_t(high - low) + 4, 0);
    for (const auto &k : keys)
        ++start[slot(k[0]) + 1];
    for (std::size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    rows.resize(keys.size());
    for (std::size_t row = 0; row < keys.size(); ++row)
        rows[start[slot(keys[row][0])]++] = row;
    return true;
}

// Keys of whole numbers or ranked texts, the commonest sorts (a date, an amount, a name, a date
// then an amount): each row's keys become numbers that put nulls first and follow the direction,
// and the rows sort as tuples of plain numbers, the row last so that equal keys keep their order.
template <std::size_t Keys>
bool SortKeys::orderByWholeKeys(std::vector<std::size_t> &rows) const
{
    if (m_keys.size() != Keys)
        return false;
    for (const Key &key : m_keys) {
        if (key.kind != Kind::Whole && key.kind != Kind::Rank)
            return false;
    }
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    std::vector<std::array<std::int64_t, Keys + 1>> tuples(m_rows);
    for (std::size_t k = 0; k < Keys; ++k) {
        const Key &key = m_keys[k];
        const bool ranked = key.kind == Kind::Rank;
        for (std::size_t row = 0; row < m_rows; ++row) {
            const std::int64_t v = ranked ? std::int64_t(key.ranks[row]) : key.wholes[row];
            if (!key.nulls[row] && (v <= lowest + 1 || v == highest))
                return false;   // no number left to stand for null
            // descending: the opposite number, and null the highest so that it comes last
            tuples[row][k] = key.nulls[row] ? (key.descending ? highest : lowest) : (key.descending ? -v : v);
        }
    }
    if constexpr (Keys == 1) {
        if (countingSort(tuples, rows))
            return true;
    }
    for (std::size_t row = 0; row < m_rows; ++row)
        tuples[row][Keys] = std::int64_t(row);
    std::sort(tuples.begin(), tuples.end());
    rows.resize(m_rows);
    for (std::size_t i = 0; i < m_rows; ++i)
        rows[i] = std::size_t(tuples[i][Keys]);
    return true;
}

std::vector<std::size_t> SortKeys::order() const
{
    std::vector<std::size_t> rows;
    if (orderByWholeKeys<1>(rows) || orderByWholeKeys<2>(rows))
        return rows;
    return m_keys.size() <= kInlineKeys ? orderByEntries() : orderByRows();
}

} // namespace rt
