// The data store at a year of waybills: every column of the waybill table of the large data set
// (bench/data/generate, built once by bench/support/large_data), measured side by side in one run on one connection:
//   - Retrieve at most 1.5 times a bare libpq loop that reads the same statement, converts every
//     cell with the same decoder and keeps it in typed arrays;
//   - the store holding the rows in at most 250 MB, and giving that memory back when reset;
//   - Sort by one decimal, date, whole-number or text column and by two keys at most 2 times
//     std::stable_sort over the same keys already extracted into a vector.
// Both sides are warmed alike before they are timed. The program exits non-zero when a goal is
// missed, or when the large data set is not there.
#include "bench/support/large_data.h"
#include "bare_libpq.h"
#include "bench/support/bench_run.h"
#include "runtime/datastore/datastore.h"
#include "runtime/sql/transaction.h"
#include "runtime/value/text_order.h"
#include "support/database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace {

using rt::Value;
using rt::ValueType;

struct Fixture
{
    std::unique_ptr<rt::Transaction> transaction;
    QString select;
    QVector<ValueType> types;
    QString error;
};

// The data object's type of each column, as the waybill windows declare them.
QString columnTypeOf(const QString &dataType, int length, int scale)
{
    if (dataType == QLatin1String("numeric"))
        return QStringLiteral("decimal(%1)").arg(scale);
    if (dataType == QLatin1String("date") || dataType == QLatin1String("time"))
        return dataType;
    if (dataType.startsWith(QLatin1String("timestamp")))
        return QStringLiteral("datetime");
    if (dataType == QLatin1String("integer") || dataType == QLatin1String("smallint"))
        return QStringLiteral("long");
    return QStringLiteral("char(%1)").arg(length > 0 ? length : 255);
}

Fixture &fixture()
{
    static Fixture f = [] {
        Fixture out;
        out.error = bench::ensureLargeDataTemplate();
        if (!out.error.isEmpty())
            return out;
        out.transaction = std::make_unique<rt::Transaction>();
        if (!bench::connectAdmin(*out.transaction, bench::kLargeDataTemplate)) {
            out.error = QStringLiteral("sin el conjunto grande de datos (%1): %2")
                            .arg(bench::kLargeDataTemplate, out.transaction->sqlerrtext());
            return out;
        }
        QSqlQuery q(out.transaction->database());
        q.exec(QStringLiteral("SELECT column_name, data_type, coalesce(character_maximum_length, 0), coalesce(numeric_scale, 0) "
                              "FROM information_schema.columns WHERE table_name = 'guias_internacionales' "
                              "ORDER BY ordinal_position"));
        rt::DataObjectBuilder b(QStringLiteral("bench_guias"), rt::Presentation::Grid);
        QStringList names;
        while (q.next()) {
            const QString name = q.value(0).toString();
            const QString type = columnTypeOf(q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt());
            b.column(name, type);
            names << name;
            out.types << rt::valueTypeFromColumnType(type);
        }
        out.select = QStringLiteral("SELECT %1 FROM guias_internacionales").arg(names.join(QStringLiteral(", ")));
        b.select(out.select);
        rt::registerDataObject(b.build());
        if (names.isEmpty())
            out.error = QStringLiteral("la tabla guias_internacionales no está en %1").arg(bench::kLargeDataTemplate);
        return out;
    }();
    return f;
}

bool ready(benchmark::State &state)
{
    return bench::ready(state, fixture().error);
}

std::size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

long bareLibpqKeep()
{
    return intl::bench::readAndKeepWithLibpq(fixture().transaction->database(), fixture().select, fixture().types);
}

void bareLibpqLoop(benchmark::State &state)
{
    if (!ready(state))
        return;
    bareLibpqKeep();   // warm: the server's cache and the client's allocator, as the store's run has them
    long rows = 0;
    for (auto _ : state)
        rows = bareLibpqKeep();
    state.counters["rows"] = double(rows);
}

// One store, retrieved by dataStoreRetrieve and then sorted.
rt::DataStore &store()
{
    static rt::DataStore ds(QStringLiteral("bench_guias"));
    return ds;
}

void dataStoreRetrieve(benchmark::State &state)
{
    if (!ready(state))
        return;
    rt::DataStore &ds = store();
    ds.SetTransObject(fixture().transaction.get());
    ds.Retrieve();   // warm alike
    ds.Reset();
    const std::size_t before = heapInUse();
    long rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ds.Reset();
        state.ResumeTiming();
        rows = ds.Retrieve();
    }
    const double held = double(heapInUse() - before) / (1024.0 * 1024.0);
    state.counters["rows"] = double(rows);
    state.counters["store_MB"] = double(ds.memoryUsage()) / (1024.0 * 1024.0);
    state.counters["heap_MB"] = held;
    // what a reset store still holds of the process's memory
    rt::DataStore other(QStringLiteral("bench_guias"));
    other.SetTransObject(fixture().transaction.get());
    const std::size_t empty = heapInUse();
    other.Retrieve();
    other.Reset();
    state.counters["after_reset_MB"] = double(std::max(heapInUse(), empty) - empty) / (1024.0 * 1024.0);
}

// A sort key as the reference extracts it: null first, then the value.
template <typename Key>
struct Extracted
{
    bool null;
    Key key;
    std::uint32_t row;
};

