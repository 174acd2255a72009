/*
 * Keeps cells column by column in plain vectors of fixed-width numbers, filled from QVariants and
 * read back as Values. An appended cell pushes one entry onto each per-row vector of its storage,
 * so a row number indexes them alike, and null cells push placeholders. Texts lie end to end in
 * one character buffer and are found by offset and length; a decimal is a mantissa with its own
 * scale, or an index into a side list when it has too many digits. appendFromVariant writes at
 * m_rows without moving it, so the row count has to advance once the last column has its cell.
 * Replaced texts and large decimals leave their old data behind until clear().
 */
#include "runtime/datastore/cellstore.h"

#include <array>
#include <limits>

namespace rt {

namespace {

constexpr std::int64_t kMillisPerDay = 86400000;
constexpr std::int8_t kBigDecimal = -1;   // the mantissa is an index into Column::big
// A number of 18 digits fits in a signed 64-bit integer whatever its digits are; one of 19 may
// not.
constexpr int kMaxScaledDigits = 18;

const std::array<Decimal, kMaxScaledDigits + 1> &powersOfTen()
{
    // Built at the first call. The entries are Decimals, so value() divides a Decimal by a Decimal
    // and no double comes in between.
    static const std::array<Decimal, kMaxScaledDigits + 1> table = [] {
        std::array<Decimal, kMaxScaledDigits + 1> t;
        Decimal p(1);
        for (auto &entry : t) {
            entry = p;
            p *= 10;
        }
        return t;
    }();
    return table;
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
    // Division rounds towards zero: -43200000 first gives day 0 and -43200000 ms, which becomes
    // day -1 at 43200000 ms, that is noon of the day before.
    if (ms < 0) {
        ms += kMillisPerDay;
        --day;
    }
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// The pointer leads into the variant itself, which spares a copy, and is good only while that
// variant lives unchanged.
const QString *stringIn(const QVariant &v)
{
    return v.typeId() == QMetaType::QString ? static_cast<const QString *>(v.constData()) : nullptr;
}

} // namespace

// Reads an optional sign, digits and at most one point: "-12.50" gives mantissa -1250 and scale 2,
// its trailing zero kept. On false neither output has been written.
bool parseScaledDecimal(const QChar *text, qsizetype size, std::int64_t &mantissa, int &scale)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < size && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    std::int64_t m = 0;
    int digits = 0;
    int fraction = 0;
    bool point = false;
    bool any = false;
    for (; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            any = true;
            // Leading zeros do not count towards the limit: "0.005" has one digit and a fraction
            // of 3, giving 5 at scale 3.
            if (m != 0 || c != u'0')
                ++digits;
            // Tested before the digit is added, so `m` stays below 10^18 and the multiplication
            // cannot overflow.
            if (digits > kMaxScaledDigits)
                return false;
            m = m * 10 + (c - u'0');
            if (point)
                ++fraction;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            // An exponent, a space or a second point ends the parse, so "1e5" is refused here and
            // left to the slower conversion.
            return false;
        }
    }
    // Refuses an empty text, a lone sign and a lone point, while "5." passes with scale 0. The
    // fraction needs its own test because zeros are not counted as digits: a point followed by 19
    // zeros would otherwise get through.
    if (!any || fraction > kMaxScaledDigits)
        return false;
    mantissa = negative ? -m : m;
    scale = fraction;
    return true;
}

CellStore::CellStore(const QVector<ValueType> &types)
{
    m_columns.resize(types.size());
    for (int i = 0; i < types.size(); ++i) {
        m_columns[i].type = types[i];
        m_columns[i].storage = storageFor(types[i]);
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
        // Replacing the whole Column also drops characters and large decimals that no row used any
        // more; type and storage are put back because the column's definition outlives its rows.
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
        case Storage::Decimal: c.i64.reserve(rows); c.scale.reserve(rows); break;
        // Only the per-row vectors can be sized from a row count; the characters grow as texts
        // arrive.
        case Storage::Text: c.offset.reserve(rows); c.length.reserve(rows); break;
        }
    }
}

void CellStore::setBit(std::vector<std::uint64_t> &bits, RowId row, bool on)
{
    const std::size_t word = row / 64;
    // Grows with zero words, so rows passed over read as not null. Row 130 is bit 2 of word 2.
    if (word >= bits.size())
        bits.resize(word + 1, 0);
    const std::uint64_t mask = std::uint64_t(1) << (row % 64);
    if (on)
        bits[word] |= mask;
    else
        bits[word] &= ~mask;
}

RowId CellStore::appendRow()
{
    for (Column &c : m_columns)
        appendNull(c);
    // appendNull takes m_rows as the number of the new row, so the count moves only after the last
    // column; the number returned is that of the row just made.
    return m_rows++;
}

