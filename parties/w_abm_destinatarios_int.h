#pragma once

#include "basewindows/w_abm_simple.h"

namespace rt {
class DataStore;
}

// The form of one recipient abroad: the city list follows the chosen country, the display name
// is composed from surnames and first names, required fields are guarded while moving forward
// and checked on Aceptar, and a new recipient is numbered after the highest stored number when
// it is saved. Aceptar closes the form once the recipient is committed; a failed save keeps the
// form open with what was typed.
class w_abm_destinatarios_int : public w_abm_simple
{
    Q_OBJECT
public:
    w_abm_destinatarios_int();

    // The city list of the column ciudad, retrieved with the recipient's country.
    rt::DataStore *dwc = nullptr;

    void ue_buscar() override;
    void ue_grabar() override;

protected:
    void open() override;
    long dw_datos_itemchanged(long row, const rt::GridObject &dwo, const QString &data) override;
    void dw_datos_itemfocuschanged(long row, const rt::GridObject &dwo) override;
    void cb_1_clicked() override;

private:
    // Gives a new recipient (number 0 or null) the next number; false, reported, when the
    // highest stored number cannot be read.
    bool numberNewRecipient();
    void retrieveCities();
    void composeDescription();
    // Shows the "Error" box and puts the caret back in the column.
    void refuse(const QString &text, const QString &column);

    bool m_committed = false;
};
