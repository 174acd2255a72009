// Painting one screen of a grid over a million rows, at the top, in the middle and at the end,
// side by side in one run, each ratio the median of pairs of runs taken in turn
// (bench::PairedRatio), on the wall clock. Only the rows in view are painted, so a grid of a
// million rows paints as fast as one that holds only the rows in view: each screen, and ten rows
// in view in a smaller window, at most 1.2 times the same rows painted by a grid that holds only
// them. Each paint's own time is shown beside plain QPainter code drawing the same screen (the
// values of the rows in view copied beforehand, each cell's text formatted and drawn in its
// place, the header and the check boxes drawn by the style, the grid lines): what the painting
// itself costs. The program exits non-zero when a goal is missed.
#include "bench/support/bench_run.h"
#include "bench/support/goals.h"
#include "bench/support/paired_ratio.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datastore/dataobject.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr long kRows = 1'000'000;
constexpr double kRowCountRatio = 1.2;
constexpr int kPaintsPerRun = 20;
constexpr int kPairs = 11;
constexpr int kPercents[] = {0, 25, 50, 75, 100};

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

// `rows` rows holding the values of rows `first` on of the million.
void fill(rt::DataStore &store, long rows, long first = 1)
{
    const QDate start(2024, 1, 1);
    for (long row = 1; row <= rows; ++row) {
        const long n = first + row - 1;
        store.InsertRow(0);
        store.SetItem(row, 1, rt::Value::fromLong(n));
        store.SetItem(row, 2, rt::Value(u"Remitente %1"_s.arg(n % 9973)));
        store.SetItem(row, 3, rt::Value(u"Destino %1"_s.arg(n % 211)));
        store.SetItem(row, 4, rt::Value(start.addDays(n % 730)));
        store.SetItem(row, 5, rt::Value(double(n % 5000) / 7.0));
        store.SetItem(row, 6, rt::Value(double(n % 100000) / 3.0));
        store.SetItem(row, 7, rt::Value(n % 2 ? u"S"_s : u"N"_s));
        store.SetItem(row, 8, rt::Value::fromLong(n % 2 + 1));
    }
}

