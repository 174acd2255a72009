// The waybills-by-customer report (rpt_guias_clientes, every customer) over a reception-date range
// of 100,000 waybills of the large data set: retrieving its rows alone into a data store, beside
// the report window's preview grid retrieving them and showing its first page, on the same
// connection, warm alike; then moving page by page from the first page in the preview, beside
// the same moves in a preview that holds only the rows of the pages it moves through (only the
// pages in view are painted, so a report of thousands of pages moves as fast as one of a few);
// and printing every page to a PDF file. Fails when the first page takes more than 1.5 times the
// rows alone, or a page move more than 1.2 times the same move among the pages alone, each the
// median of pairs of runs taken in turn (bench::PairedRatio). A page move's own time is shown
// beside plain QPainter code making the same move (the next page's bands drawn from the rows'
// values in the places the layout gives, the sheet and the rulers): what the painting itself
// costs. The PDF time is reported per page.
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
#include "runtime/print/print_settings.h"
#include "runtime/print/printed_pages.h"
#include "runtime/window/dialogs.h"
#include "runtime/desktop/desktop_look.h"
#include "runtime/sql/transaction.h"
#include "support/database.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr long kWaybills = 100000;
constexpr double kFirstPageRatio = 1.5;
constexpr double kPageMoveRatio = 1.2;
constexpr int kMovesPerRun = 10;
constexpr int kPageMovePairs = 9;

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

// kMovesPerRun page moves forward in the preview from its first page (shown off the clock), each
// painted.
double previewMovesRun(Preview &preview)
{
    preview.grid.ScrollToRow(1);
    preview.paint();
    return bench::timeMs(bench::Clock::Wall, [&preview] {
        for (int i = 0; i < kMovesPerRun; ++i) {
            preview.grid.ScrollNextPage();
            preview.paint();
        }
        return true;
    });
}

// Rows 1 to `rows` of `from` copied into `to`'s store.
void copyRows(const rt::DataStore &from, long rows, rt::DataStore &to)
{
    for (long row = 1; row <= rows; ++row) {
        to.InsertRow(0);
        for (int column = 1; column <= from.columnCount(); ++column)
            to.SetItem(row, column, from.GetItem(row, column));
    }
}

// Page moves as plain QPainter code makes them over the same rows: the pages laid out, the
// layout's objects and constant texts copied off the clock; on it, the sheets in view drawn
// with each band's texts, the rows' values formatted as they are drawn, and the two rulers.
class PlainPreview
{
public:
    PlainPreview(rt::DataStore &store, const QSize &viewport)
        : m_store(store), m_image(viewport, QImage::Format_ARGB32_Premultiplied)
    {
        const QPageLayout page
            = rt::print::PrintSettings::of(store).pageLayout(rt::defaultPrinter().pageLayout());
        m_paper = page.fullRectPixels(96).size();
        m_printable = page.paintRectPixels(96).topLeft();
        m_pages = std::make_unique<rt::print::PrintedPages>(store, page.paintRectPixels(96).size());
        const rt::LayoutPainter painter(store);
        for (const char *band : {"header", "detail", "footer"}) {
            const rt::LaidOutBand *laidOut = painter.layout().band(QString::fromLatin1(band));
            for (const rt::LaidOutObject &o : laidOut ? laidOut->objects : QVector<rt::LaidOutObject>()) {
                const bool pageCount = o.kind == rt::ObjectKind::Compute && o.name == QLatin1String("compute_1");
                m_objects[QString::fromLatin1(band)].push_back(
                    {o.rect, o.font, o.alignment, o.kind == rt::ObjectKind::Column ? o.columnId : 0, pageCount,
                     o.kind == rt::ObjectKind::Column || pageCount ? QString() : store.cellText(1, o.name)});
            }
        }
    }

    // The first row of page `index` (from 0).
    long firstRowOf(int index) const { return m_pages->page(std::min(index, m_pages->count() - 1)).firstRow; }

    double movesRun()
    {
        m_current = 0;
        paint();
        return bench::timeMs(bench::Clock::Wall, [this] {
            for (int i = 0; i < kMovesPerRun; ++i) {
                m_current = std::min(m_current + 1, m_pages->count() - 1);
                paint();
            }
            benchmark::DoNotOptimize(m_image.constBits());
            return true;
        });
    }

private:
    struct Placed
    {
        QRect rect;
        QFont font;
        Qt::Alignment alignment;
        int column;        // a column's values, 0 for a text of its own
        bool pageCount;    // the page's count of rows
        QString text;
    };
    static constexpr int kGap = 16;
    static constexpr int kRuler = 20;

    QString valueText(long row, int column) const
    {
        const rt::Value value = m_store.GetItem(row, column);
        if (value.isNull())
            return QString();
        switch (value.type()) {
        case rt::ValueType::Decimal:
        case rt::ValueType::Double:
            return QString::number(value.toDouble(), 'f', 2);
        case rt::ValueType::Date:
            return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        default:
            return value.toString();
        }
    }

