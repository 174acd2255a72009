/*
 * Runs the customer form on the single row of dw_datos. The row starts blank or is looked up by
 * number, is checked field by field while typed, and is checked again before the save. A save
 * numbers the row if needed, commits it, writes the billing type as a separate step and starts a
 * new row. Typing also keeps other fields in step: the full name, the tax number, and the city,
 * whose list depends on the department.
 */
#include "customers/w_abm_clientes.h"

#include <QPushButton>
#include <QTime>

#include "basewindows/customer_numbers.h"
#include "basewindows/key_column.h"
#include "basewindows/maintenance_layout.h"
#include "basewindows/maintenance_messages.h"
#include "basewindows/name_parts.h"
#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "customers/customer_dataobjects.h"
#include "customers/customer_push.h"
#include "customers/customer_rules.h"
#include "runtime/datastore/datastore.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/sql/transaction.h"
#include "shell/fn_limpia_ruc.h"
#include "globals/globals.h"
#include "runtime/window/desktop_font.h"

namespace {

const QString kClientes = QStringLiteral("clientes");
const QString kRuc = QStringLiteral("ruc");
const QString kCedula = QStringLiteral("cedula");
const QString kNombres = QStringLiteral("nombres");
const QString kApellidos = QStringLiteral("apellidos");
const QString kDepartamento = QStringLiteral("departamento");
const QString kCiudad = QStringLiteral("ciudad");

// The required fields with their messages, in the order Aceptar checks them (after the tax
// number or identity card). A name part of nothing but blanks is missing as an erased one is;
// in the other fields blanks are a value.
struct Required
{
    QString column;
    QString message;
    bool namePart = false;

