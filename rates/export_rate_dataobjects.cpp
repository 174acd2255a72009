/*
 * Builds the data objects through which the export rate form reads and writes its tables, and
 * registers them under the names in the header. The two destination grids name their columns with
 * the table as prefix and show the zone in a cell, so a row can be given another zone there. The
 * price and excess grids use plain column names and keep the zone as a key without a cell. Code
 * that addresses a column has to use the naming of its grid.
 */
#include "rates/export_rate_dataobjects.h"

#include "geography/geography_dataobjects.h"
#include "rates/rate_grid_layout.h"
#include "runtime/datagrid/typed_value_refusal.h"

using namespace rate_grid_layout;

namespace {

rt::DataObject dw_abm_pais_exportacion()
{
    const QString table = QStringLiteral("destinos_pais_exportacion");
    auto b = zoneDetail(kDwAbmPaisExportacion,
                        QStringLiteral("SELECT destinos_pais_exportacion.pais, destinos_pais_exportacion.todas, "
                                       "destinos_pais_exportacion.zona FROM destinos_pais_exportacion "
                                       "WHERE destinos_pais_exportacion.zona = :zona"),
                        QStringLiteral("public.destinos_pais_exportacion"));
    // The country's cell is wide enough to show its name beside the code: two header texts over it.
    tableColumn(b, table, QStringLiteral("pais"), QStringLiteral("char(5)"))
        .key()
        .dddw(kDddwPaisDescripcion, QStringLiteral("pais"), QStringLiteral("pais"))
        .at(9, 4, 700, 68)
        .tab(10);
    // PAIS runs from x 9 to 259 and DESCRIPCION from 270 to 700, so together they cover the one
    // cell, which runs from 9 to 709. tableCell() would have put a single header over the full
    // width, hence tableColumn() above.
    header(b, QStringLiteral("destinos_pais_exportacion_pais"), QStringLiteral("PAIS"), 9, 250);
    b.text(QStringLiteral("descripcion_t"), QStringLiteral("DESCRIPCION")).band(kHeader).at(270, 6, 430, 60);
    tableCell(b, table, QStringLiteral("todas"), QStringLiteral("char(1)"), QStringLiteral("T"), 720, 96, 30)
        .checkBox(QStringLiteral("S"), QStringLiteral("N"));
    // The select reads one zone only, so a row saved with another zone chosen here is missing at
    // the next retrieve for the old one.
    tableCell(b, table, QStringLiteral("zona"), QStringLiteral("decimal(0)"), QStringLiteral("ZONA"), 830, 300, 40)
        .key()
        .dddw(kDddwZonasExport, QStringLiteral("zona"), QStringLiteral("zona"));
    return b.build();
}

rt::DataObject dw_abm_ciudad_export()
{
    const QString table = QStringLiteral("destinos_ciudad_exportacion");
    auto b = zoneDetail(kDwAbmCiudadExport,
                        QStringLiteral("SELECT destinos_ciudad_exportacion.pais, destinos_ciudad_exportacion.ciudad, "
                                       "destinos_ciudad_exportacion.zona FROM destinos_ciudad_exportacion "
                                       "WHERE destinos_ciudad_exportacion.zona = :zona"),
                        table);
    tableCell(b, table, QStringLiteral("pais"), QStringLiteral("char(5)"), QStringLiteral("Pais"), 9, 300, 10)
        .key()
        .dddw(kDddwPaisDescripcion, QStringLiteral("pais"), QStringLiteral("pais"));
    // The cell stores the city's number and shows its descripcion. With pais and zona also marked
    // as keys, this grid has no column outside the key, so any edit of a stored row changes its
    // key.
    tableCell(b, table, QStringLiteral("ciudad"), QStringLiteral("decimal(0)"), QStringLiteral("Ciudad"), 320, 900, 20)
        .key()
        .dddw(kDddwCiudadesintLista, QStringLiteral("ciudad"), QStringLiteral("descripcion"));
    tableCell(b, table, QStringLiteral("zona"), QStringLiteral("decimal(0)"), QStringLiteral("Zona"), 1230, 300, 30)
        .key()
        .dddw(kDddwZonasExport, QStringLiteral("zona"), QStringLiteral("zona"));
    return b.build();
}

rt::DataObject dw_abm_tarifas_export()
{
    auto b = zoneKeyedRows(kDwAbmTarifasExport,
                           QStringLiteral("SELECT tarifas_exportacion.zona, tarifas_exportacion.tipo, tarifas_exportacion.peso, "
                                          "tarifas_exportacion.precio FROM tarifas_exportacion "
                                          "WHERE tarifas_exportacion.zona = :zona"),
                           QStringLiteral("tarifas_exportacion"));
    // The statement has no ORDER BY; the grid sorts the rows itself. Read as type 2 at 0.5, type 1
    // at 2 and type 1 at 0.5, they are listed as type 1 at 0.5, type 1 at 2, type 2 at 0.5.
    b.sort(QStringLiteral("tipo A, peso A"));
    shipmentType(b, 10);
    // The weight completes the key after zona and tipo, so one type can hold a price for each of
    // several weights.
    rt::refuseNegative(
        amount(b, QStringLiteral("peso"), QStringLiteral("decimal(3)"), QStringLiteral("Peso"), 320, 340, 20).key());
    rt::refuseNegative(
        amount(b, QStringLiteral("precio"), QStringLiteral("decimal(2)"), QStringLiteral("Precio"), 670, 380, 30));
    return b.build();
}

rt::DataObject dw_abm_excedentes_exp()
{
    auto b = zoneKeyedRows(kDwAbmExcedentesExp,
                           QStringLiteral("SELECT excedentes_exportacion.zona, excedentes_exportacion.tipo, "
                                          "excedentes_exportacion.adicional, excedentes_exportacion.frecuencia "
                                          "FROM excedentes_exportacion WHERE excedentes_exportacion.zona = :zona"),
                           QStringLiteral("excedentes_exportacion"));
    // Here the key ends with the type: zona comes from zoneKeyedRows() and tipo from
    // shipmentType(), which marks its column as key itself.
    shipmentType(b, 20);
    rt::refuseNegative(amount(b, QStringLiteral("adicional"), QStringLiteral("decimal(2)"), QStringLiteral("Adicional"),
                              320, 360, 30));
    amount(b, QStringLiteral("frecuencia"), QStringLiteral("decimal(3)"), QStringLiteral("Frecuencia"), 690, 360, 40);
    return b.build();
}

} // namespace

void registerExportRateDataObjects()
{
    // zoneForm() needs only a name and a table, so the zone has no builder function of its own
    // here.
    rt::registerDataObject(zoneForm(kDwAbmZonasExp, QStringLiteral("zonas_exportacion")));
    rt::registerDataObject(dw_abm_pais_exportacion());
    rt::registerDataObject(dw_abm_ciudad_export());
    rt::registerDataObject(dw_abm_tarifas_export());
    rt::registerDataObject(dw_abm_excedentes_exp());
}