    void paint()
    {
        QPainter painter(&m_image);
        const QPalette &palette = QApplication::palette();
        painter.fillRect(m_image.rect(), palette.color(QPalette::Dark));
        for (int index = m_current, top = kRuler + kGap; index < m_pages->count() && top < m_image.height();
             ++index, top += m_paper.height() + kGap) {
            const QRect sheet(QPoint(kRuler + kGap, top), m_paper);
            painter.fillRect(sheet.translated(3, 3), palette.color(QPalette::Shadow));
            painter.fillRect(sheet, Qt::white);
            painter.save();
            painter.setClipRect(sheet);
            painter.translate(sheet.topLeft() + m_printable);
            paintPage(painter, m_pages->page(index));
            painter.restore();
        }
        paintRulers(painter, palette);
    }

    void paintPage(QPainter &painter, const rt::print::ReportPage &page) const
    {
        painter.setPen(Qt::black);
        for (const rt::print::PlacedBand &band : page.bands) {
            const auto objects = m_objects.find(band.band);
            if (objects == m_objects.end())
                continue;
            for (const Placed &o : objects->second) {
                const QString text = o.column > 0 ? valueText(band.row, o.column)
                    : o.pageCount                 ? QString::number(page.lastRow - page.firstRow + 1)
                                                  : o.text;
                painter.setFont(o.font);
                painter.drawText(o.rect.translated(0, band.top).adjusted(2, 0, -2, 0),
                                 int(o.alignment | Qt::AlignVCenter | Qt::TextSingleLine), text);
            }
        }
    }

    // A tick every millimetre, longer every half and whole centimetre, the centimetres numbered.
    void paintRulers(QPainter &painter, const QPalette &palette) const
    {
        painter.fillRect(QRect(0, 0, m_image.width(), kRuler), palette.window());
        painter.fillRect(QRect(0, 0, kRuler, m_image.height()), palette.window());
        painter.setPen(palette.color(QPalette::WindowText));
        QFont font = QApplication::font();
        font.setPixelSize(9);
        painter.setFont(font);
        const double mm = 96 / 25.4;
        const int start = kRuler + kGap;
        for (int t = 0;; ++t) {
            const int at = start + int(std::lround(t * mm));
            if (at > m_image.width() && at > m_image.height())
                break;
            const int tick = t % 10 == 0 ? kRuler / 2 : t % 5 == 0 ? kRuler / 3 : kRuler / 5;
            painter.drawLine(at, kRuler - tick, at, kRuler);
            painter.drawLine(kRuler - tick, at, kRuler, at);
            if (t % 10 == 0) {
                painter.drawText(QPoint(at + 2, 10), QString::number(t / 10));
                painter.drawText(QPoint(2, at + 10), QString::number(t / 10));
            }
        }
    }

    rt::DataStore &m_store;
    QImage m_image;
    QSize m_paper;
    QPoint m_printable;
    std::unique_ptr<rt::print::PrintedPages> m_pages;
    std::map<QString, std::vector<Placed>> m_objects;
    int m_current = 0;
};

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
    // page moves from the first page on: in the preview of the whole report, in a preview that
    // holds only the rows of the pages it moves through, and by plain code over the same rows
    Preview moving(&tx);
    moving.grid.Retrieve(g_arguments);
    moving.paint();
    PlainPreview plain(moving.grid.store(), moving.grid.preview()->viewport()->size());
    Preview pagesAlone(&tx);
    copyRows(moving.grid.store(), plain.firstRowOf(kMovesPerRun + 3) - 1, pagesAlone.grid.store());
    pagesAlone.paint();
    bench::PairedRatio pageMove;
    bench::PairedRatio pageMovePlain;
    bench::registerPairs("ReportPreview/PageMove_vs_pages_alone", pageMove, [&moving] { return previewMovesRun(moving); },
                         [&pagesAlone] { return previewMovesRun(pagesAlone); }, kPageMovePairs);
    bench::registerPairs("ReportPreview/PageMove_vs_plain", pageMovePlain, [&moving] { return previewMovesRun(moving); },
                         [&plain] { return plain.movesRun(); }, kPageMovePairs);
    benchmark::RegisterBenchmark("ReportPreview/PrintToPdf", printToPdf, &tx)->Iterations(1)->Unit(benchmark::kMillisecond);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double pages = reporter.counter("ReportPreview/PrintToPdf", "pages");
    if (pages > 0)
        std::printf("PDF of every page: %.2f ms per page\n", reporter.time("ReportPreview/PrintToPdf") / pages);
    bench::Goals goals;
    goals.ratioAtMost(QStringLiteral("primera página de la vista previa / sus filas solas"), firstPage, kFirstPageRatio);
    const QString move = QStringLiteral("pasar una página en la vista previa");
    const auto perMove = [](double runMs) { return runMs >= 0 ? runMs / kMovesPerRun : runMs; };
    goals.shown(move, perMove(pageMove.measuredMs()), QStringLiteral("ms"),
                bench::Baseline{perMove(pageMovePlain.referenceMs()), QStringLiteral("ms con QPainter directo")});
    goals.ratioAtMost(move + QStringLiteral(" / en una vista previa de sus páginas solas"), pageMove, kPageMoveRatio,
                      bench::Baseline{perMove(pageMove.referenceMs()), QStringLiteral("ms")});
    return goals.exitStatus();
}
