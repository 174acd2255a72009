/*
 * Builds the two data objects of the locality form: a selector of country and city without a
 * statement of its own, and the grid of localities it leads to. The pair chosen in the selector
 * matches the grid's arguments :pais and :ciudad, which are also the first two parts of the grid's
 * key.
 */
#include "geography/locality_dataobjects.h"

#include "geography/geography_dataobjects.h"

namespace {

constexpr int kNameLimit = 75;

} // namespace

// The country travels as its text code, as the country list delivers it: a number would lose the
// leading zeros of "007" and could not hold a code with letters.
rt::DataObject dw_ext_paises_ciudint()
{
    // There is no select and no update table, so the row to fill in has to be inserted by code.
    rt::DataObjectBuilder b(kDwExtPaisesCiudint, rt::Presentation::Freeform);
    b.band(QStringLiteral("detail"), 220);
    b.column(QStringLiteral("pais"), QStringLiteral("char(3)"))
        .dddw(kDddwPaisesLista, QStringLiteral("pais"), QStringLiteral("descripcion"))
        .tab(10)
        .label(QStringLiteral("Pais:"), 30, 24, 300, 70)
        .at(340, 20, 1000, 76);
    // The city list takes :pais, so it has to be retrieved again when the country changes; until
    // then it still holds the former country's cities.
    b.column(QStringLiteral("ciudad"), QStringLiteral("decimal(0)"))
        .dddw(kDddwCiudadesintLista, QStringLiteral("ciudad"), QStringLiteral("descripcion"))
        .tab(20)
        .label(QStringLiteral("Ciudad:"), 30, 120, 300, 70)
        .at(340, 116, 1000, 76);
    return b.build();
}

rt::DataObject dw_abm_localidadesint()
{
    rt::DataObjectBuilder b(kDwAbmLocalidadesint, rt::Presentation::Grid);
    b.select(QStringLiteral("SELECT public.localidades_int.pais, public.localidades_int.ciudad, "
                            "public.localidades_int.localidad, public.localidades_int.descripcion "
                            "FROM public.localidades_int WHERE public.localidades_int.pais = :pais "
                            "AND public.localidades_int.ciudad = :ciudad ORDER BY public.localidades_int.localidad ASC"))
        .argument(QStringLiteral("pais"), QStringLiteral("string"))
        .argument(QStringLiteral("ciudad"), QStringLiteral("number"))
        .update(QStringLiteral("public.localidades_int"))
        .band(QStringLiteral("header"), 72)
        .band(QStringLiteral("detail"), 76);
    // Country and city are keys without an edit: code has to set them on a new row, while the
    // third key, localidad, is typed by the user.
    b.column(QStringLiteral("pais"), QStringLiteral("char(3)")).db(QStringLiteral("localidades_int.pais")).key();
    b.column(QStringLiteral("ciudad"), QStringLiteral("decimal(0)")).db(QStringLiteral("localidades_int.ciudad")).key();
    // The mask has three digit places, so a typed code goes up to 999.
    b.column(QStringLiteral("localidad"), QStringLiteral("decimal(0)"))
        .db(QStringLiteral("localidades_int.localidad"))
        .key()
        .editMask(QStringLiteral("000"))
        .tab(10)
        .label(QStringLiteral("Cod"), 9, 4, 200, 64)
        .at(9, 4, 200, 68);
    b.column(QStringLiteral("descripcion"), QStringLiteral("char(75)"))
        .db(QStringLiteral("localidades_int.descripcion"))
        .edit(kNameLimit)
        .tab(20)
        .label(QStringLiteral("Descripcion"), 218, 4, 1300, 64)
        .at(218, 4, 1300, 68);
    return b.build();
}
