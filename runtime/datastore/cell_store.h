#pragma once

#include <cstdint>
#include <vector>

#include <QVector>

#include "runtime/value/value.h"

namespace rt {

using RowId = std::uint32_t;

// The cells of a data store, column by column, in compact typed arrays: texts in one character
// arena per column, exact decimals as a count of units and its places packed in 64 bits (the
// rare decimal no such count holds apart), dates as day numbers, date-times as packed wall-clock
// milliseconds, nulls as bits. No heap allocation per cell. Rows are addressed by a RowId that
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
    void reserve(std::size_t rows);
    RowId appendRow();                                   // every cell null
    // Retrieve's path: appends the next cell of the row being read, column by column, converted
    // to the column's type; finishRow() ends the row.
    void appendValue(int column, const Value &v);
    void finishRow() { ++m_rows; }
    // Gives back what the arrays reserved beyond their rows (after a retrieve).
    void shrinkToFit();

    bool isNull(RowId row, int column) const;
    Value value(RowId row, int column) const;
    QString text(RowId row, int column) const;           // a text cell without building a Value
    // A text cell in place, valid until the next change of the store; empty for a null cell.
    QStringView textView(RowId row, int column) const;
    bool isText(int column) const { return m_columns[std::size_t(column)].storage == Storage::Text; }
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

    struct Column
    {
        ValueType type = ValueType::String;
        Storage storage = Storage::Text;
        std::vector<std::uint64_t> nulls;       // bit per row
        std::vector<std::int32_t> i32;          // Integer, Long, ULong, Boolean, Date, Time
        std::vector<std::int64_t> i64;          // DateTime; Decimal, packed (see packDecimal)
        std::vector<double> f64;                // Double
        std::vector<Decimal> wide;              // Decimal: the values a packed count cannot hold
        std::vector<char16_t> chars;            // Text arena
        std::vector<std::uint32_t> offset;      // Text
        std::vector<std::uint16_t> length;      // Text; kLongText: the length is in longLengths
        std::vector<std::pair<RowId, std::uint32_t>> longLengths;   // Text, by row, sorted
    };

    static Storage storageFor(ValueType type);
    static constexpr std::uint16_t kLongText = 0xFFFF;

    static void setBit(std::vector<std::uint64_t> &bits, RowId row, bool on);
    static std::int64_t packDecimal(Column &c, const Decimal &d);
    static Decimal unpackDecimal(const Column &c, std::int64_t packed);
    static void setLength(Column &c, RowId row, std::size_t length);
    static std::uint32_t lengthOf(const Column &c, RowId row);
    void appendNull(Column &c);
    static void appendText(Column &c, const QString &s);
    static void appendConverted(Column &c, const Value &v);
    static void writeValue(Column &c, RowId row, const Value &v);

    std::vector<Column> m_columns;
    RowId m_rows = 0;
};

} // namespace rt
