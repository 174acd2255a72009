#include "rates/reference_browse.h"

#include <QPushButton>

#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "grid/u_base_datagrid.h"
#include "rates/reference_delete.h"
#include "runtime/window/dialogs.h"
#include "runtime/sql/transaction.h"
#include "globals/globals.h"
#include "startup/f_captura_error.h"
#include "startup/open_window.h"

namespace {

bool sameKey(const rt::Value &a, const rt::Value &b)
{
    return !a.isNull() && !b.isNull() && a.toDecimal() == b.toDecimal();
}

} // namespace

ReferenceBrowse::ReferenceBrowse(ReferenceBrowseConfig config)
    : RecordBrowse(config.title, {2519, 1336}), m_config(std::move(config))
{
    createControls();
}

void ReferenceBrowse::createControls()
{
    createList(m_config.dataObject, QRect(82, 68, 2304, 1000));
    globals::addSkinControl(this, QRect(247, 1140, 146, 128));
    createButtons(1116);
    applyTabOrder({{dw_1, 10}, {cb_2, 20}, {cb_modificar, 30}, {cb_eliminar, 40}, {cb_5, 50}});
}

void ReferenceBrowse::open()
{
    globals::skinBlock(this);
    dw_1->Retrieve();
}

std::optional<rt::Value> ReferenceBrowse::highestKey() const
{
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return std::nullopt;
    rt::Value max = rt::Value::null(rt::ValueType::Decimal);
    sqlca->selectInto(QStringLiteral("select max ( %1 ) from %2").arg(m_config.keyColumn, m_config.table), {}, {&max});
    if (sqlca->sqlcode() != rt::Transaction::success || max.isNull())
        return std::nullopt;
    return max;
}

void ReferenceBrowse::activate()
{
    if (errordb() == 1)
        return;
    const std::optional<rt::Value> max = highestKey();
    long row = dw_1->GetSelectedRow(0);
    dw_1->Retrieve();
    if (max1 == 1) {
        for (long i = 1; i <= dw_1->RowCount(); ++i) {
            if (max && sameKey(dw_1->GetItemDecimal(i, m_config.keyColumn), *max)) {
                dw_1->ScrollToRow(i);
                dw_1->SelectRow(i, true);
                row = dw_1->GetSelectedRow(0);
                i = dw_1->RowCount();
            }
            max1 = 0;
        }
    }
    highlight(row);
    dw_1->SetFocus();
}

void ReferenceBrowse::highlight(long row)
{
    dw_1->ScrollToRow(row);
    dw_1->SelectRow(row < 1 || dw_1->RowCount() < 1 ? 1 : row, true);
}

void ReferenceBrowse::cb_2_clicked()
{
    if (errordb() == 1)
        return;
    openWindow(m_config.formClass, this);
    max1 = 1;
}

void ReferenceBrowse::cb_modificar_clicked()
{
    // with no highlighted row there is no record to open
    const std::optional<rt::Value> key = recordNumber(dw_1->GetSelectedRow(0), m_config.keyColumn);
    if (!key)
        return;
    openWindow(m_config.formClass, this, rt::WindowParm::fromNumber(key->toDouble()));
}

void ReferenceBrowse::cb_eliminar_clicked()
{
    long row = dw_1->GetSelectedRow(0);
    const std::optional<rt::Value> key = recordNumber(row, m_config.keyColumn);
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!key || !sqlca || !confirmDelete())
        return;
    const DeleteResult result = deleteRecord(*sqlca, m_config.table, m_config.keyColumn, *key);
    if (result.outcome == DeleteOutcome::Failed) {
        f_captura_error(result.error);
        return;
    }
    // the row that takes the deleted one's place, counted before the list is read again
    if (row - 1 < 1)
        row = 1;
    else if (dw_1->RowCount() <= row)
        row -= 1;
    if (result.outcome == DeleteOutcome::Deleted)
        rt::messageBox(QStringLiteral("Suceso"), m_config.deletedText);
    dw_1->Retrieve();
    dw_1->ScrollToRow(row);
    dw_1->SelectRow(row, true);
}
