#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QVector>

#include "runtime/datastore/chunked_array.h"
#include "runtime/datastore/packed_ints.h"
#include "runtime/datastore/text_pool.h"
#include "runtime/value/value.h"

namespace rt {

using RowId = std::uint32_t;

// The cells of a data store, column by column, in compact typed arrays: a text as the number of
// its distinct text in the column's pool, exact decimals as a count of units at the column's
// places (the rare decimal no such count holds apart), dates as day numbers, date-times as packed
// wall-clock milliseconds, all of them packed in as few bytes as the column's values need; nulls
// as bits. No heap allocation per cell. Rows are addressed by a RowId that
// stays valid until clear(); the buffers of a data store hold RowIds.
class CellStore
{
public:
    CellStore() = default;
    explicit CellStore(const QVector<ValueType> &types);

    int columnCount() const { return int(m_columns.size()); }
    RowId rowCount() const { return m_rows; }
    ValueType type(int column) const { return m_columns[column].type; }

    void clear();
    // Room for `rows` rows made at once (a whole read of a known size). Without it the arrays
    // grow as rows come, a chunk at a time, never moving the rows they hold.
    void reserve(std::size_t rows);
    RowId appendRow();                                   // every cell null
    // Retrieve's path: appends the next cell of the row being read, column by column, converted
    // to the column's type; finishRow() ends the row.
    void appendValue(int column, const Value &v);
    // The same from the text a server sent for a value of `type` (null text: null), parsed
    // straight into the column's arrays; false, nothing appended, when the text is not in a
    // plain form the column takes so: the caller appends it as a value.
    bool appendText(int column, ValueType type, const char *text, int length);
    // A step before appendText for each cell of a row: starts fetching what looking the cell's
    // text up will read, so that the look-ups of the row overlap.
    void prepareText(int column, ValueType type, const char *text, int length);
    // Then, once for the row, the further steps of the prepared look-ups.
    void fetchPreparedTexts() const;
    void finishRow() { ++m_rows; }
    // Gives back what the arrays reserved beyond their rows (after a retrieve): only each
    // array's last chunk is copied.
    void shrinkToFit();

    bool isNull(RowId row, int column) const;
    Value value(RowId row, int column) const;
    QString text(RowId row, int column) const;           // a text cell without building a Value
    // A text column's cell read where it is kept, nothing copied (TextPool::inPlace): a null
    // view for a null cell; none when the column is not of texts or the text lies across chunks.
    std::optional<QAnyStringView> textInPlace(RowId row, int column) const;
    bool isText(int column) const { return m_columns[std::size_t(column)].storage == Storage::Text; }
    // A text column's cells as numbers of its distinct texts: equal numbers, equal texts (a
    // text may also be kept under several numbers). The number of a null cell means nothing.
    std::uint32_t textCode(RowId row, int column) const { return std::uint32_t(m_columns[std::size_t(column)].ints[row]); }
    std::uint32_t textCodeCount(int column) const { return m_columns[std::size_t(column)].texts.size(); }
    QString textOfCode(int column, std::uint32_t code) const { return m_columns[std::size_t(column)].texts.text(code); }
    // Stores the value converted to the column's type; a null stays null.
    void setValue(RowId row, int column, const Value &v);

    // Whole numbers that order the column's cells of `rows` as the values do (nulls apart),
    // for the sort to compare; false when the column's values have no such form (texts,
    // doubles, booleans, decimals too wide for one count of units).
    bool orderKeys(const std::vector<RowId> &rows, int column, std::vector<std::int64_t> &keys,
                   std::vector<bool> &nulls) const;

    std::size_t memoryUsage() const;

private:
    enum class Storage { Int32, Int64, Double, Decimal, Text };
    // a chunk of words for as many rows as a chunk of the other arrays: were the chunks larger,
    // the null bits of every column would still be doubling, in the same batch, at half a million rows
    using NullBits = ChunkedArray<std::uint64_t, chunks::kShift - 6>;

    struct Column
    {
        ValueType type = ValueType::String;
        Storage storage = Storage::Text;
        NullBits nulls;                         // bit per row
        // Int32: the value; Int64: packed date and time; Decimal: count of units at `places`;
        // Text: number in `texts`
        PackedInts ints;
        ChunkedArray<double> f64;               // Double
        int places = 0;                         // Decimal
        std::vector<std::pair<RowId, Decimal>> wide;   // Decimal: values no count holds, by row, sorted
        TextPool texts;                         // Text
        const char *preparedText = nullptr;     // the cell's text prepareText() hashed, and its hash
        std::size_t preparedHash = 0;
    };

    static Storage storageFor(ValueType type);

    static void setBit(NullBits &bits, RowId row, bool on);
    // The count of units of `d` at the column's places, raising them (the stored counts along)
    // when `d` needs more; false when no count holds `d`.
    static bool unitsOf(Column &c, const Decimal &d, std::int64_t &units);
    static bool raisePlaces(Column &c, int places);
    static Decimal decimalAt(const Column &c, RowId row);
    static void setWide(Column &c, RowId row, const Decimal *d);
    static std::uint32_t textCodeOf(Column &c, const Value &v);
    void appendNull(Column &c);
    static void appendConverted(Column &c, RowId row, const Value &v);
    static void writeValue(Column &c, RowId row, const Value &v);

    std::vector<Column> m_columns;
    RowId m_rows = 0;
    std::size_t m_reserved = 0;   // rows the arrays have room for
};

} // namespace rt
