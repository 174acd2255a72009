/*
 * Keeps one contact in row 1 of dw_datos, from the moment its key is read until its save commits.
 * The opening text becomes a key that is written into the row, and ue_buscar then loads that
 * contact or starts an empty one with the same key. Typed values pass through the item-changed
 * event and cursor moves through the focus event, while Aceptar repeats the required checks before
 * firing ue_grabar. The outcome of the save travels back in m_saved, which decides whether the
 * form closes. The city list dwc depends on the department in the row, so it is emptied or read
 * again as that department changes.
 */
#include "customers/w_abm_contactos.h"

#include <QPushButton>

#include "basewindows/maintenance_messages.h"
#include "basewindows/name_parts.h"
#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "customers/contact_dataobjects.h"
#include "customers/customer_rules.h"
#include "customers/w_ww_contactos.h"
#include "runtime/value/builtins.h"
#include "runtime/datastore/datastore.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"

namespace {

// Column positions in the form's data object. The focus guards compare them by size, so they must
// follow the column order there: a reordered data object needs new numbers here.
constexpr int kClientesColumn = 1;
constexpr int kContactoColumn = 2;
constexpr int kNombresColumn = 3;
constexpr int kDireccionColumn = 6;
constexpr int kTelefonoColumn = 8;
const QString kNombreMessage = QStringLiteral("Debe especificar el nombre del contacto");
const QString kDireccionMessage = QStringLiteral("Debe especificar la direccion del contacto");
const QString kTelefonoMessage = QStringLiteral("Debe especificar el telefono del contacto");

bool sameColumn(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Blanks around the digits are accepted, so " 7 " gives 7, but "12a" or an empty text gives 0, the
// value the save takes as "not numbered yet".
long long wholeNumber(const QString &text)
{
    bool ok = false;
    const long long number = text.trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

} // namespace

// "125 4" gives customer 125 and contact 4. "125 " and "125" both give customer 125 and contact 0,
// which is how a new contact is asked for.
ContactKey parseContactParameter(const QString &text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {wholeNumber(text), 0};
    return {wholeNumber(text.left(blank)), wholeNumber(text.mid(blank + 1))};
}

bool phoneIsNumber(const rt::Value &telefono)
{
    return !telefono.isNull() && rt::IsNumber(telefono).toBool();
}

w_abm_contactos::w_abm_contactos()
{
    setWindowTitle(QStringLiteral("Contactos"));
    setFormSize(QSize(2600, 1650));   // the whole contact record shows above the buttons
    dw_datos->setDataObject(kDwAbmContactos);
    dwc = dw_datos->GetChild(QStringLiteral("ciudad"));
    // Both child lists need the connection before they can be read. Departments are the same for
    // every contact and are read once here; cities wait until a department is known.
    if (dwc)
        dwc->SetTransObject(sqlcaTransaction());
    if (rt::DataStore *departments = dw_datos->GetChild(QStringLiteral("departamento"))) {
        departments->SetTransObject(sqlcaTransaction());
        departments->Retrieve();
    }
}

long w_abm_contactos::dw_datos_itemerror(long, const rt::GridObject &, const QString &)
{
    return 1;
}

void w_abm_contactos::open()
{
    w_abm_simple::open();
    const QString text = parm().text();
    if (text.isEmpty())
        return;
    const ContactKey key = parseContactParameter(text);
    // ue_buscar takes its key from the row and not from the opening text, so both numbers must be
    // in place before it is triggered.
    dw_datos->SetItem(1, QStringLiteral("clientes"), rt::Value(rt::Decimal(key.clientes)));
    dw_datos->SetItem(1, QStringLiteral("contacto"), rt::Value(rt::Decimal(key.contacto)));
    triggerEvent(QStringLiteral("ue_buscar"));
    dw_datos->SetColumn(kNombresColumn);
    dw_datos->SetFocus();
}

void w_abm_contactos::ue_buscar()
{
    dw_datos->AcceptText();
    // The key is copied out before the read, because the read and ue_nuevo replace the row it came
    // from. Decimals are cut off, not rounded: 12.7 looks for 12.
    const rt::Value clientes(rt::truncateToPlaces(dw_datos->GetItemNumber(1, kClientesColumn).toDecimal(), 0));
    const rt::Value contacto(rt::truncateToPlaces(dw_datos->GetItemNumber(1, kContactoColumn).toDecimal(), 0));
    const long found = dw_datos->Retrieve(clientes, contacto);
    // a failed read is undone alone by its savepoint: the other windows' pending work stays
    if (found < 0) {
        showReadError();
    } else if (found == 0) {
        // ue_nuevo runs first and the key is put back afterwards; the other way round, the new row
        // would lose the customer it belongs to.
        triggerEvent(QStringLiteral("ue_nuevo"));
        dw_datos->SetItem(1, kClientesColumn, clientes);
        dw_datos->SetItem(1, kContactoColumn, contacto);
    } else {
        // Only now does the row hold the loaded contact's department, which selects the cities to
        // offer.
        if (dwc)
            dwc->Retrieve(dw_datos->GetItemNumber(1, QStringLiteral("departamento")));
        commitSqlca();
    }
    dw_datos->SetFocus();
}

void w_abm_contactos::ue_grabar()
{
    // The hold is a scoped object: it covers the whole of saveContact and ends when this method
    // returns.
    const HeldDbErrors::Hold hold(m_saveErrors);
    m_saved = saveContact();
}

bool w_abm_contactos::saveContact()
{
    dw_datos->AcceptText();
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return false;
    const rt::Value contacto = dw_datos->GetItemNumber(1, kContactoColumn);
    // Remembered in a flag because the number is filled in below, and a failed save must know
    // whether to take it back. A contact opened with its own number keeps it.
    const bool numberedHere = contacto.isNull() || contacto.toDecimal() == 0;
    if (numberedHere) {
        // Only numbers in the given range count towards the highest: with contacts 3, 14 and
        // 800000 the query answers 14, so the new one becomes 15.
        const std::optional<long long> next = nextNumber(
            *sqlca,
            QStringLiteral("select max ( contacto ) from contactos where clientes = :clientes "
                           "and contacto between 1 and 713000"),
            {{QStringLiteral("clientes"), dw_datos->GetItemNumber(1, kClientesColumn)}});
        // a failed read would hand out number 1 again: the save stops instead
        if (!next) {
            failSave(kSaveErrorText);
            return false;
        }
        dw_datos->SetItem(1, kContactoColumn, rt::Value(rt::Decimal(*next)));
    }
    // A refused insert or update is undone with its step; the row stays in the form.
    const bool updated = dw_datos->Update(true, false) == 1;
    if (!updated)
        failSave(kSaveErrorText);
    // The commit is tried only after a successful update. Either failure leaves through this
    // branch, so m_saved becomes true only for committed data.
    if (!updated || !commitSave()) {
        // the number goes back with the failed save: another user may have taken it, and the
        // retry numbers afresh
        if (numberedHere)
            dw_datos->SetItem(1, kContactoColumn, contacto);
        return false;
    }
    // The update above left the change marks on the row, and they are cleared only after the
    // commit. A failed commit therefore leaves the row still marked as changed, ready for another
    // attempt.
    dw_datos->ResetUpdate();
    closePickingBrowses();
    // From here on row 1 is a fresh contact, so nothing after this call may read the saved one
    // from the form.
    triggerEvent(QStringLiteral("ue_nuevo"));
    return true;
}

void w_abm_contactos::closePickingBrowses()
{
    for (const QString &name : {QStringLiteral("w_ww_contactos"), QStringLiteral("w_ww_destinos_contactos")}) {
        // A browse that is not open gives null, and so does a window of another class; both are
        // passed over.
        auto *browse = qobject_cast<w_ww_contactos *>(rt::WindowRegistry::find(name));
        if (browse && browse->callop == QLatin1String("GUIAS"))
            browse->closeWindow();
    }
}

void w_abm_contactos::backTo(int column, const QString &message)
{
    rt::messageBox(QStringLiteral("Error"), message);
    dw_datos->SetColumn(column);
    dw_datos->SetFocus();
}

// The checks are repeated here because the focus guards only look at columns the cursor has
// already gone past. Pressing Aceptar while still on the name would otherwise skip the address and
// phone.
void w_abm_contactos::cb_1_clicked()
{
    dw_datos->AcceptText();
    if (isNoNamePart(dw_datos->GetItemString(1, kNombresColumn)))
        return backTo(kNombresColumn, kNombreMessage);
    if (dw_datos->GetItemString(1, kDireccionColumn).isNull())
        return backTo(kDireccionColumn, kDireccionMessage);
    if (!phoneIsNumber(dw_datos->GetItemString(1, kTelefonoColumn)))
        return backTo(kTelefonoColumn, kTelefonoMessage);
    // Cleared first, so a true left by an earlier save cannot close the form after this click.
    m_saved = false;
    triggerEvent(QStringLiteral("ue_grabar"));
    // a save that did not commit keeps the form open with what was typed
    if (m_saved)
        triggerEvent(QStringLiteral("ue_salir"));
}

bool w_abm_contactos::customerRefusesSplitInvoices()
{
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return false;
    rt::Value desagregado = rt::Value::null(rt::ValueType::String);
    sqlca->selectInto(QStringLiteral("select desagregado from clientes where clientes = :clientes"),
                      {{QStringLiteral("clientes"), dw_datos->GetItemNumber(1, kClientesColumn)}}, {&desagregado});
    // Only a stored "N" refuses. A null, another letter, a customer not found or a failed read all
    // let the change through.
    return sqlca->sqlcode() == rt::Transaction::success && !desagregado.isNull()
           && desagregado.toString() == QLatin1String("N");
}

long w_abm_contactos::dw_datos_itemchanged(long, const rt::GridObject &dwo, const QString &data)
{
    // tested before the value reaches the row, so a refused "S" is never stored
    if (sameColumn(dwo.name, QStringLiteral("facturar")) && data == QLatin1String("S")
        && customerRefusesSplitInvoices()) {
        rt::messageBox(QStringLiteral("Error"),
                       QStringLiteral("El cliente no tiene habilitada la opcion de facturas desagregadas"),
                       rt::MessageIcon::StopSign);
        return 1;
    }
    // Moves the typed text into the row, since the steps below read the names and the contact
    // number from there and would otherwise work with the old values.
    dw_datos->AcceptText();
    if (sameColumn(dwo.name, QStringLiteral("apellidos")))
        nullWhenNoNamePart(*dw_datos, 1, QStringLiteral("apellidos"));
    // A contact number typed by hand is a lookup: the row is replaced by that contact, or by a new
    // one carrying the typed number.
    if (dw_datos->GetColumn() == kContactoColumn)
        triggerEvent(QStringLiteral("ue_buscar"));
    // Without a composed name the description keeps its present text.
    if (const std::optional<QString> descripcion = composedName(dw_datos->GetItemString(1, kNombresColumn),
                                                                        dw_datos->GetItemString(1, QStringLiteral("apellidos"))))
        dw_datos->SetItem(1, QStringLiteral("descripcion"), rt::Value(*descripcion));
    if (sameColumn(dw_datos->GetColumnName(), QStringLiteral("departamento"))) {
        // The old city belongs to the previous department. It is cleared and the list is left with
        // one blank row; the cities of the new department are read when the cursor enters the city
        // column.
        dw_datos->SetItem(1, QStringLiteral("ciudad"), rt::Value::null(rt::ValueType::Decimal));
        if (dwc) {
            dwc->Reset();
            dwc->InsertRow(0);
        }
    }
    return 0;
}

void w_abm_contactos::dw_datos_itemfocuschanged(long row, const rt::GridObject &dwo)
{
    w_abm_simple::dw_datos_itemfocuschanged(row, dwo);
    const int n = dw_datos->GetColumn();
    // Tests run in column order, so the first gap wins: jumping to column 9 with name and address
    // both empty goes back to 3, not 6. Comparing with "greater than" lets the cursor rest on the
    // faulty column itself without raising its message again.
    if (n > kNombresColumn && isNoNamePart(dw_datos->GetItemString(1, kNombresColumn)))
        return backTo(kNombresColumn, kNombreMessage);
    if (n > kDireccionColumn && dw_datos->GetItemString(1, kDireccionColumn).isNull())
        return backTo(kDireccionColumn, kDireccionMessage);
    if (n > kTelefonoColumn && !phoneIsNumber(dw_datos->GetItemString(1, kTelefonoColumn)))
        return backTo(kTelefonoColumn, kTelefonoMessage);
    // Read at each entry into the column, so the list always matches the department now in the
    // row.
    if (sameColumn(dw_datos->GetColumnName(), QStringLiteral("ciudad")) && dwc)
        dwc->Retrieve(dw_datos->GetItemNumber(1, QStringLiteral("departamento")));
}
