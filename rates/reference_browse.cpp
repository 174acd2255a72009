#include "rates/reference_browse.h"

#include <QPushButton>
#include <QStyle>

#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "grid/u_base_datagrid.h"
#include "rates/reference_delete.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/sql/transaction.h"
#include "globals/globals.h"
#include "startup/f_captura_error.h"
#include "startup/open_window.h"

namespace {

constexpr std::int64_t kBackColor = 12632256;   // RGB(192, 192, 192) until the skin block runs

// The list's double click on a row acts as Modificar.
class ReferenceList : public u_base_datagrid
{
public:
    ReferenceList(ReferenceBrowse *browse, const QString &dataObject) : u_base_datagrid(browse, dataObject), m_browse(browse)
    {
        setObjectName(QStringLiteral("dw_1"));
    }

    void doubleclicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override
    {
        u_base_datagrid::doubleclicked(xpos, ypos, row, dwo);
        if (row >= 1)
            m_browse->cb_modificar_clicked();
    }

private:
    ReferenceBrowse *m_browse;
};

QPushButton *browseButton(QWidget *parent, const QString &name, const QString &text, int x)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(QFont(QStringLiteral("Tahoma"), 10));
    rt::setUnitGeometry(button, QRect(x, 1116, 439, 104));
    return button;
}

bool sameKey(const rt::Value &a, const rt::Value &b)
{
    return !a.isNull() && !b.isNull() && a.toDecimal() == b.toDecimal();
}

} // namespace

ReferenceBrowse::ReferenceBrowse(ReferenceBrowseConfig config) : rt::Window(Kind::Main), m_config(std::move(config))
{
    setWindowTitle(m_config.title);
    setWindowIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    setFrameStyle({.titleBar = true, .controlMenu = true, .minimizeBox = true});
    setBackColor(kBackColor);
    setUnitGeometry(0, 0, 2519, 1336);
    setCentered(true);
    createControls();
}

void ReferenceBrowse::createControls()
{
    dw_1 = new ReferenceList(this, m_config.dataObject);
    rt::setUnitGeometry(dw_1, QRect(82, 68, 2304, 1000));
    globals::addSkinControl(this, QRect(247, 1140, 146, 128));
    cb_5 = browseButton(this, QStringLiteral("cb_5"), QStringLiteral("Cerrar"), 1947);
    cb_eliminar = browseButton(this, QStringLiteral("cb_eliminar"), QStringLiteral("Borrar"), 1481);
    cb_modificar = browseButton(this, QStringLiteral("cb_modificar"), QStringLiteral("Modificar"), 1015);
    cb_2 = browseButton(this, QStringLiteral("cb_2"), QStringLiteral("Agregar"), 549);
    setDefaultButton(cb_modificar);
    setCancelButton(cb_5);
    applyTabOrder({{dw_1, 10}, {cb_2, 20}, {cb_modificar, 30}, {cb_eliminar, 40}, {cb_5, 50}});

    connect(dw_1, &rt::DataGrid::rowsChanged, this, [this] { updateButtons(); });
    rt::connectEvent(cb_5, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { closeWindow(); });
    rt::connectEvent(cb_2, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_2_clicked(); });
    rt::connectEvent(cb_modificar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_modificar_clicked(); });
    rt::connectEvent(cb_eliminar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_eliminar_clicked(); });
}

long ReferenceBrowse::errordb() const
{
    return dw_1->errordb;
}

void ReferenceBrowse::updateButtons()
{
    const bool hasRows = dw_1->RowCount() >= 1;
    cb_modificar->setEnabled(hasRows);
    cb_eliminar->setEnabled(hasRows);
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

std::optional<rt::Value> ReferenceBrowse::keyOfRow(long row) const
{
    if (row < 1)
        return std::nullopt;
    const rt::Value key = dw_1->GetItemDecimal(row, m_config.keyColumn);
    if (key.isNull())
        return std::nullopt;
    // record numbers are whole: any fraction is dropped
    return rt::Value(rt::truncateToPlaces(key.toDecimal(), 0));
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
    const std::optional<rt::Value> key = keyOfRow(dw_1->GetSelectedRow(0));
    if (!key)
        return;
    openWindow(m_config.formClass, this, rt::WindowParm::fromNumber(key->toDouble()));
}

void ReferenceBrowse::cb_eliminar_clicked()
{
    long row = dw_1->GetSelectedRow(0);
    const std::optional<rt::Value> key = keyOfRow(row);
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
