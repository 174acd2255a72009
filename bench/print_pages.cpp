// Opening a report preview lays every row out on pages once, then paints only the page in view:
// laying out 100,000 rows, and painting one page of them at screen resolution. Printing the
// 100,000-row report to a PDF file must take at most 1.3 times a bare QPainter drawing the same
// texts on the same pages of a PDF file (the median of pairs of runs taken in turn,
// bench::PairedRatio); the pages printed per second are shown. The program
// exits non-zero when the goal is missed.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/support/bench_run.h"
#include "bench/support/goals.h"
#include "bench/support/paired_ratio.h"
#include "runtime/datastore/datastore.h"
#include "runtime/desktop/desktop_look.h"
#include "runtime/format/format.h"
#include "runtime/print/print_job.h"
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

QTemporaryDir &outputFolder()
{
    static QTemporaryDir folder;
    return folder;
}

void setUpPdf(QPrinter &printer, const char *name)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(outputFolder().filePath(QString::fromLatin1(name)));
    printer.setPageSize(QPageSize(QPageSize::A4));
}

// The reference's run: the same texts drawn with a bare QPainter on the same pages of a PDF file:
// the column titles and the footer on every page, each group's customer, each row's three cells.
double bareQPainterPdf()
{
    rt::DataStore &store = report();
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, "referencia.pdf");
    const double scale = printer.resolution() / 96.0;
    const rt::print::PrintedPages pages(store, (printer.pageRect(QPrinter::DevicePixel).size() / scale).toSize());
    const QString money = QStringLiteral("#,##0.00");
    return bench::timeMs(bench::Clock::Wall, [&] {
        QPainter painter(&printer);
        painter.scale(scale, scale);
        QString customer;
        for (int p = 0; p < pages.count(); ++p) {
            if (p > 0)
                printer.newPage();
            const rt::print::ReportPage &page = pages.page(p);
            painter.drawText(QRect(5, 55, 100, 16), QStringLiteral("Guía"));
            painter.drawText(QRect(110, 55, 225, 16), QStringLiteral("Destino"));
            painter.drawText(QRect(340, 55, 125, 16), QStringLiteral("Total"));
            int y = 80;
            for (long row = page.firstRow; page.holdsRows() && row <= page.lastRow; ++row) {
                const QString rowCustomer = store.GetItemString(row, QStringLiteral("cliente")).toString();
                if (rowCustomer != customer) {
                    customer = rowCustomer;
                    painter.drawText(QRect(5, y, 300, 16), customer);
                    y += 20;
                }
                painter.drawText(QRect(5, y, 100, 16), store.GetItemString(row, QStringLiteral("guia")).toString());
                painter.drawText(QRect(110, y, 225, 16), store.GetItemString(row, QStringLiteral("destino")).toString());
                painter.drawText(QRect(340, y, 125, 16), Qt::AlignRight,
                                 rt::format(store.GetItem(row, QStringLiteral("total")), money));
                y += 18;
            }
            painter.drawText(QRect(5, 1050, 125, 16), QStringLiteral("Total Guías:"));
            painter.drawText(QRect(150, 1050, 75, 16), QString::number(page.lastRow - page.firstRow + 1));
        }
        return painter.end();
    });
}

double printToPdf()
{
    rt::DataStore &store = report();
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, "informe.pdf");
    return bench::timeMs(bench::Clock::Wall, [&] { return rt::print::printDataStore(store, printer) == 1; });
}

} // namespace

int main(int argc, char **argv)
{
    // fonts and the layout painter's styles need a GUI application, without a display
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rt::installDesktopLook();
    benchmark::Initialize(&argc, argv);
    bench::PairedRatio printing;
    bench::registerPairs("printToPdf_vs_bareQPainterPdf", printing, printToPdf, bareQPainterPdf);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double printMs = printing.measuredMs();
    if (printMs > 0)
        std::printf("\nInforme de %d filas a PDF: %.0f ms, %.1f páginas por segundo (mediana)\n", int(kRows), printMs,
                    rt::print::PrintedPages(report(), kA4Printable).count() * 1000.0 / printMs);
    bench::Goals goals;
    goals.ratioAtMost(QStringLiteral("informe de %1 filas a PDF / QPainter directo").arg(kRows), printing, 1.3);
    return goals.exitStatus();
}
