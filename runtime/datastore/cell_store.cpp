/*
 * Keeps rows of typed cells column by column: doubles in an array of their own, the rest as
 * integers in a packed array, with nulls marked in a bit set beside them. A row is read in either
 * as converted Values or straight from the server's text, and a text that is not plain enough is
 * handed back to the caller. Both ways write at index m_rows in the column, so a row needs one
 * cell in each column before finishRow() moves on. Decimals of a column share one number of
 * places, which grows as values need it. Reading undoes the packing by storage and type, and
 * setValue overwrites a cell where it lies.
 */
#include "runtime/datastore/cell_store.h"

#include "runtime/datastore/plain_text.h"
#include "runtime/sql/pgtext.h"

#include <algorithm>
#include <array>
#include <limits>

namespace rt {

namespace {

constexpr std::int64_t kMillisPerDay = 86400000;

// A decimal is kept as a count of units below 10^17 at its column's places (0..kMaxPlaces).
constexpr int kMaxPlaces = 18;
// order() is the exponent of the leading digit, so 16 admits numbers of 17 digits, the same bound
// as kUnitsLimit. The two constants have to change together.
constexpr int kMaxUnitsOrder = 16;
constexpr std::int64_t kUnitsLimit = 100000000000000000LL;   // 10^17

// Index n holds 10^n. 10^18 is the largest power of ten a signed 64-bit number can hold, so
// kMaxPlaces cannot grow with this element type.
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
    // Each entry is parsed from a text such as "1e-3", because going through the double 0.001
    // would bring in its binary rounding error.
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
    // 12.34 at 2 places becomes 1234 and is taken; at 1 place it becomes 123.4, which is not
    // whole, and is refused. On a refusal `units` keeps its former value.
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
    // Division rounds towards zero, so a moment before day 0 leaves a negative remainder: -1 gives
    // day 0 and -1 ms, corrected here to day -1 and 86399999 ms.
    if (ms < 0) {
        ms += kMillisPerDay;
        --day;
    }
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// The 32-bit form of a value already converted to the column's type.
std::int32_t int32Of(ValueType type, const Value &v)
{
    // An unsigned number keeps its 32 bits but not its sign: 4000000000 is stored as -294967296,
    // and value() and orderKeys cast it back.
    switch (type) {
    case ValueType::Integer: return v.toInteger();
    case ValueType::ULong: return std::int32_t(v.toULong());
    case ValueType::Boolean: return v.toBool() ? 1 : 0;
    case ValueType::Date: return std::int32_t(v.toDate().toJulianDay());
    case ValueType::Time: return v.toTime().msecsSinceStartOfDay();
    default: return v.toLong();
    }
}

// The pool's number of a text the server sent in UTF-8: one of Latin-1 characters, as nearly all
// are, looked up as it is; any other decoded first, on its own (pgtext::readText). Each way keeps
// a buffer for the next cell.
std::uint32_t pooledText(TextPool &pool, const char *text, int length)
{
    thread_local std::string latin1;
    if (const std::optional<QLatin1StringView> narrow = plaintext::latin1(text, length, latin1))
        return pool.add(*narrow);
    thread_local std::vector<QChar> decoded;
    // A UTF-8 text never has fewer bytes than UTF-16 code units, so `length` characters are room
    // enough. Doubling only makes further resizes rarer.
    if (decoded.size() < std::size_t(length))
        decoded.resize(std::size_t(length) * 2);
    // The buffer may still hold the end of an earlier, longer cell, so the view stops where this
    // decoding stopped and not at the buffer's size.
    const QChar *end = pgtext::readText(text, length, decoded.data());
    return pool.add(QStringView(decoded.data(), end));
}

} // namespace

std::uint32_t CellStore::textCodeOf(Column &c, const Value &v)
{
    // A String value is pooled from a view of its characters; for other types a temporary text has
    // to be built first.
    if (v.type() == ValueType::String)
        return c.texts.add(v.textView());
    return c.texts.add(v.toString());
}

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
    // A time of day stays below 86400000 and day numbers are a few million, so both fit in 32
    // bits. Both together in milliseconds do not: the year 2024 lies near 2.1 * 10^14.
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
    // Object and Any columns keep the text of their values, and value() builds its result from
    // that text.
    return Storage::Text;
}