void CellStore::appendNull(Column &c)
{
    setBit(c.nulls, m_rows, true);
    switch (c.storage) {
    case Storage::Int32: c.i32.push_back(0); break;
    case Storage::Int64: c.i64.push_back(0); break;
    case Storage::Double: c.f64.push_back(0.0); break;
    case Storage::Decimal: c.i64.push_back(0); c.scale.push_back(0); break;
    case Storage::Text:
        // A null text still gets an offset, the current end of the buffer, with length 0, so that
        // both vectors keep one entry per row.
        c.offset.push_back(std::uint32_t(c.chars.size()));
        c.length.push_back(0);
        break;
    }
}

void CellStore::appendText(Column &c, const QString &s)
{
    // The offset has to be taken before the characters are added, while the buffer's size is still
    // the place where they will start.
    c.offset.push_back(std::uint32_t(c.chars.size()));
    c.length.push_back(std::uint32_t(s.size()));
    const char16_t *data = reinterpret_cast<const char16_t *>(s.constData());
    c.chars.insert(c.chars.end(), data, data + s.size());
}

void CellStore::appendDecimal(Column &c, const Decimal &d)
{
    // Goes by way of the number's text to find its digits and scale, so one parser decides what
    // fits for decimals and texts alike.
    const QString plain = decimalToPlainString(d);
    std::int64_t m = 0;
    int s = 0;
    if (parseScaledDecimal(plain.constData(), plain.size(), m, s)) {
        c.i64.push_back(m);
        c.scale.push_back(std::int8_t(s));
    } else {
        // The index is the list's size before the push below; with the two swapped it would point
        // one past the entry.
        c.i64.push_back(std::int64_t(c.big.size()));
        c.scale.push_back(kBigDecimal);
        c.big.push_back(d);
    }
}

void CellStore::appendDecimalText(Column &c, const QString &s)
{
    std::int64_t m = 0;
    int scale = 0;
    // A plain text is split directly, without building a Decimal. One the parser refuses is
    // converted by Value and then tried again from the number's own text.
    if (parseScaledDecimal(s.constData(), s.size(), m, scale)) {
        c.i64.push_back(m);
        c.scale.push_back(std::int8_t(scale));
        return;
    }
    appendDecimal(c, Value(s).toDecimal());
}

void CellStore::appendFromVariant(int column, const QVariant &v)
{
    Column &c = m_columns[column];
    if (v.isNull()) {
        appendNull(c);
        return;
    }
    // Cleared on the assumption that the value converts; the date and time cases set the bit again
    // when it does not.
    setBit(c.nulls, m_rows, false);
    switch (c.storage) {
    case Storage::Text:
        if (const QString *s = stringIn(v))
            appendText(c, *s);
        else
            appendText(c, v.toString());
        return;
    case Storage::Decimal:
        // Strings are parsed where they lie. Doubles and floats go through Value's conversion
        // instead of the text QVariant would make of them; the remaining types are taken by their
        // text.
        if (const QString *s = stringIn(v))
            appendDecimalText(c, *s);
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            appendDecimal(c, Value(v.toDouble()).toDecimal());
        else
            appendDecimalText(c, v.toString());
        return;
    case Storage::Double:
        c.f64.push_back(v.toDouble());
        return;
    case Storage::Int64: {
        const QDateTime dt = v.toDateTime();
        // An invalid date-time still pushes a 0, because a cell without an entry would shift the
        // rows after it.
        c.i64.push_back(dt.isValid() ? packDateTime(dt) : 0);
        if (!dt.isValid())
            setBit(c.nulls, m_rows, true);
        return;
    }
    case Storage::Int32:
        break;
    }
    std::int32_t out = 0;
    // Only dates and times can turn this false. The number is pushed either way, and the null bit
    // follows at the end.
    bool valid = true;
    switch (c.type) {
    case ValueType::Date: {
        const QDate d = v.toDate();
        valid = d.isValid();
        out = valid ? std::int32_t(d.toJulianDay()) : 0;
        break;
    }
    case ValueType::Time: {
        const QTime t = v.toTime();
        valid = t.isValid();
        out = valid ? t.msecsSinceStartOfDay() : 0;
        break;
    }
    case ValueType::Boolean:
        out = v.toBool() ? 1 : 0;
        break;
    case ValueType::ULong: {
        bool ok = false;
        // QVariant's own conversion is tried first, and Value's takes over when it reports
        // failure. The cast keeps the 32 bits, so a number above 2147483647 is stored negative and
        // cast back in value().
        const uint u = v.toUInt(&ok);
        out = std::int32_t(ok ? u : Value::fromVariant(v, c.type).toULong());
        break;
    }
    default: {
        bool ok = false;
        const int i = v.toInt(&ok);
        out = ok ? i : Value::fromVariant(v, ValueType::Long).toLong();
        // value() reads an Integer cell back as 16 bits, so the number passes through Value's
        // Integer form before it is stored.
        if (c.type == ValueType::Integer)
            out = Value::fromInteger(out).toInteger();
        break;
    }
    }
    c.i32.push_back(out);
    if (!valid)
        setBit(c.nulls, m_rows, true);
}

bool CellStore::isNull(RowId row, int column) const
{
    const std::vector<std::uint64_t> &bits = m_columns[column].nulls;
    const std::size_t word = row / 64;
    // The size test comes first, so a row beyond the last word is reported as not null instead of
    // being read out of bounds.
    return word < bits.size() && (bits[word] >> (row % 64)) & 1U;
}

