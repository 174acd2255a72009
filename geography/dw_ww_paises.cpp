#include "geography/dw_ww_paises.h"
#include "globals/colours.h"

namespace {

// Both texts travel as bound values; "%" and "_" in them keep their pattern meaning, so "%"
// alone lists every country. The trigram indexes on both names serve the ilike. The server's
// collation orders names as the program's sorts do, so the list takes the server's order and
// shows its first screen while the rest arrives; the codes after the names make the order total,
// as a first screen read apart needs.
const QString kSelect = QStringLiteral(
    "SELECT public.paises.pais, public.paises.descripcion, public.ciudades_int.ciudad, "
    "public.ciudades_int.descripcion "
    "FROM public.paises LEFT OUTER JOIN public.ciudades_int ON public.paises.pais = public.ciudades_int.pais "
    "WHERE CASE WHEN LENGTH(trim(:pais)) > 0 THEN public.paises.descripcion ILIKE '%' || :pais || '%' "
    "WHEN LENGTH(trim(:ciudad)) > 0 THEN public.ciudades_int.descripcion ILIKE '%' || :ciudad || '%' END "
    "ORDER BY public.paises.descripcion ASC, public.paises.pais ASC, public.ciudades_int.descripcion ASC, "
    "public.ciudades_int.ciudad ASC");

// The box the list is narrowed by, as kSelect's CASE decides: the country text when it holds more
// than blanks, else the city text when it does; neither lists nothing.
const QString kByCountry = QStringLiteral("LENGTH(trim(:pais)) > 0");
const QString kByCity = QStringLiteral("(LENGTH(trim(:pais)) > 0) IS NOT TRUE AND LENGTH(trim(:ciudad)) > 0");

// The countries `condition` keeps, in the list's order (the paises_descripcion index; a handful
// of rows sorted otherwise).
QString countriesInOrder(const QString &condition)
{
    return QStringLiteral("(SELECT public.paises.pais, public.paises.descripcion FROM public.paises WHERE %1 "
                          "ORDER BY public.paises.descripcion ASC, public.paises.pais ASC) AS paises ")
        .arg(condition);
}

// The first `cities` cities of one country of countriesInOrder() in the list's order, read in that
// order from ciudades_int_en_orden_del_listado with each name lower-cased (ILIKE lower-cases both
// sides before it compares them: LIKE on that matches what ILIKE matches, without lower-casing
// each name again). A join to it yields each country's cities after the country, in order, so a
// walk of the list needs no sort.
QString citiesInOrder(int cities)
{
    return QStringLiteral("LATERAL (SELECT public.ciudades_int.ciudad, public.ciudades_int.descripcion, "
                          "lower(public.ciudades_int.descripcion) AS minusculas FROM public.ciudades_int "
                          "WHERE public.ciudades_int.pais = paises.pais "
                          "ORDER BY public.ciudades_int.descripcion ASC, public.ciudades_int.ciudad ASC LIMIT %1) "
                          "AS ciudades ")
        .arg(cities);
}

// The first `cities` cities of the list searched by city (`gate` a condition that, false, leaves
// them unread), and the first screen of those that hold the text.
QString walkedCities(int cities, const QString &gate)
{
    return QStringLiteral(
               "SELECT pais, pais_descripcion, ciudad, descripcion FROM (SELECT paises.pais, "
               "paises.descripcion AS pais_descripcion, ciudades.ciudad, ciudades.descripcion, ciudades.minusculas "
               "FROM %1CROSS JOIN %2LIMIT %3) AS listed "
               "WHERE listed.minusculas LIKE lower('%' || :ciudad || '%') LIMIT %4")
        .arg(countriesInOrder(kByCity + gate), citiesInOrder(cities), QString::number(cities),
             QString::number(rt::kFirstScreenRows));
}

} // namespace

QString countryListFirstScreen(const FirstScreenWalk &bounds)
{
    // Searched by country: the countries that hold the text, each with its first screen of
    // cities, read in the list's order; what is read is bounded by the countries, a handful.
    //
    // Searched by city, each part is read only when the parts before it leave the screen
    // unfilled (a part whose condition is false reads nothing): the first cities walked; when
    // they hold less than a screen, the cities that hold the text, found through their trigrams,
    // counted as far as matchesCounted; when there are that many, the walk goes on, as far as
    // walkedPerMatch cities for each match counted; when it still finds less than a
    // screen, or fewer were counted, every match is read and sorted (the count's read goes on).
    // Which part answers is decided by what is read, never by the planner's estimate; none costs
    // more than a walk bounded by the matches counted or the read of the matches themselves.
    const QString screen = QString::number(rt::kFirstScreenRows);
    const QString counted = QString::number(bounds.matchesCounted);
    return QStringLiteral(
               "WITH walked AS MATERIALIZED (%1), "
               "counted AS MATERIALIZED (SELECT public.ciudades_int.pais, public.ciudades_int.ciudad, "
               "public.ciudades_int.descripcion FROM public.ciudades_int WHERE %2 AND (SELECT count(*) FROM walked) < %3 "
               "AND public.ciudades_int.descripcion ILIKE '%' || :ciudad || '%'), "
               "walked_on AS MATERIALIZED (%4) "
               "(SELECT paises.pais, paises.descripcion, ciudades.ciudad, ciudades.descripcion FROM %5LEFT JOIN %6ON true "
               "LIMIT %3) "
               "UNION ALL (SELECT * FROM walked WHERE (SELECT count(*) FROM walked) = %3) "
               "UNION ALL (SELECT * FROM walked_on WHERE (SELECT count(*) FROM walked_on) = %3) "
               "UNION ALL (SELECT public.paises.pais, public.paises.descripcion, counted.ciudad, counted.descripcion "
               "FROM counted JOIN public.paises ON public.paises.pais = counted.pais "
               "WHERE (SELECT count(*) FROM walked) < %3 AND (SELECT count(*) FROM walked_on) < %3 "
               "ORDER BY public.paises.descripcion ASC, public.paises.pais ASC, counted.descripcion ASC, "
               "counted.ciudad ASC LIMIT %3)")
        .arg(walkedCities(bounds.walkedFirst, QString()), kByCity, screen,
             walkedCities(bounds.walkedOn(),
                          QStringLiteral(" AND (SELECT count(*) FROM (SELECT FROM counted LIMIT %1) AS c) = %1").arg(counted)),
             countriesInOrder(kByCountry + QStringLiteral(" AND public.paises.descripcion ILIKE '%' || :pais || '%'")),
             citiesInOrder(rt::kFirstScreenRows));
}

rt::DataObject dw_ww_paises()
{
    rt::DataObjectBuilder b(kDwWwPaises, rt::Presentation::Grid);
    // one row per country and city, in a total order: the first screen can be read apart
    b.selectWithFirstScreenApart(kSelect, countryListFirstScreen(kCityWalkBounds))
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
