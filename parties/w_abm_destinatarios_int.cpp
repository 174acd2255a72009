/*
 * Runs the form of a single recipient, held in row 1 of dw_datos. A number passed at opening is
 * looked up, and a found record brings in the cities of its country. Each change recomposes the
 * description, a new country also empties the city and reloads its list, and a move of focus
 * checks required fields before the caret. cb_1_clicked checks once more and triggers ue_grabar,
 * which numbers, writes and commits. The two share m_committed, which tells the click whether the
 * form may close.
 */
#include "parties/w_abm_destinatarios_int.h"

#include <QPushButton>

#include "basewindows/blank_value.h"
#include "basewindows/key_column.h"
#include "basewindows/maintenance_messages.h"
#include "basewindows/name_parts.h"
#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "parties/recipient_dataobjects.h"
#include "parties/recipient_rules.h"
#include "runtime/datastore/datastore.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/sql/transaction.h"
#include "startup/f_captura_error.h"

namespace {

const QString kNombres = QStringLiteral("nombres");
const QString kApellidos = QStringLiteral("apellidos");
const QString kDescripcion = QStringLiteral("descripcion");
const QString kDireccion = QStringLiteral("direccion");
const QString kPais = QStringLiteral("pais");
const QString kCiudad = QStringLiteral("ciudad");

// Column numbers of the record, in the order the data object reads them.
constexpr short kNombresColumn = 2;
constexpr short kDireccionColumn = 5;
constexpr short kPaisColumn = 8;

} // namespace

w_abm_destinatarios_int::w_abm_destinatarios_int()
{
    setWindowTitle(QStringLiteral("Destinatarios"));
    dw_datos->setDataObject(kDwAbmDestinatariosInt);
    if (rt::DataStore *countries = dw_datos->GetChild(kPais)) {
        countries->SetTransObject(sqlcaTransaction());
        countries->Retrieve();
    }
    // The cities get only their transaction here; their rows wait for retrieveCities, which needs
    // a country to ask for.
    dwc = dw_datos->GetChild(kCiudad);
    if (dwc)
        dwc->SetTransObject(sqlcaTransaction());

}

void w_abm_destinatarios_int::open()
{
    w_abm_simple::open();
    const rt::WindowParm &parameter = parm();
    if (parameter.kind() != rt::WindowParm::Kind::Number || parameter.number() == 0)
        return;
    dw_datos->SetItem(1, 1, rt::Value(rt::Decimal(static_cast<long long>(parameter.number()))));
    triggerEvent(QStringLiteral("ue_buscar"));
}

void w_abm_destinatarios_int::ue_buscar()
{
    if (lookUpKey() > 0)
        retrieveCities();
}

void w_abm_destinatarios_int::retrieveCities()
{
    if (!dwc)
        return;
    dwc->Reset();
    dwc->Retrieve(dw_datos->GetItemString(1, kPais));
}

long w_abm_destinatarios_int::dw_datos_itemchanged(long row, const rt::GridObject &dwo, const QString &data)
{
    w_abm_simple::dw_datos_itemchanged(row, dwo, data);
    // The new value has to reach the buffer first, since the steps below read the row and not
    // data.
    dw_datos->AcceptText();
    if (dwo.name.compare(kApellidos, Qt::CaseInsensitive) == 0)
        nullWhenNoNamePart(*dw_datos, 1, kApellidos);
    if (dw_datos->GetColumnName().compare(kPais, Qt::CaseInsensitive) == 0) {
        // The old city belongs to the former country, so it is set to null before the list changes
        // under it.
        dw_datos->SetItem(1, kCiudad, rt::Value::null(rt::ValueType::String));
        retrieveCities();
    }
    composeDescription();
    return 0;
}

void w_abm_destinatarios_int::composeDescription()
{
    // char(150) gives 150. When no description can be composed, the column keeps what it had.
    const int width = textColumnWidth(dw_datos->Describe(kDescripcion + QStringLiteral(".coltype")));
    const std::optional<QString> description =
        recipientDescription(dw_datos->GetItemString(1, kNombres), dw_datos->GetItemString(1, kApellidos), width);
    if (description)
        dw_datos->SetItem(1, kDescripcion, rt::Value(*description));
}

