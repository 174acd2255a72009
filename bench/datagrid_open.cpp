// Opening a grid on 100,000 rows: its retrieve plus the first paint, side by side with the same
// retrieve into a bare data store, both warmed alike by one untimed run and then timed in pairs
// taken in turn (the median of the pairs' ratios is judged, bench::PairedRatio). Fails when the grid takes more than 1.2 times the
// retrieve.
// Needs the throwaway server of ./scripts/bench.
#include "bench/support/goals.h"
#include "bench/support/paired_ratio.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datastore/dataobject.h"
#include "runtime/sql/transaction.h"
#include "support/database.h"

#include <QApplication>
#include <QImage>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Measures what a grid adds to a plain retrieve by running one query through both paths against a
// scratch PostgreSQL table. main fills the table, registers the layout and connects one
// transaction, which the grid and the bare store in Sides then share. Each timed run starts from
// empty rows and must bring back kRows of them, and the untimed Reset that follows leaves the
// other side without the first one's rows. The paired timings feed one ratio, and the goal on that
// ratio sets the exit status.
constexpr int kRows = 100'000;
constexpr double kGoal = 1.2;
constexpr int kPairs = 9;

// Must run before Sides is built, since both the store and the grid look the layout up by its
// registered name.
void registerLayout()
{
    rt::DataObjectBuilder b(u"bench_apertura"_s, rt::Presentation::Grid);
    b.select(u"SELECT id, nombre, ciudad, fecha, peso, importe, estado, servicio FROM bench_guias ORDER BY id"_s)
        .band(u"header"_s, 72)
        .band(u"detail"_s, 76);
    int x = 5;
    // Places columns left to right with a gap of 5 by moving the shared x: id sits at 5 and is 300
    // wide, so nombre starts at 310 and ciudad at 1015. The column is returned so that a caller
    // can chain a format, check box or code table.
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

// Reports no failure itself; the caller has to check isConnected() afterwards.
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

// The grid opening and the bare store's retrieve, each from empty while the other holds no rows.
struct Sides
{
    // Needs a live QApplication, because it creates and shows a widget. The transaction is held by
    // pointer, so it has to outlive this object.
    explicit Sides(rt::Transaction *tx) : store(u"bench_apertura"_s)
    {
        store.SetTransObject(tx);
        grid.resize(1024, 700);
        grid.setDataObject(u"bench_apertura"_s);
        grid.SetTransObject(tx);
        grid.show();
        // Sized from the viewport after the resize and show, and allocated here so that the
        // allocation stays out of the timed paint.
        image = QImage(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    double alone()
    {
        const double ms = bench::timeMs(bench::Clock::Wall, [this] { return store.Retrieve() == kRows; });
        store.Reset();
        return ms;
    }
    double open()
    {
        const double ms = bench::timeMs(bench::Clock::Wall, [this] {
            const long rows = grid.Retrieve();
            // Rendering inside the timed callback makes the first paint part of the cost, not just
            // the retrieve.
            grid.viewport()->render(&image);
            return rows == kRows;
        });
        grid.Reset();
        return ms;
    }

    rt::DataStore store;
    rt::DataGrid grid;
    QImage image;
};

} // namespace

int main(int argc, char **argv)
{
    // The platform is read when QApplication is constructed, so this comes first; a value already
    // set in the environment wins.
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
    // Row 1 gets peso 1 / 7.0, stored as 0.143, estado 'N' and servicio 2. The space after each
    // modulo sign keeps arg() from taking it for a placeholder, so only %1 is replaced.
    setup.exec(u"insert into bench_guias select g, 'Remitente ' || g, 'Ciudad ' || (g % 211), "
               "date '2024-01-01' + (g % 730), (g % 5000) / 7.0, (g % 100000) / 3.0, "
               "case when g % 2 = 0 then 'S' else 'N' end, g % 2 + 1 from generate_series(1, %1) g"_s
                   .arg(kRows));
    // Refreshes the planner's statistics after the bulk insert, before anything is timed.
    setup.exec(u"analyze bench_guias"_s);
    registerLayout();
    rt::Transaction tx;
    connect(tx, db.name());
    if (!tx.isConnected()) {
        std::fprintf(stderr, "%s\n", qPrintable(tx.sqlerrtext()));
        return 2;
    }
    Sides sides(&tx);
    bench::PairedRatio opening;
    // The callbacks hold sides by reference and run later, inside RunSpecifiedBenchmarks, so sides
    // must stay alive until then.
    bench::registerPairs("Open/grid_beside_retrieve_alone", opening, [&sides] { return sides.open(); },
                         [&sides] { return sides.alone(); }, kPairs);
    benchmark::RunSpecifiedBenchmarks();

    bench::Goals goals;
    goals.ratioAtMost(QStringLiteral("abrir la grilla de %1 filas / su Retrieve solo").arg(kRows), opening, kGoal);
    benchmark::Shutdown();
    return goals.exitStatus();
}
