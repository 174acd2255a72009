/*
 * Builds the grid that lists zones with their assigned countries; it names no update table and
 * gives no tab stops, so it serves for reading. One statement joins the three tables, and a local
 * helper gives each visible column its place and a matching heading.
 */
#include "geography/dw_ww_zonas_ini.h"
#include "globals/colours.h"

namespace {

} // namespace

rt::DataObject dw_ww_zonas_ini()
{
    rt::DataObjectBuilder b(kDwWwZonasIni, rt::Presentation::Grid);
    // Both joins are outer: with inner ones a zone without countries would drop out of the list. A
    // zone with three countries gives three rows that repeat its number, name and currency.
    b.select(QStringLiteral("SELECT zonas_int.zona, zonas_int.descripcion, zonas_int.moneda, paises.descripcion, "
                            "paises.pais FROM zonas_int "
                            "LEFT OUTER JOIN paises_x_zonas ON zonas_int.zona = paises_x_zonas.zona "
                            "LEFT OUTER JOIN paises ON paises_x_zonas.pais = paises.pais "
                            "ORDER BY zonas_int.zona ASC, paises.descripcion ASC"))
        .sort(QStringLiteral("zonas_int_zona A, paises_descripcion A"))
        .band(QStringLiteral("header"), 72, QString::number(colours::kHeaderBlue))
        .band(QStringLiteral("detail"), 68);
    // Column and heading take the same x and width, so they stay aligned. Each x is the previous x
    // plus its width plus 9: 9 + 220 + 9 = 238, then 238 + 1000 + 9 = 1247.
    const auto place = [&b](rt::ColumnBuilder column, const QString &name, const QString &caption, int x, int width) {
        column.at(x, 4, width, 60).edit();
        b.text(name + QStringLiteral("_t"), caption)
            .band(QStringLiteral("header"))
            .at(x, 6, width, 60)
            .color(colours::kWhite)
            .font(QStringLiteral("Tahoma"), 8, 700);
    };
    place(b.column(QStringLiteral("zonas_int_zona"), QStringLiteral("decimal(0)"))
              .db(QStringLiteral("zonas_int.zona"))
              .alignment(rt::Alignment::Right),
          QStringLiteral("zonas_int_zona"), QStringLiteral("Zona"), 9, 220);
    place(b.column(QStringLiteral("zonas_int_descripcion"), QStringLiteral("char(50)"))
              .db(QStringLiteral("zonas_int.descripcion")),
          QStringLiteral("zonas_int_descripcion"), QStringLiteral("Descripcion"), 238, 1000);
    rt::ColumnBuilder moneda =
        b.column(QStringLiteral("zonas_int_moneda"), QStringLiteral("decimal(0)")).db(QStringLiteral("zonas_int.moneda"));
    place(moneda, QStringLiteral("zonas_int_moneda"), QStringLiteral("Moneda"), 1247, 260);
    // the currency shows as its symbol: the list replaces the plain edit that place() gives
    moneda.dddw(QStringLiteral("dddw_monedas_simb_lista"), QStringLiteral("moneda"), QStringLiteral("simbolo"));
    place(b.column(QStringLiteral("paises_descripcion"), QStringLiteral("char(75)")).db(QStringLiteral("paises.descripcion")),
          QStringLiteral("paises_descripcion"), QStringLiteral("Pais"), 1516, 1000);
    // The country code comes with the row but stays hidden and gets no heading.
    b.column(QStringLiteral("paises_pais"), QStringLiteral("char(3)")).db(QStringLiteral("paises.pais")).visible(false);
    return b.build();
}
