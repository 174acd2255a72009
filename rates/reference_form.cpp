#include "rates/reference_form.h"

#include <QPushButton>

#include "basewindows/blank_value.h"
#include "basewindows/maintenance_layout.h"
#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/sql/transaction.h"
#include "startup/f_captura_error.h"

namespace {

bool emptyOrZero(const rt::Value &key)
{
    return key.isNull() || key.toDecimal() == 0;
}

} // namespace

ReferenceForm::ReferenceForm(ReferenceFormConfig config) : m_config(std::move(config))
{
    setWindowTitle(m_config.title);
    // the skin control keeps the ancestor's place, below the bottom edge of these smaller windows
    setUnitGeometry(0, 0, m_config.size.width(), m_config.size.height());
    dw_datos->setDataObject(m_config.dataObject);
    rt::setUnitGeometry(dw_datos, m_config.grid);
    rt::setUnitGeometry(cb_1, QRect(m_config.aceptar, maintenance_layout::kFormButton));
    rt::setUnitGeometry(cb_4, QRect(m_config.cerrar, maintenance_layout::kFormButton));
}

void ReferenceForm::open()
{
    w_abm_simple::open();
    if (parm().isNone())
        return;
    const double number = parm().number();
    if (number == 0 && !m_config.zeroParmLoads)
        return;
    dw_datos->SetItem(1, 1, rt::Value(rt::decimalFromDouble(number)));
    triggerEvent(QStringLiteral("ue_buscar"));
    if (m_config.zeroParmLoads) {
        dw_datos->SetColumn(1);
        dw_datos->SetFocus();
    }
}

const RequiredField *ReferenceForm::missingField() const
{
    for (const RequiredField &field : m_config.required) {
        if (isBlank(dw_datos->GetItem(1, field.column)))
            return &field;
    }
    return nullptr;
}

void ReferenceForm::cb_1_clicked()
{
    // a typed value the field refuses has said so once; nothing is checked or saved past it
    if (dw_datos->AcceptText() != 1)
        return;
    if (const RequiredField *missing = missingField()) {
        rt::messageBox(missing->title, missing->text);
        dw_datos->SetColumn(missing->column);
        dw_datos->SetFocus();
        return;
    }
    triggerEvent(QStringLiteral("ue_grabar"));
    // a failed save keeps the form open with what was typed, for another try
    if (m_saved)
        triggerEvent(QStringLiteral("ue_salir"));
}

bool ReferenceForm::numberNewRecord()
{
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return false;
    // Two users numbering at once: the second waits here until the first save has ended, then
    // reads the number the first one took.
    if (sqlca->execute(QStringLiteral("lock table %1 in share row exclusive mode").arg(m_config.table))
        == rt::Transaction::failure)
        return false;
    rt::Value max = rt::Value::null(rt::ValueType::Decimal);
    sqlca->selectInto(QStringLiteral("select max ( %1 ) from %2").arg(m_config.keyColumn, m_config.table), {}, {&max});
    // a failed read must not number the record 1 over an existing one
    if (sqlca->sqlcode() == rt::Transaction::failure)
        return false;
    const rt::Decimal highest = max.isNull() ? rt::Decimal(0) : rt::truncateToPlaces(max.toDecimal(), 0);
    dw_datos->SetItem(1, 1, rt::Value(highest >= 1 ? rt::Decimal(highest + 1) : rt::Decimal(1)));
    return true;
}

void ReferenceForm::forgetNumber(bool numbering)
{
    // the number taken under the lock is free again once rolled back
    if (numbering)
        dw_datos->SetItem(1, 1, rt::Value::null(rt::ValueType::Decimal));
}

void ReferenceForm::ue_grabar()
{
    const HeldDbErrors::Hold hold(m_saveErrors);
    m_saved = false;
    if (dw_datos->AcceptText() != 1)
        return;
    rt::Transaction *sqlca = sqlcaTransaction();
    const bool numbering = dw_datos->RowCount() >= 1 && emptyOrZero(dw_datos->GetItemDecimal(1, 1));
    if (numbering && !numberNewRecord())
        return failSave(kSaveErrorText, sqlca ? sqlca->sqlerrtext() : QString());
    if (dw_datos->Update(true, false) != 1) {
        forgetNumber(numbering);
        // the grid has held the database's text for failSave to show
        return failSave(kSaveErrorText);
    }
    if (!commitSave())
        return forgetNumber(numbering);
    dw_datos->ResetUpdate();
    m_saved = true;
    ue_nuevo();
}
