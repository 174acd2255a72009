/*
 * Builds the import rate form's data objects and registers them by name. Countries and cities are
 * typed as codes, and the names beside them come from joins in the select and are not written
 * back. None of the detail grids has a cell for the zone, although it is part of each key, so new
 * rows must receive it from code before they are saved.
 */
#include "rates/import_rate_dataobjects.h"

#include "rates/rate_grid_layout.h"
#include "runtime/datagrid/typed_value_refusal.h"

using namespace rate_grid_layout;

namespace {

rt::DataObject dw_abm_pais_importacion()
{
    const QString table = QStringLiteral("origen_pais_importacion");
    // This is an inner join, so a stored country whose code is absent from paises does not appear
    // in the grid.
    auto b = zoneDetail(kDwAbmPaisImportacion,
                        QStringLiteral("SELECT origen_pais_importacion.zona, origen_pais_importacion.pais, "
                                       "origen_pais_importacion.todas, paises.descripcion "
                                       "FROM origen_pais_importacion "
                                       "JOIN paises ON paises.pais = origen_pais_importacion.pais "
                                       "WHERE origen_pais_importacion.zona = :zona ORDER BY paises.descripcion ASC"),
                        table);
    tableColumn(b, table, QStringLiteral("zona"), QStringLiteral("decimal(0)")).key();
    tableCell(b, table, QStringLiteral("pais"), QStringLiteral("char(5)"), QStringLiteral("Pais"), 14, 247, 10)
        .key()
        .edit(5);
    // A new row starts with N, so an untouched box is saved as N and not as null.
    tableCell(b, table, QStringLiteral("todas"), QStringLiteral("char(1)"), QStringLiteral("T"), 1093, 96, 20)
        .initial(QStringLiteral("N"))
        .checkBox(QStringLiteral("S"), QStringLiteral("N"));
    joinedName(b, QStringLiteral("paises"), 270, 814);
    return b.build();
}

rt::DataObject dw_abm_ciudad_import()
{
    const QString table = QStringLiteral("origen_ciudad_importacion");
    // The city is matched by country and number together, so a number that occurs in two countries
    // still gets the name belonging to the typed country.
    auto b = zoneDetail(kDwAbmCiudadImport,
                        QStringLiteral("SELECT ciudades_int.descripcion, paises.descripcion, origen_ciudad_importacion.zona, "
                                       "origen_ciudad_importacion.pais, origen_ciudad_importacion.ciudad "
                                       "FROM origen_ciudad_importacion "
                                       "JOIN paises ON origen_ciudad_importacion.pais = paises.pais "
                                       "JOIN ciudades_int ON origen_ciudad_importacion.pais = ciudades_int.pais "
                                       "AND origen_ciudad_importacion.ciudad = ciudades_int.ciudad "
                                       "WHERE origen_ciudad_importacion.zona = :zona ORDER BY ciudades_int.descripcion ASC"),
                        table);
    // The two names are declared first to follow the select list; the place on screen comes from x
    // alone. From left to right the row shows pais at 9, its name at 325, ciudad at 1047 and its
    // name at 1339.
    joinedName(b, QStringLiteral("ciudades_int"), 1339, 713);
    joinedName(b, QStringLiteral("paises"), 325, 713);
    tableColumn(b, table, QStringLiteral("zona"), QStringLiteral("decimal(0)")).key();
    tableCell(b, table, QStringLiteral("pais"), QStringLiteral("char(5)"), QStringLiteral("Pais"), 9, 306, 10)
        .key()
        .edit(5);
    // City numbers are whole, so an entry such as 12.5 is refused instead of being taken for some
    // other city.
    rt::refuseFraction(
        tableCell(b, table, QStringLiteral("ciudad"), QStringLiteral("decimal(0)"), QStringLiteral("Ciudad"), 1047, 283, 20)
            .dbType(QStringLiteral("numeric(10,0)"))
            .key()
            .edit());
    return b.build();
}

rt::DataObject dw_abm_tarifas_importacion()
{
    // The order by weight comes from the statement, not from a grid sort as in the export prices,
    // so it covers the rows as they were read.
    auto b = zoneKeyedRows(kDwAbmTarifasImportacion,
                           QStringLiteral("SELECT tarifas_importacion.zona, tarifas_importacion.peso, tarifas_importacion.precio "
                                          "FROM tarifas_importacion WHERE tarifas_importacion.zona = :zona "
                                          "ORDER BY tarifas_importacion.peso ASC"),
                           QStringLiteral("tarifas_importacion"));
    // Import prices go by weight alone, typed to the gram.
    rt::refuseNegative(amount(b, QStringLiteral("peso"), QStringLiteral("decimal(3)"), QStringLiteral("Peso"), 5, 329,
                              20, QStringLiteral("#,##0.##0"))
                           .key());
    // Without a mask argument amount() uses its default with two decimals, which fits decimal(2):
    // 12.5 is shown as 12.50.
    rt::refuseNegative(
        amount(b, QStringLiteral("precio"), QStringLiteral("decimal(2)"), QStringLiteral("Precio"), 343, 329, 30));
    return b.build();
}

} // namespace

void registerImportRateDataObjects()
{
    rt::registerDataObject(zoneForm(kDwAbmZonasImp, QStringLiteral("zonas_importacion")));
    rt::registerDataObject(dw_abm_pais_importacion());
    rt::registerDataObject(dw_abm_ciudad_import());
    rt::registerDataObject(dw_abm_tarifas_importacion());
}
