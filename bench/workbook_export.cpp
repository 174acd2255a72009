// Workbook export of 100,000 rows x 8 columns: the kit over a data store next to libxlsxwriter
// writing the same cells straight from prepared arrays. The goal is at most 1.3 times the latter,
// the median of pairs of runs taken in turn (bench::PairedRatio); the program exits non-zero when
// it is missed.
#include "bench/support/bench_run.h"
#include "bench/support/goals.h"
#include "bench/support/paired_ratio.h"
#include "runtime/datastore/datastore.h"

#include <vector>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include "runtime/print/workbook.h"

namespace {

// Generates one set of rows and keeps it in two forms, a data store with a country lookup and
// plain vectors, so that both writers start from equal values. main registers workbookKit and
// libxlsxwriterDirect as a pair; each fetches the shared fixture, which the first call builds, and
// times only the writing of its own file. The timings collect in one PairedRatio, which the goal
// reads after the benchmarks have run. A change to a column has to be made in the data object, the
// fixture loop and writeDirectly together, or the two sides stop doing the same work.
constexpr long kRows = 100000;
// Parallel to kCountryNames: one index picks the code and its name, and the literal 5 in the
// fixture's loops is the length of both.
const char *const kCountries[] = {"ARG", "BRA", "CHL", "URY", "PRY"};
const char *const kCountryNames[] = {"Argentina", "Brasil", "Chile", "Uruguay", "Paraguay"};

// Has to run before setDataObject, which looks the object up by name. The country list is
// registered first because the pais column of the second object refers to it.
void registerObjects()
{
    rt::DataObjectBuilder list(QStringLiteral("b_libro_paises"));
    list.column(QStringLiteral("pais"), QStringLiteral("char(3)")).at(0, 0, 100, 60);
    list.column(QStringLiteral("descripcion"), QStringLiteral("char(40)")).at(110, 0, 400, 60);
    rt::registerDataObject(list.build());

    rt::DataObjectBuilder b(QStringLiteral("b_libro_guias"));
    int x = 0;
    // Sets the columns side by side: each is 300 wide and x moves on by 310, so they start at 0,
    // 310, 620 and so on with a gap of 10.
    const auto place = [&x](rt::ColumnBuilder c, const QString &caption) {
        c.label(caption).at(x, 4, 300, 64);
        x += 310;
    };
    place(b.column(QStringLiteral("guia"), QStringLiteral("long")), QStringLiteral("Guía"));
    place(b.column(QStringLiteral("remitente"), QStringLiteral("char(40)")), QStringLiteral("Remitente"));
    place(b.column(QStringLiteral("destinatario"), QStringLiteral("char(40)")), QStringLiteral("Destinatario"));
    place(b.column(QStringLiteral("pais"), QStringLiteral("char(3)"))
              .dddw(QStringLiteral("b_libro_paises"), QStringLiteral("pais"), QStringLiteral("descripcion")),
          QStringLiteral("País"));
    place(b.column(QStringLiteral("piezas"), QStringLiteral("long")), QStringLiteral("Piezas"));
    place(b.column(QStringLiteral("peso"), QStringLiteral("decimal(3)")), QStringLiteral("Peso"));
    place(b.column(QStringLiteral("total"), QStringLiteral("decimal(2)")), QStringLiteral("Total"));
    place(b.column(QStringLiteral("fec_rec"), QStringLiteral("date")), QStringLiteral("Recepción"));
    rt::registerDataObject(b.build());
}

// The same cells as plain arrays, for the direct writer.
struct Cells
{
    // Index i across these vectors is one row, so they must grow together; writeDirectly takes the
    // row count from guia alone. Numbers are doubles because worksheet_write_number takes a
    // double.
    std::vector<double> guia, piezas, peso, total;
    // Held as UTF-8, the encoding libxlsxwriter expects, so no conversion falls inside the timed
    // run.
    std::vector<QByteArray> remitente, destinatario, pais;
    std::vector<lxw_datetime> fecha;
};

struct Fixture
{
    rt::DataStore store;
    Cells cells;
    QTemporaryDir dir;

