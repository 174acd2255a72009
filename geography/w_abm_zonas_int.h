#pragma once

#include <cstdint>

#include "basewindows/w_abm_doble.h"
#include "geography/st_zona_pais.h"

// The general zone form: the zone (dw_datos), its countries (dw_detalles) and its tariff per
// shipment type (dw_1), saved together in one transaction. From a country row, "Ciu" saves the
// zone and opens the cities of that country within the zone.
class w_abm_zonas_int : public w_abm_doble
{
    Q_OBJECT
public:
    w_abm_zonas_int();

    st_zona_pais zonpais;
    // City rows the cities window held at its last successful save; written by that window.
    std::int32_t ciudades = 0;

    void ue_buscar() override;
    void ue_nuevo() override;
    void ue_grabar() override;
    void ue_asigna_clave() override;
    void ue_borrar_item() override;
    Q_INVOKABLE virtual void wf_abrir_ciudades();

protected:
    void open() override;
    long dw_detalles_ue_nuevo_item(int key, unsigned keyflags) override;
    void dw_detalles_buttonclicked(long row, long actionreturncode, const rt::GridObject &dwo) override;
    void cb_1_clicked() override;
    // A typed zone that cannot be a zone number is refused before it is looked up.
    long dw_datos_itemchanged(long row, const rt::GridObject &dwo, const QString &data) override;

private:
    void createOwnControls();
    void placeControls();
    void cb_6_clicked();
    long dw_1_ue_tecla_pulsada(int key, unsigned keyflags);
    // Gives a new zone the highest stored number + 1; false when that number cannot be read.
    bool numberNewZone();
    // Whether the zone on screen was never stored (a new zone, numbered or not).
    bool zoneNotStoredYet() const;
    // For a stored zone: locks it for this save; false, after saying so, when another user
    // deleted it meanwhile.
    bool storedZoneStillThere();
    // False, after telling the user which, when a tariff row has an amount and no shipment type.
    bool tariffRowsComplete();

    WindowGrid *dw_1 = nullptr;
    QPushButton *cb_6 = nullptr;
    // Whether the last numbering and the last save went through.
    bool m_keyAssigned = true;
    bool m_saved = false;
    // Whether the zone's number was given by this form (and may be given again), not typed.
    bool m_numberedHere = false;
};
