// Painting one screen of a grid over a million rows, at the top, in the middle and at the end:
// only the rows in view are painted, so every position costs the same. Fails when a paint takes
// 10 ms or more.
#include "bench/support/bench_run.h"
#include "bench/support/goals.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datastore/dataobject.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr long kRows = 1'000'000;
constexpr double kGoalMs = 10.0;

void registerLayout()
{
    rt::DataObjectBuilder b(u"bench_grilla"_s, rt::Presentation::Grid);
    b.band(u"header"_s, 72).band(u"detail"_s, 76);
    int x = 5;
    const auto add = [&](const QString &name, const QString &type, const QString &caption, int width) {
        auto column = b.column(name, type);
        column.tab(10).label(caption, x, 4, width, 64).at(x, 4, width, 68);
        x += width + 5;
        return column;
    };
    add(u"guia"_s, u"long"_s, u"Guia"_s, 300);
    add(u"remitente"_s, u"char(40)"_s, u"Remitente"_s, 700);
    add(u"destino"_s, u"char(30)"_s, u"Destino"_s, 600);
    add(u"fecha"_s, u"date"_s, u"Fecha"_s, 350).format(u"dd/mm/yyyy"_s);
    add(u"peso"_s, u"decimal(3)"_s, u"Peso"_s, 300).format(u"#,##0.000"_s).alignment(rt::Alignment::Right);
    add(u"importe"_s, u"decimal(2)"_s, u"Importe"_s, 400).format(u"#,##0.00"_s).alignment(rt::Alignment::Right);
    add(u"pagado"_s, u"char(1)"_s, u"Pagado"_s, 250).checkBox(u"S"_s, u"N"_s);
    add(u"servicio"_s, u"long"_s, u"Servicio"_s, 400).codeTable({{u"Documentos"_s, u"1"_s}, {u"Paquetes"_s, u"2"_s}});
    rt::registerDataObject(b.build());
}

void fill(rt::DataStore &store, long rows)
{
    const QDate start(2024, 1, 1);
    for (long row = 1; row <= rows; ++row) {
        store.InsertRow(0);
        store.SetItem(row, 1, rt::Value::fromLong(row));
        store.SetItem(row, 2, rt::Value(u"Remitente %1"_s.arg(row % 9973)));
        store.SetItem(row, 3, rt::Value(u"Destino %1"_s.arg(row % 211)));
        store.SetItem(row, 4, rt::Value(start.addDays(row % 730)));
        store.SetItem(row, 5, rt::Value(double(row % 5000) / 7.0));
        store.SetItem(row, 6, rt::Value(double(row % 100000) / 3.0));
        store.SetItem(row, 7, rt::Value(row % 2 ? u"S"_s : u"N"_s));
        store.SetItem(row, 8, rt::Value::fromLong(row % 2 + 1));
    }
}

void paintScreen(benchmark::State &state, rt::DataGrid *grid)
{
    const long row = std::max(1L, long(double(kRows) * double(state.range(0)) / 100.0));
    grid->ScrollToRow(row);
    QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        grid->viewport()->render(&image);
        benchmark::ClobberMemory();
    }
    state.counters["rows_in_view"] = double(grid->geometry().lastVisibleRow() - grid->geometry().firstVisibleRow() + 1);
}

std::unique_ptr<rt::DataGrid> makeGrid(long rows, QSize size)
{
    auto grid = std::make_unique<rt::DataGrid>();
    grid->resize(size);
    grid->setDataObject(u"bench_grilla"_s);
    grid->SetRedraw(false);
    fill(grid->store(), rows);
    grid->SetRedraw(true);
    grid->show();
    return grid;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerLayout();
    const auto million = makeGrid(kRows, QSize(1024, 700));
    // a viewport that shows ten rows, over ten rows and over a million: the same cost
    const auto tenOfTen = makeGrid(10, QSize(1024, 230));
    const auto tenOfMillion = makeGrid(kRows, QSize(1024, 230));
    tenOfMillion->ScrollToRow(kRows / 2);

    benchmark::RegisterBenchmark("PaintScreen/million_rows", paintScreen, million.get())
        ->Arg(0)->Arg(25)->Arg(50)->Arg(75)->Arg(100)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PaintTenRows/of_ten", [&](benchmark::State &state) {
        paintScreen(state, tenOfTen.get());
    })->Arg(0)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PaintTenRows/of_a_million", [&](benchmark::State &state) {
        paintScreen(state, tenOfMillion.get());
    })->Arg(50)->Unit(benchmark::kMillisecond);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double ten = reporter.time("PaintTenRows/of_ten/0");
    const double tenOfAMillion = reporter.time("PaintTenRows/of_a_million/50");
    if (ten > 0 && tenOfAMillion > 0)
        std::printf("ten rows in view: of a million / of ten = %.2f\n", tenOfAMillion / ten);
    bench::Goals goals;
    for (const int percent : {0, 25, 50, 75, 100}) {
        goals.under(QStringLiteral("pintar una pantalla de un millón de filas, al %1 %").arg(percent),
                    reporter.time("PaintScreen/million_rows/" + std::to_string(percent)), kGoalMs,
                    QStringLiteral("ms"));
    }
    goals.under(QStringLiteral("pintar diez filas a la vista, de diez"), ten, kGoalMs, QStringLiteral("ms"));
    goals.under(QStringLiteral("pintar diez filas a la vista, de un millón"), tenOfAMillion, kGoalMs,
                QStringLiteral("ms"));
    benchmark::Shutdown();
    return goals.exitStatus();
}
