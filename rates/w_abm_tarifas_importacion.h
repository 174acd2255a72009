#pragma once

#include "rates/rate_zone_form.h"

// The import rate form: one import zone (dw_datos) with its origin countries (dw_detalles),
// origin cities (dw_detalles2) and prices by weight (dw_detalles3), typed as codes and saved in
// one transaction under the form's zone. Enter appends a row to a detail grid, "-" deletes its
// current row.
class w_abm_tarifas_importacion : public RateZoneForm
{
    Q_OBJECT
public:
    w_abm_tarifas_importacion();

    void ue_asigna_clave() override;

private:
    void createOwnControls();

    WindowGrid *dw_detalles2 = nullptr;
    WindowGrid *dw_detalles3 = nullptr;
    QPushButton *cb_6 = nullptr;
    QPushButton *cb_7 = nullptr;
    QPushButton *cb_8 = nullptr;
};
