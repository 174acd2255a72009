// Opening a report preview lays every row out on pages once, then paints only the page in view:
// laying out 100,000 rows, and painting one page of them at screen resolution.
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "runtime/datastore/datastore.h"
#include "runtime/print/printed_pages.h"

namespace {

constexpr long kRows = 100000;
const QSize kA4Printable(746, 1074);   // A4 inside the default margins, pixels at 96 dpi

void registerReport()
{
    rt::DataObjectBuilder b(QStringLiteral("b_informe_guias"), rt::Presentation::Report);
    b.band(QStringLiteral("header"), 300).band(QStringLiteral("detail"), 72).band(QStringLiteral("footer"), 80);
    b.group({QStringLiteral("cliente")});
    b.band(QStringLiteral("header.1"), 80).band(QStringLiteral("trailer.1"), 80);
    b.column(QStringLiteral("cliente"), QStringLiteral("char(40)")).band(QStringLiteral("header.1")).at(20, 4, 1200, 64);
    b.column(QStringLiteral("guia"), QStringLiteral("char(13)")).label(QStringLiteral("Guía"), 20, 220, 400, 64).at(20, 4, 400, 64);
    b.column(QStringLiteral("destino"), QStringLiteral("char(40)")).label(QStringLiteral("Destino"), 440, 220, 900, 64).at(440, 4, 900, 64);
    b.column(QStringLiteral("total"), QStringLiteral("decimal(2)")).format(QStringLiteral("#,##0.00"))
        .label(QStringLiteral("Total"), 1360, 220, 500, 64).at(1360, 4, 500, 64);
    b.compute(QStringLiteral("cuenta"), QStringLiteral("count(guia for group 1)")).band(QStringLiteral("trailer.1")).at(20, 4, 400, 64);
    b.text(QStringLiteral("pie_t"), QStringLiteral("Total Guías:")).band(QStringLiteral("footer")).at(20, 4, 500, 64);
    b.compute(QStringLiteral("compute_1"), QStringLiteral("count(guia for page)")).band(QStringLiteral("footer")).at(600, 4, 300, 64);
    rt::registerDataObject(b.build());
}

rt::DataStore &report()
{
    static rt::DataStore *store = [] {
        registerReport();
        auto *s = new rt::DataStore(QStringLiteral("b_informe_guias"));
        for (long i = 0; i < kRows; ++i) {
            const long r = s->InsertRow(0);
            s->SetItem(r, QStringLiteral("cliente"), rt::Value(QStringLiteral("Cliente %1").arg(i / 40)));
            s->SetItem(r, QStringLiteral("guia"), rt::Value(QStringLiteral("G-%1").arg(i)));
            s->SetItem(r, QStringLiteral("destino"), rt::Value(QStringLiteral("Montevideo, Uruguay")));
            s->SetItem(r, QStringLiteral("total"), rt::Value(rt::Decimal(i % 10000) / 100));
        }
        return s;
    }();
    return *store;
}

void layOutPages(benchmark::State &state)
{
    rt::DataStore &store = report();
    for (auto _ : state) {
        const rt::print::PrintedPages pages(store, kA4Printable);
        benchmark::DoNotOptimize(pages.count());
    }
}
BENCHMARK(layOutPages)->Unit(benchmark::kMillisecond);

void paintOnePage(benchmark::State &state)
{
    rt::DataStore &store = report();
    const rt::print::PrintedPages pages(store, kA4Printable);
    QImage image(kA4Printable, QImage::Format_ARGB32_Premultiplied);
    int page = 0;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        pages.paint(painter, page);
        page = (page + 997) % pages.count();   // pages all through the report
    }
}
BENCHMARK(paintOnePage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // fonts and the layout painter's styles need a GUI application, without a display
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
