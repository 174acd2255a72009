#include "waybills/w_abm_guias_int.h"

#include <QPushButton>

#include <algorithm>

#include "basewindows/blank_value.h"
#include "basewindows/edit_conflict.h"
#include "basewindows/maintenance_layout.h"
#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "runtime/datastore/column_scale.h"
#include "runtime/datastore/datastore.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/virtual_keys.h"
#include "globals/globals.h"
#include "startup/open_window.h"
#include "waybills/charge_computation.h"
#include "rates/rate_reading.h"
#include "waybills/waybill_dataobjects.h"
#include "waybills/waybill_transfer.h"

namespace {

constexpr QSize kWindow(3186, 2440);
const QString kGuia = QStringLiteral("guias_internacionales_guia");
const QString kFecRec = QStringLiteral("fec_rec");
// The parameter with which a browse opened from the form writes its choice back into it.
const QString kPickMode = QStringLiteral("GINT");

// The charge columns a new waybill starts with protected.
const char *const kProtectedOnNew[] = {"otros", "otrosdsc", "seguroporc", "vdeclarado", "seguro_total", "fuel_total",
                                       "total", "flete", "gastos_administrativos", "gastos_exterior"};

// Row 1 of the form's grid, as the charge computation reads and writes it. A charge is held as
// its column will store it, so the screen shows the stored amount and a price that comes out
// as stored (typing the address prices the waybill again) is no change to save.
class GridChargeRow : public ChargeRow
{
public:
    explicit GridChargeRow(rt::DataGrid &grid) : m_grid(grid) {}
    rt::Value item(const QString &column) const override { return m_grid.GetItem(1, column); }
    void setItem(const QString &column, const rt::Value &value) override
    {
        const rt::DataObject &declaration = m_grid.store().declaration();
        const int c = declaration.columnIndex(column);
        m_grid.SetItem(1, column, c < 0 ? value : rt::asColumnStores(declaration.columns[c], value));
    }

private:
    rt::DataGrid &m_grid;
};

bool isNullOr(const rt::Value &v, const QString &text)
{
    return v.isNull() || v.toString() == text;
}

} // namespace

w_abm_guias_int::w_abm_guias_int()
{
    setWindowTitle(QStringLiteral("Guias Zevadizoduvoves"));
    // the grid where the form's own places put it; the buttons in the ancestor's row, at the
    // bottom right for Aceptar and Cerrar, at the bottom left for the hidden Migrar
    setFormSize(kWindow);
    rt::setUnitGeometry(dw_datos, QRect(69, 68, 2994, 1936));
    rt::setUnitGeometry(ole_skin, QRect(0, 0, 146, 128));
    dw_datos->setDataObject(kDwAbmGuiasInt);
    dwciudad = dw_datos->GetChild(QStringLiteral("ciudad"));
    dwcontacto = dw_datos->GetChild(QStringLiteral("remi_contacto_1"));
    dw_datos->setKeyDownHandler([this](int key, unsigned keyflags) {
        callww(key, keyflags);
        return 0L;
    });

    cb_2 = new QPushButton(QStringLiteral("Migrar"), this);
    cb_2->setObjectName(QStringLiteral("cb_2"));
    cb_2->setVisible(false);
    rt::setUnitGeometry(cb_2, maintenance_layout::formButtonAt(69, kWindow.height()));
    applyTabOrder({{dw_datos, 10}, {cb_1, 20}, {cb_4, 30}, {cb_2, 40}, {ole_skin, 0}});
    rt::connectEvent(cb_2, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_2_clicked(); });
}

void w_abm_guias_int::open()
{
    globals::skinBlock(this);
    fillLists();
    modificar_tipo_pago = false;
    const rt::WindowParm &parameter = parm();
    const QString number = parameter.kind() == rt::WindowParm::Kind::Text ? parameter.text().trimmed() : QString();
    ue_nuevo();
    if (parameter.kind() != rt::WindowParm::Kind::Text || parameter.text().isEmpty())
        return;
    dw_datos->SetItem(1, kGuia, rt::Value(number));
    dw_datos->AcceptText();
    ue_buscar();
}

void w_abm_guias_int::fillLists()
{
    // The lists without arguments are there from the start, before any waybill is loaded.
    for (const char *control : {"pais", "funcionario", "agente", "tipo"}) {
        rt::DataStore *list = dw_datos->GetChild(QString::fromLatin1(control));
        if (list && list->RowCount() == 0)
            list->Retrieve();
    }
}

void w_abm_guias_int::setAttribute(const QString &object, const QString &attribute, int value)
{
    dw_datos->Modify(object + QLatin1Char('.') + attribute + QLatin1Char('=') + QString::number(value));
}

