// The speed and memory goals of the data store, measured side by side in one run over 100,000
// rows of 8 mixed columns in a scratch database (bench_datastore_waybills measures a year of
// waybills), each ratio the median of pairs of runs taken in turn (bench::PairedRatio):
//   - Retrieve at most 1.5 times a bare libpq loop on the store's own connection that reads the
//     same statement, parses the same cells straight into integers and flat texts and keeps them;
//   - Filter with upper(descripcion) like 'AR%' at most 1.5 times the same expression parsed once
//     and evaluated on each of the same descriptions held in plain rows, the rows that pass and
//     the rest kept apart (bench/support/bare_filter.h): the store adds at most half to it;
//   - Sort on two keys, one of them a LookUpDisplay, at most 1.5 times std::stable_sort over the
//     same keys extracted beforehand, the display texts' and the descriptions' collation keys
//     (bench/support/bare_sort.h); filter and sort in the thread's CPU time, their own times
//     shown beside;
//   - the rows held in under 64 MB.
//
// It needs the test server and the template databases: run it through scripts/bench, which
// starts a throwaway cluster (scripts/bench --benchmark_filter=dataStore runs this program's
// measures among the others). The program exits non-zero when a goal is missed.
#include "bare_libpq.h"
#include "bench/support/bare_filter.h"
#include "bench/support/bare_sort.h"
#include "bench/support/bench_run.h"
#include "bench/support/goals.h"
#include "bench/support/paired_ratio.h"
#include "runtime/datastore/datastore.h"
#include "runtime/datastore/text_pool.h"
#include "runtime/sql/transaction.h"
#include "support/database.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int rowCount = 100000;
// the store's in-memory work against its bare reference, as every sort of the store
constexpr double kInMemoryRatio = 1.5;
constexpr int kInMemoryPairs = 11;
const QString kFilter = QStringLiteral("upper(descripcion) like 'AR%'");
const QString kSort = QStringLiteral("LookUpDisplay(pais) A, descripcion A");
const QString kUnrelatedOrder = QStringLiteral("codigo D");

const QString selectRows = QStringLiteral(
    "SELECT codigo, descripcion, pais, importe, peso, fecha, momento, observaciones FROM bench_rows ORDER BY codigo");
const QVector<intl::bench::BareColumn> columnTypes = {
    {rt::ValueType::Long}, {rt::ValueType::String},      {rt::ValueType::String},   {rt::ValueType::Decimal, 2},
    {rt::ValueType::Decimal, 3}, {rt::ValueType::Date}, {rt::ValueType::DateTime}, {rt::ValueType::String}};

struct Fixture
{
    std::unique_ptr<intl::test::ScratchDatabase> database;
    std::unique_ptr<rt::Transaction> transaction;
    std::unique_ptr<rt::DataStore> retrieving;   // retrieved again at each of its runs
    QString error;
};

Fixture &fixture()
{
    static Fixture f = [] {
        Fixture out;
        out.database = std::make_unique<intl::test::ScratchDatabase>(QStringLiteral("intl_template"));
        if (!out.database->isValid()) {
            out.error = out.database->error();
            return out;
        }
        QSqlQuery q(out.database->admin());
        const bool made = q.exec(QStringLiteral(
            "CREATE TABLE bench_paises (pais char(3) PRIMARY KEY, descripcion varchar(75));"
            "INSERT INTO bench_paises SELECT lpad(i::text, 3, '0'), 'Pais ' || (250 - i) FROM generate_series(1, 250) "
            "i;"
            "CREATE TABLE bench_rows (codigo integer PRIMARY KEY, descripcion varchar(40), pais char(3), "
            "  importe numeric(12,2), peso numeric(10,3), fecha date, momento timestamp, observaciones varchar(60));"
            "INSERT INTO bench_rows SELECT i, (ARRAY['Argentina peso','Dolar americano','arancel','Euro',"
            "  'Real brasileño','ARS cuenta','Peso uruguayo','Yen'])[i % 8 + 1] || ' ' || i, lpad((i % 251)::text, 3, "
            "'0'), "
            "  (i * 7 % 100000) / 100.0, (i % 5000) / 1000.0, date '2024-01-01' + i % 365, "
            "  timestamp '2024-01-01 08:00' + (i || ' minutes')::interval, "
            "  CASE WHEN i % 5 = 0 THEN NULL ELSE 'Observación número ' || i END FROM generate_series(1, 100000) i;"
            "ANALYZE bench_rows;"));
        if (!made) {
            out.error = q.lastError().text();
            return out;
        }
        out.transaction = std::make_unique<rt::Transaction>();
        if (!bench::connectAdmin(*out.transaction, *out.database))
            out.error = out.transaction->sqlerrtext();

        rt::DataObjectBuilder paises(QStringLiteral("bench_dddw_paises"), rt::Presentation::Tabular);
        paises.select(QStringLiteral("SELECT pais, descripcion FROM bench_paises"));
        paises.column(QStringLiteral("pais"), QStringLiteral("char(3)"));
        paises.column(QStringLiteral("descripcion"), QStringLiteral("char(75)"));
        rt::registerDataObject(paises.build());
        rt::DataObjectBuilder rows(QStringLiteral("bench_rows"), rt::Presentation::Grid);
        rows.select(selectRows).update(QStringLiteral("bench_rows"));
        rows.column(QStringLiteral("codigo"), QStringLiteral("long")).key();
        rows.column(QStringLiteral("descripcion"), QStringLiteral("char(40)"));
        rows.column(QStringLiteral("pais"), QStringLiteral("char(3)"))
            .dddw(QStringLiteral("bench_dddw_paises"), QStringLiteral("pais"), QStringLiteral("descripcion"));
        rows.column(QStringLiteral("importe"), QStringLiteral("decimal(2)"));
        rows.column(QStringLiteral("peso"), QStringLiteral("decimal(3)"));
        rows.column(QStringLiteral("fecha"), QStringLiteral("date"));
        rows.column(QStringLiteral("momento"), QStringLiteral("datetime"));
        rows.column(QStringLiteral("observaciones"), QStringLiteral("char(60)"));
        rt::registerDataObject(rows.build());
        return out;
    }();
    return f;
}

