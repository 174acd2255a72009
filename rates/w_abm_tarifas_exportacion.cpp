/*
 * Sets up the export zone form: one zone record and four detail grids for its countries, cities,
 * rates and excedentes. The constructor binds the two grids it inherits and createOwnControls adds
 * the other two with their row buttons. For a save, checkBeforeSave insists on a first country and
 * ue_asigna_clave puts the zone's number into the detail rows. The city drop-down holds one
 * country's cities at a time and is read again whenever the country in the city grid changes.
 */
#include "rates/w_abm_tarifas_exportacion.h"

#include <QLabel>
#include <QPushButton>

#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "rates/export_rate_dataobjects.h"
#include "rates/rate_form_support.h"
#include "runtime/datastore/datastore.h"
#include "runtime/window/desktop_font.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"

namespace {

// These names carry their table in front, which keeps the pais column of the country grid apart
// from that of the city grid.
const QString kCountry = QStringLiteral("destinos_pais_exportacion_pais");
const QString kCityCountry = QStringLiteral("destinos_ciudad_exportacion_pais");
const QString kCity = QStringLiteral("destinos_ciudad_exportacion_ciudad");
// The city list starts on this country's cities.
const QString kFirstCityCountry = QStringLiteral("USA");

// The zone's rows in the four detail tables, deleted before the zone itself.
const QStringList kDeleteZoneDetails = {
    QStringLiteral("delete from destinos_ciudad_exportacion where zona = :zona"),
    QStringLiteral("delete from destinos_pais_exportacion where zona = :zona"),
    QStringLiteral("delete from tarifas_exportacion where zona = :zona"),
    QStringLiteral("delete from excedentes_exportacion where zona = :zona"),
};
} // namespace

w_abm_tarifas_exportacion::w_abm_tarifas_exportacion() : RateZoneForm(QStringLiteral("zonas_exportacion"), kDeleteZoneDetails)
{
    setWindowTitle(QStringLiteral("Tarifas Exportaciones"));
    setUnitGeometry(0, 0, 4626, 1928);
    dw_datos->setDataObject(kDwAbmZonasExp);
    dw_detalles->setDataObject(kDwAbmPaisExportacion);
    // bound again now that they have their data objects, so that their drop-down lists fill
    dw_datos->SetTransObject(sqlcaTransaction());
    dw_detalles->SetTransObject(sqlcaTransaction());
    rt::setUnitGeometry(dw_datos, QRect(69, 60, 1577, 288));
    rt::setUnitGeometry(dw_detalles, QRect(64, 380, 1467, 1180));
    placeBottomButtons(2839, 3273, 3707, 4142);
    createOwnControls();
}

void w_abm_tarifas_exportacion::createOwnControls()
{
    dw_detalles2 = addDetailGrid(QStringLiteral("dw_detalles2"), kDwAbmCiudadExport, {1595, 380, 1678, 1180});
    // The drop-down list of the city column is a data source of its own, so it needs its own
    // transaction before reloadCities can read it. It may be null, which is why each use is
    // guarded.
    dwciudad = dw_detalles2->GetChild(kCity);
    if (dwciudad)
        dwciudad->SetTransObject(sqlcaTransaction());
    // The handler leaves out the object it is given; dw_detalles2_itemchanged asks the grid for
    // the current column instead.
    dw_detalles2->onItemChanged = [this](long row, const rt::GridObject &, const QString &data) {
        return dw_detalles2_itemchanged(row, data);
    };
    dw_detalles3 = addDetailGrid(QStringLiteral("dw_detalles3"), kDwAbmTarifasExport, {3461, 60, 1111, 772});
    dw_detalles4 = addDetailGrid(QStringLiteral("dw_detalles4"), kDwAbmExcedentesExp, {3461, 1012, 1111, 544});

    auto *label = new QLabel(QStringLiteral("Excedentes"), this);
    label->setObjectName(QStringLiteral("st_1"));
    label->setFont(rt::desktopFont(QStringLiteral("Tahoma"), 10));
    rt::setTextColor(label, 16777215);
    rt::setBackColor(label, 19081182);
    rt::setUnitGeometry(label, QRect(3461, 932, 402, 64));
    st_1 = label;

    // The country and city grids end at 380 + 1180 = 1560, so their buttons sit 16 units lower, at
    // 1576. The rates grid ends at 60 + 772 = 832 and has its buttons at 916, beside the
    // Excedentes label.
    cb_9 = rowButton(QStringLiteral("cb_9"), QStringLiteral("+"), 1266, 1576);
    cb_6 = rowButton(QStringLiteral("cb_6"), QStringLiteral("-"), 1403, 1576);
    cb_10 = rowButton(QStringLiteral("cb_10"), QStringLiteral("+"), 2994, 1576);
    cb_7 = rowButton(QStringLiteral("cb_7"), QStringLiteral("-"), 3154, 1576);
    cb_11 = rowButton(QStringLiteral("cb_11"), QStringLiteral("+"), 4265, 916);
    cb_12 = rowButton(QStringLiteral("cb_12"), QStringLiteral("-"), 4430, 916);
    cb_13 = rowButton(QStringLiteral("cb_13"), QStringLiteral("+"), 4293, 1576);
    cb_8 = rowButton(QStringLiteral("cb_8"), QStringLiteral("-"), 4453, 1576);

    // The button numbers do not follow the grids, so the pairs are spelled out: cb_9 adds to the
    // country grid and cb_6 removes from it.
    const struct
    {
        QPushButton *add;
        QPushButton *remove;
        WindowGrid *grid;
    } pairs[] = {{cb_9, cb_6, dw_detalles}, {cb_10, cb_7, dw_detalles2}, {cb_11, cb_12, dw_detalles3},
                 {cb_13, cb_8, dw_detalles4}};
    for (const auto &pair : pairs)
        connectRowButtons(pair.add, pair.remove, pair.grid);

    // The + and - buttons are not given a place in this order.
    applyTabOrder({{dw_datos, 10}, {dw_detalles, 20}, {dw_detalles2, 30}, {dw_detalles3, 40}, {dw_detalles4, 50},
                   {cb_1, 60}, {cb_2, 70}, {cb_4, 80}, {cb_5, 90}});
}

