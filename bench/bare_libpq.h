#pragma once
// The reference of the retrieve measures: what a competent engineer writes without the runtime.
// A statement read through bare libpq on a connection's own session, every cell's text parsed
// straight into the plainest form of its column (decimals as whole units at the column's places,
// dates as day numbers, date-times as milliseconds, texts as their bytes in one flat array) and
// kept in plain vectors, then given back.
#include "runtime/sql/libpq.h"
#include "runtime/value/value.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QVector>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace intl::bench {

// A column as the reference reads it: its type, and for decimals the places kept.
struct BareColumn
{
    rt::ValueType type;
    int places = 0;
};

struct KeptColumn
{
    std::vector<bool> nulls;
    std::vector<char> bytes;                 // texts, one after the other
    std::vector<std::uint32_t> offsets;      // where each row's text starts in bytes
    std::vector<std::int64_t> numbers;       // every other type
};

namespace bare {

inline std::int64_t digits(const char *&p, const char *end, int most = 19)
{
    std::int64_t v = 0;
    for (int n = 0; p < end && *p >= '0' && *p <= '9' && n < most; ++p, ++n)
        v = v * 10 + (*p - '0');
    return v;
}

inline std::int64_t wholeNumber(const char *p, const char *end)
{
    const bool negative = p < end && *p == '-';
    p += negative ? 1 : 0;
    const std::int64_t v = digits(p, end);
    return negative ? -v : v;
}

// "-123.4" at 2 places: -12340.
inline std::int64_t units(const char *p, const char *end, int places)
{
    const bool negative = p < end && *p == '-';
    p += negative ? 1 : 0;
    std::int64_t v = digits(p, end);
    int fraction = 0;
    if (p < end && *p == '.') {
        ++p;
        for (; p < end && *p >= '0' && *p <= '9' && fraction < places; ++p, ++fraction)
            v = v * 10 + (*p - '0');
    }
    for (; fraction < places; ++fraction)
        v *= 10;
    return negative ? -v : v;
}

// Days of the civil date since 1970-01-01.
inline std::int64_t days(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

// "2024-05-17" (the session's ISO dates)
inline std::int64_t date(const char *p, const char *end)
{
    const std::int64_t y = digits(p, end, 4);
    ++p;
    const auto m = unsigned(digits(p, end, 2));
    ++p;
    return days(y, m, unsigned(digits(p, end, 2)));
}

// "08:30:15.25": milliseconds of the day
inline std::int64_t time(const char *p, const char *end)
{
    const std::int64_t h = digits(p, end, 2);
    ++p;
    const std::int64_t m = digits(p, end, 2);
    ++p;
    std::int64_t ms = (h * 3600 + m * 60 + digits(p, end, 2)) * 1000;
    if (p < end && *p == '.') {
        ++p;
        std::int64_t scale = 100;
        for (; p < end && *p >= '0' && *p <= '9'; ++p, scale /= 10)
            ms += (*p - '0') * scale;
    }
    return ms;
}

} // namespace bare

// The rows read, or -1 when the connection has no libpq session.
inline long readAndKeepWithLibpq(const QSqlDatabase &db, const QString &select, const QVector<BareColumn> &types)
{
    const rt::LibPq *lib = rt::libPq();
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return -1;
    auto *conn = *static_cast<rt::LibPq::Conn *const *>(handle.constData());
    rt::LibPq::Result *r = lib->exec(conn, select.toUtf8().constData());
    const int rows = lib->resultStatus(r) == rt::LibPq::tuplesOk ? lib->ntuples(r) : 0;
    const int columns = std::min(lib->nfields(r), int(types.size()));
    std::vector<KeptColumn> kept(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        KeptColumn &k = kept[std::size_t(c)];
        k.nulls.reserve(std::size_t(rows));
        if (types[c].type == rt::ValueType::String)
            k.offsets.reserve(std::size_t(rows));
        else
            k.numbers.reserve(std::size_t(rows));
    }
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < columns; ++c) {
            KeptColumn &k = kept[std::size_t(c)];
            const bool null = lib->getisnull(r, row, c);
            k.nulls.push_back(null);
            const char *text = lib->getvalue(r, row, c);
            const char *end = text + lib->getlength(r, row, c);
            switch (types[c].type) {
            case rt::ValueType::String:
                k.offsets.push_back(std::uint32_t(k.bytes.size()));
                k.bytes.insert(k.bytes.end(), text, end);
                break;
            case rt::ValueType::Decimal: k.numbers.push_back(null ? 0 : bare::units(text, end, types[c].places)); break;
            case rt::ValueType::Date: k.numbers.push_back(null ? 0 : bare::date(text, end)); break;
            case rt::ValueType::DateTime:
                k.numbers.push_back(null ? 0 : bare::date(text, end) * 86400000 + bare::time(text + 11, end));
                break;
            case rt::ValueType::Time: k.numbers.push_back(null ? 0 : bare::time(text, end)); break;
            case rt::ValueType::Double: k.numbers.push_back(null ? 0 : std::int64_t(std::strtod(text, nullptr))); break;
            default: k.numbers.push_back(null ? 0 : bare::wholeNumber(text, end)); break;
            }
        }
    }
    lib->clear(r);
    benchmark::DoNotOptimize(kept);
    return rows;
}

} // namespace intl::bench
