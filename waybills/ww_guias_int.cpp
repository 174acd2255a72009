#include "waybills/ww_guias_int.h"
#include "globals/colours.h"

#include <QStringList>

namespace {

// The text travels as a bound value. A waybill is listed when its number, sender, invoice,
// consignee or city begins with the text. Each of the five is its own branch, so that each reads
// its own prefix index (the city through its waybills' destination index): one OR over a joined
// table's column would read every waybill. A branch leaves out the waybills an earlier one
// matched, so each is listed once (the joins give one row per waybill), and the server orders the
// whole by number: the first rows it sends are the first of the list, shown before the rest
// arrive.
const QString kColumns = QStringLiteral(
    "SELECT public.guias_internacionales.guia, public.guias_internacionales.remi_desc, "
    "public.guias_internacionales.cons_desc, public.paises.descripcion, public.ciudades_int.descripcion, "
    "public.guias_internacionales.facturamd, public.guias_internacionales.total ");
const QString kFrom = kColumns + QStringLiteral(
    "FROM public.guias_internacionales "
    "LEFT JOIN public.paises ON public.guias_internacionales.pais = public.paises.pais "
    "LEFT JOIN public.ciudades_int ON public.ciudades_int.pais = public.paises.pais "
    "AND public.guias_internacionales.pais = public.ciudades_int.pais "
    "AND public.guias_internacionales.ciudad = public.ciudades_int.ciudad ");
// The city branch starts from the cities and reaches their waybills by country and city at once
// (a city's country always exists): the same rows as the joins above where the city matched.
const QString kFromCities = kColumns + QStringLiteral(
    "FROM public.ciudades_int "
    "JOIN public.guias_internacionales ON public.guias_internacionales.pais = public.ciudades_int.pais "
    "AND public.guias_internacionales.ciudad = public.ciudades_int.ciudad "
    "JOIN public.paises ON public.paises.pais = public.ciudades_int.pais ");
const char *const kCityColumn = "public.ciudades_int.descripcion";

QString selectByPrefix()
{
    const auto matches = [](const char *column) { return QStringLiteral("%1 LIKE (:texto || '%')").arg(QLatin1String(column)); };
    QStringList branches;
    QStringList earlier;
    for (const char *column : {"public.guias_internacionales.guia", "public.guias_internacionales.remi_desc",
                               "public.guias_internacionales.facturamd", "public.guias_internacionales.cons_desc",
                               kCityColumn}) {
        QString where = QStringLiteral("WHERE ") + matches(column);
        // a null column matches nothing: IS NOT TRUE keeps its row for the later branches
        for (const QString &match : std::as_const(earlier))
            where += QStringLiteral(" AND (%1) IS NOT TRUE").arg(match);
        branches << (qstrcmp(column, kCityColumn) == 0 ? kFromCities : kFrom) + where;
        earlier << matches(column);
    }
    return branches.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1");
}

} // namespace

rt::DataObject ww_guias_int()
{
    rt::DataObjectBuilder b(kWwGuiasInt, rt::Presentation::Grid);
    b.select(selectByPrefix())
        .argument(QStringLiteral("texto"), QStringLiteral("string"))
        // a city or a short prefix matches thousands: the first screen shows while the rest arrive
        .property(QStringLiteral("retrieve.asneeded"), QStringLiteral("yes"))
        .band(QStringLiteral("header"), 72, QString::number(colours::kCompanyRed))
        .band(QStringLiteral("detail"), 68);
    int x = 9;
    const auto shown = [&b, &x](const QString &name, const QString &type, const QString &db, const QString &header,
                                int width) {
        rt::ColumnBuilder column = b.column(name, type).db(db);
        column.at(x, 4, width, 60).edit();
        b.text(name + QStringLiteral("_t"), header)
            .band(QStringLiteral("header"))
            .at(x, 6, width, 60)
            .color(colours::kWhite)
            .font(QStringLiteral("Tahoma"), 8, 700);
        x += width + 9;
        return column;
    };
    // Stored order follows the query; the screen shows the total before the invoice.
    shown(QStringLiteral("guias_internacionales_guia"), QStringLiteral("char(13)"), QStringLiteral("guias_internacionales.guia"),
          QStringLiteral("Guia"), 400);
    shown(QStringLiteral("guias_internacionales_remi_desc"), QStringLiteral("char(150)"),
          QStringLiteral("guias_internacionales.remi_desc"), QStringLiteral("Remitente"), 900);
    shown(QStringLiteral("guias_internacionales_cons_desc"), QStringLiteral("char(150)"),
          QStringLiteral("guias_internacionales.cons_desc"), QStringLiteral("Consignatarios"), 900);
    shown(QStringLiteral("paises_descripcion"), QStringLiteral("char(150)"), QStringLiteral("paises.descripcion"),
          QStringLiteral("Pais"), 500);
    shown(QStringLiteral("ciudades_int_descripcion"), QStringLiteral("char(150)"), QStringLiteral("ciudades_int.descripcion"),
          QStringLiteral("Ciudad"), 500);
    const int invoiceX = x + 409;
    b.column(QStringLiteral("guias_internacionales_facturamd"), QStringLiteral("char(13)"))
        .db(QStringLiteral("guias_internacionales.facturamd"))
        .edit()
        .format(QStringLiteral("###.#####"))
        .at(invoiceX, 4, 400, 60);
    b.text(QStringLiteral("guias_internacionales_facturamd_t"), QStringLiteral("Facturamd"))
        .band(QStringLiteral("header"))
        .at(invoiceX, 6, 400, 60)
        .color(colours::kWhite)
        .font(QStringLiteral("Tahoma"), 8, 700);
    shown(QStringLiteral("guias_internacionales_total"), QStringLiteral("decimal(2)"),
          QStringLiteral("guias_internacionales.total"), QStringLiteral("Total"), 400)
        .format(QStringLiteral("[general]"));
    return b.build();
}
