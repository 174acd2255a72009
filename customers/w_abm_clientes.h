#pragma once

#include "basewindows/w_abm_simple.h"
#include "runtime/value/value.h"

class QPushButton;

namespace rt {
class DataStore;
}

// The form of one customer: loads it by number, starts new customers with their defaults, keeps
// the tax number clean, warns of a tax number already on file, refuses an identity card already
// on file, derives the description from the names, offers the cities of the chosen department,
// numbers a new customer at its first save and writes its billing type. Aceptar checks the
// required fields, saves and closes once the save has committed.
class w_abm_clientes : public w_abm_simple
{
    Q_OBJECT
public:
    w_abm_clientes();

    void ue_buscar() override;
    void ue_nuevo() override;
    void ue_grabar() override;
    Q_INVOKABLE virtual void wf_sincro_ravo();

    // The cleaned tax number waiting to be written into the row at the next focus change.
    QString ruc_control;
    // The row's tax number at the last focus change (null before any).
    rt::Value aux_ruc_anterior = rt::Value::null(rt::ValueType::String);

protected:
    void open() override;
    long dw_datos_itemchanged(long row, const rt::GridObject &dwo, const QString &data) override;
    void dw_datos_itemfocuschanged(long row, const rt::GridObject &dwo) override;
    long dw_datos_dberror(long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax, rt::Buffer buffer,
                          long row) override;
    void cb_1_clicked() override;

private:
    void cb_2_clicked();
    // The first required field missing, with its message made current; false when one is missing.
    bool requiredFieldsPresent();
    // Saves the row: true once its COMMIT succeeded.
    bool saveCustomer();
    void writeBillingType();
    void retrieveCities();
    // The duplicate tests of the tax number and identity card; 1 refuses the typed text.
    long rucTyped(const QString &data);
    long cedulaTyped(const QString &data);

    rt::DataStore *dwc = nullptr;
    QPushButton *cb_2 = nullptr;
    bool m_saved = false;
};