QString CellStore::text(RowId row, int column) const
{
    const Column &c = m_columns[column];
    if (c.storage != Storage::Text)
        return value(row, column).toString();
    if (isNull(row, column))
        return QString();
    // This constructor copies the characters, so the result stays good when the buffer later grows
    // and moves.
    return QString(reinterpret_cast<const QChar *>(c.chars.data() + c.offset[row]), qsizetype(c.length[row]));
}

Value CellStore::value(RowId row, int column) const
{
    const Column &c = m_columns[column];
    if (isNull(row, column))
        return Value::null(c.type);
    switch (c.storage) {
    case Storage::Text:
        return Value(text(row, column));
    case Storage::Double:
        return Value(c.f64[row]);
    case Storage::Int64:
        return Value(unpackDateTime(c.i64[row]));
    case Storage::Decimal: {
        const std::int8_t s = c.scale[row];
        // Has to be asked before the scale is used: the marker is negative and must not reach the
        // table of powers.
        if (s == kBigDecimal)
            return Value(c.big[std::size_t(c.i64[row])]);
        // Mantissa 1250 with scale 2 gives 1250 / 100 = 12.5; at scale 0 the mantissa is the
        // number itself.
        Decimal d(c.i64[row]);
        if (s > 0)
            d /= powersOfTen()[std::size_t(s)];
        return Value(d);
    }
    case Storage::Int32:
        break;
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

void CellStore::writeDecimal(Column &c, RowId row, const Decimal &d)
{
    const QString plain = decimalToPlainString(d);
    std::int64_t m = 0;
    int s = 0;
    if (parseScaledDecimal(plain.constData(), plain.size(), m, s)) {
        c.i64[row] = m;
        c.scale[row] = std::int8_t(s);
    } else {
        // A new entry is added even when the row already pointed at one. Entries are not removed
        // singly, so the indices other rows hold stay right.
        c.i64[row] = std::int64_t(c.big.size());
        c.scale[row] = kBigDecimal;
        c.big.push_back(d);
    }
}

void CellStore::writeValue(Column &c, RowId row, const Value &value)
{
    const Value v = value.convertedTo(c.type);
    switch (c.storage) {
    case Storage::Text: {
        const QString s = v.toString();
        // The new characters go to the end of the buffer and the row is pointed at them. Writing
        // over the old ones could run into the next row's text when the new one is longer.
        c.offset[row] = std::uint32_t(c.chars.size());
        c.length[row] = std::uint32_t(s.size());
        const char16_t *data = reinterpret_cast<const char16_t *>(s.constData());
        c.chars.insert(c.chars.end(), data, data + s.size());
        return;
    }
    case Storage::Double: c.f64[row] = v.toDouble(); return;
    case Storage::Int64: c.i64[row] = packDateTime(v.toDateTime()); return;
    case Storage::Decimal: writeDecimal(c, row, v.toDecimal()); return;
    case Storage::Int32: break;
    }
    switch (c.type) {
    case ValueType::Integer: c.i32[row] = v.toInteger(); break;
    case ValueType::ULong: c.i32[row] = std::int32_t(v.toULong()); break;
    case ValueType::Boolean: c.i32[row] = v.toBool() ? 1 : 0; break;
    case ValueType::Date: c.i32[row] = std::int32_t(v.toDate().toJulianDay()); break;
    case ValueType::Time: c.i32[row] = v.toTime().msecsSinceStartOfDay(); break;
    default: c.i32[row] = v.toLong(); break;
    }
}

void CellStore::setValue(RowId row, int column, const Value &v)
{
    Column &c = m_columns[column];
    // a text that does not convert (an impossible date) stores null, as the conversion gives
    const Value converted = v.isNull() ? v : v.convertedTo(c.type);
    if (converted.isNull()) {
        // Only the bit is set; the old number stays in its vector, and isNull hides it from
        // value() and text().
        setBit(c.nulls, row, true);
        return;
    }
    writeValue(c, row, converted);
    // Cleared once the new value is in place, since the cell may have been null before.
    setBit(c.nulls, row, false);
}

std::size_t CellStore::memoryUsage() const
{
    std::size_t total = sizeof(*this) + m_columns.capacity() * sizeof(Column);
    for (const Column &c : m_columns) {
        // Counts capacities, so room reserved but not yet used is included, as are characters left
        // behind by replaced texts.
        total += c.nulls.capacity() * sizeof(std::uint64_t) + c.i32.capacity() * sizeof(std::int32_t)
            + c.i64.capacity() * sizeof(std::int64_t) + c.f64.capacity() * sizeof(double)
            + c.scale.capacity() + c.big.capacity() * sizeof(Decimal) + c.chars.capacity() * sizeof(char16_t)
            + c.offset.capacity() * sizeof(std::uint32_t) + c.length.capacity() * sizeof(std::uint32_t);
    }
    return total;
}

} // namespace rt
