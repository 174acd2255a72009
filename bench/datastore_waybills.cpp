// The data store at the waybills of the large data set: every column of the waybill table
// (bench/data/generate, built once by bench/support/large_data), measured side by side in one run on one connection:
//   - Retrieve's CPU time at most 1.2 times a bare libpq loop that reads the same statement,
//     parses every cell's text straight into integers (units, days) or flat texts and keeps it;
//   - the store holding the rows in at most 250 MB; the process's memory at most twice the
//     store's own size at its peak during the retrieve and at most 1.2 times once it is done,
//     and given back when the store is reset (each beside the process's peak resident memory);
//   - Sort by one decimal, date, whole-number or text column (texts of few and of many distinct
//     values) and by two keys at most 1.5 times std::stable_sort over the same key type the store
//     compares: whole numbers extracted into a vector, collation keys made once per row; both
//     sides in CPU time.
// Both sides are warmed alike before they are timed. The program exits non-zero when a goal is
// missed, or when the large data set is not there.
#include "bench/support/large_data.h"
#include "bare_libpq.h"
#include "bench/support/bench_run.h"
#include "bench/support/goals.h"
#include "runtime/datastore/datastore.h"
#include "runtime/sql/transaction.h"
#include "runtime/value/text_order.h"
#include "support/database.h"

#include <QApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>

