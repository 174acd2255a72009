#pragma once

#include "basewindows/w_abm_doble.h"

namespace rt {
class DataStore;
}

// The localities of one city: a selector of country and city above, the city's localities below.
// New rows are coded after the highest code the grid holds; a save needs a country and a city.
class w_abm_localidadesint : public w_abm_doble
{
    Q_OBJECT
public:
    w_abm_localidadesint();

    // The city list of the selector's city column, retrieved for the chosen country.
    rt::DataStore *dwc_ciudad = nullptr;

    void ue_buscar() override;
    void ue_grabar() override;
    void ue_asigna_clave() override;
    void ue_borrar_item() override;

protected:
    void open() override;
    long dw_datos_itemchanged(long row, const rt::GridObject &dwo, const QString &data) override;
    long dw_detalles_ue_nuevo_item(int key, unsigned keyflags) override;
    void dw_detalles_getfocus() override;
    void cb_1_clicked() override;

private:
    void retrieveCities(const rt::Value &pais);
    // False, after saying why, when the chosen city is gone or its country cannot be held.
    bool storedCityStillThere();
    // One more than the highest code in the grid, rows removed but not yet saved included.
    long long nextLocality() const;
};

// The country and city of an opening parameter "pais*ciudad"; no city without a "*".
struct LocalityParameter
{
    QString pais;
    rt::Value ciudad;
};
LocalityParameter parseLocalityParameter(const QString &parameter);