void w_abm_guias_int::setNull(const QString &column)
{
    const rt::ValueType type = rt::valueTypeFromColumnType(dw_datos->Describe(column + QStringLiteral(".ColType")));
    dw_datos->SetItem(1, column, rt::Value::null(type));
}

void w_abm_guias_int::takePercentages(const QDate &date)
{
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return;
    // a period that cannot be read counts as none: 0
    const auto percentage = [&](rate_reading::Period period) {
        const rate_reading::Reading r = rate_reading::periodPercentage(*sqlca, period, date);
        return r.found() ? r.value : rt::Value(rt::Decimal(0));
    };
    dw_datos->SetItem(1, QStringLiteral("fuel_porc"), percentage(rate_reading::Period::Fuel));
    dw_datos->SetItem(1, QStringLiteral("seguroporc"), percentage(rate_reading::Period::Insurance));
}

void w_abm_guias_int::ue_nuevo()
{
    w_abm_simple::ue_nuevo();
    setAttribute(QStringLiteral("ciudad_desc"), QStringLiteral("Visible"), 0);
    setAttribute(QStringLiteral("t_21"), QStringLiteral("Visible"), 0);
    for (const char *column : kProtectedOnNew)
        setAttribute(QString::fromLatin1(column), QStringLiteral("Protect"), 1);
    takePercentages(dw_datos->GetItemDate(1, kFecRec).toDate());
    waybillLoaded();
}

void w_abm_guias_int::ue_buscar()
{
    w_abm_simple::ue_buscar();
    cargadwchild();
    waybillLoaded();
    if (dw_datos->GetItemString(1, QStringLiteral("facturadomd")).toString() == QLatin1String("S"))
        refuseInvoiced();
    else
        cb_1->setEnabled(true);
}

void w_abm_guias_int::waybillLoaded()
{
    m_changedOnScreen = false;
    // A stored waybill keeps the payment it was saved with until the user changes its sender or
    // its payment; a new one takes it from the sender at every move, the previous sender's type
    // included until a sender is set.
    m_paymentFollowsSender = isNewWaybill();
    if (m_paymentFollowsSender)
        return;
    // the payment rule's warnings need the type of this waybill's sender
    rt::Value type(QStringLiteral("V"));   // an occasional sender, or a customer no longer on file
    const rt::Value customer = dw_datos->GetItemNumber(1, QStringLiteral("clientes"));
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!customer.isNull() && sqlca) {
        sqlca->selectInto(QStringLiteral("select tipo from clientes where clientes = :clientes"),
                          {{QStringLiteral("clientes"), customer}}, {&type});
    }
    tipo_cliente = type;
}

bool w_abm_guias_int::mayDiscardChanges()
{
    return !m_changedOnScreen
        || rt::messageBox(QStringLiteral("Atención"), kDiscardChangesQuestion, rt::MessageIcon::Question,
                          rt::MessageButtons::YesNo, 2)
               == 1;
}

void w_abm_guias_int::refuseInvoiced()
{
    rt::messageBox(QStringLiteral("Atencion"),
                   QStringLiteral("La guia ya fue facturada. Podrá modificar datos y seleccionarlos, pero no grabarlos."));
    cb_1->setEnabled(false);
    cb_4->setFocus(Qt::OtherFocusReason);
}

bool w_abm_guias_int::isNewWaybill() const
{
    const rt::ItemStatus status = dw_datos->GetRowStatus(1);
    return status == rt::ItemStatus::New || status == rt::ItemStatus::NewModified;
}

bool w_abm_guias_int::invoicedMeanwhile()
{
    if (isNewWaybill())
        return false;
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return false;
    // A save that writes locks the row until it ends: invoicing by another user waits for it, or
    // went first. The checks after this one and the update rely on that lock: without it the save
    // stops. A save with nothing to write only reads, and waits for nobody.
    const bool writes = somethingToWrite();
    QString sql = QStringLiteral("select facturadomd from guias_internacionales where guia = :guia");
    if (writes)
        sql += QStringLiteral(" for update");
    rt::Value invoiced = rt::Value::null(rt::ValueType::String);
    sqlca->selectInto(sql, {{QStringLiteral("guia"), dw_datos->GetItemString(1, kGuia, rt::Buffer::Primary, true)}},
                      {&invoiced});
    if (writes && saveStoppedAtFailedLock(*sqlca))
        return true;
    if (sqlca->sqlcode() != rt::Transaction::success || invoiced.toString() != QLatin1String("S"))
        return false;
    // the invoice's amounts stay as invoiced; only this save's own lock is let go
    undoSqlcaStep();
    refuseInvoiced();
    return true;
}

