/*
 * Describes the printed waybill list as a data object: the query with its three arguments, the
 * bands, the columns of a line, their headings and two computed totals. Nothing is read from the
 * database here. The select joins the cities strictly, so a waybill whose city and country pair is
 * not on file is left out, while one without a customer stays for code 0. The line total and the
 * grand total share one expression, so they add up the same three amounts.
 */
#include "reports/rpt_demo_total.h"

namespace {

// Code 0 lists every waybill of the range, those without a customer on file too; a null code
// selects nothing. The code is compared as numeric: beside the literal 0 the server would take it
// for a 32-bit integer, and a ten-digit customer number would fail. The waybill number orders the
// lines of one day so that a report reads the same each time.
const QString kSelect = QStringLiteral(
    "SELECT guias_internacionales.guia, guias_internacionales.fec_rec, guias_internacionales.remi_desc, "
    "guias_internacionales.cons_desc, guias_internacionales.pais, ciudades_int.descripcion, clientes.iva, "
    "clientes.clientes, guias_internacionales.totalexentomd, guias_internacionales.totalgravadomd, "
    "guias_internacionales.sucursal_fac, guias_internacionales.totalivamd, guias_internacionales.facturamd "
    "FROM public.guias_internacionales "
    "INNER JOIN public.ciudades_int ON ciudades_int.ciudad = guias_internacionales.ciudad "
    "AND ciudades_int.pais = guias_internacionales.pais "
    "LEFT OUTER JOIN public.clientes ON guias_internacionales.clientes = clientes.clientes "
    "WHERE guias_internacionales.fec_rec BETWEEN :ini AND :fin "
    "AND (CASE WHEN CAST(:cod AS numeric) = 0 THEN true ELSE clientes.clientes = CAST(:cod AS numeric) END) "
    "ORDER BY guias_internacionales.fec_rec, guias_internacionales.guia");

// Uses the names the columns are declared with below, not their SQL names, so renaming a column
// means changing this text too. A waybill with 100.00 exempt, 50.00 taxed and 8.00 of IVA gives
// 158.00.
const QString kLineTotal = QStringLiteral(
    "guias_internacionales_totalexentomd + guias_internacionales_totalgravadomd + guias_internacionales_totalivamd");

constexpr qint64 kRed = 255;
// Shared by headings, lines and totals. From y 4 it ends at 68, inside the detail band of 72 and
// the header of 76; a taller text needs taller bands.
constexpr int kHeight = 64;

} // namespace