namespace {

using rt::Value;
using rt::ValueType;

struct Fixture
{
    std::unique_ptr<rt::Transaction> transaction;
    QString select;
    QVector<intl::bench::BareColumn> types;
    std::map<QString, int> places;   // of each decimal column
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
            out.types << intl::bench::BareColumn{rt::valueTypeFromColumnType(type), q.value(3).toInt()};
            out.places[name] = q.value(3).toInt();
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

long bareLibpqKeep()
{
    return intl::bench::readAndKeepWithLibpq(fixture().transaction->database(), fixture().select, fixture().types);
}

void bareLibpqLoop(benchmark::State &state)
{
    if (!ready(state))
        return;
    bareLibpqKeep();   // warm: the server's cache and the client's allocator, as the store's run has them
    bench::resetPeakMemory();
    long rows = 0;
    for (auto _ : state)
        rows = bareLibpqKeep();
    state.counters["rows"] = double(rows);
    state.counters["process_peak_MB"] = bench::peakResidentMb();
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
    malloc_trim(0);   // what the reference left in the heap is not the store's
    const double residentBefore = bench::residentMb();
    bench::resetPeakMemory();
    long rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ds.Reset();
        state.ResumeTiming();
        rows = ds.Retrieve();
    }
    state.counters["rows"] = double(rows);
    state.counters["store_MB"] = double(ds.memoryUsage()) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = bench::peakResidentMb() - residentBefore;
    state.counters["held_MB"] = bench::residentMb() - residentBefore;
    state.counters["process_peak_MB"] = bench::peakResidentMb();
    // what a reset store still holds of the process's memory
    ds.Reset();
    state.counters["after_reset_MB"] = std::max(0.0, bench::residentMb() - residentBefore);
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
void stableSort(std::vector<Extracted<Key>> &keys, bool descending, Less less)
{
    std::stable_sort(keys.begin(), keys.end(), [&](const Extracted<Key> &a, const Extracted<Key> &b) {
        if (a.null || b.null)
            return descending ? (!a.null && b.null) : (a.null && !b.null);
        return descending ? less(b.key, a.key) : less(a.key, b.key);
    });
    benchmark::DoNotOptimize(keys);
}

// The thread's CPU time in milliseconds: the references are timed as the benchmark times the
// store's sorts, so that a loaded machine slows both alike.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// CPU milliseconds of the reference sort of keys already extracted.
template <typename Key, typename Less>
double timeStableSort(std::vector<Extracted<Key>> keys, bool descending, Less less)
{
    const double start = cpuMs();
    stableSort(keys, descending, less);
    return cpuMs() - start;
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

// A decimal column's values as the store compares them: whole units at the column's places.
std::vector<Extracted<std::int64_t>> extractUnits(const rt::DataStore &ds, const char *column)
{
    const auto places = static_cast<long long>(std::pow(10, fixture().places[QString::fromLatin1(column)]));
    return extract<std::int64_t>(ds, column, [places](const Value &v) {
        return (v.toDecimal() * places).convert_to<std::int64_t>();
    });
}

// A text column sorted as an engineer would without the store: the collation key of each row
// made once (timed with the sort), then equal keys ordered by the texts themselves.
double timeTextSort(const rt::DataStore &ds, const char *column, bool descending)
{
    const std::vector<Extracted<QString>> texts = extract<QString>(ds, column, [](const Value &v) { return v.toString(); });
    using Key = std::pair<QCollatorSortKey, QStringView>;
    const double start = cpuMs();
    std::vector<Extracted<Key>> keys;
    keys.reserve(texts.size());
    for (const Extracted<QString> &t : texts)
        keys.push_back({t.null, Key(rt::textSortKey(t.key), t.key), t.row});
    stableSort(keys, descending, [](const Key &a, const Key &b) {
        const int order = a.first.compare(b.first);
        return order != 0 ? order < 0 : a.second.compare(b.second, Qt::CaseSensitive) < 0;
    });
    return cpuMs() - start;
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
         [](const rt::DataStore &ds) { return timeStableSort(extractUnits(ds, "total"), false, std::less<std::int64_t>()); }},
        {"fecha", "fecha D",
         [](const rt::DataStore &ds) {
             return timeStableSort(extract<qint64>(ds, "fecha", [](const Value &v) { return v.toDate().toJulianDay(); }),
                                   true, std::less<qint64>());
         }},
        {"numero", "piezas A",
         [](const rt::DataStore &ds) { return timeStableSort(extractUnits(ds, "piezas"), false, std::less<std::int64_t>()); }},
        {"texto, pocos distintos", "observaciones A", [](const rt::DataStore &ds) { return timeTextSort(ds, "observaciones", false); }},
        {"texto, remitente", "remi_desc A", [](const rt::DataStore &ds) { return timeTextSort(ds, "remi_desc", false); }},
        {"texto, RUC", "remi_ruc A", [](const rt::DataStore &ds) { return timeTextSort(ds, "remi_ruc", false); }},
        {"texto, guía", "guia D", [](const rt::DataStore &ds) { return timeTextSort(ds, "guia", true); }},
        {"dos_claves", "fecha D, total A",
         [](const rt::DataStore &ds) {
             using Pair = std::pair<qint64, std::int64_t>;
             auto keys = extract<Pair>(ds, "fecha", [](const Value &v) { return Pair(v.toDate().toJulianDay(), 0); });
             const auto totals = extractUnits(ds, "total");
             for (std::size_t i = 0; i < keys.size(); ++i)
                 keys[i].key.second = totals[i].null ? std::numeric_limits<std::int64_t>::min() : totals[i].key;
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
    if (ds.RowCount() == 0) {
        ds.SetTransObject(fixture().transaction.get());
        ds.Retrieve();
    }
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

// The goals against the runs' times and counters; the program's exit status.
int checkGoals(const bench::RecordingReporter &runs)
{
    bench::Goals goals;
    std::printf("\n");
    const std::string bareRun = "bareLibpqLoop";
    const std::string storeRun = "dataStoreRetrieve";
    const double bare = runs.cpuTime(bareRun);
    const double store = runs.cpuTime(storeRun);
    std::printf("%-58s %10.2f ms (pico del proceso %.0f MB)\n", "libpq que lee y guarda las celdas (referencia, CPU)",
                bare, runs.counter(bareRun, "process_peak_MB"));
    std::printf("%-58s %10.2f ms (pico del proceso %.0f MB)\n", "DataStore::Retrieve (CPU)", store,
                runs.counter(storeRun, "process_peak_MB"));
    const QString ms = QStringLiteral("ms");
    const QString x = QStringLiteral("x");
    goals.atMost(QStringLiteral("Retrieve de todas las columnas / libpq (CPU)"), bench::ratio(store, bare), 1.2, x,
                 bench::Baseline{bare, ms});
    const double storeMb = runs.counter(storeRun, "store_MB");
    const bench::Baseline processPeak{runs.counter(storeRun, "process_peak_MB"),
                                       QStringLiteral("MB pico del proceso")};
    goals.atMost(QStringLiteral("memoria del DataStore"), storeMb, 250, QStringLiteral("MB"), processPeak);
    goals.atMost(QStringLiteral("pico de memoria del Retrieve / memoria del DataStore"),
                 bench::ratio(runs.counter(storeRun, "peak_MB"), storeMb), 2.0, x, processPeak);
    goals.atMost(QStringLiteral("memoria retenida tras el Retrieve / memoria del DataStore"),
                 bench::ratio(runs.counter(storeRun, "held_MB"), storeMb), 1.2, x,
                 bench::Baseline{storeMb, QStringLiteral("MB del DataStore")});
    goals.atMost(QStringLiteral("memoria retenida tras Reset"), runs.counter(storeRun, "after_reset_MB"), 16,
                 QStringLiteral("MB"));
    for (std::size_t i = 0; i < sortCases().size(); ++i) {
        const std::string run = "dataStoreSort/" + std::to_string(i) + "/iterations:2";
        const double reference = runs.counter(run, "reference_ms");
        goals.atMost(QStringLiteral("Sort %1 / stable_sort (CPU)").arg(QLatin1String(sortCases()[i].spec)),
                     bench::ratio(runs.cpuTime(run), reference), 1.5, x, bench::Baseline{reference, ms});
    }
    return goals.exitStatus();
}

} // namespace

// CPU time of the whole process: what the client does, whatever thread does it, without the
// server's share that a loaded machine makes vary
BENCHMARK(bareLibpqLoop)->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime();
BENCHMARK(dataStoreRetrieve)->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime();
BENCHMARK(dataStoreSort)->Unit(benchmark::kMillisecond)->DenseRange(0, 7)->Iterations(2);

int main(int argc, char **argv)
{
    // a data store may make widgets (its drop-down lists' hosts): a GUI application, without a display
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const int status = checkGoals(reporter);
    store().Reset();
    fixture().transaction.reset();
    benchmark::Shutdown();
    return fixture().error.isEmpty() ? status : 1;
}
