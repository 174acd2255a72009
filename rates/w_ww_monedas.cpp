#include "rates/w_ww_monedas.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "grid/u_base_datagrid.h"
#include "rates/reference_dataobjects.h"
#include "rates/reference_delete.h"
#include "runtime/datagrid/search_box.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/expr/expression.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/virtual_keys.h"
#include "globals/globals.h"
#include "startup/f_captura_error.h"
#include "startup/open_window.h"

namespace {

constexpr std::int64_t kBackColor = 12632256;   // RGB(192, 192, 192) until the skin block runs
const QString kCurrencyForm = QStringLiteral("w_abm_monedas");

class CurrencyList : public u_base_datagrid
{
public:
    explicit CurrencyList(w_ww_monedas *browse) : u_base_datagrid(browse, kDwWwMonedaas), m_browse(browse)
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
    w_ww_monedas *m_browse;
};

QPushButton *browseButton(QWidget *parent, const QString &name, const QString &text, int x)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(QFont(QStringLiteral("Tahoma"), 10));
    rt::setUnitGeometry(button, QRect(x, 1296, 439, 104));
    return button;
}


} // namespace

QString currencyNameFilter(const QString &typed)
{
    if (typed.isEmpty())
        return {};
    return QStringLiteral("upper(descripcion) like ") + rt::expr::quoted(typed.toUpper() + QLatin1Char('%'));
}

w_ww_monedas::w_ww_monedas() : rt::Window(Kind::Main)
{
    setWindowTitle(QStringLiteral("Monedas"));
    setWindowIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    setFrameStyle({.titleBar = true, .controlMenu = true, .minimizeBox = true});
    setBackColor(kBackColor);
    setUnitGeometry(0, 0, 2491, 1528);
    setCentered(true);
    createControls();
}

void w_ww_monedas::createControls()
{
    dw_1 = new CurrencyList(this);
    rt::setUnitGeometry(dw_1, QRect(96, 252, 2304, 1012));

    em_like = rt::SearchBox::anyText(this, QStringLiteral("em_like"), 26);
    rt::setUnitGeometry(em_like, QRect(480, 64, 1211, 96));
    em_like->setSelectionGrid(dw_1);   // Up and Down move the list's selection
    rt::connectEvent(em_like, &rt::SearchBox::keyUp, this, QStringLiteral("digitando"),
                     [this](int key, unsigned flags) { digitando(key, flags); });

    st_1 = new QLabel(QStringLiteral("Descripcion:"), this);
    st_1->setObjectName(QStringLiteral("st_1"));
    st_1->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    rt::setTextColor(st_1, 16777215);
    rt::setBackColor(st_1, 19081182);
    rt::setUnitGeometry(st_1, QRect(69, 80, 398, 64));

    globals::addSkinControl(this, QRect(2039, 84, 146, 128));
    cb_5 = browseButton(this, QStringLiteral("cb_5"), QStringLiteral("Cerrar"), 1947);
    cb_eliminar = browseButton(this, QStringLiteral("cb_eliminar"), QStringLiteral("Borrar"), 1481);
    cb_modificar = browseButton(this, QStringLiteral("cb_modificar"), QStringLiteral("Modificar"), 1015);
    cb_2 = browseButton(this, QStringLiteral("cb_2"), QStringLiteral("Agregar"), 549);
    setDefaultButton(cb_modificar);
    setCancelButton(cb_5);
    applyTabOrder({{em_like, 10}, {dw_1, 20}, {cb_2, 30}, {cb_modificar, 40}, {cb_eliminar, 50}, {cb_5, 60},
                   {st_1, 0}});

    connect(dw_1, &rt::DataGrid::rowsChanged, this, [this] { updateButtons(); });
    rt::connectEvent(cb_5, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { closeWindow(); });
    rt::connectEvent(cb_2, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_2_clicked(); });
    rt::connectEvent(cb_modificar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_modificar_clicked(); });
    rt::connectEvent(cb_eliminar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_eliminar_clicked(); });
}

long w_ww_monedas::errordb() const
{
    return dw_1->errordb;
}

void w_ww_monedas::updateButtons()
{
    const bool hasRows = dw_1->RowCount() >= 1;
    cb_modificar->setEnabled(hasRows);
    cb_eliminar->setEnabled(hasRows);
}

void w_ww_monedas::open()
{
    globals::skinBlock(this);
    if (errordb() == 1)
        return;
    dw_1->Retrieve();
    dw_1->SelectRow(1, true);
}

void w_ww_monedas::activate()
{
    em_like->setFocus();
    if (max1 != 1)
        return;
    dw_1->Retrieve();
    dw_1->SelectRow(1, true);
    em_like->clearText();
    em_like->setFocus();
    max1 = 0;
}

long w_ww_monedas::digitando(int key, unsigned)
{
    // the arrows move the selection on key-down, and tabbing in changes nothing
    if (key == rt::vk::Up || key == rt::vk::Down || key == rt::vk::Tab)
        return 0;
    dw_1->SelectRow(dw_1->GetSelectedRow(0), false);
    dw_1->SetFilter(currencyNameFilter(em_like->text()));
    dw_1->Filter();
    dw_1->SetSort(QStringLiteral("descripcion asc"));
    dw_1->Sort();
    dw_1->SelectRow(1, true);
    return 0;
}


std::optional<rt::Value> w_ww_monedas::selectedCurrency() const
{
    const long row = dw_1->GetSelectedRow(0);
    if (row < 1)
        return std::nullopt;
    const rt::Value moneda = dw_1->GetItemDecimal(row, QStringLiteral("moneda"));
    if (moneda.isNull())
        return std::nullopt;
    return rt::Value(rt::truncateToPlaces(moneda.toDecimal(), 0));
}

void w_ww_monedas::cb_2_clicked()
{
    if (errordb() == 1)
        return;
    openWindow(kCurrencyForm, this);
    max1 = 1;
}

void w_ww_monedas::cb_modificar_clicked()
{
    // with no selected row there is no currency to open
    const std::optional<rt::Value> moneda = selectedCurrency();
    if (!moneda || errordb() == 1)
        return;
    openWindow(kCurrencyForm, this, rt::WindowParm::fromNumber(moneda->toDouble()));
}

void w_ww_monedas::cb_eliminar_clicked()
{
    const long row = dw_1->GetSelectedRow(0);
    const std::optional<rt::Value> moneda = selectedCurrency();
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!moneda || !sqlca || errordb() == 1 || !confirmDelete())
        return;
    const DeleteResult result = deleteRecord(*sqlca, QStringLiteral("monedas"), QStringLiteral("moneda"), *moneda);
    if (result.outcome == DeleteOutcome::Failed) {
        f_captura_error(result.error);
        return;
    }
    dw_1->DeleteRow(row);
    if (result.outcome == DeleteOutcome::Deleted)
        rt::messageBox(QStringLiteral("Suceso"), QStringLiteral("La moneda ha sido borrada"));
    dw_1->SelectRow(dw_1->GetSelectedRow(0), false);
    dw_1->SelectRow(1, true);
    em_like->clearText();
    em_like->setFocus();
}