    // the text typed into the field leaves it missing
    bool typedAsMissing(const QString &data) const
    {
        return data.isEmpty() || (namePart && isNoNamePart(rt::Value(data)));
    }
    // what the row holds at Aceptar is missing
    bool heldAsMissing(const rt::Value &held) const { return held.isNull() || (namePart && isNoNamePart(held)); }
};
// The surname is not listed, so a customer can be saved with a first name alone; a blank surname
// is turned into null when typed.
const Required kRequired[] = {
    {kNombres, QStringLiteral("Debe especificar el nombre del cliente"), true},
    {QStringLiteral("direccion"), QStringLiteral("Debe especificar la direccion del cliente")},
    {QStringLiteral("mail"), QStringLiteral("Debe especificar la direccion de email del cliente")},
    {QStringLiteral("telefono"), QStringLiteral("Debe especificar el telefono del cliente")},
    {kDepartamento, QStringLiteral("Debe especificar el departamento del cliente")},
    {kCiudad, QStringLiteral("Debe especificar la ciudad del cliente")},
    {QStringLiteral("zona"), QStringLiteral("Debe especificar la zona para el cliente")},
};

const QString kBillingTypeError = QStringLiteral(
    "La aplicación ha encontrado un error al actualizar el tipo de facturación, pero se ha guardado el cliente. "
    "Favor contacte con el administrador del sistema.");

void showError(const QString &text)
{
    rt::messageBox(QStringLiteral("Error"), text);
}

// Ignores case, so "RUC" and "ruc" name the same field.
bool sameColumn(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

w_abm_clientes::w_abm_clientes()
{
    setWindowTitle(QStringLiteral("Clientes"));
    setUnitGeometry(0, 0, 2857, 2056);
    rt::setUnitGeometry(ole_skin, QRect(105, 1572, 146, 128));
    rt::setUnitGeometry(cb_4, QRect(QPoint(2295, 1788), maintenance_layout::kFormButton));
    rt::setUnitGeometry(cb_1, QRect(QPoint(1861, 1788), maintenance_layout::kFormButton));
    rt::setUnitGeometry(dw_datos, QRect(105, 36, 2587, 1688));
    dw_datos->setDataObject(kDwAbmClientes);
    // The child lists come with the data object, so it is set first. The city list is only
    // connected here: it needs a department to be read, while the lists in the loop below take no
    // argument and are filled once.
    dwc = dw_datos->GetChild(kCiudad);
    if (dwc)
        dwc->SetTransObject(sqlcaTransaction());
    for (const QString &list : {kDepartamento, QStringLiteral("zona")}) {
        if (rt::DataStore *child = dw_datos->GetChild(list)) {
            child->SetTransObject(sqlcaTransaction());
            child->Retrieve();
        }
    }

    cb_2 = new QPushButton(QStringLiteral("Migrar"), this);
    cb_2->setObjectName(QStringLiteral("cb_2"));
    cb_2->setFont(rt::desktopFont(QStringLiteral("Tahoma"), 10));
    rt::setUnitGeometry(cb_2, QRect(119, 1780, 402, 112));
    cb_2->raise();
    // no script of the system shows it: the push stays out of the users' reach
    cb_2->hide();
    applyTabOrder({{dw_datos, 10}, {cb_1, 20}, {cb_4, 30}, {cb_2, 40}, {ole_skin, 0}});

    rt::connectEvent(cb_2, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_2_clicked(); });
}

void w_abm_clientes::open()
{
    globals::skinBlock(this);
    // The blank row comes first because the lookup works from a number placed in it. Without a
    // number, or with 0, the form stays on that new row.
    triggerEvent(QStringLiteral("ue_nuevo"));
    const rt::WindowParm &parameter = parm();
    if (parameter.kind() != rt::WindowParm::Kind::Number || parameter.number() == 0)
        return;
    dw_datos->SetItem(1, 1, rt::Value(rt::Decimal(static_cast<long long>(parameter.number()))));
    triggerEvent(QStringLiteral("ue_buscar"));
}

void w_abm_clientes::wf_sincro_ravo() {}

void w_abm_clientes::retrieveCities()
{
    if (dwc)
        dwc->Retrieve(dw_datos->GetItemNumber(1, kDepartamento));
}

void w_abm_clientes::ue_buscar()
{
    // The department arrives with the row found, so the cities can be read only afterwards; a
    // lookup that finds nothing leaves the city list alone.
    if (lookUpKey() > 0)
        retrieveCities();
}

void w_abm_clientes::ue_nuevo()
{
    // The base event runs before the defaults are set, so that they land on the row it leaves.
    w_abm_simple::ue_nuevo();
    dw_datos->SetItem(1, QStringLiteral("ingreso"), rt::Value(QTime::currentTime()));
    dw_datos->SetItem(1, QStringLiteral("estado"), rt::Value(QStringLiteral("A")));
    dw_datos->SetItem(1, QStringLiteral("clientes_old"), rt::Value(rt::Decimal(1)));
}

void w_abm_clientes::ue_grabar()
{
    // The hold lasts until this event returns, so it covers the whole save, including the errors
    // that dw_datos_dberror reports to the same object. The result goes into m_saved, where
    // cb_1_clicked() reads it after the event.
    const HeldDbErrors::Hold hold(m_saveErrors);
    m_saved = saveCustomer();
}

bool w_abm_clientes::saveCustomer()
{
    dw_datos->AcceptText();
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return false;
    // Noted before a number is given, because afterwards the row no longer tells a new number from
    // a stored one. A failed save may take back only a number assigned here, never that of an
    // existing customer.
    const bool numberedHere = dw_datos->GetItemNumber(1, 1).isNull();
    if (numberedHere) {
        const std::optional<long long> next = nextNumber(*sqlca, highestCustomerNumberInUse(kHighestNumbered));
        // a failed read would hand out number 1 again: the save stops instead
        if (!next) {
            failSave(kSaveErrorText);
            return false;
        }
        dw_datos->SetItem(1, 1, rt::Value(rt::Decimal(*next)));
    }
    // Only a null gets the default of 15; a 0 that was entered stays 0.
    if (dw_datos->GetItemNumber(1, QStringLiteral("ven_facturas_cred")).isNull())
        dw_datos->SetItem(1, QStringLiteral("ven_facturas_cred"), rt::Value(rt::Decimal(15)));
    // A refused insert or update is undone with its step; the form keeps the user's data.
    const bool updated = dw_datos->Update(true, false) == 1;
    if (!updated)
        failSave(kSaveErrorText);
    if (!updated || !commitSave()) {
        // the number goes back with the failed save: another user may take it meanwhile, and
        // the retry numbers afresh
        if (numberedHere)
            dw_datos->SetItem(1, 1, rt::Value::null(rt::ValueType::Decimal));
        return false;
    }
    // Has to come before ue_nuevo, because it reads the number and the type from the row that the
    // new one replaces.
    writeBillingType();
    dw_datos->ResetUpdate();
    triggerEvent(QStringLiteral("ue_nuevo"));
    return true;
}

// Runs in a transaction of its own after the customer's commit, and relies on the caller having
// checked that there is a connection. A type of "C" stores 'K'; all others, null included, store
// 'C'.
void w_abm_clientes::writeBillingType()
{
    rt::Transaction *sqlca = sqlcaTransaction();
    const rt::Value code(rt::truncateToPlaces(dw_datos->GetItemNumber(1, kClientes).toDecimal(), 0));
    const QString sql = billingTypeFor(dw_datos->GetItemString(1, QStringLiteral("tipo"))) == QLatin1String("K")
                            ? QStringLiteral("update clientes set tipo_facturacion ='K' where clientes = :clientes")
                            : QStringLiteral("update clientes set tipo_facturacion ='C' where clientes = :clientes");
    sqlca->execute(sql, {{kClientes, code}});
    // the customer is saved already: a failure here is undone and reported, and the save counts
    if (sqlca->sqlcode() != rt::Transaction::success || sqlca->commit() != rt::Transaction::success) {
        undoSqlcaStep();
        showSaveError(kBillingTypeError);
    }
}

// Stops at the first gap, shows its message and moves to that field, so a click reports one
// problem at a time.
bool w_abm_clientes::requiredFieldsPresent()
{
    const auto missing = [this](const QString &column, const QString &message) {
        showError(message);
        dw_datos->SetColumn(column);
        dw_datos->SetFocus();
        return false;
    };
    // Either number is enough, so the check fails only when both are null.
    if (dw_datos->GetItemString(1, kCedula).isNull() && dw_datos->GetItemString(1, kRuc).isNull())
        return missing(kRuc, QStringLiteral("Debe especificar el campo RUC o Cédula"));
    for (const Required &field : kRequired) {
        if (field.heldAsMissing(dw_datos->GetItem(1, field.column)))
            return missing(field.column, field.message);
    }
    return true;
}

void w_abm_clientes::cb_1_clicked()
{
    // a text the field refused (a required field erased, a name of blanks) has said so once:
    // nothing is checked or saved past it
    if (dw_datos->AcceptText() != 1)
        return;
    if (!requiredFieldsPresent())
        return;
    // Reset before the event, so that the success of an earlier save cannot close the form after
    // this one fails.
    m_saved = false;
    triggerEvent(QStringLiteral("ue_grabar"));
    // a save that did not commit keeps the form open with what was typed
    if (m_saved)
        triggerEvent(QStringLiteral("ue_salir"));
}

void w_abm_clientes::cb_2_clicked()
{
    pushCustomerToBackOffice(*dw_datos);
}

// Returns 1 to refuse the text and 0 to take it, as the itemchanged event does. A duplicate is the
// user's choice here: any answer but OK refuses it.
long w_abm_clientes::rucTyped(const QString &data)
{
    rt::Transaction *sqlca = sqlcaTransaction();
    // existence, not one row: two customers sharing the number must warn as well
    if (!data.isEmpty() && sqlca
        && anyFound(*sqlca, QStringLiteral("select 1 from clientes where ruc = :ruc limit 1"), {{kRuc, rt::Value(data)}})) {
        const int okcancel = rt::messageBox(QStringLiteral("Advertencia"), QStringLiteral("El campo RUC ya existe. Desea continuar?"),
                                            rt::MessageIcon::Exclamation, rt::MessageButtons::OKCancel, 2);
        if (okcancel != 1)
            return 1;
    }
    const QString ruc = fn_limpia_ruc(rt::Value(data)).toString();
    // Only a change of length counts as cleaning: if 10 characters go in and 8 come out, the 8 are
    // kept, otherwise the text stays as typed. The result waits in ruc_control because the typed
    // text is still to be accepted into the row; the next focus change writes it.
    ruc_control = ruc.size() == data.size() ? data : ruc;
    return 0;
}

// Unlike the tax number, a duplicate identity card is refused without a choice.
long w_abm_clientes::cedulaTyped(const QString &data)
{
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!data.isEmpty() && sqlca
        && anyFound(*sqlca, QStringLiteral("select 1 from clientes where cedula = :cedula limit 1"),
                    {{kCedula, rt::Value(data)}})) {
        rt::messageBox(QStringLiteral("Error"), QStringLiteral("El campo Cédula ya existe"), rt::MessageIcon::StopSign);
        return 1;
    }
    const rt::Value aux_ruc = dw_datos->GetItemString(1, kRuc);
    const bool differs = !aux_ruc_anterior.isNull() && !aux_ruc.isNull() && aux_ruc_anterior.toString() != aux_ruc.toString();
    // The card number is copied to the tax number when that is null or differs from the one last
    // noted. With no tax number, typing 123 sets it to 123; the focus change then notes 123, so
    // correcting the card to 124 leaves the tax number at 123.
    if (aux_ruc.isNull() || differs) {
        dw_datos->SetItem(1, kRuc, rt::Value(data));
        aux_ruc_anterior = aux_ruc;
    }
    return 0;
}

