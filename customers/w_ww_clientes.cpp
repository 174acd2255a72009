#include "customers/w_ww_clientes.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "customers/browse_controls.h"
#include "customers/browse_list.h"
#include "customers/customer_dataobjects.h"
#include "customers/customer_rules.h"
#include "runtime/datagrid/search_box.h"
#include "customers/waybill_pick.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/sql/transaction.h"
#include "globals/globals.h"
#include "startup/f_captura_error.h"
#include "startup/open_window.h"

namespace {

constexpr std::int64_t kLabelBack = 19081182;
const QString kCustomerForm = QStringLiteral("w_abm_clientes");
const QString kContactBrowse = QStringLiteral("w_ww_contactos");
const QString kPickMode = QStringLiteral("GINT");
const QString kCode = QStringLiteral("clientes_clientes");

} // namespace

w_ww_clientes::w_ww_clientes() : rt::Window(Kind::Main)
{
    setWindowTitle(QStringLiteral("Clientes"));
    setWindowIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    setFrameStyle({.titleBar = true, .controlMenu = true, .minimizeBox = true});
    setBackColor(12632256);
    setUnitGeometry(0, 0, 2976, 1580);
    setCentered(true);
    createControls();
}

void w_ww_clientes::createControls()
{
    dw_1 = new BrowseList(this, kWwClientes);
    rt::setUnitGeometry(dw_1, QRect(549, 236, 2304, 1000));
    ole_skin = globals::addSkinControl(this, QRect(55, 1228, 146, 128));
    cb_3 = browseButton(this, QStringLiteral("cb_3"), QStringLiteral("Tarifas Urbano"), QRect(55, 496, 443, 112), true);
    cb_tarifas = browseButton(this, QStringLiteral("cb_tarifas"), QStringLiteral("Tarifas Nacional"),
                              QRect(55, 368, 443, 112), true);
    cb_contactos = browseButton(this, QStringLiteral("cb_contactos"), QStringLiteral("Contactos"),
                                QRect(55, 240, 443, 112), true);
    cb_5 = browseButton(this, QStringLiteral("cb_5"), QStringLiteral("Cerrar"), QRect(2414, 1296, 439, 104));
    cb_eliminar = browseButton(this, QStringLiteral("cb_eliminar"), QStringLiteral("Borrar"), QRect(1947, 1296, 439, 104));
    cb_modificar = browseButton(this, QStringLiteral("cb_modificar"), QStringLiteral("Modificar"),
                                QRect(1481, 1296, 439, 104));
    cb_2 = browseButton(this, QStringLiteral("cb_2"), QStringLiteral("Agregar"), QRect(1015, 1296, 439, 104));
    cb_1 = browseButton(this, QStringLiteral("cb_1"), QStringLiteral("Seleccionar"), QRect(549, 1296, 439, 104));
    st_1 = boxLabel(this, QStringLiteral("st_1"), QStringLiteral("Empresa/Nombre:"), QRect(69, 80, 530, 64), kLabelBack);
    em_like = rt::SearchBox::anyText(this, QStringLiteral("em_like"), kSearchLength);
    rt::setUnitGeometry(em_like, QRect(622, 64, 2194, 96));
    for (QPushButton *onTop : {cb_3, cb_tarifas, cb_contactos})
        onTop->raise();

    setDefaultButton(cb_1);
    setCancelButton(cb_5);
    applyTabOrder({{em_like, 10}, {dw_1, 20}, {cb_1, 30}, {cb_2, 40}, {cb_modificar, 50}, {cb_eliminar, 60},
                   {cb_5, 70}, {cb_contactos, 80}, {cb_tarifas, 110}, {cb_3, 120}, {st_1, 0}, {ole_skin, 0}});

    em_like->setSelectionGrid(dw_1);   // Up and Down move the list's highlight
    rt::connectEvent(em_like, &rt::SearchBox::modified, this, QStringLiteral("modified"), [this] { modified(); });
    dw_1->onRowDoubleClicked = [this] { cb_modificar_clicked(); };
    connect(dw_1, &rt::DataGrid::rowsChanged, this, [this] { enableButtons(); });
    rt::connectEvent(cb_1, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_1_clicked(); });
    rt::connectEvent(cb_2, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_2_clicked(); });
    rt::connectEvent(cb_modificar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_modificar_clicked(); });
    rt::connectEvent(cb_eliminar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_eliminar_clicked(); });
    rt::connectEvent(cb_contactos, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_contactos_clicked(); });
    rt::connectEvent(cb_5, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { closeWindow(); });
}

