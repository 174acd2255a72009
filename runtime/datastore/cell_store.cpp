#include "runtime/datastore/cell_store.h"

#include <algorithm>
#include <array>

namespace rt {

namespace {

constexpr std::int64_t kMillisPerDay = 86400000;

// A packed decimal: its count of units times 32 plus its places (0..kMaxPlaces); kWidePlaces in
// the low bits marks an index into the column's wide decimals instead.
constexpr int kPlaceBits = 5;
constexpr std::int64_t kPlaceMask = (1 << kPlaceBits) - 1;
constexpr int kWidePlaces = int(kPlaceMask);
constexpr int kMaxPlaces = 18;
// Counts of units below 10^17 fit the 59 bits left beside the places.
constexpr int kMaxUnitsOrder = 16;

const std::array<std::int64_t, kMaxPlaces + 1> &powersOfTen()
{
    static const std::array<std::int64_t, kMaxPlaces + 1> powers = [] {
        std::array<std::int64_t, kMaxPlaces + 1> out{};
        std::int64_t p = 1;
        for (std::int64_t &v : out) {
            v = p;
            p *= 10;
        }
        return out;
    }();
    return powers;
}

// 10^-places, exact in a decimal.
const std::array<Decimal, kMaxPlaces + 1> &fractionsOfTen()
{
    static const std::array<Decimal, kMaxPlaces + 1> fractions = [] {
        std::array<Decimal, kMaxPlaces + 1> out;
        for (int places = 0; places <= kMaxPlaces; ++places)
            out[std::size_t(places)] = Decimal(("1e-" + std::to_string(places)).c_str());
        return out;
    }();
    return fractions;
}

// The count of units of `d` at `places`, when it is whole and small enough to pack.
bool unitsAt(const Decimal &d, int places, std::int64_t &units)
{
    Decimal scaled = d;
    scaled *= static_cast<long long>(powersOfTen()[std::size_t(places)]);
    if (!scaled.backend().isint() || scaled.backend().order() > kMaxUnitsOrder)
        return false;
    units = scaled.backend().extract_signed_long_long();
    return true;
}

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
        case Storage::Decimal: c.i64.reserve(rows); break;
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
        c.wide.shrink_to_fit();
        c.longLengths.shrink_to_fit();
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
    case Storage::Decimal: c.i64.push_back(0); break;
    case Storage::Text:
        c.offset.push_back(std::uint32_t(c.chars.size()));
        c.length.push_back(0);
        break;
    }
}

std::int64_t CellStore::packDecimal(Column &c, const Decimal &d)
{
    // the places of the column's last value first: a column's values mostly share them
    const int last = c.i64.empty() ? 0 : int(c.i64.back() & kPlaceMask);
    const int first = last == kWidePlaces ? 0 : last;
    std::int64_t units = 0;
    if ((d.backend().isfinite)()) {
        if (unitsAt(d, first, units))
            return units * (kPlaceMask + 1) + first;
        for (int places = 0; places <= kMaxPlaces; ++places) {
            if (places != first && unitsAt(d, places, units))
                return units * (kPlaceMask + 1) + places;
        }
    }
    c.wide.push_back(d);
    return std::int64_t(c.wide.size() - 1) * (kPlaceMask + 1) + kWidePlaces;
}

Decimal CellStore::unpackDecimal(const Column &c, std::int64_t packed)
{
    const int places = int(packed & kPlaceMask);
    const std::int64_t units = packed >> kPlaceBits;
    if (places == kWidePlaces)
        return c.wide[std::size_t(units)];
    Decimal d(static_cast<long long>(units));
    if (places > 0)
        d *= fractionsOfTen()[std::size_t(places)];
    return d;
}

void CellStore::setLength(Column &c, RowId row, std::size_t length)
{
    const auto at = std::lower_bound(c.longLengths.begin(), c.longLengths.end(), std::pair<RowId, std::uint32_t>(row, 0));
    const bool listed = at != c.longLengths.end() && at->first == row;
    if (length < kLongText) {
        c.length[row] = std::uint16_t(length);
        if (listed)
            c.longLengths.erase(at);
        return;
    }
    c.length[row] = kLongText;
    if (listed)
        at->second = std::uint32_t(length);
    else
        c.longLengths.insert(at, {row, std::uint32_t(length)});
}