void CellStore::clear()
{
    for (Column &c : m_columns) {
        const ValueType type = c.type;
        const Storage storage = c.storage;
        // A fresh Column drops the values, the text pool and any prepared text, and puts the
        // decimal places back to 0. Type and storage belong to the column's definition, so they
        // are carried over.
        c = Column();
        c.type = type;
        c.storage = storage;
    }
    m_rows = 0;
    m_reserved = 0;
}

void CellStore::reserve(std::size_t rows)
{
    if (rows <= m_reserved)
        return;
    m_reserved = rows;
    for (Column &c : m_columns) {
        // One word holds the null bits of 64 rows; the extra word covers the remainder, as for 100
        // rows, which need two words.
        c.nulls.reserve(rows / 64 + 1);
        if (c.storage == Storage::Double)
            c.f64.reserve(rows);
        else
            c.ints.reserve(rows);
    }
}

void CellStore::setBit(NullBits &bits, RowId row, bool on)
{
    // Row 70 is bit 6 of word 1. Words made on the way are zero, so rows without a written bit
    // count as not null.
    const std::size_t word = row / 64;
    bits.growTo(word + 1, 0);
    const std::uint64_t mask = std::uint64_t(1) << (row % 64);
    if (on)
        bits[word] |= mask;
    else
        bits[word] &= ~mask;
}

void CellStore::shrinkToFit()
{
    // With the spare room given up, the row count becomes the new mark, so that a later reserve()
    // for more rows is not skipped as already done.
    m_reserved = m_rows;
    for (Column &c : m_columns) {
        c.nulls.shrinkToFit();
        c.ints.shrinkToFit();
        c.f64.shrinkToFit();
        c.wide.shrink_to_fit();
        c.texts.stopLookingUp();
        c.texts.shrinkToFit();
    }
}

RowId CellStore::appendRow()
{
    for (Column &c : m_columns)
        appendNull(c);
    return m_rows++;
}

// The value array gets a placeholder too. Without it the next cells would land one index too low
// and no longer match their row numbers.
void CellStore::appendNull(Column &c)
{
    setBit(c.nulls, m_rows, true);
    if (c.storage == Storage::Double)
        c.f64.push_back(0.0);
    else
        c.ints.pushFiller();
}

bool CellStore::raisePlaces(Column &c, int places)
{
    // Going from 1 place to 3 gives a factor of 100, and a stored 125 (12.5) becomes 12500. The
    // whole column is walked, so a raise costs time in proportion to its rows.
    const std::int64_t factor = powersOfTen()[std::size_t(places - c.places)];
    for (std::size_t i = 0; i < c.ints.size(); ++i) {
        const std::int64_t units = c.ints[i];
        // The check runs over all counts before the first is scaled, so a refusal leaves the
        // column as it was. With factor 100 a count must stay below 10^15. With factor 10^18 the
        // quotient is 0, which refuses any count but zero, and zero is let through by the first
        // test.
        if (units != 0 && (units >= kUnitsLimit / factor || units <= -kUnitsLimit / factor))
            return false;
    }
    c.ints.scale(factor);
    c.places = places;
    return true;
}

bool CellStore::unitsOf(Column &c, const Decimal &d, std::int64_t &units)
{
    // Infinity and NaN have no count of units; the caller keeps them in `wide`.
    if (!(d.backend().isfinite)())
        return false;
    if (unitsAt(d, c.places, units))
        return true;
    // Tries the fewest extra places first. In a column at 0 places, 0.25 fails at 1 place (2.5)
    // and fits at 2 as 25, and a stored 5 becomes 500. If the raise is refused there is no point
    // in going on: more places mean a larger factor for the same counts.
    for (int places = c.places + 1; places <= kMaxPlaces; ++places) {
        if (unitsAt(d, places, units))
            return raisePlaces(c, places);
    }
    return false;
}

