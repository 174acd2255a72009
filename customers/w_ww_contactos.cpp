#include "customers/w_ww_contactos.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "customers/browse_controls.h"
#include "customers/browse_list.h"
#include "customers/contact_dataobjects.h"
#include "customers/contact_filter.h"
#include "runtime/datagrid/search_box.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/virtual_keys.h"
#include "globals/globals.h"
#include "startup/f_captura_error.h"
#include "startup/open_window.h"

namespace {

constexpr std::int64_t kLabelBack = 26567196;
const QString kContactForm = QStringLiteral("w_abm_contactos");
const QString kContacto = QStringLiteral("contacto");

} // namespace

w_ww_contactos::w_ww_contactos() : w_ww_contactos(kWwContactos, kLabelBack) {}

w_ww_contactos::w_ww_contactos(const QString &dataObject, std::int64_t labelBack) : rt::Window(Kind::Main)
{
    setWindowTitle(QStringLiteral("Contactos"));
    setWindowIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    setFrameStyle({.titleBar = true, .controlMenu = true, .minimizeBox = true});
    setBackColor(12632256);
    setUnitGeometry(0, 0, 2821, 1536);
    setCentered(true);
    createControls(dataObject, labelBack);
}

void w_ww_contactos::createControls(const QString &dataObject, std::int64_t labelBack)
{
    dw_1 = new BrowseList(this, dataObject);
    rt::setUnitGeometry(dw_1, QRect(91, 236, 2601, 1000));
    cb_1 = browseButton(this, QStringLiteral("cb_1"), QStringLiteral("Seleccionar"), QRect(402, 1296, 439, 104));
    em_like = rt::SearchBox::anyText(this, QStringLiteral("em_like"), kSearchLength);
    rt::setUnitGeometry(em_like, QRect(640, 64, 773, 96));
    st_1 = boxLabel(this, QStringLiteral("st_1"), QStringLiteral("Empresa/Nombre:"), QRect(91, 80, 530, 64), labelBack);
    st_2 = boxLabel(this, QStringLiteral("st_2"), QStringLiteral("Apellido:"), QRect(1435, 80, 297, 64), labelBack);
    em_apellido = rt::SearchBox::anyText(this, QStringLiteral("em_apellido"), kSearchLength);
    rt::setUnitGeometry(em_apellido, QRect(1742, 64, 946, 96));
    ole_skin = globals::addSkinControl(this, QRect(96, 1272, 146, 128));
    cb_5 = browseButton(this, QStringLiteral("cb_5"), QStringLiteral("Cerrar"), QRect(2267, 1296, 439, 104));
    cb_eliminar = browseButton(this, QStringLiteral("cb_eliminar"), QStringLiteral("Borrar"), QRect(1801, 1296, 439, 104));
    cb_modificar = browseButton(this, QStringLiteral("cb_modificar"), QStringLiteral("Modificar"),
                                QRect(1335, 1296, 439, 104));
    cb_2 = browseButton(this, QStringLiteral("cb_2"), QStringLiteral("Agregar"), QRect(869, 1296, 439, 104));

    setDefaultButton(cb_1);
    setCancelButton(cb_5);
    applyTabOrder({{em_like, 10}, {em_apellido, 10}, {dw_1, 20}, {cb_2, 30}, {cb_modificar, 40}, {cb_eliminar, 50},
                   {cb_5, 60}, {cb_1, 70}, {st_1, 0}, {st_2, 0}, {ole_skin, 0}});

    for (rt::SearchBox *box : {em_like, em_apellido}) {
        box->setSelectionGrid(dw_1);   // Up and Down move the list's highlight
        rt::connectEvent(box, &rt::SearchBox::keyUp, this, QStringLiteral("digitando"),
                         [this](int key, unsigned) { digitando(key); });
    }
    dw_1->onRowDoubleClicked = [this] { cb_modificar_clicked(); };
    connect(dw_1, &rt::DataGrid::rowsChanged, this, [this] { enableButtons(); });
    rt::connectEvent(cb_1, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_1_clicked(); });
    rt::connectEvent(cb_2, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_2_clicked(); });
    rt::connectEvent(cb_modificar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_modificar_clicked(); });
    rt::connectEvent(cb_eliminar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_eliminar_clicked(); });
    rt::connectEvent(cb_5, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { closeWindow(); });
}

