#pragma once

#include "basewindows/w_abm_simple.h"

namespace rt {
class DataStore;
}

// The form of one contact of one customer, opened with the text "customer contact" (the contact
// left out for a new one). Numbers a new contact after the customer's highest at its save, keeps
// the description from the names, refuses invoicing apart for a customer that does not allow it,
// keeps the cursor from passing an empty name, address or a phone that is not a number, and
// closes after Aceptar once the save has committed.
class w_abm_contactos : public w_abm_simple
{
    Q_OBJECT
public:
    w_abm_contactos();

    void ue_buscar() override;
    void ue_grabar() override;

protected:
    void open() override;
    long dw_datos_itemchanged(long row, const rt::GridObject &dwo, const QString &data) override;
    void dw_datos_itemfocuschanged(long row, const rt::GridObject &dwo) override;
    // A value the grid itself refuses (letters in a number) is refused without a message.
    long dw_datos_itemerror(long row, const rt::GridObject &dwo, const QString &data) override;
    void cb_1_clicked() override;

private:
    bool saveContact();
    // Whether the customer of row 1 refuses invoices per contact.
    bool customerRefusesSplitInvoices();
    // Makes the column current after its message; used by the checks and the cursor guards.
    void backTo(int column, const QString &message);
    // Closes the contact browses a pick opened ("GUIAS"), as the pick expects after a save.
    void closePickingBrowses();

    rt::DataStore *dwc = nullptr;
    bool m_saved = false;
};

// The customer and contact numbers of the opening text: split at the first blank, each part a
// whole number (0 when it is not one).
struct ContactKey
{
    long long clientes = 0;
    long long contacto = 0;
};
ContactKey parseContactParameter(const QString &text);
// Whether a phone reads as a number, as the form requires.
bool phoneIsNumber(const rt::Value &telefono);