bool w_abm_guias_int::priceInputsChangedMeanwhile()
{
    rt::Transaction *sqlca = sqlcaTransaction();
    if (isNewWaybill() || !sqlca)
        return false;
    // A save that writes neither a price input nor a charge leaves the stored price as it was.
    const auto written = [this](const QString &column) {
        return dw_datos->GetItemStatus(1, column) == rt::ItemStatus::DataModified;
    };
    if (std::none_of(chargeInputColumns().begin(), chargeInputColumns().end(), written)
        && std::none_of(chargeColumns().begin(), chargeColumns().end(), written))
        return false;
    // The row is locked (invoicedMeanwhile) until this save ends: what is compared stays so.
    QStringList unchanged;
    rt::Binds binds{{QStringLiteral("guia"), dw_datos->GetItemString(1, kGuia, rt::Buffer::Primary, true)}};
    for (const QString &column : chargeInputColumns()) {
        unchanged << column + QStringLiteral(" is not distinct from :") + column;
        binds.append({column, dw_datos->GetItem(1, column, rt::Buffer::Primary, true)});
    }
    rt::Value same = rt::Value::null(rt::ValueType::Long);
    sqlca->selectInto(QStringLiteral("select case when ") + unchanged.join(QStringLiteral(" and "))
                          + QStringLiteral(" then 1 else 0 end from guias_internacionales where guia = :guia"),
                      binds, {&same});
    if (saveStoppedAtFailedLock(*sqlca))
        return true;
    // a waybill deleted meanwhile is left to the update, which finds no row
    if (sqlca->sqlcode() == rt::Transaction::notFound || same.toLong() == 1)
        return false;
    failSaveForEditConflict();
    return true;
}

void w_abm_guias_int::cargadwchild()
{
    if (dwciudad) {
        dwciudad->Reset();
        dwciudad->Retrieve(dw_datos->GetItemString(1, QStringLiteral("pais")));
    }
    if (!dw_datos->GetItemString(1, QStringLiteral("ciudad_desc")).isNull()) {
        setAttribute(QStringLiteral("ciudad_desc"), QStringLiteral("Visible"), 1);
        setAttribute(QStringLiteral("t_21"), QStringLiteral("Visible"), 1);
    }
}

void w_abm_guias_int::ue_grabar()
{
    // a typed value a rule refused (it has said why) is not what the row would save
    if (dw_datos->AcceptText() != 1)
        return;
    const rt::Value number = dw_datos->GetItemString(1, kGuia);
    if (isBlank(number))
        return refuseSaveAt(kGuia, QStringLiteral("El numero de Guía solo puede ser numérico mayor a cero."));
    // a new waybill's number that reached the row without being typed (handed over by a
    // browse), or that a domestic waybill took since
    if (isNewWaybill() && numberRule(number.toString()) == Verdict::Refuse)
        return focusField(kGuia);
    // the reports, the back office and the percentages of the price all go by this date
    if (dw_datos->GetItemDate(1, kFecRec).isNull())
        return refuseSaveAt(kFecRec, kNoReceptionDateText);
    if (isBlank(dw_datos->GetItemString(1, QStringLiteral("tipo_servicio"))))
        return refuseSaveAt(QStringLiteral("tipo_servicio"), QStringLiteral("Especifique un servicio válido."));
    if (invoicedMeanwhile())
        return;
    // the rows a save writes are checked under locks; a save with nothing to write waits for nobody
    if (somethingToWrite() && (priceInputsChangedMeanwhile() || !customerStillThere()))
        return;
    // Success only once the COMMIT has gone through; otherwise the waybill stays to be saved again.
    if (dw_datos->Update(true, false) != 1)
        return failSave(kSaveErrorText);
    if (!commitSave())
        return;
    dw_datos->ResetUpdate();
    ue_nuevo();
}

void w_abm_guias_int::refuseSaveAt(const QString &column, const QString &text)
{
    rt::messageBox(QStringLiteral("Error"), text);
    focusField(column);
}

void w_abm_guias_int::focusField(const QString &column)
{
    dw_datos->SetFocus();
    dw_datos->SetColumn(column);
}

bool w_abm_guias_int::somethingToWrite() const
{
    return dw_datos->ModifiedCount() > 0 || dw_datos->DeletedCount() > 0;
}

