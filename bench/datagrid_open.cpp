// Opening a grid on 100,000 rows: its retrieve plus the first paint, side by side with the same
// retrieve into a bare data store, both warmed alike by one untimed round and each timed over
// several rounds in several repetitions (the median is judged). Fails when the grid takes more
// than 1.2 times the retrieve.
// Needs the throwaway server of ./scripts/bench.
#include "runtime/datagrid/datagrid.h"
#include "runtime/datastore/dataobject.h"
#include "runtime/sql/transaction.h"
#include "support/database.h"

#include <QApplication>
#include <QImage>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 100'000;
constexpr double kGoal = 1.2;

void registerLayout()
{
    rt::DataObjectBuilder b(u"bench_apertura"_s, rt::Presentation::Grid);
    b.select(u"SELECT id, nombre, ciudad, fecha, peso, importe, estado, servicio FROM bench_guias ORDER BY id"_s)
        .band(u"header"_s, 72)
        .band(u"detail"_s, 76);
    int x = 5;
    const auto add = [&](const QString &name, const QString &type, int width) {
        auto column = b.column(name, type);
        column.tab(10).label(name, x, 4, width, 64).at(x, 4, width, 68);
        x += width + 5;
        return column;
    };
    add(u"id"_s, u"long"_s, 300);
    add(u"nombre"_s, u"char(40)"_s, 700);
    add(u"ciudad"_s, u"char(30)"_s, 600);
    add(u"fecha"_s, u"date"_s, 350).format(u"dd/mm/yyyy"_s);
    add(u"peso"_s, u"decimal(3)"_s, 300).format(u"#,##0.000"_s);
    add(u"importe"_s, u"decimal(2)"_s, 400).format(u"#,##0.00"_s);
    add(u"estado"_s, u"char(1)"_s, 200).checkBox(u"S"_s, u"N"_s);
    add(u"servicio"_s, u"long"_s, 400).codeTable({{u"Documentos"_s, u"1"_s}, {u"Paquetes"_s, u"2"_s}});
    rt::registerDataObject(b.build());
}

void connect(rt::Transaction &tx, const QString &database)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    tx.setDbms(u"JDBC"_s);
    tx.setLogid(server.user);
    tx.setLogpass(server.password);
    tx.setDbparm(u"Driver='org.postgresql.Driver',URL='jdbc:postgresql://%1:%2/%3'"_s.arg(
        server.host, QString::number(server.port), database));
    tx.setAutocommit(false);
    tx.connect();
}

void retrieveAlone(benchmark::State &state, rt::Transaction *tx)
{
    rt::DataStore store(u"bench_apertura"_s);
    store.SetTransObject(tx);
    store.Retrieve();   // warm: the server's cache and the client's allocator, as the grid's run has them
    for (auto _ : state) {
        if (store.Retrieve() != kRows)
            state.SkipWithError("retrieve failed");
    }
}

void openGrid(benchmark::State &state, rt::Transaction *tx)
{
    rt::DataGrid grid;
    grid.resize(1024, 700);
    grid.setDataObject(u"bench_apertura"_s);
    grid.SetTransObject(tx);
    grid.show();
    QImage image(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    grid.Retrieve();   // warm alike
    grid.viewport()->render(&image);
    for (auto _ : state) {
        if (grid.Retrieve() != kRows)
            state.SkipWithError("retrieve failed");
        grid.viewport()->render(&image);
        benchmark::ClobberMemory();
    }
}

class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                secondsPerIteration[run.run_name.function_name] = run.real_accumulated_time / double(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> secondsPerIteration;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!intl::test::PgServer::fromEnvironment().available()) {
        std::fprintf(stderr, "No database server: run ./scripts/bench.\n");
        return 2;
    }
    intl::test::ScratchDatabase db(u"template1"_s);
    if (!db.isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.error()));
        return 2;
    }
    QSqlQuery setup(db.admin());
    setup.exec(u"create table bench_guias (id integer primary key, nombre varchar(40), ciudad varchar(30), fecha date, "
               "peso numeric(12,3), importe numeric(12,2), estado varchar(1), servicio integer)"_s);
    setup.exec(u"insert into bench_guias select g, 'Remitente ' || g, 'Ciudad ' || (g % 211), "
               "date '2024-01-01' + (g % 730), (g % 5000) / 7.0, (g % 100000) / 3.0, "
               "case when g % 2 = 0 then 'S' else 'N' end, g % 2 + 1 from generate_series(1, %1) g"_s
                   .arg(kRows));
    setup.exec(u"analyze bench_guias"_s);
    registerLayout();
    rt::Transaction tx;
    connect(tx, db.name());
    if (!tx.isConnected()) {
        std::fprintf(stderr, "%s\n", qPrintable(tx.sqlerrtext()));
        return 2;
    }
    for (auto *b : {benchmark::RegisterBenchmark("Open/retrieve_alone", retrieveAlone, &tx),
                    benchmark::RegisterBenchmark("Open/grid_retrieve_and_paint", openGrid, &tx)})
        b->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    int status = 0;
    const auto alone = reporter.secondsPerIteration.find("Open/retrieve_alone");
    const auto grid = reporter.secondsPerIteration.find("Open/grid_retrieve_and_paint");
    if (alone != reporter.secondsPerIteration.end() && grid != reporter.secondsPerIteration.end()) {
        const double ratio = grid->second / alone->second;
        std::printf("grid open %.1f ms / retrieve alone %.1f ms (medians) = %.2f (at most %.1f)\n", grid->second * 1e3,
                    alone->second * 1e3, ratio, kGoal);
        status = ratio > kGoal ? 1 : 0;
    }
    benchmark::Shutdown();
    return status;
}