bool ready(benchmark::State &state)
{
    return bench::ready(state, fixture().error);
}

// The reference's run: the same statement on the same connection, every cell converted and kept.
double bareQueryRun()
{
    if (!fixture().error.isEmpty())
        return -1;
    return bench::timeMs(bench::Clock::Wall, [] {
        return intl::bench::readAndKeepWithLibpq(fixture().transaction->database(), selectRows, columnTypes) == rowCount;
    });
}

double dataStoreRetrieveRun()
{
    if (!fixture().error.isEmpty())
        return -1;
    std::unique_ptr<rt::DataStore> &ds = fixture().retrieving;
    if (!ds) {
        ds = std::make_unique<rt::DataStore>(QStringLiteral("bench_rows"));
        ds->SetTransObject(fixture().transaction.get());
    }
    const double ms = bench::timeMs(bench::Clock::Wall, [&ds] { return ds->Retrieve() == rowCount; });
    fixture().transaction->rollback();
    return ms;
}

bench::PairedRatio &retrieveRatio()
{
    static bench::PairedRatio ratio;
    return ratio;
}

// One store retrieved once for the filter and sort measures.
rt::DataStore &retrieved()
{
    static rt::DataStore ds(QStringLiteral("bench_rows"));
    if (ds.RowCount() == 0 && fixture().error.isEmpty()) {
        ds.SetTransObject(fixture().transaction.get());
        ds.Retrieve();
        fixture().transaction->rollback();
    }
    return ds;
}

bool retrievedReady()
{
    return fixture().error.isEmpty() && retrieved().RowCount() == rowCount;
}

// The filter from every row shown, then every row shown again off the clock.
double storeFilterRun()
{
    if (!retrievedReady())
        return -1;
    rt::DataStore &ds = retrieved();
    ds.SetFilter(kFilter);
    const double ms = bench::timeMs(bench::Clock::ThreadCpu, [&ds] { return ds.Filter() == 1; });
    ds.SetFilter(QString());
    ds.Filter();
    return ms;
}

// The filter's expression evaluated on each description, copied once into plain rows.
double expressionFilterRun()
{
    if (!retrievedReady())
        return -1;
    static const intl::test::MemoryRowContext rows = [] {
        intl::test::MemoryRowContext out({"descripcion"});
        out.reserveRows(rowCount);
        for (long r = 1; r <= retrieved().RowCount(); ++r)
            out.addRow({retrieved().GetItem(r, QStringLiteral("descripcion"))});
        return out;
    }();
    static const auto expression = rt::expr::parse(kFilter, nullptr, &rows);
    return expression ? bench::expressionLoopRun(*expression, rows) : -1.0;
}

// The sort from an unrelated order, put back off the clock.
double storeSortRun()
{
    if (!retrievedReady())
        return -1;
    rt::DataStore &ds = retrieved();
    ds.SetSort(kUnrelatedOrder);
    ds.Sort();
    ds.SetSort(kSort);
    return bench::timeMs(bench::Clock::ThreadCpu, [&ds] { return ds.Sort() == 1; });
}

