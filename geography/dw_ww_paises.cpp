#include "geography/dw_ww_paises.h"
#include "basewindows/colours.h"

namespace {

// Both texts travel as bound values; "%" and "_" in them keep their pattern meaning, so "%"
// alone lists every country. The trigram indexes on both names serve the ilike. The server's
// collation orders names as the program's sorts do, so the list takes the server's order and
// shows its first screen while the rest arrives.
const QString kSelect = QStringLiteral(
    "SELECT public.paises.pais, public.paises.descripcion, public.ciudades_int.ciudad, "
    "public.ciudades_int.descripcion "
    "FROM public.paises LEFT OUTER JOIN public.ciudades_int ON public.paises.pais = public.ciudades_int.pais "
    "WHERE CASE WHEN LENGTH(trim(:pais)) > 0 THEN public.paises.descripcion ILIKE '%' || :pais || '%' "
    "WHEN LENGTH(trim(:ciudad)) > 0 THEN public.ciudades_int.descripcion ILIKE '%' || :ciudad || '%' END "
    "ORDER BY public.paises.descripcion ASC, public.ciudades_int.descripcion ASC");

} // namespace

rt::DataObject dw_ww_paises()
{
    rt::DataObjectBuilder b(kDwWwPaises, rt::Presentation::Grid);
    b.select(kSelect)
        .argument(QStringLiteral("pais"), QStringLiteral("string"))
        .argument(QStringLiteral("ciudad"), QStringLiteral("string"))
        // one letter matches most cities: the first screen shows while the rest arrive
        .property(QStringLiteral("retrieve.asneeded"), QStringLiteral("yes"))
        .band(QStringLiteral("header"), 72, QString::number(colours::kHeaderBlue))
        .band(QStringLiteral("detail"), 68);
    const auto shown = [&b](rt::ColumnBuilder column, const QString &name, const QString &header, int x, int width) {
        column.at(x, 4, width, 60).edit();
        b.text(name + QStringLiteral("_t"), header)
            .band(QStringLiteral("header"))
            .at(x, 6, width, 60)
            .color(colours::kWhite)
            .font(QStringLiteral("Tahoma"), 8, 700);
    };
    shown(b.column(QStringLiteral("paises_pais"), QStringLiteral("char(5)")).db(QStringLiteral("paises.pais")),
          QStringLiteral("paises_pais"), QStringLiteral("Pais"), 9, 250);
    shown(b.column(QStringLiteral("paises_descripcion"), QStringLiteral("char(150)"))
              .db(QStringLiteral("paises.descripcion")),
          QStringLiteral("paises_descripcion"), QStringLiteral("Descripcion"), 268, 950);
    // carried for the delete, never shown
    b.column(QStringLiteral("ciudades_int_ciudad"), QStringLiteral("decimal(0)")).db(QStringLiteral("ciudades_int.ciudad"));
    shown(b.column(QStringLiteral("ciudades_int_descripcion"), QStringLiteral("char(150)"))
              .db(QStringLiteral("ciudades_int.descripcion")),
          QStringLiteral("ciudades_int_descripcion"), QStringLiteral("Ciudad"), 1227, 950);
    return b.build();
}
