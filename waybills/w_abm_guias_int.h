#pragma once

#include "basewindows/w_abm_simple.h"
#include "runtime/value/value.h"

class QPushButton;
namespace rt {
class DataStore;
}

// The form of one international waybill. It opens on a new waybill, or on the waybill whose
// number it is given; each field the user changes runs the waybill's rules and prices the
// waybill again, and Aceptar saves it and starts the next one. An invoiced waybill can be
// looked at but not saved.
//
// Other windows reach it by its class name: the customer browse and the customer chooser hand
// it a customer through datosclientes.
class w_abm_guias_int : public w_abm_simple
{
    Q_OBJECT
public:
    w_abm_guias_int();

    void ue_buscar() override;
    void ue_nuevo() override;
    void ue_grabar() override;

    // Takes the customer as the waybill's sender; an inactive or unknown customer changes nothing.
    Q_INVOKABLE void datosclientes(qint64 ai_cliente);
    // Prices the waybill on the screen.
    Q_INVOKABLE void calcula();
    // Reloads the city list for the waybill's country and shows the other-city name when it has one.
    Q_INVOKABLE void cargadwchild();
    // Functions of an earlier column layout: they address columns this waybill does not have.
    Q_INVOKABLE void datosdestino();
    Q_INVOKABLE void desprotege();
    Q_INVOKABLE void wf_sincro_ravo() {}

    // The customer type of the current sender ("V" counter, "C" credit; null possible).
    rt::Value tipo_cliente = rt::Value(QStringLiteral("V"));
    // The user has accepted counter payment for a credit customer.
    bool modificar_tipo_pago = false;
    rt::DataStore *dwciudad = nullptr;
    rt::DataStore *dwcontacto = nullptr;

protected:
    void open() override;
    long dw_datos_itemchanged(long row, const rt::GridObject &dwo, const QString &data) override;
    long dw_datos_dberror(long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax, rt::Buffer buffer,
                          long row) override;
    void dw_datos_itemfocuschanged(long row, const rt::GridObject &dwo) override;

    QPushButton *cb_2 = nullptr;

private:
    rt::Value m_contactsOf;   // the customer whose contacts dwcontacto holds
    // The payment type follows the sender's customer type at each move to another field: on a
    // new waybill, and on a stored one only once the user changed its sender or its payment.
    bool m_paymentFollowsSender = true;
    // The user changed the waybill on screen since it was read or started.
    bool m_changedOnScreen = false;

    enum class Verdict { Accept, Refuse };

    void callww(int key, unsigned keyflags);
    void loadContacts();
    // False, after saying why, when the waybill's customer was deleted or its row could not be
    // locked (it is locked for the rest of the save otherwise).
    bool customerStillThere();
    void fillLists();
    void cb_2_clicked();
    void takePercentages(const QDate &date);
    void setAttribute(const QString &object, const QString &attribute, int value);
    void setNull(const QString &column);
    bool isNewWaybill() const;   // not stored yet
    // Says the waybill is invoiced and leaves Aceptar off.
    void refuseInvoiced();
    // A stored waybill that another user invoiced since it was read: refused with the message.
    // A save that writes locks the waybill's row for the rest of the save, and a row it cannot
    // lock stops the save too; a save with nothing to write only reads it.
    bool invoicedMeanwhile();
    // Whether the save has a row to write: a new waybill, or a change to the stored one.
    bool somethingToWrite() const;
    // A save refused for a missing field: "Error" says why and the field takes the focus.
    void refuseSaveAt(const QString &column, const QString &text);
    void focusField(const QString &column);
    // A stored waybill whose price inputs another user changed since it was read: refused with
    // the message, since the charges on screen are the price of the values read.
    bool priceInputsChangedMeanwhile();
    // Whether a read of the waybill number typed may replace what is on screen: asks first when
    // the user changed it.
    bool mayDiscardChanges();
    // After a waybill was read or started: its sender's customer type and what the payment follows.
    void waybillLoaded();
    // Stores the value being changed into the row, so that the pricing at the end of the
    // item-change event prices what the user has just chosen.
    void storeChangingValue(const QString &column, const QString &data);

    // The rules of the item-change event, in the order they are tested.
    Verdict numberRule(const QString &data);
    void receptionDateRule(const QString &data);
    Verdict senderRule(const QString &data);
    void paymentRule(const QString &data);
    void consigneeRule(const QString &data);
    void otherCityRule(const QString &data);
    void switchRule(const QString &column, const QString &data);
    void countryRule(const QString &data);
    void serviceRule(const QString &data);
};

inline const QString kWaybillForm = QStringLiteral("w_abm_guias_int");
// Why a waybill without its reception date is not saved.
inline const QString kNoReceptionDateText = QStringLiteral("Debe especificar la fecha de recepción de la guía");
// Asked before a read of the waybill number replaces what the user changed on screen.
inline const QString kDiscardChangesQuestion
    = QStringLiteral("La guía en pantalla tiene cambios sin grabar. ¿Desea descartarlos?");