rt::DataObject rpt_demo_total()
{
    rt::DataObjectBuilder b(kRptDemoTotal, rt::Presentation::Tabular);
    // The values come in this order: first date, last date, customer code. BETWEEN includes both
    // ends, so the same date twice lists that one day, and a first date after the last lists
    // nothing.
    b.select(kSelect)
        .argument(QStringLiteral("ini"), QStringLiteral("date"))
        .argument(QStringLiteral("fin"), QStringLiteral("date"))
        .argument(QStringLiteral("cod"), QStringLiteral("number"))
        // the totals stand more than a portrait page's width from the left edge
        .property(QStringLiteral("print.orientation"), QStringLiteral("1"))
        .band(QStringLiteral("header"), 76)
        .band(QStringLiteral("detail"), 72)
        .band(QStringLiteral("footer"), 68)
        .band(QStringLiteral("summary"), 0);

    using A = rt::Alignment;
    // Returns the builder so that a call can add to it, as the red Suc/Factura heading does.
    const auto heading = [&b](const QString &name, const QString &text, int x, int width, A alignment) -> rt::TextBuilder {
        return b.text(name, text)
            .band(QStringLiteral("header"))
            .at(x, 4, width, kHeight)
            .alignment(alignment)
            .font(QStringLiteral("Tahoma"), 8, 700)
            .transparent();
    };
    const auto field = [&b](const QString &name, const QString &type, int x, int width, A alignment,
                            int weight = 400) -> rt::ColumnBuilder {
        return b.column(name, type)
            .at(x, 4, width, kHeight)
            .alignment(alignment)
            .font(QStringLiteral("Tahoma"), 8, weight)
            .transparent()
            .format(QStringLiteral("[general]"));
    };

    // The declarations follow the select list item by item, not the page from left to right:
    // clientes_clientes comes eighth here yet prints third, at 617. Keep both lists in step when a
    // column is added or removed.
    field(QStringLiteral("guias_internacionales_guia"), QStringLiteral("char(13)"), 5, 315, A::Center);
    field(QStringLiteral("guias_internacionales_fec_rec"), QStringLiteral("date"), 334, 261, A::Center);
    field(QStringLiteral("guias_internacionales_remi_desc"), QStringLiteral("char(150)"), 795, 539, A::Left);
    field(QStringLiteral("guias_internacionales_cons_desc"), QStringLiteral("char(150)"), 1335, 498, A::Left);
    field(QStringLiteral("guias_internacionales_pais"), QStringLiteral("char(3)"), 2368, 183, A::Left);
    field(QStringLiteral("ciudades_int_descripcion"), QStringLiteral("char(150)"), 2597, 384, A::Left);
    // Retrieved but given no place on the page; it holds the seventh position, that of
    // clientes.iva in the select list.
    b.column(QStringLiteral("clientes_iva"), QStringLiteral("char(1)"));
    field(QStringLiteral("clientes_clientes"), QStringLiteral("decimal(0)"), 617, 137, A::Left);
    field(QStringLiteral("guias_internacionales_totalexentomd"), QStringLiteral("decimal(2)"), 3392, 315, A::Right);
    field(QStringLiteral("guias_internacionales_totalgravadomd"), QStringLiteral("decimal(2)"), 2994, 315, A::Right);
    field(QStringLiteral("sucursal_fac"), QStringLiteral("char(3)"), 1925, 69, A::Left, 700).color(kRed);
    field(QStringLiteral("guias_internacionales_totalivamd"), QStringLiteral("decimal(2)"), 3758, 315, A::Right);
    field(QStringLiteral("guias_internacionales_facturamd"), QStringLiteral("char(13)"), 2034, 302, A::Left);

    heading(QStringLiteral("guias_t"), QStringLiteral("Guias"), 5, 315, A::Center);
    heading(QStringLiteral("fecha_t"), QStringLiteral("Fecha"), 334, 261, A::Center);
    // One heading over two columns, clientes_clientes at 617 and guias_internacionales_remi_desc
    // at 795.
    heading(QStringLiteral("clientes_t"), QStringLiteral("Clientes"), 608, 704, A::Center);
    heading(QStringLiteral("consignatario_t"), QStringLiteral("Consignatario"), 1335, 498, A::Center);
    heading(QStringLiteral("factura_t"), QStringLiteral("Suc/Factura"), 1906, 407, A::Center).color(kRed);
    heading(QStringLiteral("pais_t"), QStringLiteral("Pais"), 2368, 183, A::Left);
    heading(QStringLiteral("ciudad_t"), QStringLiteral("Ciudad"), 2597, 384, A::Left);
    heading(QStringLiteral("gravado_t"), QStringLiteral("Gravado"), 2999, 251, A::Right);
    heading(QStringLiteral("exento_t"), QStringLiteral("Exento"), 3378, 251, A::Right);
    heading(QStringLiteral("iva_t"), QStringLiteral("IVA"), 3675, 251, A::Right);
    heading(QStringLiteral("total_t"), QStringLiteral("Total"), 4283, 251, A::Right);

    // a line with a null amount has a null total, which the grand total leaves out
    b.compute(QStringLiteral("compute_1"), kLineTotal)
        .at(4064, 4, 498, kHeight)
        .alignment(A::Right)
        .font(QStringLiteral("Tahoma"), 8, 700)
        .transparent()
        .format(QStringLiteral("#,##0.00"));
    // Sums the expression itself rather than compute_1: the joined text reads sum(a + b + c for
    // all). The range covers every row and not just the page's, so lines of 158.00 and 42.00 give
    // 200.00 even when they print on different pages.
    b.compute(QStringLiteral("compute_2"), QStringLiteral("sum(") + kLineTotal + QStringLiteral(" for all)"))
        .band(QStringLiteral("footer"))
        .at(4064, 2, 498, kHeight)
        .alignment(A::Right)
        .font(QStringLiteral("Tahoma"), 8, 700)
        .transparent()
        .format(QStringLiteral("#,##0.00"));
    return b.build();
}
