/*
 * Describes the waybill report from a table: each entry of the table pairs one item of the select
 * list with its type and its place, and a single loop turns the entries into columns and headings.
 * The period, the page count and its label are added by hand afterwards. Both joins are strict, so
 * even code 0 leaves out a waybill without a customer, or without its city and country pair, on
 * file. A service or customer type the query does not know, null included, gets a text saying so
 * instead of an empty field.
 */
#include "reports/rpt_guias_clientes.h"

namespace {

// The customer number is bound, never spliced; "0" asks for every customer and a null number
// matches no row. It is compared as numeric: beside the literal 0 the server would take it for a
// 32-bit integer, and a ten-digit customer number would fail.
const QString kSelect = QStringLiteral(
    "SELECT guias_internacionales.guia, guias_internacionales.fecha, "
    "CASE guias_internacionales.tipo_servicio WHEN 'E' THEN 'Servicio Export' WHEN 'I' THEN 'Servicio Import' "
    "ELSE 'Servicio desconocido' END, "
    "clientes.descripcion, clientes.direccion, guias_internacionales.remi_desc, guias_internacionales.cons_desc, "
    "guias_internacionales.pais, guias_internacionales.piezas, guias_internacionales.peso, "
    "guias_internacionales.base, guias_internacionales.suplemento, guias_internacionales.otros, "
    "guias_internacionales.otrosdsc, guias_internacionales.vdeclarado, guias_internacionales.seguroporc, "
    "guias_internacionales.seguro_total, guias_internacionales.fuel_porc, guias_internacionales.fuel_total, "
    "guias_internacionales.flete, guias_internacionales.total, guias_internacionales.facturadomd, "
    "CASE clientes.tipo WHEN 'C' THEN 'Cliente Corporativo' WHEN 'V' THEN 'Cliente Ventanilla' "
    "ELSE 'Tipo de cliente desconocido' END, "
    "ciudades_int.descripcion, clientes.tipo "
    "FROM public.clientes "
    "INNER JOIN public.guias_internacionales ON guias_internacionales.clientes = clientes.clientes "
    "INNER JOIN public.ciudades_int ON guias_internacionales.ciudad = ciudades_int.ciudad "
    "AND guias_internacionales.pais = ciudades_int.pais "
    "WHERE guias_internacionales.fec_rec BETWEEN :ini AND :fin "
    "AND (CAST(:cod AS numeric) = 0 OR clientes.clientes = CAST(:cod AS numeric))");

// Below the header's own lines at 8, 80, 152 and 224, each 60 high; the headings end at 360,
// within the header of 372.
constexpr int kHeadingY = 300;
constexpr int kFieldHeight = 60;

// No keeps a column in the data without printing it, Detail prints it in each line under a
// heading, and Header prints it at the top of the page.
enum class Shown { No, Detail, Header };

// One item of the select list and where it goes. With No the heading and the position go unread;
// with Header the heading and the alignment do.
struct Field
{
    const char *column;
    const char *type;
    Shown shown;
    const char *heading;   // over a detail column
    int x;
    int y;                 // in the header band; detail columns stand at the line's top
    int width;
    rt::Alignment alignment;
};

} // namespace