void w_ww_contactos::open()
{
    globals::skinBlock(this);
    cliente = parm().number();
    if (errordb != 1) {
        dw_1->Retrieve(rt::Value(rt::Decimal(static_cast<long long>(cliente))));
        dw_1->SelectRow(1, true);
    }
    enableButtons();
}

void w_ww_contactos::activate()
{
    em_like->setFocus();
    if (max1 != 1)
        return;
    dw_1->Retrieve(rt::Value(rt::Decimal(static_cast<long long>(cliente))));
    dw_1->SelectRow(1, true);
    em_like->clearText();
    em_apellido->clearText();
    em_like->setFocus();
    max1 = 0;
}

void w_ww_contactos::enableButtons()
{
    const bool hasRows = dw_1->RowCount() > 0;
    cb_modificar->setEnabled(hasRows);
    cb_eliminar->setEnabled(hasRows);
    cb_1->setEnabled(hasRows && !callop.isEmpty());
}

void w_ww_contactos::digitando(int key)
{
    // the arrows moved the highlight as they went down; Tab only leaves the box
    if (key == rt::vk::Up || key == rt::vk::Down || key == rt::vk::Tab)
        return;
    const QString dwfilter2 = contactFilter(em_like->text(), em_apellido->text());
    dw_1->SelectRow(dw_1->GetSelectedRow(0), false);
    // a filter the grid refuses leaves the previous one in force
    dw_1->SetFilter(dwfilter2);
    dw_1->Filter();
    dw_1->SetSort(QStringLiteral("nombres asc,apellidos asc"));
    dw_1->Sort();
    dw_1->SelectRow(1, true);
}

std::optional<long> w_ww_contactos::selectedContact() const
{
    const long row = dw_1->selectedRow();
    if (row < 1)
        return std::nullopt;
    const rt::Value contacto = dw_1->GetItemNumber(row, kContacto);
    if (contacto.isNull())
        return std::nullopt;
    return contacto.toLong();
}

QString w_ww_contactos::customerText() const
{
    return QString::number(static_cast<long long>(cliente));
}

void w_ww_contactos::cb_1_clicked()
{
    if (!selectedContact())
        return;
    if (callop == QLatin1String("GUIAS") || callop == QLatin1String("GUIAS_NEW"))
        closeWindow();
}

void w_ww_contactos::cb_2_clicked()
{
    if (errordb == 1)
        return;
    openWindow(kContactForm, this, rt::WindowParm::fromText(customerText() + QLatin1Char(' ')));
    max1 = 1;
}

void w_ww_contactos::cb_modificar_clicked()
{
    const std::optional<long> contacto = selectedContact();
    if (!contacto || errordb == 1)
        return;
    openWindow(kContactForm, this,
               rt::WindowParm::fromText(customerText() + QLatin1Char(' ') + QString::number(*contacto)));
}

void w_ww_contactos::cb_eliminar_clicked()
{
    const long row = dw_1->selectedRow();
    const std::optional<long> contacto = selectedContact();
    if (!contacto || errordb == 1)
        return;
    if (!confirmDelete())
        return;
    if (!deleteContact(*contacto))
        return;
    dw_1->DeleteRow(row);
    rt::messageBox(QStringLiteral("Suceso"), QStringLiteral("El contacto ha sido borrado"));
    dw_1->SelectRow(dw_1->GetSelectedRow(0), false);
    dw_1->SelectRow(1, true);
    em_like->clearText();
    em_apellido->clearText();
    em_like->setFocus();
}

bool w_ww_contactos::deleteContact(long contacto)
{
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return false;
    // A failed delete is undone alone by its savepoint; the other windows' pending work stays.
    sqlca->execute(QStringLiteral("delete from contactos where contacto = :contacto and clientes = :clientes"),
                   {{kContacto, rt::Value::fromLong(contacto)},
                    {QStringLiteral("clientes"), rt::Value(rt::Decimal(static_cast<long long>(cliente)))}});
    if (sqlca->sqlcode() == rt::Transaction::failure) {
        f_captura_error(sqlca->sqlerrtext());
        return false;
    }
    if (sqlca->sqlcode() == rt::Transaction::notFound) {
        rt::messageBox(QStringLiteral("Atencion"), QStringLiteral("El contacto ya no existe."));
        return false;
    }
    if (sqlca->commit() != rt::Transaction::success) {
        f_captura_error(sqlca->sqlerrtext());
        return false;
    }
    return true;
}