void w_ww_clientes::open()
{
    globals::skinBlock(this);
    callop = parm().text();
    if (callop.isEmpty())
        cb_1->setEnabled(false);
    const CustomerRights rights = customerRights(globals::usuario_tipo);
    cb_2->setEnabled(rights.add);
    cb_eliminar->setEnabled(rights.remove);
    enableButtons();
}

void w_ww_clientes::activate()
{
    em_like->setFocus();
}

void w_ww_clientes::wf_retrieve() {}

void w_ww_clientes::enableButtons()
{
    const bool hasRows = dw_1->RowCount() > 0;
    const CustomerRights rights = customerRights(globals::usuario_tipo);
    cb_modificar->setEnabled(hasRows);
    cb_contactos->setEnabled(hasRows);
    cb_tarifas->setEnabled(hasRows);
    cb_3->setEnabled(hasRows && rights.remove);
    cb_eliminar->setEnabled(hasRows && rights.remove);
    if (!hasRows)
        cb_1->setEnabled(false);
    else if (!callop.isEmpty())
        cb_1->setEnabled(true);
}

void w_ww_clientes::modified()
{
    const QString texto = em_like->text();
    if (texto.isEmpty())
        return;
    dw_1->Retrieve(rt::Value(texto));
    dw_1->SelectRow(1, true);
}

std::optional<long> w_ww_clientes::selectedCustomer() const
{
    const long row = dw_1->selectedRow();
    if (row < 1)
        return std::nullopt;
    const rt::Value code = dw_1->GetItemNumber(row, kCode);
    if (code.isNull())
        return std::nullopt;
    return code.toLong();
}

void w_ww_clientes::cb_1_clicked()
{
    const std::optional<long> code = selectedCustomer();
    if (!code || callop != kPickMode)
        return;
    // the waybill form may have been closed meanwhile: then there is nothing to fill
    if (!pickCustomerIntoWaybill(*code))
        return;
    closeWindow();
}

void w_ww_clientes::cb_2_clicked()
{
    if (errordb == 1)
        return;
    openWindow(kCustomerForm, this);
    max1 = 1;
}

void w_ww_clientes::cb_modificar_clicked()
{
    const std::optional<long> code = selectedCustomer();
    if (!code || errordb == 1)
        return;
    openWindow(kCustomerForm, this, rt::WindowParm::fromNumber(double(*code)));
}

void w_ww_clientes::cb_contactos_clicked()
{
    const std::optional<long> code = selectedCustomer();
    if (!code)
        return;
    openWindow(kContactBrowse, this, rt::WindowParm::fromNumber(double(*code)));
}

void w_ww_clientes::cb_eliminar_clicked()
{
    const long row = dw_1->selectedRow();
    const std::optional<long> code = selectedCustomer();
    if (!code || errordb == 1)
        return;
    if (!confirmDelete())
        return;
    if (!deleteCustomer(*code))
        return;
    dw_1->DeleteRow(row);
    rt::messageBox(QStringLiteral("Suceso"), QStringLiteral("El cliente ha sido borrado"));
    dw_1->SelectRow(dw_1->selectedRow(), false);
    dw_1->SelectRow(1, true);
    em_like->clearText();
    em_like->setFocus();
}

bool w_ww_clientes::deleteCustomer(long code)
{
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return false;
    const rt::Binds binds{{QStringLiteral("clientes"), rt::Value::fromLong(code)}};
    // The waybill test and the delete are one statement, so a waybill recorded meanwhile cannot
    // slip between them. A failed statement is undone alone by the transaction's savepoint; the
    // other windows' pending work stays.
    sqlca->execute(QStringLiteral("delete from clientes where clientes = :clientes and not exists "
                                  "( select 1 from guias_internacionales where guias_internacionales.clientes = :clientes )"),
                   binds);
    if (sqlca->sqlcode() == rt::Transaction::failure) {
        f_captura_error(sqlca->sqlerrtext());
        return false;
    }
    if (sqlca->sqlcode() == rt::Transaction::notFound) {
        if (anyFound(*sqlca, QStringLiteral("select 1 from guias_internacionales where clientes = :clientes limit 1"),
                     binds))
            rt::messageBox(QStringLiteral("Atención"),
                           QStringLiteral("No se puede borrar el cliente porque tiene guías asociadas."));
        else
            rt::messageBox(QStringLiteral("Atención"), QStringLiteral("El cliente ya no existe."));
        return false;
    }
    if (sqlca->commit() != rt::Transaction::success) {
        f_captura_error(sqlca->sqlerrtext());
        return false;
    }
    return true;
}
