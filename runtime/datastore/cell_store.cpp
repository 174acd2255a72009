#include "runtime/datastore/cell_store.h"

namespace rt {

namespace {

constexpr std::int64_t kMillisPerDay = 86400000;

std::int64_t packDateTime(const QDateTime &dt)
{
    // wall-clock date and time, never through the epoch: a stored 02:30 stays 02:30 on a
    // daylight-saving night
    return dt.date().toJulianDay() * kMillisPerDay + dt.time().msecsSinceStartOfDay();
}

QDateTime unpackDateTime(std::int64_t packed)
{
    std::int64_t day = packed / kMillisPerDay;
    std::int64_t ms = packed % kMillisPerDay;
    if (ms < 0) {
        ms += kMillisPerDay;
        --day;
    }
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// The 32-bit form of a value already converted to the column's type.
std::int32_t int32Of(ValueType type, const Value &v)
{
    switch (type) {
    case ValueType::Integer: return v.toInteger();
    case ValueType::ULong: return std::int32_t(v.toULong());
    case ValueType::Boolean: return v.toBool() ? 1 : 0;
    case ValueType::Date: return std::int32_t(v.toDate().toJulianDay());
    case ValueType::Time: return v.toTime().msecsSinceStartOfDay();
    default: return v.toLong();
    }
}

} // namespace

CellStore::CellStore(const QVector<ValueType> &types)
{
    m_columns.resize(std::size_t(types.size()));
    for (int i = 0; i < types.size(); ++i) {
        m_columns[std::size_t(i)].type = types[i];
        m_columns[std::size_t(i)].storage = storageFor(types[i]);
    }
}

CellStore::Storage CellStore::storageFor(ValueType type)
{
    switch (type) {
    case ValueType::Integer: case ValueType::Long: case ValueType::ULong:
    case ValueType::Boolean: case ValueType::Date: case ValueType::Time:
        return Storage::Int32;
    case ValueType::DateTime:
        return Storage::Int64;
    case ValueType::Double:
        return Storage::Double;
    case ValueType::Decimal:
        return Storage::Decimal;
    case ValueType::String: case ValueType::Object: case ValueType::Any:
        break;
    }
    return Storage::Text;
}

void CellStore::clear()
{
    for (Column &c : m_columns) {
        const ValueType type = c.type;
        const Storage storage = c.storage;
        c = Column();
        c.type = type;
        c.storage = storage;
    }
    m_rows = 0;
}

void CellStore::reserve(std::size_t rows)
{
    for (Column &c : m_columns) {
        c.nulls.reserve(rows / 64 + 1);
        switch (c.storage) {
        case Storage::Int32: c.i32.reserve(rows); break;
        case Storage::Int64: c.i64.reserve(rows); break;
        case Storage::Double: c.f64.reserve(rows); break;
        case Storage::Decimal: c.decimals.reserve(rows); break;
        case Storage::Text: c.offset.reserve(rows); c.length.reserve(rows); break;
        }
    }
}

void CellStore::setBit(std::vector<std::uint64_t> &bits, RowId row, bool on)
{
    const std::size_t word = row / 64;
    if (word >= bits.size())
        bits.resize(word + 1, 0);
    const std::uint64_t mask = std::uint64_t(1) << (row % 64);
    if (on)
        bits[word] |= mask;
    else
        bits[word] &= ~mask;
}

void CellStore::shrinkToFit()
{
    for (Column &c : m_columns) {
        c.nulls.shrink_to_fit();
        c.i32.shrink_to_fit();
        c.i64.shrink_to_fit();
        c.f64.shrink_to_fit();
        c.decimals.shrink_to_fit();
        c.chars.shrink_to_fit();
        c.offset.shrink_to_fit();
        c.length.shrink_to_fit();
    }
}

RowId CellStore::appendRow()
{
    for (Column &c : m_columns)
        appendNull(c);
    return m_rows++;
}

void CellStore::appendNull(Column &c)
{
    setBit(c.nulls, m_rows, true);
    switch (c.storage) {
    case Storage::Int32: c.i32.push_back(0); break;
    case Storage::Int64: c.i64.push_back(0); break;
    case Storage::Double: c.f64.push_back(0.0); break;
    case Storage::Decimal: c.decimals.emplace_back(); break;
    case Storage::Text:
        c.offset.push_back(std::uint32_t(c.chars.size()));
        c.length.push_back(0);
        break;
    }
}

void CellStore::appendText(Column &c, const QString &s)
{
    c.offset.push_back(std::uint32_t(c.chars.size()));
    c.length.push_back(std::uint32_t(s.size()));
    const char16_t *data = reinterpret_cast<const char16_t *>(s.constData());
    c.chars.insert(c.chars.end(), data, data + s.size());
}

void CellStore::appendConverted(Column &c, const Value &v)
{
    switch (c.storage) {
    case Storage::Text: appendText(c, v.toString()); return;
    case Storage::Decimal: c.decimals.push_back(v.toDecimal()); return;
    case Storage::Double: c.f64.push_back(v.toDouble()); return;
    case Storage::Int64: c.i64.push_back(packDateTime(v.toDateTime())); return;
    case Storage::Int32: c.i32.push_back(int32Of(c.type, v)); return;
    }
}

void CellStore::appendValue(int column, const Value &v)
{
    Column &c = m_columns[std::size_t(column)];
    // a text that does not convert to the column's type (an impossible date) stores null
    const Value converted = v.isNull() || v.type() == c.type ? v : v.convertedTo(c.type);
    if (converted.isNull()) {
        appendNull(c);
        return;
    }
    setBit(c.nulls, m_rows, false);
    appendConverted(c, converted);
}

bool CellStore::isNull(RowId row, int column) const
{
    const std::vector<std::uint64_t> &bits = m_columns[std::size_t(column)].nulls;
    const std::size_t word = row / 64;
    return word < bits.size() && (bits[word] >> (row % 64)) & 1U;
}

QString CellStore::text(RowId row, int column) const
{
    const Column &c = m_columns[std::size_t(column)];
    if (c.storage != Storage::Text)
        return value(row, column).toString();
    if (isNull(row, column))
        return QString();
    return QString(reinterpret_cast<const QChar *>(c.chars.data() + c.offset[row]), qsizetype(c.length[row]));
}

QStringView CellStore::textView(RowId row, int column) const
{
    const Column &c = m_columns[std::size_t(column)];
    if (isNull(row, column))
        return QStringView();
    return QStringView(c.chars.data() + c.offset[row], qsizetype(c.length[row]));
}

Value CellStore::value(RowId row, int column) const
{
    const Column &c = m_columns[std::size_t(column)];
    if (isNull(row, column))
        return Value::null(c.type);
    switch (c.storage) {
    case Storage::Text: return Value(text(row, column));
    case Storage::Double: return Value(c.f64[row]);
    case Storage::Int64: return Value(unpackDateTime(c.i64[row]));
    case Storage::Decimal: return Value(c.decimals[row]);
    case Storage::Int32: break;
    }
    const std::int32_t i = c.i32[row];
    switch (c.type) {
    case ValueType::Integer: return Value(std::int16_t(i));
    case ValueType::ULong: return Value(std::uint32_t(i));
    case ValueType::Boolean: return Value(i != 0);
    case ValueType::Date: return Value(QDate::fromJulianDay(i));
    case ValueType::Time: return Value(QTime::fromMSecsSinceStartOfDay(i));
    default: return Value(i);
    }
}

void CellStore::writeValue(Column &c, RowId row, const Value &v)
{
    switch (c.storage) {
    case Storage::Text: {
        // the old text stays in the arena unused until the rows are cleared
        const QString s = v.toString();
        c.offset[row] = std::uint32_t(c.chars.size());
        c.length[row] = std::uint32_t(s.size());
        const char16_t *data = reinterpret_cast<const char16_t *>(s.constData());
        c.chars.insert(c.chars.end(), data, data + s.size());
        return;
    }
    case Storage::Double: c.f64[row] = v.toDouble(); return;
    case Storage::Int64: c.i64[row] = packDateTime(v.toDateTime()); return;
    case Storage::Decimal: c.decimals[row] = v.toDecimal(); return;
    case Storage::Int32: c.i32[row] = int32Of(c.type, v); return;
    }
}

void CellStore::setValue(RowId row, int column, const Value &v)
{
    Column &c = m_columns[std::size_t(column)];
    const Value converted = v.isNull() || v.type() == c.type ? v : v.convertedTo(c.type);
    if (converted.isNull()) {
        setBit(c.nulls, row, true);
        return;
    }
    writeValue(c, row, converted);
    setBit(c.nulls, row, false);
}

std::size_t CellStore::memoryUsage() const
{
    std::size_t total = sizeof(*this) + m_columns.capacity() * sizeof(Column);
    for (const Column &c : m_columns) {
        total += c.nulls.capacity() * sizeof(std::uint64_t) + c.i32.capacity() * sizeof(std::int32_t)
            + c.i64.capacity() * sizeof(std::int64_t) + c.f64.capacity() * sizeof(double)
            + c.decimals.capacity() * sizeof(Decimal) + c.chars.capacity() * sizeof(char16_t)
            + c.offset.capacity() * sizeof(std::uint32_t) + c.length.capacity() * sizeof(std::uint32_t);
    }
    return total;
}

} // namespace rt
