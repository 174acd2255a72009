// The waybills-by-customer report (rpt_guias_clientes, every customer) over a reception-date range
// of 100,000 waybills of the large data set: retrieving its rows alone into a data store, beside
// the report window's preview grid retrieving them and showing its first page, on the same
// connection, warm alike; then moving a page forward in the preview, and printing every page to a
// PDF file. Fails when the first page takes more than 1.5 times the rows alone (the median of
// pairs of runs taken in turn, bench::PairedRatio), or a page move 20 ms or more on average. The PDF time is reported per page.
//
// It needs the PostgreSQL server the test fixture uses: ./scripts/bench starts one. The first
// program of a run builds the large data set (a few minutes).

#include "bench/support/bench_run.h"
#include "bench/support/goals.h"
#include "bench/support/paired_ratio.h"
#include "bench/support/large_data.h"
#include "reports/rpt_guias_clientes.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datastore/datastore.h"
#include "runtime/print/print_job.h"
#include "runtime/print/print_preview.h"
#include "runtime/desktop/desktop_look.h"
#include "runtime/sql/transaction.h"
#include "support/database.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr long kWaybills = 100000;
constexpr double kFirstPageRatio = 1.5;
constexpr double kPageMoveGoalMs = 20.0;

QVector<rt::Value> g_arguments;

// The latest reception dates holding kWaybills waybills of the report (waybills with a customer
// and a known city), up to the newest.
bool chooseRange(QSqlDatabase &db)
{
    QSqlQuery q(db);
    const QString sql = QStringLiteral(
        "SELECT min(fec_rec), max(fec_rec), sum(n) FROM ("
        " SELECT fec_rec, n, sum(n) OVER (ORDER BY fec_rec DESC) - n AS antes FROM ("
        "  SELECT g.fec_rec, count(*) AS n FROM guias_internacionales g"
        "  JOIN clientes c ON c.clientes = g.clientes"
        "  JOIN ciudades_int ci ON ci.ciudad = g.ciudad AND ci.pais = g.pais"
        "  GROUP BY g.fec_rec) d) r WHERE antes < %1");
    if (!q.exec(sql.arg(kWaybills)) || !q.next())
        return false;
    g_arguments = {rt::Value(q.value(0).toDate()), rt::Value(q.value(1).toDate()), rt::Value::fromLong(0)};
    std::printf("report range %s to %s: %lld waybills\n", qPrintable(q.value(0).toDate().toString(Qt::ISODate)),
                qPrintable(q.value(1).toDate().toString(Qt::ISODate)), q.value(2).toLongLong());
    return true;
}

struct Preview
{
    rt::DataGrid grid;
    explicit Preview(rt::Transaction *tx)
    {
        grid.setDataObject(rpt_guias_clientes());
        grid.Modify(QStringLiteral("DataGrid.Print.Preview=Yes"));
        grid.Modify(QStringLiteral("DataGrid.Print.Preview.Rulers=Yes"));
        grid.resize(1280, 900);
        grid.show();
        grid.SetTransObject(tx);
    }
    // What the screen shows now, painted into one image kept from paint to paint, as the window's
    // backing store is.
    void paint()
    {
        if (screen.size() != grid.size())
            screen = QImage(grid.size(), QImage::Format_ARGB32_Premultiplied);
        grid.render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
    QImage screen;
};

// The report's rows retrieved alone into a data store, beside the preview retrieving them and
// painting its first page: each side's run from the rows of its last run, on the same connection.
struct FirstPageSides
{
    explicit FirstPageSides(rt::Transaction *tx) : preview(tx)
    {
        store.setDataObject(rpt_guias_clientes());
        store.SetTransObject(tx);
    }
    double rowsAlone()
    {
        return bench::timeMs(bench::Clock::Wall, [this] { return store.Retrieve(g_arguments) > 0; });
    }
    double firstPage()
    {
        return bench::timeMs(bench::Clock::Wall, [this] {
            if (preview.grid.Retrieve(g_arguments) < 1)
                return false;
            preview.paint();
            return true;
        });
    }

    rt::DataStore store;
    Preview preview;
};

void pageMove(benchmark::State &state, rt::Transaction *tx)
{
    Preview preview(tx);
    preview.grid.Retrieve(g_arguments);
    preview.paint();
    for (auto _ : state) {
        preview.grid.ScrollNextPage();
        preview.paint();
    }
}

void printToPdf(benchmark::State &state, rt::Transaction *tx)
{
    rt::DataStore store;
    store.setDataObject(rpt_guias_clientes());
    store.SetTransObject(tx);
    store.Retrieve(g_arguments);
    Preview counted(tx);
    counted.grid.Retrieve(g_arguments);
    const int pages = counted.grid.preview()->pageCount();
    const QString file = QDir::temp().filePath(QStringLiteral("intl-bench-report-%1.pdf").arg(QCoreApplication::applicationPid()));
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        if (rt::print::printDataStore(store, printer) != 1) {
            state.SkipWithError("the PDF was not written");
            break;
        }
    }
    QFile::remove(file);
    state.counters["pages"] = double(pages);
}

} // namespace

int main(int argc, char **argv)
{
    // fonts and the preview's painting need a GUI application, without a display
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rt::installDesktopLook();
    const std::unique_ptr<intl::test::ScratchDatabase> scratch = bench::start(argc, argv, bench::kLargeDataTemplate);
    if (!scratch)
        return 2;
    QSqlDatabase admin = scratch->admin();
    rt::Transaction tx;
    if (!chooseRange(admin) || !bench::connectAdmin(tx, *scratch))
        return bench::setupFailed(QSqlQuery(admin).lastError().text() + tx.sqlerrtext());
    {
        // both sides read from a warm server
        rt::DataStore warmUp;
        warmUp.setDataObject(rpt_guias_clientes());
        warmUp.SetTransObject(&tx);
        warmUp.Retrieve(g_arguments);
    }

    FirstPageSides sides(&tx);
    bench::PairedRatio firstPage;
    bench::registerPairs("ReportPreview/FirstPage_vs_RowsAlone", firstPage, [&sides] { return sides.firstPage(); },
                         [&sides] { return sides.rowsAlone(); });
    benchmark::RegisterBenchmark("ReportPreview/PageMove", pageMove, &tx)->Iterations(50)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReportPreview/PrintToPdf", printToPdf, &tx)->Iterations(1)->Unit(benchmark::kMillisecond);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double pages = reporter.counter("ReportPreview/PrintToPdf", "pages");
    if (pages > 0)
        std::printf("PDF of every page: %.2f ms per page\n", reporter.time("ReportPreview/PrintToPdf") / pages);
    bench::Goals goals;
    goals.ratioAtMost(QStringLiteral("primera página de la vista previa / sus filas solas"), firstPage, kFirstPageRatio);
    goals.under(QStringLiteral("pasar una página en la vista previa"), reporter.time("ReportPreview/PageMove"),
                kPageMoveGoalMs, QStringLiteral("ms"));
    return goals.exitStatus();
}