void w_abm_tarifas_exportacion::reloadCities(const QString &pais)
{
    if (!dwciudad)
        return;
    // Emptied first, so the former country's cities are gone even when the new reading brings
    // none.
    dwciudad->Reset();
    dwciudad->Retrieve(rt::Value(pais));
}

void w_abm_tarifas_exportacion::reloadLists()
{
    reloadCities(kFirstCityCountry);
}

// Gives the detail grids a blank row to type in; the first country, which a save requires, goes
// into row 1.
void w_abm_tarifas_exportacion::startZoneWithoutCountries()
{
    for (WindowGrid *grid : details())
        grid->InsertRow(0);
}

void w_abm_tarifas_exportacion::ue_asigna_clave()
{
    // Text still being edited is not in the grid's data until it is accepted. Without this step
    // the zone number read below, or a zone just typed in a detail row, could be the old one.
    dw_datos->AcceptText();
    for (WindowGrid *grid : details())
        grid->AcceptText();
    const rt::Value zone = dw_datos->GetItemNumber(1, 1);
    rate_form::stampZone(*dw_detalles3, QStringLiteral("zona"), zone);
    rate_form::stampZone(*dw_detalles4, QStringLiteral("zona"), zone);
    // A new zone is not in the zone lists yet, so its first countries and cities could never be
    // given it: a row left without a zone belongs to the zone of the form.
    rate_form::fillEmptyZone(*dw_detalles, QStringLiteral("destinos_pais_exportacion_zona"), zone);
    rate_form::fillEmptyZone(*dw_detalles2, QStringLiteral("destinos_ciudad_exportacion_zona"), zone);
}

// Looks at row 1 only: a country in row 2 does not make up for a blank first row. Null and empty
// text both count as missing.
bool w_abm_tarifas_exportacion::firstCountryMissing() const
{
    const rt::Value country = dw_detalles->GetItemString(1, kCountry);
    return country.isNull() || country.toString().isEmpty();
}

bool w_abm_tarifas_exportacion::checkBeforeSave()
{
    // Accepted before the test, so a country typed but not yet left counts as present.
    dw_detalles->AcceptText();
    if (!firstCountryMissing())
        return true;
    rt::messageBox(QStringLiteral("Error de grabación"),
                   QStringLiteral("Debe existir un país en la primera línea del país asociado a la tarifa."),
                   rt::MessageIcon::StopSign);
    return false;
}

long w_abm_tarifas_exportacion::dw_detalles2_itemchanged(long row, const QString &data)
{
    if (dw_detalles2->GetColumnName() != kCityCountry)
        return 0;
    // The city belonged to the former country, so it is cleared before the list changes; otherwise
    // a row moved from USA to another country would keep a USA city. The new country is taken from
    // `data`, the value being entered, and not read back from the row.
    dw_detalles2->SetItem(row, kCity, rt::Value::null(rt::ValueType::Decimal));
    reloadCities(data);
    return 0;
}