bool w_abm_guias_int::customerStillThere()
{
    const rt::Value customer = dw_datos->GetItemNumber(1, QStringLiteral("clientes"));
    rt::Transaction *sqlca = sqlcaTransaction();
    if (customer.isNull() || !sqlca)
        return true;
    // Held until the save ends: a delete of the customer waits for this save and then finds the
    // waybill, or went first and is seen here.
    rt::Value found = rt::Value::null(rt::ValueType::Decimal);
    sqlca->selectInto(QStringLiteral("select clientes from clientes where clientes = :clientes for key share"),
                      {{QStringLiteral("clientes"), customer}}, {&found});
    if (saveStoppedAtFailedLock(*sqlca))
        return false;
    // a stored waybill that keeps the customer it was read with stays as it was
    const bool customerKept = dw_datos->GetRowStatus(1) != rt::ItemStatus::New
                              && dw_datos->GetRowStatus(1) != rt::ItemStatus::NewModified
                              && dw_datos->GetItemStatus(1, QStringLiteral("clientes")) == rt::ItemStatus::NotModified;
    if (sqlca->sqlcode() == rt::Transaction::notFound && !customerKept) {
        rollbackSave(QStringLiteral("El cliente de la guía ya no existe; elija otro cliente."));
        return false;
    }
    return true;
}

long w_abm_guias_int::dw_datos_dberror(long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax,
                                        rt::Buffer buffer, long row)
{
    // Another user's change is told by the failed save, with the offer to read the waybill again.
    if (isEditConflict(sqlerrtext))
        return w_abm_simple::dw_datos_dberror(sqldbcode, sqlerrtext, sqlsyntax, buffer, row);
    // The runtime's own message tells the user what the database refused.
    return 0;
}

void w_abm_guias_int::dw_datos_itemfocuschanged(long row, const rt::GridObject &dwo)
{
    w_abm_simple::dw_datos_itemfocuschanged(row, dwo);
    if (dwo.name == QLatin1String("remi_contacto_1"))
        loadContacts();
    if (m_paymentFollowsSender && !tipo_cliente.isNull() && tipo_cliente.toString() == QLatin1String("V"))
        dw_datos->SetItem(1, QStringLiteral("pago"), rt::Value::fromLong(1));
    if (m_paymentFollowsSender && !tipo_cliente.isNull() && tipo_cliente.toString() == QLatin1String("C")
        && !modificar_tipo_pago)
        dw_datos->SetItem(1, QStringLiteral("pago"), rt::Value::fromLong(2));
    dw_datos->Modify(QStringLiteral("remi_desc.edit.displayonly = no"));
    dw_datos->Modify(QStringLiteral("remi_direccion.edit.displayonly = no"));
    calcula();
}

void w_abm_guias_int::callww(int key, unsigned)
{
    if (key != rt::vk::F4)
        return;
    const QString column = dw_datos->GetColumnName();
    if (column == QLatin1String("remi_ruc"))
        openWindow(QStringLiteral("w_ww_clientes"), this, rt::WindowParm::fromText(kPickMode));
    else if (column == QLatin1String("guias_internacionales_destinatario"))
        openWindow(QStringLiteral("w_ww_destinatarios_int"), this, rt::WindowParm::fromText(kPickMode));
}

void w_abm_guias_int::calcula()
{
    dw_datos->AcceptText();
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return;
    GridChargeRow row(*dw_datos);
    if (computeCharges(row, *sqlca).frequencyMissing)
        rt::messageBox(kFrequencyTitle, kFrequencyText);
}

void w_abm_guias_int::datosclientes(qint64 ai_cliente)
{
    rt::Value code = rt::Value::null(rt::ValueType::Decimal);
    rt::Value name = rt::Value::null(rt::ValueType::String);
    rt::Value phone = rt::Value::null(rt::ValueType::String);
    rt::Value address = rt::Value::null(rt::ValueType::String);
    rt::Value ruc = rt::Value::null(rt::ValueType::String);
    // An unknown customer leaves the state empty, which counts as inactive.
    rt::Value state(QString{});
    rt::Value type = rt::Value::null(rt::ValueType::String);
    if (rt::Transaction *sqlca = sqlcaTransaction()) {
        sqlca->selectInto(QStringLiteral("select clientes , descripcion , telefono , direccion , ruc , estado , tipo "
                                         "from clientes where clientes = :cliente"),
                          {{QStringLiteral("cliente"), rt::Value(rt::Decimal(ai_cliente))}},
                          {&code, &name, &phone, &address, &ruc, &state, &type});
    }
    if (!state.isNull() && state.toString() != QLatin1String("A")) {
        rt::messageBox(QStringLiteral("Atención"), QStringLiteral("La cuenta que desea utilizar se encuentra Inactiva"),
                       rt::MessageIcon::Exclamation);
        return;
    }
    dw_datos->SetItem(1, QStringLiteral("remi_contacto"), rt::Value(QString{}));
    dw_datos->SetItem(1, QStringLiteral("remi_desc"), name);
    dw_datos->SetItem(1, QStringLiteral("remi_telefono"), phone);
    dw_datos->SetItem(1, QStringLiteral("remi_direccion"), address);
    dw_datos->SetItem(1, QStringLiteral("remi_ruc"), ruc);
    dw_datos->SetItem(1, QStringLiteral("clientes"), code);
    setAttribute(QStringLiteral("remi_contacto_1"), QStringLiteral("Visible"), 1);
    setAttribute(QStringLiteral("remi_contacto"), QStringLiteral("Visible"), 0);
    dw_datos->SetItem(1, QStringLiteral("pago"), rt::Value::fromLong(isNullOr(type, QStringLiteral("V")) ? 1 : 2));
    tipo_cliente = type;
    m_paymentFollowsSender = true;
    m_changedOnScreen = true;
}