// The same two keys of each row in the same unrelated order, extracted once: the country's
// display text and the description, each as its collation key.
double plainSortRun()
{
    if (!retrievedReady())
        return -1;
    using TwoTexts = std::pair<bench::TextKey, bench::TextKey>;
    struct Extracted
    {
        bench::HeldTexts held;
        bench::Keys<TwoTexts> keys;
    };
    static const std::unique_ptr<Extracted> extracted = [] {
        auto out = std::make_unique<Extracted>();
        rt::DataStore &ds = retrieved();
        ds.SetSort(kUnrelatedOrder);
        ds.Sort();
        out->held.reserve(std::size_t(2 * ds.RowCount()));
        for (long r = 1; r <= ds.RowCount(); ++r) {
            const QString country = ds.LookUpDisplay(QStringLiteral("pais"), r);
            const QString description = ds.GetItemString(r, QStringLiteral("descripcion")).toString();
            out->keys.push_back({false, {out->held.keyOf(country), out->held.keyOf(description)}, std::uint32_t(r)});
        }
        return out;
    }();
    return bench::timeStableSort(extracted->keys, false, [](const TwoTexts &a, const TwoTexts &b) {
        return bench::textLess(a.first, b.first) || (!bench::textLess(b.first, a.first) && bench::textLess(a.second, b.second));
    });
}

bench::PairedRatio &filterRatio()
{
    static bench::PairedRatio ratio;
    return ratio;
}

bench::PairedRatio &sortRatio()
{
    static bench::PairedRatio ratio;
    return ratio;
}

void dataStoreMemory(benchmark::State &state)
{
    if (!ready(state))
        return;
    double heapMb = 0;
    double ownMb = 0;
    for (auto _ : state) {
        // the heap's, and the large text tables mapped apart from it
        const auto held = [] { return mallinfo2().uordblks + rt::TextPool::mappedTableBytes(); };
        const std::size_t before = held();
        rt::DataStore ds(QStringLiteral("bench_rows"));
        ds.SetTransObject(fixture().transaction.get());
        ds.Retrieve();
        heapMb = double(held() - before) / (1024.0 * 1024.0);
        ownMb = double(ds.memoryUsage()) / (1024.0 * 1024.0);
    }
    fixture().transaction->rollback();
    state.counters["heap_MB"] = heapMb;
    state.counters["store_MB"] = ownMb;
    state.counters["process_peak_MB"] = bench::peakResidentMb();
}

// The goals against the runs' times and counters; the program's exit status.
int checkGoals(const bench::RecordingReporter &runs)
{
    bench::Goals goals;
    std::printf("\n");
    const bench::PairedRatio &retrieve = retrieveRatio();
    std::printf("%-58s %10.2f ms (mediana)\n", "libpq que convierte y guarda las celdas (referencia)", retrieve.referenceMs());
    std::printf("%-58s %10.2f ms (mediana)\n", "DataStore::Retrieve", retrieve.measuredMs());
    goals.ratioAtMost(QStringLiteral("Retrieve de 100.000 filas / libpq"), retrieve, 1.5);
    goals.shown(QStringLiteral("Filter %1 (CPU)").arg(kFilter), filterRatio().measuredMs(), QStringLiteral("ms"));
    goals.ratioAtMost(QStringLiteral("Filter %1 / la expresión sobre las filas (CPU)").arg(kFilter), filterRatio(),
                      kInMemoryRatio);
    goals.shown(QStringLiteral("Sort %1 (CPU)").arg(kSort), sortRatio().measuredMs(), QStringLiteral("ms"));
    goals.ratioAtMost(QStringLiteral("Sort %1 / stable_sort (CPU)").arg(kSort), sortRatio(), kInMemoryRatio);
    goals.under(QStringLiteral("memoria de 100.000 filas x 8 columnas (montículo)"),
                runs.counter("dataStoreMemory", "heap_MB"), 64, QStringLiteral("MB"),
                bench::Baseline{runs.counter("dataStoreMemory", "process_peak_MB"),
                                 QStringLiteral("MB pico del proceso")});
    return goals.exitStatus();
}

} // namespace

BENCHMARK(dataStoreMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::registerPairs("retrieve/dataStore_vs_libpq", retrieveRatio(), dataStoreRetrieveRun, bareQueryRun, 11);
    bench::registerPairs("filter/dataStore_vs_expression", filterRatio(), storeFilterRun, expressionFilterRun,
                         kInMemoryPairs);
    bench::registerPairs("sort/dataStore_vs_stable_sort", sortRatio(), storeSortRun, plainSortRun, kInMemoryPairs);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const int status = checkGoals(reporter);
    fixture().retrieving.reset();
    fixture().transaction.reset();
    fixture().database.reset();
    benchmark::Shutdown();
    return status;
}
