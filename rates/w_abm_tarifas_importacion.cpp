/*
 * Sets up the import rate form on top of the shared zone form and copies the zone number into its
 * detail rows. The constructor hands the base the zone table and the detail deletes, gives the two
 * inherited grids their data objects, then adds two more grids and the row buttons. The heading
 * row in dw_datos is the source of the zone: ue_asigna_clave reads it there and writes it to the
 * three detail grids.
 */
#include "rates/w_abm_tarifas_importacion.h"

#include <QPushButton>

#include "basewindows/window_grid.h"
#include "rates/import_rate_dataobjects.h"
#include "rates/rate_form_support.h"
#include "runtime/window/layout_units.h"

namespace {

// The zone's rows in the three detail tables, deleted before the zone itself.
const QStringList kDeleteZoneDetails = {
    QStringLiteral("delete from origen_ciudad_importacion where zona = :zona"),
    QStringLiteral("delete from origen_pais_importacion where zona = :zona"),
    QStringLiteral("delete from tarifas_importacion where zona = :zona"),
};
} // namespace

w_abm_tarifas_importacion::w_abm_tarifas_importacion() : RateZoneForm(QStringLiteral("zonas_importacion"), kDeleteZoneDetails)
{
    setWindowTitle(QStringLiteral("Tarifas Importaciones"));
    setUnitGeometry(0, 0, 4256, 1928);
    dw_datos->setDataObject(kDwAbmZonasImp);
    dw_detalles->setDataObject(kDwAbmPaisImportacion);
    rt::setUnitGeometry(dw_datos, QRect(69, 60, 1481, 288));
    rt::setUnitGeometry(dw_detalles, QRect(64, 380, 1285, 1180));
    placeBottomButtons(2496, 2930, 3365, 3799);
    createOwnControls();
}

void w_abm_tarifas_importacion::createOwnControls()
{
    dw_detalles2 = addDetailGrid(QStringLiteral("dw_detalles2"), kDwAbmCiudadImport, {1362, 380, 2080, 1180});
    dw_detalles3 = addDetailGrid(QStringLiteral("dw_detalles3"), kDwAbmTarifasImportacion, {3461, 380, 736, 1180});
    cb_6 = rowButton(QStringLiteral("cb_6"), QStringLiteral("-"), 1234, 1576);
    cb_7 = rowButton(QStringLiteral("cb_7"), QStringLiteral("-"), 3323, 1576);
    cb_8 = rowButton(QStringLiteral("cb_8"), QStringLiteral("-"), 4078, 1576);
    const struct
    {
        QPushButton *button;
        WindowGrid *grid;
    } minus[] = {{cb_6, dw_detalles}, {cb_7, dw_detalles2}, {cb_8, dw_detalles3}};
    // The null takes the place of a "+" button, which this form does not have; each pass wires one
    // "-" button to its own grid.
    for (const auto &m : minus)
        connectRowButtons(nullptr, m.button, m.grid);
    applyTabOrder({{dw_detalles, 10}, {dw_detalles2, 20}, {cb_6, 20}, {cb_7, 30}, {cb_8, 30}, {dw_datos, 60},
                   {dw_detalles3, 70}});
}

void w_abm_tarifas_importacion::ue_asigna_clave()
{
    // Text still being typed is taken first; otherwise the zone read below could be the value
    // before the edit.
    dw_datos->AcceptText();
    for (WindowGrid *grid : details())
        grid->AcceptText();
    const rt::Value zone = dw_datos->GetItemNumber(1, 1);
    // The zone column has a table prefix in the country and city grids but is plain "zona" in the
    // price grid.
    rate_form::stampZone(*dw_detalles, QStringLiteral("origen_pais_importacion_zona"), zone);
    rate_form::stampZone(*dw_detalles2, QStringLiteral("origen_ciudad_importacion_zona"), zone);
    rate_form::stampZone(*dw_detalles3, QStringLiteral("zona"), zone);
}