void w_abm_destinatarios_int::dw_datos_itemfocuschanged(long row, const rt::GridObject &dwo)
{
    w_abm_simple::dw_datos_itemfocuschanged(row, dwo);
    // One guard at most: each moves the caret back to its own column, which the next ones
    // do not look beyond.
    if (dw_datos->GetColumn() > kNombresColumn && isNoNamePart(dw_datos->GetItemString(1, kNombres))) {
        refuse(QStringLiteral("Debe especificar la nombre del Destinatario"), kNombres);
        return;
    }
    // Only fields before the caret are checked, so going back is free: with direccion null, moving
    // to mail (6 > 5) returns the caret, while moving to apellidos (3) does not.
    if (dw_datos->GetColumn() > kDireccionColumn && dw_datos->GetItemString(1, kDireccion).isNull()) {
        refuse(QStringLiteral("Debe especificar la direccion del Destinatario"), kDireccion);
        return;
    }
    if (dw_datos->GetColumn() > kPaisColumn && dw_datos->GetItemString(1, kPais).isNull())
        refuse(QStringLiteral("Debe especificar el pais del Destinatario"), kPais);
}

void w_abm_destinatarios_int::refuse(const QString &text, const QString &column)
{
    rt::messageBox(QStringLiteral("Error"), text);
    dw_datos->SetColumn(column);
    dw_datos->SetFocus();
}

void w_abm_destinatarios_int::cb_1_clicked()
{
    dw_datos->AcceptText();
    // the first names are a name part; blanks in the other fields are a value
    const struct
    {
        const QString &column;
        const char *message;
        bool (*missing)(const rt::Value &);
    } required[] = {
        {kNombres, "Debe especificar el nombre del Destinatario", isNoNamePart},
        {kDireccion, "Debe especificar la direccion del Destinatario", isBlank},
        {kPais, "Debe especificar el pais del Destinatario", isBlank},
        {kCiudad, "Debe especificar la ciudad del Destinatario", isBlank},
    };
    // Stops at the first gap, so the table's order is the order in which the user is asked.
    // apellidos is not in it and may be left empty.
    for (const auto &r : required) {
        if (r.missing(dw_datos->GetItemString(1, r.column))) {
            refuse(QString::fromLatin1(r.message), r.column);
            return;
        }
    }
    triggerEvent(QStringLiteral("ue_grabar"));
    // Read after ue_grabar has run: a failed save leaves it false and the form open with the typed
    // record.
    if (m_committed)
        triggerEvent(QStringLiteral("ue_salir"));
}

bool w_abm_destinatarios_int::numberNewRecipient()
{
    // Null and 0 both count as not yet numbered; any other number is kept, so saving a recipient
    // already on file does not renumber it.
    const rt::Value number = dw_datos->GetItemDecimal(1, 1);
    if (!number.isNull() && number.toDecimal() != 0)
        return true;
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return false;
    // Comes back null when the table is empty, since max then yields null, and nextRecipientNumber
    // turns that into 1.
    rt::Value highest = rt::Value::null(rt::ValueType::Decimal);
    // a failed read must not hand out number 1 again
    if (sqlca->selectInto(QStringLiteral("select max ( destinatario ) from destinatarios_int"), {}, {&highest})
        == rt::Transaction::failure) {
        f_captura_errorabm(sqlca->sqlerrtext());
        return false;
    }
    dw_datos->SetItem(1, 1, rt::Value(rt::Decimal(nextRecipientNumber(highest))));
    return true;
}

void w_abm_destinatarios_int::ue_grabar()
{
    const HeldDbErrors::Hold hold(m_saveErrors);
    m_committed = false;
    dw_datos->AcceptText();
    // Taken before numbering, so that a failed write can put back null or 0 in place of, say, 42.
    const rt::Value typedNumber = dw_datos->GetItemDecimal(1, 1);
    if (!numberNewRecipient()) {
        failSave(kSaveErrorText);
        return;
    }
    if (dw_datos->Update(true, false) != 1) {
        // the refused write is undone with its step
        failSave(kSaveErrorText);
    } else if (commitSave()) {
        // The write left the change marks standing in case the commit failed; they go now. The
        // return below keeps typedNumber out of the new record.
        dw_datos->ResetUpdate();
        triggerEvent(QStringLiteral("ue_nuevo"));
        m_committed = true;
        return;
    }
    // A number handed out for this save goes back, so the next Aceptar numbers again (another
    // user may have taken it meanwhile).
    dw_datos->SetItem(1, 1, typedNumber);
}