std::uint32_t CellStore::lengthOf(const Column &c, RowId row)
{
    const std::uint16_t length = c.length[row];
    if (length != kLongText)
        return length;
    const auto at = std::lower_bound(c.longLengths.begin(), c.longLengths.end(), std::pair<RowId, std::uint32_t>(row, 0));
    return at->second;
}

void CellStore::appendText(Column &c, const QString &s)
{
    const RowId row = RowId(c.offset.size());
    c.offset.push_back(std::uint32_t(c.chars.size()));
    c.length.push_back(0);
    setLength(c, row, std::size_t(s.size()));
    const char16_t *data = reinterpret_cast<const char16_t *>(s.constData());
    c.chars.insert(c.chars.end(), data, data + s.size());
}

void CellStore::appendConverted(Column &c, const Value &v)
{
    switch (c.storage) {
    case Storage::Text: appendText(c, v.toString()); return;
    case Storage::Decimal: {
        const std::int64_t packed = packDecimal(c, v.toDecimal());
        c.i64.push_back(packed);
        return;
    }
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
    return QString(reinterpret_cast<const QChar *>(c.chars.data() + c.offset[row]), qsizetype(lengthOf(c, row)));
}

QStringView CellStore::textView(RowId row, int column) const
{
    const Column &c = m_columns[std::size_t(column)];
    if (isNull(row, column))
        return QStringView();
    return QStringView(c.chars.data() + c.offset[row], qsizetype(lengthOf(c, row)));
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
    case Storage::Decimal: return Value(unpackDecimal(c, c.i64[row]));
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
        setLength(c, row, std::size_t(s.size()));
        const char16_t *data = reinterpret_cast<const char16_t *>(s.constData());
        c.chars.insert(c.chars.end(), data, data + s.size());
        return;
    }
    case Storage::Double: c.f64[row] = v.toDouble(); return;
    case Storage::Int64: c.i64[row] = packDateTime(v.toDateTime()); return;
    case Storage::Decimal: {
        // a wide value replaced stays unused until the rows are cleared, as an old text does
        const std::int64_t packed = packDecimal(c, v.toDecimal());
        c.i64[row] = packed;
        return;
    }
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

bool CellStore::orderKeys(const std::vector<RowId> &rows, int column, std::vector<std::int64_t> &keys,
                          std::vector<bool> &nulls) const
{
    const Column &c = m_columns[std::size_t(column)];
    keys.assign(rows.size(), 0);
    nulls.assign(rows.size(), false);
    for (std::size_t i = 0; i < rows.size(); ++i)
        nulls[i] = isNull(rows[i], column);
    if (c.storage == Storage::Int32) {
        // a date's day, a time's milliseconds, a whole number: ordered as they are; unsigned
        // numbers were kept in 32 bits and come back unsigned
        if (c.type == ValueType::Boolean)
            return false;
        const bool unsignedNumbers = c.type == ValueType::ULong;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::int32_t v = c.i32[rows[i]];
            keys[i] = unsignedNumbers ? std::int64_t(std::uint32_t(v)) : std::int64_t(v);
        }
        return true;
    }
    if (c.storage != Storage::Decimal)
        return false;
    // decimals compare as their counts of units at the most places any of them has
    int places = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (nulls[i])
            continue;
        const int p = int(c.i64[rows[i]] & kPlaceMask);
        if (p == kWidePlaces)
            return false;
        places = std::max(places, p);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (nulls[i])
            continue;
        const std::int64_t packed = c.i64[rows[i]];
        const std::int64_t factor = powersOfTen()[std::size_t(places - int(packed & kPlaceMask))];
        if (__builtin_mul_overflow(packed >> kPlaceBits, factor, &keys[i]))
            return false;
    }
    return true;
}

std::size_t CellStore::memoryUsage() const
{
    std::size_t total = sizeof(*this) + m_columns.capacity() * sizeof(Column);
    for (const Column &c : m_columns) {
        total += c.nulls.capacity() * sizeof(std::uint64_t) + c.i32.capacity() * sizeof(std::int32_t)
            + c.i64.capacity() * sizeof(std::int64_t) + c.f64.capacity() * sizeof(double)
            + c.wide.capacity() * sizeof(Decimal) + c.chars.capacity() * sizeof(char16_t)
            + c.offset.capacity() * sizeof(std::uint32_t) + c.length.capacity() * sizeof(std::uint16_t)
            + c.longLengths.capacity() * sizeof(std::pair<RowId, std::uint32_t>);
    }
    return total;
}

} // namespace rt
