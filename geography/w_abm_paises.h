#pragma once

#include "basewindows/w_abm_doble.h"

// The form of one country and its cities. Short codes are completed with leading zeros before the
// country is looked up; new cities are numbered after the country's highest stored number when
// the country is saved, and stored cities keep theirs.
class w_abm_paises : public w_abm_doble
{
    Q_OBJECT
public:
    w_abm_paises();

    void ue_grabar() override;
    void ue_asigna_clave() override;
    void ue_borrar_item() override;

protected:
    void open() override;
    long dw_datos_itemchanged(long row, const rt::GridObject &dwo, const QString &data) override;
    long dw_detalles_ue_nuevo_item(int key, unsigned keyflags) override;
    void dw_datos_itemfocuschanged(long row, const rt::GridObject &dwo) override;
    void dw_detalles_getfocus() override;
    void cb_1_clicked() override;

private:
    void placeControls();
    // Numbers the cities without a number; false when the highest stored number cannot be read.
    bool numberNewCities();

    bool m_numberingFailed = false;
};

// A country code of fewer than three characters completed with leading zeros ("7" -> "007").
QString paddedCountryCode(const QString &code);
