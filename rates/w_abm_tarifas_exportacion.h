#pragma once

#include "rates/rate_zone_form.h"

namespace rt {
class DataStore;
}

// The export rate form: one export zone (dw_datos) with its destination countries
// (dw_detalles), destination cities (dw_detalles2), prices by shipment type and weight
// (dw_detalles3) and excess steps (dw_detalles4), saved in one transaction. Each detail grid
// has a "+" and a "-" button, and Enter appends a row. Price and excess rows take the form's
// zone; country and city rows carry the zone chosen in their own column.
class w_abm_tarifas_exportacion : public RateZoneForm
{
    Q_OBJECT
public:
    w_abm_tarifas_exportacion();

    // The city column's list: the cities of one country at a time.
    rt::DataStore *dwciudad = nullptr;

    void ue_asigna_clave() override;

protected:
    // The city list starts again on the first country's cities.
    void reloadLists() override;
    // Every detail grid starts with an empty row.
    void startZoneWithoutCountries() override;
    // The first country row must name a country.
    bool checkBeforeSave() override;

private:
    void createOwnControls();
    void reloadCities(const QString &pais);
    long dw_detalles2_itemchanged(long row, const QString &data);
    bool firstCountryMissing() const;

    WindowGrid *dw_detalles2 = nullptr;
    WindowGrid *dw_detalles3 = nullptr;
    WindowGrid *dw_detalles4 = nullptr;
    QPushButton *cb_6 = nullptr;
    QPushButton *cb_7 = nullptr;
    QPushButton *cb_8 = nullptr;
    QPushButton *cb_9 = nullptr;
    QPushButton *cb_10 = nullptr;
    QPushButton *cb_11 = nullptr;
    QPushButton *cb_12 = nullptr;
    QPushButton *cb_13 = nullptr;
    QWidget *st_1 = nullptr;
};
