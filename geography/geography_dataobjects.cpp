/*
 * Builds and registers the lists that show a name for a stored geography code. Two local helpers
 * do the shared work: listBuilder sets the statement and the bands, placeColumn gives a column its
 * position and heading. A code column that skips placeColumn is carried in the rows without a
 * place on the screen. registerGeographyLists builds the lists and makes them known to the
 * runtime.
 */
#include "geography/geography_dataobjects.h"

namespace {

// Also the name by which other data objects ask for the text to show, as dw_ext_paises_ciudint
// does with "descripcion"; a change here has to be made there too.
const QString kDescripcion = QStringLiteral("descripcion");
const QString kDescripcionHeader = QStringLiteral("Descripcion");

// A read-only list grid: one header band and one detail band.
rt::DataObjectBuilder listBuilder(const QString &name, const QString &sql)
{
    rt::DataObjectBuilder b(name, rt::Presentation::Grid);
    // Fields and headings placed at y 0 with height 60 fit in these bands of 64.
    b.select(sql).band(QStringLiteral("header"), 64).band(QStringLiteral("detail"), 64);
    return b;
}

// The heading is named after the column with _t added, so "pais" gets "pais_t", and shares its x
// and width.
void placeColumn(rt::DataObjectBuilder &b, rt::ColumnBuilder column, const QString &name, const QString &header,
                 int x, int width)
{
    column.at(x, 0, width, 60).edit();
    b.text(name + QStringLiteral("_t"), header).band(QStringLiteral("header")).at(x, 0, width, 60);
}

} // namespace

rt::DataObject dddw_paises_lista()
{
    auto b = listBuilder(kDddwPaisesLista,
                         QStringLiteral("SELECT public.paises.descripcion, public.paises.pais FROM public.paises "
                                        "ORDER BY public.paises.descripcion ASC"));
    placeColumn(b, b.column(kDescripcion, QStringLiteral("char(75)")).db(QStringLiteral("paises.descripcion")),
                kDescripcion, kDescripcionHeader, 0, 1000);
    // A form's dddw() names this column as the value to store, while the user sees descripcion.
    b.column(QStringLiteral("pais"), QStringLiteral("char(3)")).db(QStringLiteral("paises.pais"));
    return b.build();
}

rt::DataObject dddw_ciudadesint_lista()
{
    auto b = listBuilder(kDddwCiudadesintLista,
                         QStringLiteral("SELECT public.ciudades_int.descripcion, public.ciudades_int.ciudad "
                                        "FROM public.ciudades_int WHERE public.ciudades_int.pais = :pais "
                                        "ORDER BY public.ciudades_int.descripcion ASC"));
    // The statement holds :pais, so the argument is declared before build(), and a retrieve has to
    // pass a country code.
    b.argument(QStringLiteral("pais"), QStringLiteral("string"));
    placeColumn(b, b.column(kDescripcion, QStringLiteral("char(150)")).db(QStringLiteral("ciudades_int.descripcion")),
                kDescripcion, kDescripcionHeader, 0, 1000);
    b.column(QStringLiteral("ciudad"), QStringLiteral("decimal(0)")).db(QStringLiteral("ciudades_int.ciudad"));
    return b.build();
}

rt::DataObject dddw_zonasint_lista()
{
    auto b = listBuilder(kDddwZonasintLista,
                         QStringLiteral("SELECT public.zonas_int.zona, public.zonas_int.descripcion FROM public.zonas_int "
                                        "ORDER BY public.zonas_int.descripcion ASC"));
    // Declared first, as the select lists zona first; the other lists keep the two orders alike as
    // well.
    b.column(QStringLiteral("zona"), QStringLiteral("decimal(0)")).db(QStringLiteral("zonas_int.zona"));
    placeColumn(b, b.column(kDescripcion, QStringLiteral("char(50)")).db(QStringLiteral("zonas_int.descripcion")),
                kDescripcion, kDescripcionHeader, 0, 1000);
    return b.build();
}

rt::DataObject dddw_pais_descripcion()
{
    auto b = listBuilder(kDddwPaisDescripcion,
                         QStringLiteral("SELECT public.paises.pais, public.paises.descripcion FROM public.paises"));
    // Here the code is shown too, from 0 to 250; the name starts at 260.
    placeColumn(b, b.column(QStringLiteral("pais"), QStringLiteral("char(5)")).db(QStringLiteral("paises.pais")),
                QStringLiteral("pais"), QStringLiteral("Pais"), 0, 250);
    placeColumn(b, b.column(kDescripcion, QStringLiteral("char(150)")).db(QStringLiteral("paises.descripcion")),
                kDescripcion, kDescripcionHeader, 260, 1000);
    return b.build();
}

void registerGeographyLists()
{
    rt::registerDataObject(dddw_paises_lista());
    rt::registerDataObject(dddw_ciudadesint_lista());
    rt::registerDataObject(dddw_zonasint_lista());
    rt::registerDataObject(dddw_pais_descripcion());
}
