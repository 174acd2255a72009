// The speed and memory goals of the data store, measured side by side in one run over 100,000
// rows of 8 mixed columns in a scratch database (bench_datastore_waybills measures a year of
// waybills):
//   - Retrieve at most 1.5 times (the median of pairs of runs taken in turn) a bare libpq loop on the store's own connection that reads the
//     same statement, parses the same cells straight into integers and flat texts and keeps them;
//   - Filter with upper(descripcion) like 'AR%' under 50 ms;
//   - Sort on two keys, one of them a LookUpDisplay, under 150 ms;
//   - the rows held in under 64 MB.
//
// It needs the test server and the template databases: run it through scripts/bench, which
// starts a throwaway cluster (scripts/bench --benchmark_filter=dataStore runs this program's
// measures among the others). The program exits non-zero when a goal is missed.
#include "bare_libpq.h"
#include "bench/support/bench_run.h"
#include "bench/support/goals.h"
#include "bench/support/paired_ratio.h"
#include "runtime/datastore/datastore.h"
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

void dataStoreFilter(benchmark::State &state)
{
    if (!ready(state))
        return;
    rt::DataStore &ds = retrieved();
    for (auto _ : state) {
        ds.SetFilter(QStringLiteral("upper(descripcion) like 'AR%'"));
        ds.Filter();
        state.PauseTiming();
        state.counters["passing"] = double(ds.RowCount());
        ds.SetFilter(QString());
        ds.Filter();
        state.ResumeTiming();
    }
}

void dataStoreSort(benchmark::State &state)
{
    if (!ready(state))
        return;
    rt::DataStore &ds = retrieved();
    for (auto _ : state) {
        state.PauseTiming();
        ds.SetSort(QStringLiteral("codigo D"));   // an order unrelated to the measured one
        ds.Sort();
        state.ResumeTiming();
        ds.SetSort(QStringLiteral("LookUpDisplay(pais) A, descripcion A"));
        ds.Sort();
    }
    state.counters["rows"] = double(ds.RowCount());
}

void dataStoreMemory(benchmark::State &state)
{
    if (!ready(state))
        return;
    double heapMb = 0;
    double ownMb = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        rt::DataStore ds(QStringLiteral("bench_rows"));
        ds.SetTransObject(fixture().transaction.get());
        ds.Retrieve();
        heapMb = double(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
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
    goals.under(QStringLiteral("Filter upper(descripcion) like 'AR%'"), runs.time("dataStoreFilter"), 50,
                QStringLiteral("ms"));
    goals.under(QStringLiteral("Sort LookUpDisplay(pais) A, descripcion A"), runs.time("dataStoreSort"), 150,
                QStringLiteral("ms"));
    goals.under(QStringLiteral("memoria de 100.000 filas x 8 columnas (montículo)"),
                runs.counter("dataStoreMemory", "heap_MB"), 64, QStringLiteral("MB"),
                bench::Baseline{runs.counter("dataStoreMemory", "process_peak_MB"),
                                 QStringLiteral("MB pico del proceso")});
    return goals.exitStatus();
}

} // namespace

BENCHMARK(dataStoreFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(dataStoreSort)->Unit(benchmark::kMillisecond);
BENCHMARK(dataStoreMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::registerPairs("retrieve/dataStore_vs_libpq", retrieveRatio(), dataStoreRetrieveRun, bareQueryRun, 11);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const int status = checkGoals(reporter);
    fixture().retrieving.reset();
    fixture().transaction.reset();
    fixture().database.reset();
    benchmark::Shutdown();
    return status;
}