    Fixture()
    {
        registerObjects();
        store.setDataObject(QStringLiteral("b_libro_guias"));
        // The store's rows carry only the country code; the names live in this child, filled here
        // by hand instead of from a database.
        rt::DataStore *countries = store.GetChild(QStringLiteral("pais"));
        for (int i = 0; i < 5; ++i) {
            const long r = countries->InsertRow(0);
            countries->SetItem(r, QStringLiteral("pais"), rt::Value(kCountries[i]));
            countries->SetItem(r, QStringLiteral("descripcion"), rt::Value(kCountryNames[i]));
        }
        const QDate first(2024, 1, 1);
        for (long i = 0; i < kRows; ++i) {
            const long r = store.InsertRow(0);
            const QString sender = QStringLiteral("Remitente número %1").arg(i);
            const QString consignee = QStringLiteral("Destinatario S.A. %1").arg(i % 977);
            // The conversion to Decimal comes before the division, so the fraction survives: i =
            // 1234 gives 1.234 + 1 = 2.234. Weights run from 1.000 to 5.999, within the column's
            // three decimals.
            const rt::Decimal weight = rt::Decimal(i % 5000) / 1000 + 1;
            // Row 12345 gives 123.45 + 10 = 133.45; the range is 10.00 to 1009.99.
            const rt::Decimal total = rt::Decimal(i % 100000) / 100 + 10;
            const QDate day = first.addDays(i % 365);
            store.SetItem(r, QStringLiteral("guia"), 100000000L + i);
            store.SetItem(r, QStringLiteral("remitente"), rt::Value(sender));
            store.SetItem(r, QStringLiteral("destinatario"), rt::Value(consignee));
            store.SetItem(r, QStringLiteral("pais"), rt::Value(kCountries[i % 5]));
            store.SetItem(r, QStringLiteral("piezas"), long(1 + i % 9));
            store.SetItem(r, QStringLiteral("peso"), rt::Value(weight));
            store.SetItem(r, QStringLiteral("total"), rt::Value(total));
            store.SetItem(r, QStringLiteral("fec_rec"), rt::Value(day));

            cells.guia.push_back(100000000.0 + double(i));
            cells.remitente.push_back(sender.toUtf8());
            cells.destinatario.push_back(consignee.toUtf8());
            // The name, not the code the store was given, since the direct writer has no lookup.
            cells.pais.push_back(QByteArray(kCountryNames[i % 5]));
            cells.piezas.push_back(double(1 + i % 9));
            cells.peso.push_back(weight.convert_to<double>());
            cells.total.push_back(total.convert_to<double>());
            cells.fecha.push_back(lxw_datetime{day.year(), day.month(), day.day(), 0, 0, 0});
        }
    }
};

// Built once, on the first call, and shared by both sides. The timing functions call it before
// they start the clock, so filling the rows is not measured.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

void writeDirectly(const Cells &c, const QByteArray &path)
{
    lxw_workbook_options options{};
    // In this mode libxlsxwriter keeps only the current row in memory and flushes it when a later
    // one begins, so cells must be written in ascending row order, headings first.
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(path.constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Hoja1");
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *date = workbook_add_format(book);
    // A workbook stores a date as a serial number; without this format the cell would show that
    // number.
    format_set_num_format(date, "dd/mm/yyyy");
    const char *captions[] = {"Guía", "Remitente", "Destinatario", "País", "Piezas", "Peso", "Total", "Recepción"};
    for (lxw_col_t col = 0; col < 8; ++col) {
        worksheet_set_column(sheet, col, col, 14, nullptr);
        worksheet_write_string(sheet, 0, col, captions[col], bold);
    }
    for (std::size_t i = 0; i < c.guia.size(); ++i) {
        // Row 0 holds the headings, so element 0 goes to row 1 and the last element to row 100000.
        const lxw_row_t row = lxw_row_t(i + 1);
        // A local copy, because worksheet_write_datetime takes a non-const pointer and the cells
        // are const here.
        lxw_datetime day = c.fecha[i];
        worksheet_write_number(sheet, row, 0, c.guia[i], nullptr);
        worksheet_write_string(sheet, row, 1, c.remitente[i].constData(), nullptr);
        worksheet_write_string(sheet, row, 2, c.destinatario[i].constData(), nullptr);
        worksheet_write_string(sheet, row, 3, c.pais[i].constData(), nullptr);
        worksheet_write_number(sheet, row, 4, c.piezas[i], nullptr);
        worksheet_write_number(sheet, row, 5, c.peso[i], nullptr);
        worksheet_write_number(sheet, row, 6, c.total[i], nullptr);
        worksheet_write_datetime(sheet, row, 7, &day, date);
    }
    // Assembles the file on disk and frees the workbook with its sheet and formats, so it belongs
    // inside the timed work and none of those pointers may be used after it.
    workbook_close(book);
}

double libxlsxwriterDirect()
{
    Fixture &f = fixture();
    const QByteArray path = f.dir.filePath(QStringLiteral("directo.xlsx")).toLocal8Bit();
    return bench::timeMs(bench::Clock::Wall, [&] {
        writeDirectly(f.cells, path);
        return true;
    });
}

double workbookKit()
{
    Fixture &f = fixture();
    const QString path = f.dir.filePath(QStringLiteral("kit.xlsx"));
    // The export reports success as 1; the comparison turns that into the bool the timer expects.
    return bench::timeMs(bench::Clock::Wall, [&] { return rt::uf_save_dw_as_excel(f.store, path) == 1; });
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    bench::PairedRatio writing;
    // The kit comes first as the measured side and the direct writer second as the reference, so a
    // ratio above 1 means the kit is slower.
    bench::registerPairs("workbookKit_vs_libxlsxwriterDirect", writing, workbookKit, libxlsxwriterDirect, 9);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::Goals goals;
    goals.ratioAtMost(QStringLiteral("libro de %1 filas x 8 columnas / libxlsxwriter directo").arg(kRows), writing, 1.3);
    return goals.exitStatus();
}