// kPaintsPerRun paints of what the grid shows now, into one image kept from paint to paint.
double gridPaintRun(rt::DataGrid *grid)
{
    static QImage image;
    if (image.size() != grid->viewport()->size())
        image = QImage(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    return bench::timeMs(bench::Clock::Wall, [grid] {
        for (int i = 0; i < kPaintsPerRun; ++i)
            grid->viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
        return true;
    });
}

// The rows in view as plain code holds them, and where each cell goes.
struct PlainScreen
{
    struct Row
    {
        int top;
        long guia;
        QString remitente;
        QString destino;
        QDate fecha;
        double peso;
        double importe;
        bool pagado;
        long servicio;
    };
    QSize size;
    QRect header;
    std::vector<std::pair<QRect, QString>> captions;
    std::vector<QRect> cells;   // each column's cell in a row whose top is 0
    std::vector<int> edges;     // the grid lines between cells
    int rowHeight = 0;
    std::vector<Row> rows;
};

const char *const kColumns[] = {"guia", "remitente", "destino", "fecha", "peso", "importe", "pagado", "servicio"};

// What the grid shows now, copied off the clock: the values of the rows in view and the places
// the grid gives each cell.
PlainScreen plainScreenOf(rt::DataGrid *grid)
{
    PlainScreen screen;
    screen.size = grid->viewport()->size();
    const rt::GridGeometry g = grid->geometry();
    const long first = g.firstVisibleRow();
    screen.header = QRect(0, 0, screen.size.width(), g.areaTop());
    for (const char *name : kColumns) {
        const QString column = QString::fromLatin1(name);
        const QRect caption = grid->objectRect(column + u"_t"_s, first);
        if (!caption.isEmpty())
            screen.captions.push_back({caption, column});
        const QRect cell = grid->objectRect(column, first);
        screen.cells.push_back(cell.translated(0, -int(g.rowTop(first))));
        screen.edges.push_back(cell.right() + 3);
    }
    screen.rowHeight = int(g.rowTop(first + 1) - g.rowTop(first));
    const rt::DataStore &store = grid->store();
    for (long row = first; row >= 1 && row <= g.lastVisibleRow(); ++row) {
        screen.rows.push_back({int(g.rowTop(row)), long(store.GetItem(row, 1).toLong()), store.GetItem(row, 2).toString(),
                               store.GetItem(row, 3).toString(), store.GetItem(row, 4).toDate(),
                               store.GetItem(row, 5).toDouble(), store.GetItem(row, 6).toDouble(),
                               store.GetItem(row, 7).toString() == u"S"_s, long(store.GetItem(row, 8).toLong())});
    }
    return screen;
}

// One screen drawn by plain QPainter code, every cell's text formatted as it is drawn.
void paintPlainly(const PlainScreen &screen, QImage &image)
{
    static const QLocale locale(QLocale::Spanish, QLocale::Paraguay);
    QStyle *style = QApplication::style();
    const QPalette &palette = QApplication::palette();
    QPainter painter(&image);
    painter.fillRect(image.rect(), palette.color(QPalette::Base));
    QStyleOptionHeader section;
    section.rect = screen.header;
    section.state = QStyle::State_Enabled | QStyle::State_Horizontal;
    style->drawControl(QStyle::CE_HeaderSection, &section, &painter);
    painter.setFont(QApplication::font());
    painter.setPen(palette.color(QPalette::Text));
    for (const auto &[rect, caption] : screen.captions)
        painter.drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    painter.setClipRect(QRect(0, screen.header.bottom() + 1, screen.size.width(), screen.size.height()));
    const auto text = [&](int column, int top, const QString &value, Qt::Alignment alignment = Qt::AlignLeft) {
        painter.drawText(screen.cells[std::size_t(column)].translated(0, top).adjusted(2, 0, -2, 0),
                         int(alignment | Qt::AlignVCenter | Qt::TextSingleLine), value);
    };
    for (const PlainScreen::Row &row : screen.rows) {
        painter.setPen(palette.color(QPalette::Text));
        text(0, row.top, QString::number(row.guia));
        text(1, row.top, row.remitente);
        text(2, row.top, row.destino);
        text(3, row.top, row.fecha.toString(u"dd/MM/yyyy"_s));
        text(4, row.top, locale.toString(row.peso, 'f', 3), Qt::AlignRight);
        text(5, row.top, locale.toString(row.importe, 'f', 2), Qt::AlignRight);
        QStyleOptionButton box;
        const QRect cell = screen.cells[6].translated(0, row.top);
        box.rect = QRect(cell.left() + 2, cell.top() + (cell.height() - 13) / 2, 13, 13);
        box.state = QStyle::State_Enabled | (row.pagado ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter);
        text(7, row.top, row.servicio == 1 ? u"Documentos"_s : u"Paquetes"_s);
        painter.setPen(palette.color(QPalette::Midlight));
        for (const int edge : screen.edges)
            painter.drawLine(edge, row.top, edge, row.top + screen.rowHeight - 1);
        painter.drawLine(0, row.top + screen.rowHeight - 1, screen.edges.back(), row.top + screen.rowHeight - 1);
    }
}

double plainPaintRun(const PlainScreen &screen)
{
    static QImage image;
    if (image.size() != screen.size)
        image = QImage(screen.size, QImage::Format_ARGB32_Premultiplied);
    return bench::timeMs(bench::Clock::Wall, [&screen] {
        for (int i = 0; i < kPaintsPerRun; ++i)
            paintPlainly(screen, image);
        benchmark::DoNotOptimize(image.constBits());
        return true;
    });
}

std::unique_ptr<rt::DataGrid> makeGrid(long rows, QSize size, long first = 1)
{
    auto grid = std::make_unique<rt::DataGrid>();
    grid->resize(size);
    grid->setDataObject(u"bench_grilla"_s);
    grid->SetRedraw(false);
    fill(grid->store(), rows, first);
    grid->SetRedraw(true);
    grid->show();
    return grid;
}

// A grid of the same size holding only the rows `grid` shows now.
std::unique_ptr<rt::DataGrid> rowsInViewAlone(const rt::DataGrid &grid)
{
    const rt::GridGeometry g = grid.geometry();
    return makeGrid(g.lastVisibleRow() - g.firstVisibleRow() + 1, grid.size(), g.firstVisibleRow());
}

// The million-row grid scrolled to `percent` of its rows.
void scrollTo(rt::DataGrid *grid, int percent)
{
    grid->ScrollToRow(std::max(1L, long(double(kRows) * double(percent) / 100.0)));
}

// A paint's milliseconds: a run's paints shared out.
double perPaint(double runMs)
{
    return runMs >= 0 ? runMs / kPaintsPerRun : runMs;
}

} // namespace

