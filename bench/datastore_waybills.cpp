// The data store at the waybills of the large data set: every column of the waybill table
// (bench/data/generate, built once by bench/support/large_data), measured side by side in one run
// on one connection, each ratio the median of pairs of runs taken in turn (bench::PairedRatio):
//   - Retrieve's CPU time at most 1.2 times a bare libpq loop that reads the same statement,
//     parses every cell's text straight into integers (units, days) or flat texts and keeps it;
//   - the store holding the rows in at most 250 MB; the process's memory at most twice the
//     store's own size at its peak during the retrieve and at most 1.2 times once it is done,
//     and given back when the store is reset (each beside the process's peak resident memory);
//   - Sort by one decimal, date, whole-number or text column (texts of few and of many distinct
//     values, and of every value distinct: the waybill and the invoice number) and by two keys at
//     most 1.5 times std::stable_sort over the same key type the store compares: whole numbers
//     extracted into a vector, collation keys made once per row before its clock starts; both
//     sides in the thread's CPU time.
// Both sides are warmed alike before they are timed. The program exits non-zero when a goal is
// missed, or when the large data set is not there.
#include "bench/support/large_data.h"
#include "bare_libpq.h"
#include "bench/support/bare_sort.h"
#include "bench/support/bench_run.h"
#include "bench/support/goals.h"
#include "bench/support/paired_ratio.h"
#include "runtime/datastore/datastore.h"
#include "runtime/sql/transaction.h"
#include "support/database.h"

#include <QApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <malloc.h>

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
    if (dataType == QLatin1String("date"))
        return dataType;
    // the catalogue calls it "time without time zone"
    if (dataType.startsWith(QLatin1String("time ")))
        return QStringLiteral("time");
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

// The bare loop's run: milliseconds of the process's CPU.
double bareLibpqRun()
{
    malloc_trim(0);   // each side starts from the same heap
    return bench::timeMs(bench::Clock::ProcessCpu, [] {
        return intl::bench::readAndKeepWithLibpq(fixture().transaction->database(), fixture().select, fixture().types) > 0;
    });
}

// One store, retrieved and then sorted.
rt::DataStore &store()
{
    static rt::DataStore ds(QStringLiteral("bench_guias"));
    return ds;
}

// The store's run: from empty, milliseconds of the process's CPU; emptied again after, so that
// the bare loop runs beside no rows as the store does.
double dataStoreRetrieveRun()
{
    rt::DataStore &ds = store();
    ds.SetTransObject(fixture().transaction.get());
    ds.Reset();
    malloc_trim(0);
    const double ms = bench::timeMs(bench::Clock::ProcessCpu, [&ds] { return ds.Retrieve() > 0; });
    ds.Reset();
    return ms;
}

bench::PairedRatio &retrieveRatio()
{
    static bench::PairedRatio ratio;
    return ratio;
}

