#pragma once
// The reference of the retrieve measures: a statement read through bare libpq on a connection's
// own session, every cell decoded as the runtime decodes it and kept in the plainest typed array
// of its column, the memory of the kept cells then given back.
#include "runtime/sql/libpq.h"
#include "runtime/sql/pgtext.h"
#include "runtime/value/value.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QVector>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace intl::bench {

struct KeptColumn
{
    std::vector<bool> nulls;
    std::vector<char16_t> chars;
    std::vector<std::uint32_t> offsets;
    std::vector<rt::Decimal> decimals;
    std::vector<std::int64_t> numbers;
};

// The rows read, or -1 when the connection has no libpq session.
inline long readAndKeepWithLibpq(const QSqlDatabase &db, const QString &select, const QVector<rt::ValueType> &types)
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
    std::vector<unsigned int> oids;
    for (int c = 0; c < columns; ++c) {
        oids.push_back(lib->ftype(r, c));
        KeptColumn &k = kept[std::size_t(c)];
        k.nulls.reserve(std::size_t(rows));
        switch (types[c]) {
        case rt::ValueType::String: k.offsets.reserve(std::size_t(rows)); break;
        case rt::ValueType::Decimal: k.decimals.reserve(std::size_t(rows)); break;
        default: k.numbers.reserve(std::size_t(rows)); break;
        }
    }
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < columns; ++c) {
            KeptColumn &k = kept[std::size_t(c)];
            const bool null = lib->getisnull(r, row, c);
            const rt::Value v = null ? rt::pgtext::decode(oids[std::size_t(c)], nullptr, 0)
                                     : rt::pgtext::decode(oids[std::size_t(c)], lib->getvalue(r, row, c),
                                                          lib->getlength(r, row, c));
            k.nulls.push_back(null);
            switch (types[c]) {
            case rt::ValueType::String: {
                const QString text = v.toString();
                k.offsets.push_back(std::uint32_t(k.chars.size()));
                const auto *data = reinterpret_cast<const char16_t *>(text.constData());
                k.chars.insert(k.chars.end(), data, data + text.size());
                break;
            }
            case rt::ValueType::Decimal: k.decimals.push_back(v.toDecimal()); break;
            case rt::ValueType::Date: k.numbers.push_back(v.toDate().toJulianDay()); break;
            case rt::ValueType::DateTime: k.numbers.push_back(v.toDateTime().toMSecsSinceEpoch()); break;
            case rt::ValueType::Time: k.numbers.push_back(v.toTime().msecsSinceStartOfDay()); break;
            case rt::ValueType::Double: k.numbers.push_back(std::int64_t(v.toDouble())); break;
            default: k.numbers.push_back(v.toLong()); break;
            }
        }
    }
    lib->clear(r);
    benchmark::DoNotOptimize(kept);
    return rows;
}

} // namespace intl::bench