Decimal CellStore::decimalAt(const Column &c, RowId row)
{
    // The wide list comes first, because the count of a row listed there is a filler or left over
    // from an earlier value. The binary search relies on the list being sorted by row.
    if (!c.wide.empty()) {
        const auto at = std::lower_bound(c.wide.begin(), c.wide.end(), row,
                                         [](const std::pair<RowId, Decimal> &w, RowId r) { return w.first < r; });
        if (at != c.wide.end() && at->first == row)
            return at->second;
    }
    // 1234 units in a column at 2 places are 1234 * 0.01 = 12.34.
    Decimal d(static_cast<long long>(c.ints[row]));
    if (c.places > 0)
        d *= fractionsOfTen()[std::size_t(c.places)];
    return d;
}

// Keeps `d` for the row apart from the counts, or with a null `d` forgets the row's.
void CellStore::setWide(Column &c, RowId row, const Decimal *d)
{
    // One search serves all cases: it finds the entry to replace or erase, or else the position
    // where an insert keeps the list sorted.
    const auto at = std::lower_bound(c.wide.begin(), c.wide.end(), row,
                                     [](const std::pair<RowId, Decimal> &w, RowId r) { return w.first < r; });
    const bool listed = at != c.wide.end() && at->first == row;
    if (!d) {
        if (listed)
            c.wide.erase(at);
        return;
    }
    if (listed)
        at->second = *d;
    else
        c.wide.insert(at, {row, *d});
}