void w_abm_guias_int::loadContacts()
{
    if (!dwcontacto)
        return;
    // The list follows the sender: another customer's contacts are never offered.
    const rt::Value customer = dw_datos->GetItemNumber(1, QStringLiteral("clientes"));
    if (dwcontacto->RowCount() > 0 && customer == m_contactsOf)
        return;
    dwcontacto->Reset();
    dwcontacto->Retrieve(customer);
    m_contactsOf = customer;
}

void w_abm_guias_int::datosdestino()
{
    // The recipient columns of this layout do not exist: each call fails quietly.
    dw_datos->AcceptText();
    const rt::Value destinatario = dw_datos->GetItemNumber(1, QStringLiteral("guias_internacionales_destinatario"));
    for (const char *column : {"destinatarios_int_descripcion", "destinatarios_int_direccion",
                               "destinatarios_int_telefono", "guias_internacionales_pais", "guias_internacionales_ciudad"})
        dw_datos->SetItem(1, QString::fromLatin1(column), rt::Value());
    rt::Value name, address, phone, country, city;
    if (rt::Transaction *sqlca = sqlcaTransaction()) {
        sqlca->selectInto(QStringLiteral("select descripcion , direccion , telefono , pais , ciudad from destinatarios_int "
                                         "where destinatario = :destinatario"),
                          {{QStringLiteral("destinatario"), destinatario}}, {&name, &address, &phone, &country, &city});
    }
    dw_datos->SetItem(1, QStringLiteral("destinatarios_int_descripcion"), name);
    dw_datos->SetItem(1, QStringLiteral("destinatarios_int_direccion"), address);
    dw_datos->SetItem(1, QStringLiteral("destinatarios_int_telefono"), phone);
    dw_datos->SetItem(1, QStringLiteral("guias_internacionales_pais"), country);
    dw_datos->SetItem(1, QStringLiteral("guias_internacionales_ciudad"), rt::Value());
    if (dwciudad) {
        dwciudad->Reset();
        dw_datos->SetItem(1, QStringLiteral("guias_internacionales_ciudad"), city);
        dwciudad->Retrieve(country);
    }
}

void w_abm_guias_int::desprotege()
{
    // The switch and weight columns of this layout do not exist: each call fails quietly.
    dw_datos->AcceptText();
    const auto protectBy = [this](const char *switchColumn, const char *on, const QStringList &columns) {
        const rt::Value v = dw_datos->GetItemString(1, QString::fromLatin1(switchColumn));
        const int protect = !v.isNull() && v.toString() == QLatin1String(on) ? 0 : 1;
        for (const QString &column : columns)
            setAttribute(column, QStringLiteral("Protect"), protect);
    };
    protectBy("guias_internacionales_otros_op", "S", {QStringLiteral("guias_internacionales_otros_val")});
    protectBy("guias_internacionales_seguro_op", "S",
              {QStringLiteral("guias_internacionales_seguro_porc"), QStringLiteral("guias_internacionales_valor_declarado")});
    const rt::Value weightSwitch = dw_datos->GetItemString(1, QStringLiteral("guias_internacionales_peso_op"));
    const bool real = !weightSwitch.isNull() && weightSwitch.toString() == QLatin1String("R");
    setAttribute(QStringLiteral("guias_internacionales_peso_real"), QStringLiteral("Protect"), real ? 0 : 1);
    setAttribute(QStringLiteral("guias_internacionales_peso_vol"), QStringLiteral("Protect"), real ? 1 : 0);
}

void w_abm_guias_int::cb_2_clicked()
{
    if (rt::Transaction *sqlca = sqlcaTransaction())
        transferWaybill(*dw_datos, *sqlca);
}
