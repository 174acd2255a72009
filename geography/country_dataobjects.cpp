/*
 * Builds the two data objects behind the country form: a freeform for one country and a grid for
 * that country's cities. Both select by an argument :pais, so one country code retrieves the pair,
 * and both name the table and key columns their updates go to.
 */
#include "geography/country_dataobjects.h"

namespace {

// Both names stop at 75 typed characters, even the country's, whose column is declared char(150).
constexpr int kNameLimit = 75;

} // namespace

rt::DataObject dw_abm_paises()
{
    rt::DataObjectBuilder b(kDwAbmPaises, rt::Presentation::Freeform);
    b.select(QStringLiteral("SELECT public.paises.pais, public.paises.descripcion FROM public.paises "
                            "WHERE public.paises.pais = :pais"))
        .argument(QStringLiteral("pais"), QStringLiteral("string"))
        .update(QStringLiteral("public.paises"))
        .band(QStringLiteral("detail"), 220);
    b.column(QStringLiteral("pais"), QStringLiteral("char(5)"))
        .db(QStringLiteral("paises.pais"))
        .key()
        .edit()
        .tab(10)
        .label(QStringLiteral("Pais:"), 30, 24, 380, 70)
        .at(420, 20, 300, 76);
    // The second line ends at 116 + 76 = 192, inside the detail band's 220.
    b.column(QStringLiteral("descripcion"), QStringLiteral("char(150)"))
        .db(QStringLiteral("paises.descripcion"))
        .edit(kNameLimit)
        .tab(20)
        .at(420, 116, 1200, 76);
    b.text(QStringLiteral("t_1"), QStringLiteral("Descripcion:")).at(30, 120, 380, 70);
    return b.build();
}

rt::DataObject dw_abm_ciudades_int()
{
    rt::DataObjectBuilder b(kDwAbmCiudadesInt, rt::Presentation::Grid);
    b.select(QStringLiteral("SELECT public.ciudades_int.pais, public.ciudades_int.ciudad, public.ciudades_int.descripcion "
                            "FROM public.ciudades_int WHERE public.ciudades_int.pais = :pais "
                            "ORDER BY public.ciudades_int.descripcion ASC"))
        .argument(QStringLiteral("pais"), QStringLiteral("string"))
        .update(QStringLiteral("public.ciudades_int"))
        .band(QStringLiteral("header"), 72)
        .band(QStringLiteral("detail"), 76);
    // The two key columns have no edit and no tab stop: the user is given no place to type them,
    // so code has to set both on a new city row before it is saved.
    b.column(QStringLiteral("pais"), QStringLiteral("char(3)")).db(QStringLiteral("ciudades_int.pais")).key();
    b.column(QStringLiteral("ciudad"), QStringLiteral("decimal(0)")).db(QStringLiteral("ciudades_int.ciudad")).key();
    b.column(QStringLiteral("descripcion"), QStringLiteral("char(75)"))
        .db(QStringLiteral("ciudades_int.descripcion"))
        .edit(kNameLimit)
        .tab(10)
        .label(QStringLiteral("Descripcion"), 9, 4, 1500, 64)
        .at(9, 4, 1500, 68);
    return b.build();
}
