// The store's arrays kept in chunks: every value found again on both sides of a chunk's edge,
// after a value widens a chunk, after a set, a scale and giving back the room left over.
#include "runtime/datastore/cell_store.h"
#include "runtime/datastore/chunked_array.h"
#include "runtime/datastore/packed_ints.h"
#include "runtime/value/value.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using rt::Value;
using rt::ValueType;

namespace {

constexpr std::size_t kChunk = rt::chunks::kChunkValues;

// Values that differ at every index and need one, two then four bytes as the index grows.
std::int64_t numberAt(std::size_t i)
{
    return std::int64_t(i) * 3 - 100;
}

} // namespace

TEST(PackedInts, KeepsEveryValueAcrossChunkEdgesWhenAChunkWidensIsSetScaledAndShrunk)
{
    rt::PackedInts ints;
    const std::size_t count = 2 * kChunk + 70;
    // wider than every chunk's width so far, late in the second chunk and first in the third
    std::map<std::size_t, std::int64_t> wide = {{kChunk + kChunk / 2, std::int64_t(1) << 40},
                                                {2 * kChunk, -(std::int64_t(1) << 35)}};
    std::vector<std::int64_t> expected(count);
    for (std::size_t i = 0; i < count; ++i) {
        expected[i] = wide.count(i) ? wide[i] : numberAt(i);
        ints.push_back(expected[i]);
    }
    const auto expectAll = [&](const char *step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(ints.size(), expected.size());
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (ints[i] != expected[i] && wrong++ < 5)
                ADD_FAILURE() << "value " << i << ": " << ints[i] << ", expected " << expected[i];
        }
    };
    expectAll("appended");

    // the last value of a chunk and the first of the next, each set wider than its chunk
    for (const std::size_t i : {kChunk - 1, kChunk, 2 * kChunk - 1}) {
        expected[i] = -(std::int64_t(1) << 50) + std::int64_t(i);
        ints.set(i, expected[i]);
    }
    expectAll("set at the edges");

    ints.scale(1000);
    for (std::int64_t &v : expected)
        v *= 1000;
    expectAll("scaled");

    ints.shrinkToFit();
    for (std::size_t i = count; i < 3 * kChunk + 3; ++i) {
        expected.push_back(numberAt(i));
        ints.push_back(expected.back());
    }
    expectAll("shrunk, then appended to");
}

// Each kind of column over two chunk edges: nulls every third row, a decimal that raises the
// column's places in the second chunk, texts (distinct and repeated) whose characters cross the
// edges of their own chunks while the table that finds them grows.
TEST(CellStore, KeepsEveryCellAcrossChunkEdges)
{
    rt::CellStore cells({ValueType::Long, ValueType::Decimal, ValueType::Double, ValueType::String, ValueType::String});
    const std::size_t rows = 2 * kChunk + 40;
    const auto cellAt = [](std::size_t row, int column) -> Value {
        if (row % 3 == 1)
            return Value();
        switch (column) {
        case 0: return std::int32_t(numberAt(row));
        case 1: return Value(row == kChunk + 10 ? rt::Decimal("0.125") : rt::Decimal(std::int64_t(row)));
        case 2: return double(row) / 4;
        case 3: return QStringLiteral("Calle %1 Nº %2").arg(row).arg(row * 7);
        default: return QStringLiteral("cliente %1").arg(row / 5);
        }
    };
    for (std::size_t row = 0; row < rows; ++row) {
        for (int c = 0; c < cells.columnCount(); ++c)
            cells.appendValue(c, cellAt(row, c));
        cells.finishRow();
    }
    std::map<std::pair<std::size_t, int>, Value> set;   // cells set after the retrieve
    const auto expectAll = [&](const char *step) {
        SCOPED_TRACE(step);
        std::size_t wrong = 0;
        for (std::size_t row = 0; row < rows; ++row) {
            for (int c = 0; c < cells.columnCount(); ++c) {
                const auto setHere = set.find({row, c});
                const Value expected = setHere == set.end() ? cellAt(row, c) : setHere->second;
                const Value held = cells.value(rt::RowId(row), c);
                const bool same = expected.isNull() ? held.isNull() : held == expected;
                if (!same && wrong++ < 5)
                    ADD_FAILURE() << "row " << row << " column " << c << ": " << held.toString().toStdString()
                                  << ", expected " << expected.toString().toStdString();
            }
        }
    };
    expectAll("appended");
    // each distinct text numbered once, those across the end of a chunk of characters too
    std::set<QString> distinct[2];
    for (std::size_t row = 0; row < rows; ++row) {
        for (int c : {3, 4}) {
            if (const Value v = cellAt(row, c); !v.isNull())
                distinct[c - 3].insert(v.toString());
        }
    }
    EXPECT_EQ(cells.textCodeCount(3), distinct[0].size());
    EXPECT_EQ(cells.textCodeCount(4), distinct[1].size());
    EXPECT_EQ(cells.textCode(kChunk + 5, 4), cells.textCode(kChunk + 8, 4));

    // the rows either side of the first edge: a null given a value, values made wider or null
    set[{kChunk - 2, 0}] = std::int32_t(2147483647);
    set[{kChunk, 0}] = std::int32_t(-2147483647 - 1);
    set[{kChunk - 1, 2}] = Value();
    set[{kChunk, 3}] = QStringLiteral("Łódź");
    for (const auto &[at, v] : set)
        cells.setValue(rt::RowId(at.first), at.second, v);
    expectAll("set at the edge");
    cells.shrinkToFit();
    expectAll("shrunk");
}
