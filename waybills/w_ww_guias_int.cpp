#include "waybills/w_ww_guias_int.h"

#include <QLabel>
#include <QPushButton>

#include "globals/colours.h"
#include "basewindows/sqlca_commands.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datagrid/search_box.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/virtual_keys.h"
#include "globals/globals.h"
#include "startup/f_captura_error.h"
#include "waybills/w_abm_guias_int.h"
#include "waybills/ww_guias_int.h"

namespace {

const QString kWaybillNumber = QStringLiteral("guias_internacionales_guia");
const QString kDeleteWaybill = QStringLiteral("delete from guias_internacionales where guia = :guia");
// One statement: a failure undoes the detachment with the delete, and nothing else pending.
const QString kDetachAndDeleteWaybill = QStringLiteral("with detached as ( update guias_detalles set estado = 2 , "
                                                       "mcarga = null where guia = :guia returning guia ) "
                                                       "delete from guias_internacionales where guia = :guia");
// Held from before the manifest is looked at again until the delete's COMMIT: a link made
// meanwhile is either seen (and asked about) or made after the waybill is gone.
const QString kLockWaybill = QStringLiteral("select guia from guias_internacionales where guia = :guia for update");
const QString kManifestLink =
    QStringLiteral("select mcarga from guias_detalles where guia = :guia and mcarga is not null limit 1");

} // namespace

w_ww_guias_int::w_ww_guias_int() : RecordBrowse(QStringLiteral("Guias Zevadizoduvoves"), {4215, 1560}, kWaybillForm)
{
    createControls();
}

void w_ww_guias_int::createControls()
{
    createList(kWwGuiasInt);
    globals::addSkinControl(this, QRect(123, 1276, 146, 128));
    createButtons();
    st_1 = searchLabel(this, QStringLiteral("st_1"), QStringLiteral("Guia/Remitente/Consignatario/Facturamd (%_):"),
                       colours::kCompanyRed);
    em_like = createSearchBox(QStringLiteral("em_like"));
    rt::connectEvent(em_like, &rt::SearchBox::keyUp, this, QStringLiteral("digitando"),
                     [this](int key, unsigned flags) { digitando(key, flags); });
    setCancelButton(cb_5);

    applyTabOrder({{em_like, 10}, {dw_1, 20}, {cb_2, 30}, {cb_modificar, 40}, {cb_eliminar, 50}, {cb_5, 60}, {st_1, 0}});
}

void w_ww_guias_int::resize(unsigned sizeType, int newWidth, int newHeight)
{
    rt::Window::resize(sizeType, newWidth, newHeight);
    rt::setUnitGeometry(st_1, QRect(82, 80, 1367, 64));
    rt::setUnitGeometry(em_like, QRect(1472, 64, 1362, 96));
    rt::setUnitGeometry(dw_1, QRect(73, 236, 4096, 1000));
    placeButtons({{cb_2, 2327}, {cb_modificar, 2793}, {cb_eliminar, 3259}, {cb_5, 3726}}, 1296);
}

void w_ww_guias_int::open()
{
    globals::skinBlock(this);
    enableButtons();
}

void w_ww_guias_int::activate()
{
    em_like->setFocus();
    if (max1 == 1) {
        dw_1->SelectRow(1, true);
        max1 = 0;
    }
}

void w_ww_guias_int::digitando(int key, unsigned)
{
    const QString text = em_like->text();
    // the box moved the row with Up and Down; typing alone never searches
    if (key != rt::vk::Enter || text.isEmpty())
        return;
    searchWaybills(text);
}

void w_ww_guias_int::searchWaybills(const QString &text)
{
    dw_1->Retrieve(rt::Value(text));
    dw_1->SelectRow(1, true);
}

std::optional<QString> w_ww_guias_int::selectedWaybill() const
{
    const long row = selectedRow();
    if (row < 1)
        return std::nullopt;
    return dw_1->GetItemString(row, kWaybillNumber).toString();
}

std::optional<rt::WindowParm> w_ww_guias_int::selectedRecordParm() const
{
    const std::optional<QString> guia = selectedWaybill();
    if (!guia)
        return std::nullopt;
    return rt::WindowParm::fromText(guia->trimmed());
}

void w_ww_guias_int::formOpened(Step step)
{
    // the row opened is let go; the return to the browse selects row 1
    if (step == Step::Change)
        dw_1->SelectRow(selectedRow(), false);
    max1 = 1;
}

std::optional<RecordDeletion> w_ww_guias_int::selectedDeletion() const
{
    const std::optional<QString> guia = selectedWaybill();
    if (!guia)
        return std::nullopt;
    // a waybill no longer on file counts as deleted: the list is emptied all the same
    return RecordDeletion{kDeleteWaybill, {{QStringLiteral("guia"), *guia}}, RecordDeletion::NoRow::StillDone,
                          kLockWaybill};
}

bool w_ww_guias_int::confirmDeletion(RecordDeletion &deletion)
{
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return false;
    rt::Value v_mcarga = rt::Value::null(rt::ValueType::String);
    sqlca->selectInto(kManifestLink, deletion.binds, {&v_mcarga});
    if (sqlca->sqlcode() == rt::Transaction::failure) {
        // Unread, the manifest might be there: nothing is deleted.
        f_captura_error(sqlca->sqlerrtext());
        return false;
    }
    if (v_mcarga.isNull()) {
        // nothing to ask: a link another user makes before the delete holds the waybill is asked about then
        deletion.statement = kDeleteWaybill;
        deletion.unasked = kManifestLink;
        return true;
    }
    const QString text = QStringLiteral("La guia ya esta relacionada al manifiesto nro.: ") + v_mcarga.toString()
                         + QStringLiteral("\nCon su modificacion dejara a la guia excluida de dicho manifiesto.")
                         + QStringLiteral("\nDesea Continuar?");
    if (rt::messageBox(QStringLiteral("Atencion"), text, rt::MessageIcon::StopSign, rt::MessageButtons::OKCancel, 2) != 1)
        return false;
    deletion.statement = kDetachAndDeleteWaybill;
    deletion.unasked.clear();
    return true;
}

void w_ww_guias_int::recordDeleted(long, DeleteOutcome)
{
    rt::messageBox(QStringLiteral("Suceso"), QStringLiteral("La guia ha sido borrada"));
    dw_1->Reset();
}