// The store's memory in one retrieve from empty, the store kept for the sorts.
void dataStoreMemory(benchmark::State &state)
{
    if (!ready(state))
        return;
    rt::DataStore &ds = store();
    ds.SetTransObject(fixture().transaction.get());
    long rows = 0;
    double residentBefore = 0;
    for (auto _ : state) {
        ds.Reset();
        malloc_trim(0);   // what the reference left in the heap is not the store's
        residentBefore = bench::residentMb();
        bench::resetPeakMemory();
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
    ds.Retrieve();
}

using bench::Extracted;
using bench::Keys;
using bench::timeStableSort;

template <typename Key, typename Read>
Keys<Key> extract(const rt::DataStore &ds, const char *column, Read read)
{
    Keys<Key> keys;
    keys.reserve(std::size_t(ds.RowCount()));
    for (long r = 1; r <= ds.RowCount(); ++r) {
        const Value v = ds.GetItem(r, QString::fromLatin1(column));
        keys.push_back({v.isNull(), v.isNull() ? Key() : read(v), std::uint32_t(r)});
    }
    return keys;
}

// A decimal column's values as the store compares them: whole units at the column's places.
Keys<std::int64_t> extractUnits(const rt::DataStore &ds, const char *column)
{
    const auto places = static_cast<long long>(std::pow(10, fixture().places[QString::fromLatin1(column)]));
    return extract<std::int64_t>(ds, column, [places](const Value &v) {
        return (v.toDecimal() * places).convert_to<std::int64_t>();
    });
}

// What a reference run sorts, made once before the pairs.
using ReferenceRun = std::function<double()>;

ReferenceRun wholeNumberSort(Keys<std::int64_t> keys, bool descending)
{
    return [keys = std::move(keys), descending] { return timeStableSort(keys, descending, std::less<std::int64_t>()); };
}

// A text column as an engineer would sort it without the store: each row's collation key made
// once (before the clock starts), then equal keys ordered by the texts themselves.
ReferenceRun textSort(const rt::DataStore &ds, const char *column, bool descending)
{
    struct Texts
    {
        bench::HeldTexts held;
        Keys<bench::TextKey> keys;
    };
    auto texts = std::make_shared<Texts>();
    const Keys<QString> extracted = extract<QString>(ds, column, [](const Value &v) { return v.toString(); });
    texts->held.reserve(extracted.size());
    texts->keys.reserve(extracted.size());
    for (const Extracted<QString> &t : extracted)
        texts->keys.push_back({t.null, texts->held.keyOf(t.key), t.row});
    return [texts, descending] {
        return timeStableSort(texts->keys, descending,
                              [](const bench::TextKey &a, const bench::TextKey &b) { return bench::textLess(a, b); });
    };
}

ReferenceRun twoKeySort(const rt::DataStore &ds)
{
    using Pair = std::pair<qint64, std::int64_t>;
    auto keys = extract<Pair>(ds, "fecha", [](const Value &v) { return Pair(v.toDate().toJulianDay(), 0); });
    const auto totals = extractUnits(ds, "total");
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i].key.second = totals[i].null ? std::numeric_limits<std::int64_t>::min() : totals[i].key;
    return [keys = std::move(keys)] {
        return timeStableSort(keys, false, [](const Pair &a, const Pair &b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
    };
}

struct SortCase
{
    const char *name;
    const char *spec;
    std::function<ReferenceRun(const rt::DataStore &)> reference;   // made from the store's rows as stored
};

const std::vector<SortCase> &sortCases()
{
    static const std::vector<SortCase> cases = {
        {"decimal", "total A", [](const rt::DataStore &ds) { return wholeNumberSort(extractUnits(ds, "total"), false); }},
        {"fecha", "fecha D",
         [](const rt::DataStore &ds) {
             return wholeNumberSort(extract<std::int64_t>(ds, "fecha", [](const Value &v) { return v.toDate().toJulianDay(); }),
                                    true);
         }},
        {"numero", "piezas A", [](const rt::DataStore &ds) { return wholeNumberSort(extractUnits(ds, "piezas"), false); }},
        {"texto, pocos distintos", "observaciones A", [](const rt::DataStore &ds) { return textSort(ds, "observaciones", false); }},
        {"texto, remitente", "remi_desc A", [](const rt::DataStore &ds) { return textSort(ds, "remi_desc", false); }},
        {"texto, RUC", "remi_ruc A", [](const rt::DataStore &ds) { return textSort(ds, "remi_ruc", false); }},
        {"texto, guía, todos distintos", "guia D", [](const rt::DataStore &ds) { return textSort(ds, "guia", true); }},
        {"texto, factura, todos distintos", "facturamd A", [](const rt::DataStore &ds) { return textSort(ds, "facturamd", false); }},
        {"dos claves", "fecha D, total A", [](const rt::DataStore &ds) { return twoKeySort(ds); }},
    };
    return cases;
}

// The rows as stored, whatever the last sort left.
void storedOrder(rt::DataStore &ds)
{
    ds.SetSort(QStringLiteral("guia A"));
    ds.Sort();
}

std::vector<bench::PairedRatio> &sortRatios()
{
    static std::vector<bench::PairedRatio> ratios(sortCases().size());
    return ratios;
}

// The reference of the case being run, made from the store's rows as stored when its first run
// comes (one case's keys held at a time).
struct CurrentReference
{
    std::size_t index = SIZE_MAX;
    ReferenceRun run;
};

CurrentReference &currentReference()
{
    static CurrentReference current;
    return current;
}

// The pairs of one sort case: the store's sort from the rows as stored, beside the reference.
void registerSortPairs(std::size_t index)
{
    const auto storeSort = [index]() -> double {
        if (!fixture().error.isEmpty())
            return -1;
        rt::DataStore &ds = store();
        if (ds.RowCount() == 0) {
            ds.SetTransObject(fixture().transaction.get());
            ds.Retrieve();
        }
        storedOrder(ds);
        CurrentReference &reference = currentReference();
        if (reference.index != index) {
            reference.run = nullptr;
            reference.run = sortCases()[index].reference(ds);
            reference.index = index;
        }
        ds.SetSort(QString::fromLatin1(sortCases()[index].spec));
        return bench::timeMs(bench::Clock::ThreadCpu, [&ds] { return ds.Sort() == 1; });
    };
    const auto referenceSort = [index] {
        const CurrentReference &reference = currentReference();
        return reference.index == index ? reference.run() : -1.0;
    };
    bench::registerPairs("dataStoreSort/" + std::string(sortCases()[index].spec), sortRatios()[index], storeSort,
                         referenceSort);
}

// The goals against the runs' figures; the program's exit status.
int checkGoals(const bench::RecordingReporter &runs)
{
    bench::Goals goals;
    std::printf("\n");
    const bench::PairedRatio &retrieve = retrieveRatio();
    std::printf("%-58s %10.2f ms (mediana)\n", "libpq que lee y guarda las celdas (referencia, CPU)", retrieve.referenceMs());
    std::printf("%-58s %10.2f ms (mediana)\n", "DataStore::Retrieve (CPU)", retrieve.measuredMs());
    const QString x = QStringLiteral("x");
    goals.ratioAtMost(QStringLiteral("Retrieve de todas las columnas / libpq (CPU)"), retrieve, 1.2);
    const std::string memoryRun = "dataStoreMemory";
    const double storeMb = runs.counter(memoryRun, "store_MB");
    const bench::Baseline processPeak{runs.counter(memoryRun, "process_peak_MB"),
                                       QStringLiteral("MB pico del proceso")};
    goals.atMost(QStringLiteral("memoria del DataStore"), storeMb, 250, QStringLiteral("MB"), processPeak);
    goals.atMost(QStringLiteral("pico de memoria del Retrieve / memoria del DataStore"),
                 bench::ratio(runs.counter(memoryRun, "peak_MB"), storeMb), 2.0, x, processPeak);
    goals.atMost(QStringLiteral("memoria retenida tras el Retrieve / memoria del DataStore"),
                 bench::ratio(runs.counter(memoryRun, "held_MB"), storeMb), 1.2, x,
                 bench::Baseline{storeMb, QStringLiteral("MB del DataStore")});
    goals.atMost(QStringLiteral("memoria retenida tras Reset"), runs.counter(memoryRun, "after_reset_MB"), 16,
                 QStringLiteral("MB"));
    for (std::size_t i = 0; i < sortCases().size(); ++i)
        goals.ratioAtMost(QStringLiteral("Sort %1 / stable_sort (CPU)").arg(QLatin1String(sortCases()[i].spec)),
                          sortRatios()[i], 1.5);
    return goals.exitStatus();
}

} // namespace

BENCHMARK(dataStoreMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    // a data store may make widgets (its drop-down lists' hosts): a GUI application, without a display
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // the retrieve in the process's CPU: what the client does, whatever thread does it, without
    // the server's share that a loaded machine makes vary
    bench::registerPairs("retrieve/dataStore_vs_libpq", retrieveRatio(),
                         [] { return fixture().error.isEmpty() ? dataStoreRetrieveRun() : -1.0; },
                         [] { return fixture().error.isEmpty() ? bareLibpqRun() : -1.0; });
    for (std::size_t i = 0; i < sortCases().size(); ++i)
        registerSortPairs(i);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const int status = checkGoals(reporter);
    store().Reset();
    fixture().transaction.reset();
    benchmark::Shutdown();
    return fixture().error.isEmpty() ? status : 1;
}
