// Opening a grid on 100,000 rows: its retrieve plus the first paint, side by side with the same
// retrieve into a bare data store, both warmed alike by one untimed round and then timed in turn
// over several rounds (the medians are judged). Fails when the grid takes more than 1.2 times the
// retrieve.
// Needs the throwaway server of ./scripts/bench.
#include "bench/support/goals.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datastore/dataobject.h"
#include "runtime/sql/transaction.h"
#include "support/database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 100'000;
constexpr double kGoal = 1.2;
constexpr int kRounds = 9;

struct Medians
{
    double aloneMs = bench::unmeasured();
    double gridMs = bench::unmeasured();
};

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

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Rounds of both sides taken in turn (which goes first alternates, so the machine's drift falls
// on both alike); each side starts from an empty store while the other holds no rows.
void sideBySide(benchmark::State &state, rt::Transaction *tx, Medians *medians)
{
    rt::DataStore store(u"bench_apertura"_s);
    store.SetTransObject(tx);
    rt::DataGrid grid;
    grid.resize(1024, 700);
    grid.setDataObject(u"bench_apertura"_s);
    grid.SetTransObject(tx);
    grid.show();
    QImage image(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    const auto alone = [&] {
        timer.start();
        const long rows = store.Retrieve();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        store.Reset();
        return rows == kRows ? ms : -1.0;
    };
    const auto open = [&] {
        timer.start();
        const long rows = grid.Retrieve();
        grid.viewport()->render(&image);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        grid.Reset();
        return rows == kRows ? ms : -1.0;
    };
    alone();   // warm both alike: the server's cache and the client's allocator
    open();
    std::vector<double> aloneMs, gridMs;
    bool gridFirst = false;
    for (auto _ : state) {
        const double early = gridFirst ? open() : 0;
        const double a = alone();
        const double g = gridFirst ? early : open();
        gridFirst = !gridFirst;
        if (a < 0 || g < 0) {
            state.SkipWithError("retrieve failed");
            *medians = {-1, -1};
            return;
        }
        aloneMs.push_back(a);
        gridMs.push_back(g);
        state.SetIterationTime(g / 1000.0);
    }
    medians->aloneMs = median(aloneMs);
    medians->gridMs = median(gridMs);
    state.counters["alone_ms"] = medians->aloneMs;
    state.counters["grid_ms"] = medians->gridMs;
}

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
    Medians medians;
    benchmark::RegisterBenchmark("Open/grid_beside_retrieve_alone", sideBySide, &tx, &medians)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kRounds)
        ->UseManualTime();
    benchmark::RunSpecifiedBenchmarks();

    bench::Goals goals;
    goals.atMost(QStringLiteral("abrir la grilla de %1 filas / su Retrieve solo (medianas de %2 rondas)")
                     .arg(kRows)
                     .arg(kRounds),
                 bench::ratio(medians.gridMs, medians.aloneMs), kGoal, QStringLiteral("x"),
                 bench::Baseline{medians.aloneMs, QStringLiteral("ms")});
    benchmark::Shutdown();
    return goals.exitStatus();
}