template <typename Key, typename Less>
double timeStableSort(std::vector<Extracted<Key>> keys, bool descending, Less less)
{
    QElapsedTimer timer;
    timer.start();
    std::stable_sort(keys.begin(), keys.end(), [&](const Extracted<Key> &a, const Extracted<Key> &b) {
        if (a.null || b.null)
            return descending ? (!a.null && b.null) : (a.null && !b.null);
        return descending ? less(b.key, a.key) : less(a.key, b.key);
    });
    benchmark::DoNotOptimize(keys);
    return double(timer.nsecsElapsed()) / 1e6;
}

template <typename Key, typename Read>
std::vector<Extracted<Key>> extract(const rt::DataStore &ds, const char *column, Read read)
{
    std::vector<Extracted<Key>> keys;
    keys.reserve(std::size_t(ds.RowCount()));
    for (long r = 1; r <= ds.RowCount(); ++r) {
        const Value v = ds.GetItem(r, QString::fromLatin1(column));
        keys.push_back({v.isNull(), v.isNull() ? Key() : read(v), std::uint32_t(r)});
    }
    return keys;
}

struct SortCase
{
    const char *name;
    const char *spec;
    std::function<double(const rt::DataStore &)> reference;   // milliseconds of the reference sort
};

const std::vector<SortCase> &sortCases()
{
    static const std::vector<SortCase> cases = {
        {"decimal", "total A",
         [](const rt::DataStore &ds) {
             return timeStableSort(extract<rt::Decimal>(ds, "total", [](const Value &v) { return v.toDecimal(); }), false,
                                   std::less<rt::Decimal>());
         }},
        {"fecha", "fecha D",
         [](const rt::DataStore &ds) {
             return timeStableSort(extract<qint64>(ds, "fecha", [](const Value &v) { return v.toDate().toJulianDay(); }),
                                   true, std::less<qint64>());
         }},
        {"numero", "piezas A",
         [](const rt::DataStore &ds) {
             return timeStableSort(extract<rt::Decimal>(ds, "piezas", [](const Value &v) { return v.toDecimal(); }), false,
                                   std::less<rt::Decimal>());
         }},
        {"texto", "remi_desc A",
         [](const rt::DataStore &ds) {
             return timeStableSort(extract<QString>(ds, "remi_desc", [](const Value &v) { return v.toString(); }), false,
                                   [](const QString &a, const QString &b) { return rt::compareTextsForSort(a, b) < 0; });
         }},
        {"dos_claves", "fecha D, total A",
         [](const rt::DataStore &ds) {
             using Pair = std::pair<qint64, rt::Decimal>;
             auto keys = extract<Pair>(ds, "fecha", [](const Value &v) { return Pair(v.toDate().toJulianDay(), rt::Decimal()); });
             auto totals = extract<rt::Decimal>(ds, "total", [](const Value &v) { return v.toDecimal(); });
             for (std::size_t i = 0; i < keys.size(); ++i)
                 keys[i].key.second = totals[i].null ? rt::Decimal(-1e30) : totals[i].key;
             return timeStableSort(std::move(keys), false, [](const Pair &a, const Pair &b) {
                 return a.first != b.first ? a.first > b.first : a.second < b.second;
             });
         }},
    };
    return cases;
}

void dataStoreSort(benchmark::State &state)
{
    if (!ready(state))
        return;
    rt::DataStore &ds = store();
    if (ds.RowCount() == 0)
        ds.Retrieve();
    const SortCase &c = sortCases()[std::size_t(state.range(0))];
    double reference = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ds.SetSort(QStringLiteral("guia A"));   // the rows as stored, whatever the last case left
        ds.Sort();
        reference = c.reference(ds);
        ds.SetSort(QString::fromLatin1(c.spec));
        state.ResumeTiming();
        ds.Sort();
    }
    state.counters["reference_ms"] = reference;
    state.SetLabel(c.name);
}

// The goals against the runs' times and counters; how many were missed.
int printGoals(const bench::RecordingReporter &runs)
{
    bench::Goals goals;
    std::printf("\n");
    const double bare = runs.time("bareLibpqLoop/iterations:2");
    const double store = runs.time("dataStoreRetrieve/iterations:2");
    goals.check("Retrieve de todas las columnas / libpq", bare > 0 && store > 0 ? store / bare : -1, 1.5, "x", bare);
    goals.check("memoria del DataStore (MB)", runs.counter("dataStoreRetrieve/iterations:2", "store_MB"), 250, "MB");
    goals.check("memoria retenida tras Reset (MB)", runs.counter("dataStoreRetrieve/iterations:2", "after_reset_MB"), 16,
                "MB");
    for (std::size_t i = 0; i < sortCases().size(); ++i) {
        const std::string run = "dataStoreSort/" + std::to_string(i) + "/iterations:2";
        const double sorted = runs.time(run);
        const double reference = runs.counter(run, "reference_ms");
        goals.check(std::string("Sort ") + sortCases()[i].spec + " / stable_sort",
                    sorted > 0 && reference > 0 ? sorted / reference : -1, 2.0, "x", reference);
    }
    return goals.failed();
}

} // namespace

BENCHMARK(bareLibpqLoop)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(dataStoreRetrieve)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(dataStoreSort)->Unit(benchmark::kMillisecond)->DenseRange(0, 4)->Iterations(2);

int main(int argc, char **argv)
{
    // a data store may make widgets (its drop-down lists' hosts): a GUI application, without a display
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const int failed = printGoals(reporter);
    store().Reset();
    fixture().transaction.reset();
    benchmark::Shutdown();
    return failed == 0 && fixture().error.isEmpty() ? 0 : 1;
}