// The checks come first and the derived fields after them, so a refused text changes neither the
// name nor the city.
long w_abm_clientes::dw_datos_itemchanged(long row, const rt::GridObject &dwo, const QString &data)
{
    w_abm_simple::dw_datos_itemchanged(row, dwo, data);
    // A number cleaned in an earlier edit must not be written over the row after this one;
    // rucTyped() sets it anew when it applies.
    ruc_control.clear();
    const QString column = dwo.name;
    if (sameColumn(column, kRuc) && rucTyped(data) == 1)
        return 1;
    if (sameColumn(column, kCedula) && cedulaTyped(data) == 1)
        return 1;
    for (const Required &field : kRequired) {
        if (sameColumn(column, field.column) && field.typedAsMissing(data)) {
            showError(field.message);
            return 1;
        }
    }
    // Brings the typed text into the row first; the name composed below would otherwise be built
    // from the old parts.
    dw_datos->AcceptText();
    if (sameColumn(column, kApellidos))
        nullWhenNoNamePart(*dw_datos, 1, kApellidos);
    if (sameColumn(dw_datos->GetColumnName(), kDepartamento)) {
        // A city belongs to one department, so the old choice is dropped and its list is left with
        // one blank row until the focus reaches the city field.
        dw_datos->SetItem(1, kCiudad, rt::Value::null(rt::ValueType::Decimal));
        if (dwc) {
            dwc->Reset();
            dwc->InsertRow(0);
        }
    }
    // When no name can be composed, the description keeps what it holds.
    if (const std::optional<QString> descripcion =
            composedName(dw_datos->GetItemString(1, kNombres), dw_datos->GetItemString(1, kApellidos)))
        dw_datos->SetItem(1, QStringLiteral("descripcion"), rt::Value(*descripcion));
    return 0;
}

void w_abm_clientes::dw_datos_itemfocuschanged(long row, const rt::GridObject &dwo)
{
    w_abm_simple::dw_datos_itemfocuschanged(row, dwo);
    if (!ruc_control.isEmpty())
        dw_datos->SetItem(1, kRuc, rt::Value(ruc_control));
    // Read on entering the field, so the choices follow the department the row holds at that
    // moment.
    if (sameColumn(dw_datos->GetColumnName(), kCiudad))
        retrieveCities();
    // Noted after the cleaned number is written, so cedulaTyped() compares against the value the
    // row really holds.
    aux_ruc_anterior = dw_datos->GetItemString(1, kRuc);
}

long w_abm_clientes::dw_datos_dberror(long, const QString &sqlerrtext, const QString &, rt::Buffer, long)
{
    // another user's change, or rows another user held, are explained by the failed save itself
    if (HeldDbErrors::toldByFailedSave(sqlerrtext))
        return m_saveErrors.report(sqlerrtext);
    // the runtime's own database-error box is shown, then the form's own message
    return 0;
}