rt::DataObject rpt_guias_clientes()
{
    rt::DataObjectBuilder b(kRptGuiasClientes, rt::Presentation::Report);
    // The same order as the values the window hands over: first date, last date, customer number.
    b.select(kSelect)
        .argument(QStringLiteral("ini"), QStringLiteral("date"))
        .argument(QStringLiteral("fin"), QStringLiteral("date"))
        .argument(QStringLiteral("cod"), QStringLiteral("number"))
        .property(QStringLiteral("print.orientation"), QStringLiteral("1"))
        .band(QStringLiteral("header"), 372)
        .band(QStringLiteral("detail"), 68)
        .band(QStringLiteral("footer"), 88)
        .band(QStringLiteral("summary"), 0);

    using A = rt::Alignment;
    // In the order of the select list, all 25 items. The two CASE results have no name in the SQL
    // and get theirs here, third and twenty-third. An item added to one list needs its counterpart
    // at the same position in the other.
    const Field fields[] = {
        {"guias_internacionales_guia", "char(13)", Shown::Detail, "Guía", 5, 4, 430, A::Left},
        {"guias_internacionales_fecha", "date", Shown::No, nullptr, 0, 0, 0, A::Left},
        {"tipo_de_servicio", "char(20)", Shown::Header, nullptr, 5, 224, 1200, A::Left},
        {"clientes_descripcion", "char(150)", Shown::Header, nullptr, 5, 8, 2000, A::Left},
        {"clientes_direccion", "char(75)", Shown::Header, nullptr, 5, 80, 2000, A::Left},
        {"guias_internacionales_remi_desc", "char(150)", Shown::Detail, "Contacto", 443, 4, 455, A::Left},
        {"guias_internacionales_cons_desc", "char(150)", Shown::Detail, "Destinatario", 905, 4, 514, A::Left},
        {"guias_internacionales_pais", "char(3)", Shown::Detail, "País", 1426, 4, 130, A::Left},
        {"guias_internacionales_piezas", "decimal(0)", Shown::Detail, "Pie", 1998, 4, 115, A::Right},
        {"guias_internacionales_peso", "decimal(3)", Shown::Detail, "Peso", 2121, 4, 210, A::Right},
        {"guias_internacionales_base", "decimal(2)", Shown::Detail, "Base", 2482, 4, 225, A::Left},
        {"guias_internacionales_suplemento", "decimal(2)", Shown::Detail, "Suplem", 2715, 4, 270, A::Right},
        {"guias_internacionales_otros", "decimal(2)", Shown::Detail, "Otro", 2994, 4, 210, A::Right},
        {"guias_internacionales_otrosdsc", "char(100)", Shown::Detail, "Desc", 3214, 4, 390, A::Right},
        {"guias_internacionales_vdeclarado", "decimal(2)", Shown::Detail, "Valor", 3611, 4, 265, A::Right},
        {"guias_internacionales_seguroporc", "decimal(2)", Shown::Detail, "%", 3886, 4, 145, A::Right},
        {"guias_internacionales_seguro_total", "decimal(2)", Shown::Detail, "Seguro", 4041, 4, 260, A::Left},
        {"guias_internacionales_fuel_porc", "decimal(2)", Shown::No, nullptr, 0, 0, 0, A::Left},
        {"guias_internacionales_fuel_total", "decimal(2)", Shown::No, nullptr, 0, 0, 0, A::Left},
        {"guias_internacionales_flete", "decimal(2)", Shown::No, nullptr, 0, 0, 0, A::Left},
        {"guias_internacionales_total", "decimal(2)", Shown::Detail, "Total", 4311, 4, 300, A::Right},
        {"guias_internacionales_facturadomd", "char(1)", Shown::Detail, "Fact.", 2341, 4, 141, A::Left},
        {"tipo_de_cliente", "char(30)", Shown::Header, nullptr, 2100, 8, 1200, A::Left},
        {"ciudades_int_descripcion", "char(150)", Shown::Detail, "Ciudad", 1563, 4, 430, A::Left},
        {"clientes_tipo", "char(1)", Shown::No, nullptr, 0, 0, 0, A::Left},
    };
    for (const Field &f : fields) {
        const QString name = QString::fromLatin1(f.column);
        // Declared before the tests on shown so that unprinted columns exist too: the window
        // filters on clientes_tipo, which is one of them.
        rt::ColumnBuilder column = b.column(name, QString::fromLatin1(f.type));
        if (f.shown == Shown::Header) {
            // the header shows the page's first line: whose waybills the page holds
            column.band(QStringLiteral("header")).at(f.x, f.y, f.width, kFieldHeight).font(QStringLiteral("Tahoma"), 9, 700);
            continue;
        }
        if (f.shown == Shown::No)
            continue;
        column.at(f.x, f.y, f.width, kFieldHeight).alignment(f.alignment).font(QStringLiteral("Tahoma"), 8);
        // The heading takes the column's x, width and alignment so that the two line up. Its text
        // is read as UTF-8 because of the accents: taken as Latin-1, the í of Guía would come out
        // as two characters.
        b.text(name + QStringLiteral("_t"), QString::fromUtf8(f.heading))
            .band(QStringLiteral("header"))
            .at(f.x, kHeadingY, f.width, kFieldHeight)
            .alignment(f.alignment)
            .font(QStringLiteral("Tahoma"), 8, 700);
    }

    // Built from the arguments and not from the rows, so it states the range asked for even when
    // the waybills cover only part of it.
    b.compute(QStringLiteral("compute_4"),
              QStringLiteral("'Periodo Comprendido desde el ' + string(ini) + ' al ' + string(fin)"))
        .band(QStringLiteral("header"))
        .at(5, 152, 2400, kFieldHeight)
        .font(QStringLiteral("Tahoma"), 8);

    b.text(QStringLiteral("total_guias_t"), QStringLiteral("Total Guías:"))
        .band(QStringLiteral("footer"))
        .at(5, 12, 400, kFieldHeight)
        .font(QStringLiteral("Tahoma"), 8, 700);
    // Counts for page, so the figure starts again on each one: 45 waybills on pages of 20, 20 and
    // 5 lines show 20, 20 and 5.
    b.compute(QStringLiteral("compute_1"), QStringLiteral("count(guias_internacionales_guia for page)"))
        .band(QStringLiteral("footer"))
        .at(420, 12, 300, kFieldHeight)
        .font(QStringLiteral("Tahoma"), 8, 700);
    return b.build();
}