// Expects a value that is not null and already of the column's type, and a `row` equal to the
// array's next index, since the cell is pushed at the end.
void CellStore::appendConverted(Column &c, RowId row, const Value &v)
{
    switch (c.storage) {
    case Storage::Text: c.ints.push_back(textCodeOf(c, v)); return;
    case Storage::Decimal: {
        const Decimal d = v.toDecimal();
        std::int64_t units = 0;
        if (unitsOf(c, d, units)) {
            c.ints.push_back(units);
        } else {
            // The filler keeps the counts in step with the rows. Appended rows have rising
            // numbers, so adding at the end of `wide` keeps it sorted.
            c.ints.pushFiller();
            c.wide.emplace_back(row, d);
        }
        return;
    }
    case Storage::Double: c.f64.push_back(v.toDouble()); return;
    case Storage::Int64: c.ints.push_back(packDateTime(v.toDateTime())); return;
    case Storage::Int32: c.ints.push_back(int32Of(c.type, v)); return;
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
    // Marks the cell before m_rows moves on; appendNull and this line both take m_rows as the
    // number of the row still being read.
    setBit(c.nulls, m_rows, false);
    appendConverted(c, m_rows, converted);
}

bool CellStore::appendText(int column, ValueType type, const char *text, int length)
{
    Column &c = m_columns[std::size_t(column)];
    if (!text) {
        appendNull(c);
        return true;
    }
    switch (c.storage) {
    case Storage::Text: {
        if (type != ValueType::String || c.type != ValueType::String)
            return false;
        // Compares addresses, not characters: the stored hash counts only for the very buffer
        // prepareText() saw, whose contents must not have changed since.
        if (text == c.preparedText)
            c.ints.push_back(c.texts.add(QLatin1StringView(text, length), c.preparedHash));
        else
            c.ints.push_back(pooledText(c.texts, text, length));
        // Forgotten after use, because the same address may hold another text in the next row and
        // would then be matched with the old hash.
        c.preparedText = nullptr;
        break;
    }
    case Storage::Decimal: {
        if (type != ValueType::Decimal)
            return false;
        const std::optional<plaintext::Units> d = plaintext::decimal(text, length);
        if (!d || d->places > kMaxPlaces || (d->places > c.places && !raisePlaces(c, d->places)))
            return false;
        // A text read as 125 units at 1 place, in a column at 3 places, gets factor 100 and is
        // stored as 12500.
        const std::int64_t factor = powersOfTen()[std::size_t(c.places - d->places)];
        // The places may have been raised by now even though this returns false. That does no harm
        // to the stored cells: their counts were scaled along and mean the same numbers.
        if (d->units >= kUnitsLimit / factor || d->units <= -kUnitsLimit / factor)
            return false;
        c.ints.push_back(d->units * factor);
        break;
    }
    case Storage::Int32: {
        std::optional<std::int64_t> v;
        // Integer texts are taken into a Long column, but not the reverse. Integer, ULong and
        // Boolean columns match no branch here, so `v` stays empty and the caller appends a value
        // instead.
        if (c.type == ValueType::Long && (type == ValueType::Long || type == ValueType::Integer)) {
            v = plaintext::wholeNumber(text, length);
            // The parse yields 64 bits while the cell is read back as 32, so 2147483648 is left to
            // the caller rather than cut off.
            if (v && (*v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max()))
                v.reset();
        } else if (c.type == ValueType::Date && type == ValueType::Date) {
            v = plaintext::julianDay(text, length);
        } else if (c.type == ValueType::Time && type == ValueType::Time) {
            v = plaintext::millisOfDay(text, length);
        }
        if (!v)
            return false;
        c.ints.push_back(*v);
        break;
    }
    case Storage::Int64: {
        // "2024-05-17 08:30:15" as its wall-clock date and time
        if (c.type != ValueType::DateTime || type != ValueType::DateTime || length != 19 || text[10] != ' ')
            return false;
        // Characters 0 to 9 are the date, 10 the space, and 11 to 18 the time. A text with
        // fractions of a second or a zone is longer than 19 and was refused above.
        const std::optional<std::int64_t> day = plaintext::julianDay(text, 10);
        const std::optional<std::int64_t> ms = plaintext::millisOfDay(text + 11, 8);
        if (!day || !ms)
            return false;
        // For the text above this is 2460448 * 86400000 + 30615000, the same form packDateTime
        // makes, so unpackDateTime reads both.
        c.ints.push_back(*day * kMillisPerDay + *ms);
        break;
    }
    case Storage::Double:
        return false;
    }
    // the new row's bit is clear already: only appendNull sets one, and isNull reads the bits
    // past the last null as clear
    return true;
}

void CellStore::prepareText(int column, ValueType type, const char *text, int length)
{
    Column &c = m_columns[std::size_t(column)];
    // a text of ASCII characters, as most are: its bytes are its Latin-1 characters
    if (!text || c.storage != Storage::Text || type != ValueType::String || c.type != ValueType::String
        || !plaintext::isAscii(text, length))
        return;
    // Only the address is kept, not a copy, so the text must stay in place until appendText() has
    // taken the cell.
    c.preparedText = text;
    c.preparedHash = c.texts.lookUpSoon(QLatin1StringView(text, length));
}

void CellStore::fetchPreparedTexts() const
{
    for (const Column &c : m_columns) {
        // Must run before the row's appendText() calls, which reset the pointer. Null cells and
        // texts outside ASCII were not prepared and are passed over.
        if (c.preparedText)
            c.texts.fetchCharacters(c.preparedHash);
    }
}

bool CellStore::isNull(RowId row, int column) const
{
    const NullBits &bits = m_columns[std::size_t(column)].nulls;
    const std::size_t word = row / 64;
    // The bits may end before the last row, since appendText() writes none for a cell that is not
    // null; the size test keeps such rows from reading past the end.
    return word < bits.size() && (bits[word] >> (row % 64)) & 1U;
}

QString CellStore::text(RowId row, int column) const
{
    const Column &c = m_columns[std::size_t(column)];
    if (c.storage != Storage::Text)
        return value(row, column).toString();
    if (isNull(row, column))
        return QString();
    return c.texts.text(std::uint32_t(c.ints[row]));
}

std::optional<QAnyStringView> CellStore::textInPlace(RowId row, int column) const
{
    const Column &c = m_columns[std::size_t(column)];
    if (c.storage != Storage::Text)
        return std::nullopt;
    if (isNull(row, column))
        return QAnyStringView();
    return c.texts.inPlace(std::uint32_t(c.ints[row]));
}

Value CellStore::value(RowId row, int column) const
{
    const Column &c = m_columns[std::size_t(column)];
    if (isNull(row, column))
        return Value::null(c.type);
    switch (c.storage) {
    case Storage::Text: return Value(c.texts.text(std::uint32_t(c.ints[row])));
    case Storage::Double: return Value(c.f64[row]);
    case Storage::Int64: return Value(unpackDateTime(c.ints[row]));
    case Storage::Decimal: return Value(decimalAt(c, row));
    case Storage::Int32: break;
    }
    // The packed array gives back a wider integer; narrowing it to 32 bits first lets the casts
    // below restore each type, with -294967296 becoming 4000000000 again for ULong.
    const std::int32_t i = std::int32_t(c.ints[row]);
    switch (c.type) {
    case ValueType::Integer: return Value(std::int16_t(i));
    case ValueType::ULong: return Value(std::uint32_t(i));
    case ValueType::Boolean: return Value(i != 0);
    case ValueType::Date: return Value(QDate::fromJulianDay(i));
    case ValueType::Time: return Value(QTime::fromMSecsSinceStartOfDay(i));
    default: return Value(i);
    }
}

void CellStore::setValue(RowId row, int column, const Value &v)
{
    Column &c = m_columns[std::size_t(column)];
    const Value converted = v.isNull() || v.type() == c.type ? v : v.convertedTo(c.type);
    if (converted.isNull()) {
        // Only the bit changes. The old number, or a decimal's entry in `wide`, stays behind it,
        // so readers have to ask isNull before they trust the cell.
        setBit(c.nulls, row, true);
        return;
    }
    switch (c.storage) {
    // a text replaced stays in the pool unused until the rows are cleared
    case Storage::Text: c.ints.set(row, textCodeOf(c, converted)); break;
    case Storage::Double: c.f64[row] = converted.toDouble(); break;
    case Storage::Int64: c.ints.set(row, packDateTime(converted.toDateTime())); break;
    case Storage::Int32: c.ints.set(row, int32Of(c.type, converted)); break;
    case Storage::Decimal: {
        const Decimal d = converted.toDecimal();
        std::int64_t units = 0;
        if (unitsOf(c, d, units)) {
            c.ints.set(row, units);
            // An entry left from an earlier value has to go, or decimalAt would find it first and
            // return the old number.
            setWide(c, row, nullptr);
        } else {
            // The former count stays in `ints`, hidden by the entry that decimalAt looks up before
            // it.
            setWide(c, row, &d);
        }
        break;
    }
    }
    setBit(c.nulls, row, false);
}

bool CellStore::orderKeys(const std::vector<RowId> &rows, int column, std::vector<std::int64_t> &keys,
                          std::vector<bool> &nulls) const
{
    const Column &c = m_columns[std::size_t(column)];
    // a date's day, a time's milliseconds, a whole number, a decimal's count of units at the
    // column's places: ordered as they are; unsigned numbers were kept in 32 bits and come back
    // unsigned
    if (c.type == ValueType::Boolean || (c.storage != Storage::Int32 && c.storage != Storage::Decimal))
        return false;
    // A wide decimal has no count to compare, so one entry is enough to refuse the whole column.
    // The output vectors are then left as they were.
    if (c.storage == Storage::Decimal && !c.wide.empty())
        return false;
    // Entry i belongs to rows[i], not to row number i. The key of a null cell carries no meaning;
    // `nulls` has to be looked at first.
    keys.assign(rows.size(), 0);
    nulls.assign(rows.size(), false);
    const bool unsignedNumbers = c.type == ValueType::ULong;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        nulls[i] = isNull(rows[i], column);
        const std::int64_t v = c.ints[rows[i]];
        // Without the cast back, 4000000000 would be compared as -294967296 and sort before 1.
        keys[i] = unsignedNumbers ? std::int64_t(std::uint32_t(std::int32_t(v))) : v;
    }
    return true;
}

std::size_t CellStore::memoryUsage() const
{
    std::size_t total = sizeof(*this) + m_columns.capacity() * sizeof(Column);
    for (const Column &c : m_columns) {
        total += c.nulls.memoryUsage() + c.ints.memoryUsage() + c.f64.memoryUsage()
            + c.wide.capacity() * sizeof(std::pair<RowId, Decimal>) + c.texts.memoryUsage();
    }
    return total;
}

} // namespace rt
