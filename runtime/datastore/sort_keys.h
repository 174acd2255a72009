#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QCollatorSortKey>
#include <QStringView>

#include "runtime/value/value.h"

namespace rt {

// The sort keys of many rows, each evaluated once and kept in the plainest form its values allow
// (ranks, numbers, days), so that sorting compares them without converting values at every
// comparison. Orders exactly as expr::SortSpec::compareKeyValues: nulls first ascending,
// texts as a Spanish reader looks them up (rt::compareTextsForSort), numbers by value.
class SortKeys
{
public:
    explicit SortKeys(std::size_t rows) : m_rows(rows) {}

    // A key of texts read in place.
    void addTexts(std::vector<QStringView> texts, std::vector<bool> nulls, bool descending);
    // A key of texts given as numbers of distinct texts (a column's codes): row r holds
    // textOfCode[codes[r]]. Equal texts may come under several numbers.
    void addCodedTexts(std::vector<std::uint32_t> codes, const std::vector<QStringView> &textOfCode,
                       std::vector<bool> nulls, bool descending);
    // A key of whole numbers that order as the values they stand for (days, counts of units).
    void addWholeNumbers(std::vector<std::int64_t> numbers, std::vector<bool> nulls, bool descending);
    // A key of any values.
    void addValues(std::vector<Value> values, bool descending);

    // The row order: rows that compare equal keep their order.
    std::vector<std::size_t> order() const;

private:
    enum class Kind { Rank, Number, Decimal, Whole, Other };

    struct Key
    {
        Kind kind = Kind::Other;
        bool descending = false;
        std::vector<bool> nulls;
        std::vector<std::uint32_t> ranks;   // texts, numbered in order
        std::vector<double> numbers;        // whole numbers and doubles
        std::vector<rt::Decimal> decimals;
        std::vector<std::int64_t> wholes;     // days, counts of units
        std::vector<Value> values;          // Number ties and Other
    };

    // One key of one row as the sort reads it, next to the row's other keys.
    union Slot
    {
        double number;
        const rt::Decimal *decimal;
        std::int64_t whole;
        std::uint32_t rank;
        Slot() : whole(0) {}
    };
    static constexpr std::size_t kInlineKeys = 3;
    struct Entry
    {
        std::uint32_t row;
        std::uint32_t nulls;   // bit k: key k is null
        Slot keys[kInlineKeys];
    };

    void rankTexts(Key &key, const std::vector<QStringView> &texts) const;
    void rankCodes(Key &key, const std::vector<std::uint32_t> &codes, const std::vector<QStringView> &textOfCode) const;
    // The rank of each code `held`, in the collation's order; equal texts share one. The first
    // serves texts of codes and numbers only (false otherwise), the second any texts.
    static bool rankPlainTexts(const std::vector<QStringView> &textOfCode, const std::vector<bool> &held,
                               std::vector<std::uint32_t> &rankOfCode);
    static void rankCollated(const std::vector<QStringView> &textOfCode, const std::vector<bool> &held,
                             std::vector<std::uint32_t> &rankOfCode);
    int compareKey(std::size_t k, std::size_t rowA, const Slot *slotA, std::size_t rowB, const Slot *slotB) const;
    Slot slotOf(const Key &key, std::size_t row) const;
    std::vector<std::size_t> orderByEntries() const;
    std::vector<std::size_t> orderByRows() const;
    template <std::size_t Keys>
    bool orderByWholeKeys(std::vector<std::size_t> &rows) const;
    bool countingSort(const std::vector<std::array<std::int64_t, 2>> &keys, std::vector<std::size_t> &rows) const;

    std::size_t m_rows;
    std::vector<Key> m_keys;
};

} // namespace rt