// A screen of the million-row grid beside the same rows held alone, and beside plain code.
struct ScreenPairs
{
    bench::PairedRatio alone;
    bench::PairedRatio plain;
    std::unique_ptr<rt::DataGrid> aloneGrid;
    PlainScreen plainScreen;
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerLayout();
    const auto million = makeGrid(kRows, QSize(1024, 700));
    // ten rows in view over a million rows, and the same ten rows held alone
    const auto tenOfMillion = makeGrid(kRows, QSize(1024, 230));
    tenOfMillion->ScrollToRow(kRows / 2);
    const auto tenAlone = rowsInViewAlone(*tenOfMillion);

    std::vector<ScreenPairs> screens(std::size(kPercents));
    for (std::size_t i = 0; i < std::size(kPercents); ++i) {
        const int percent = kPercents[i];
        ScreenPairs &pairs = screens[i];
        const auto paintMillion = [&million, percent] {
            scrollTo(million.get(), percent);
            return gridPaintRun(million.get());
        };
        bench::registerPairs("PaintScreen_vs_alone/" + std::to_string(percent), pairs.alone, paintMillion,
                             [&million, &pairs, percent] {
                                 if (!pairs.aloneGrid) {
                                     scrollTo(million.get(), percent);
                                     pairs.aloneGrid = rowsInViewAlone(*million);
                                 }
                                 return gridPaintRun(pairs.aloneGrid.get());
                             },
                             kPairs);
        bench::registerPairs("PaintScreen_vs_plain/" + std::to_string(percent), pairs.plain, paintMillion,
                             [&million, &pairs, percent] {
                                 if (pairs.plainScreen.rows.empty()) {
                                     scrollTo(million.get(), percent);
                                     pairs.plainScreen = plainScreenOf(million.get());
                                 }
                                 return plainPaintRun(pairs.plainScreen);
                             },
                             kPairs);
    }
    bench::PairedRatio tenRows;
    bench::registerPairs(
        "PaintTenRows/of_a_million_vs_alone", tenRows, [&tenOfMillion] { return gridPaintRun(tenOfMillion.get()); },
        [&tenAlone] { return gridPaintRun(tenAlone.get()); }, kPairs);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    bench::Goals goals;
    const QString plain = QStringLiteral("ms con QPainter directo");
    for (std::size_t i = 0; i < std::size(kPercents); ++i) {
        const QString screen = QStringLiteral("pintar una pantalla de un millón de filas, al %1 %").arg(kPercents[i]);
        goals.shown(screen, perPaint(screens[i].alone.measuredMs()), QStringLiteral("ms"),
                    bench::Baseline{perPaint(screens[i].plain.referenceMs()), plain});
        goals.ratioAtMost(screen + QStringLiteral(" / las mismas filas solas"), screens[i].alone, kRowCountRatio,
                          bench::Baseline{perPaint(screens[i].alone.referenceMs()), QStringLiteral("ms")});
    }
    goals.shown(QStringLiteral("pintar diez filas a la vista, de un millón"), perPaint(tenRows.measuredMs()),
                QStringLiteral("ms"));
    goals.ratioAtMost(QStringLiteral("pintar diez filas a la vista, de un millón / las mismas diez solas"), tenRows,
                      kRowCountRatio, bench::Baseline{perPaint(tenRows.referenceMs()), QStringLiteral("ms")});
    benchmark::Shutdown();
    return goals.exitStatus();
}
