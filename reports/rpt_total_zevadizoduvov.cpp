/*
 * Describes a report whose daily sums are made by the database: one row per reception date, with
 * the period's totals computed from those rows under the last one. A table of columns drives the
 * layout, each entry giving a column, its heading and, except for the date, its total. The two
 * dates are the only arguments, so there is no parameter to pass. A day without waybills gives no
 * row.
 */
#include "reports/rpt_total_zevadizoduvov.h"

namespace {

// Every waybill of the range counts, whatever its customer, city or agent; a missing amount
// counts as nothing so that a day's sum is never lost to one empty field.
const QString kSelect = QStringLiteral(
    "SELECT g.fec_rec, count(*), "
    "count(*) FILTER (WHERE g.tipo_servicio = 'E'), count(*) FILTER (WHERE g.tipo_servicio = 'I'), "
    "coalesce(sum(g.piezas), 0), coalesce(sum(g.peso), 0), coalesce(sum(g.flete), 0), "
    "coalesce(sum(g.fuel_total), 0), coalesce(sum(g.seguro_total), 0), coalesce(sum(g.otros), 0), "
    "coalesce(sum(g.total), 0) "
    "FROM public.guias_internacionales g "
    "WHERE g.fec_rec BETWEEN :ini AND :fin "
    "GROUP BY g.fec_rec ORDER BY g.fec_rec");

constexpr int kHeight = 64;

// One item of the select list, in that list's order: all but the date are counts and sums without
// a name in the SQL, and get theirs here.
struct Column
{
    const char *name;
    const char *type;
    const char *heading;
    int x;
    int width;
    const char *format;
};

} // namespace

rt::DataObject rpt_total_zevadizoduvov()
{
    rt::DataObjectBuilder b(kRptTotalZevadizoduvov, rt::Presentation::Tabular);
    b.select(kSelect)
        .argument(QStringLiteral("ini"), QStringLiteral("date"))
        .argument(QStringLiteral("fin"), QStringLiteral("date"))
        .band(QStringLiteral("header"), 260)
        .band(QStringLiteral("detail"), 72)
        .band(QStringLiteral("footer"), 0)
        .band(QStringLiteral("summary"), 100);

    const QString face = QStringLiteral("Tahoma");
    b.text(QStringLiteral("titulo_t"), QStringLiteral("Totales por Fecha de Recepción"))
        .band(QStringLiteral("header"))
        .at(5, 8, 3000, 72)
        .alignment(rt::Alignment::Center)
        .font(face, 12, 700);
    b.compute(QStringLiteral("periodo"), QStringLiteral("'Periodo Comprendido desde el ' + string(ini) + ' al ' + string(fin)"))
        .band(QStringLiteral("header"))
        .at(5, 96, 3000, kHeight)
        .alignment(rt::Alignment::Center)
        .font(face, 9);

    // Each column starts 15 after the one before it ends, as in 5 + 300 + 15 = 320, so widening
    // one means shifting those to its right. Guías counts every service: a day with 6 export, 3
    // import and 1 of another kind shows 10, 6 and 3.
    const Column columns[] = {
        {"fec_rec", "date", "Fecha", 5, 300, "dd/mm/yyyy"},
        {"guias", "long", "Guías", 320, 200, "#,##0"},
        {"export", "long", "Export", 535, 200, "#,##0"},
        {"import", "long", "Import", 750, 200, "#,##0"},
        {"piezas", "decimal(0)", "Piezas", 965, 220, "#,##0"},
        {"peso", "decimal(3)", "Peso", 1200, 330, "#,##0.000"},
        {"flete", "decimal(2)", "Flete", 1545, 340, "#,##0.00"},
        {"fuel_total", "decimal(2)", "Combustible", 1900, 340, "#,##0.00"},
        {"seguro_total", "decimal(2)", "Seguro", 2255, 340, "#,##0.00"},
        {"otros", "decimal(2)", "Otros", 2610, 340, "#,##0.00"},
        {"total", "decimal(2)", "Total", 2965, 400, "#,##0.00"},
    };
    // Marks the date, which is centred and has no total; it is recognised only by coming first in
    // the table.
    bool first = true;
    for (const Column &c : columns) {
        const QString name = QString::fromLatin1(c.name);
        const QString format = QString::fromLatin1(c.format);
        const rt::Alignment alignment = first ? rt::Alignment::Center : rt::Alignment::Right;
        b.column(name, QString::fromLatin1(c.type))
            .at(c.x, 4, c.width, kHeight)
            .alignment(alignment)
            .font(face, 8)
            .format(format);
        b.text(name + QStringLiteral("_t"), QString::fromUtf8(c.heading))
            .band(QStringLiteral("header"))
            .at(c.x, 184, c.width, kHeight)
            .alignment(alignment)
            .font(face, 8, 700);
        if (!first) {
            // For piezas this makes total_piezas as sum(piezas for all), under the column and in
            // its format, so that the weight keeps three decimals in its total.
            b.compute(QStringLiteral("total_") + name, QStringLiteral("sum(") + name + QStringLiteral(" for all)"))
                .band(QStringLiteral("summary"))
                .at(c.x, 20, c.width, kHeight)
                .alignment(alignment)
                .font(face, 8, 700)
                .format(format);
        }
        first = false;
    }
    // Takes the x and width of the date column, the one place in the row without a total.
    b.text(QStringLiteral("total_periodo_t"), QStringLiteral("Totales"))
        .band(QStringLiteral("summary"))
        .at(5, 20, 300, kHeight)
        .alignment(rt::Alignment::Center)
        .font(face, 8, 700);
    // Ends at 3365, the right edge of the last column: 2965 + 400.
    b.line(QStringLiteral("linea_total"), 5, 8, 3365, 8).band(QStringLiteral("summary"));
    return b.build();
}
