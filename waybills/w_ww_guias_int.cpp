#include "waybills/w_ww_guias_int.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "basewindows/sqlca_commands.h"
#include "runtime/datagrid/search_box.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/virtual_keys.h"
#include "globals/globals.h"
#include "startup/f_captura_error.h"
#include "startup/open_window.h"
#include "waybills/w_abm_guias_int.h"
#include "waybills/w_ww_guias_int_dw_1.h"

namespace {

constexpr qint64 kLabelBack = 19081182;
constexpr qint64 kStoredBack = 12632256;
constexpr int kSearchLength = 26;

QPushButton *browseButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(QFont(QStringLiteral("Tahoma"), 10));
    return button;
}

} // namespace

w_ww_guias_int::w_ww_guias_int() : rt::Window(Kind::Main)
{
    setWindowTitle(QStringLiteral("Guias Zevadizoduvoves"));
    setWindowIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    setFrameStyle({.titleBar = true, .controlMenu = true, .minimizeBox = true});
    setBackColor(kStoredBack);
    setUnitGeometry(0, 0, 4215, 1560);
    setCentered(true);
    createControls();
}

void w_ww_guias_int::createControls()
{
    dw_1 = new w_ww_guias_int_dw_1(this);
    globals::addSkinControl(this, QRect(123, 1276, 146, 128));
    cb_5 = browseButton(this, QStringLiteral("cb_5"), QStringLiteral("Cerrar"));
    cb_eliminar = browseButton(this, QStringLiteral("cb_eliminar"), QStringLiteral("Borrar"));
    cb_modificar = browseButton(this, QStringLiteral("cb_modificar"), QStringLiteral("Modificar"));
    cb_2 = browseButton(this, QStringLiteral("cb_2"), QStringLiteral("Agregar"));

    st_1 = new QLabel(QStringLiteral("Guia/Remitente/Consignatario/Facturamd (%_):"), this);
    st_1->setObjectName(QStringLiteral("st_1"));
    QFont bold(QStringLiteral("Arial"), 10);
    bold.setBold(true);
    st_1->setFont(bold);
    st_1->setAutoFillBackground(true);
    QPalette palette = st_1->palette();
    palette.setColor(QPalette::Window, rt::legacyColor(kLabelBack));
    palette.setColor(QPalette::WindowText, Qt::white);
    st_1->setPalette(palette);

    em_like = rt::SearchBox::anyText(this, QStringLiteral("em_like"), kSearchLength);
    em_like->setSelectionGrid(dw_1);   // Up and Down move the list's highlight
    rt::connectEvent(em_like, &rt::SearchBox::keyUp, this, QStringLiteral("digitando"),
                     [this](int key, unsigned flags) { digitando(key, flags); });
    setCancelButton(cb_5);

    applyTabOrder({{em_like, 10}, {dw_1, 20}, {cb_2, 30}, {cb_modificar, 40}, {cb_eliminar, 50}, {cb_5, 60}, {st_1, 0}});

    connect(dw_1, &rt::DataGrid::rowsChanged, this, [this] { enableRowButtons(); });
    rt::connectEvent(cb_5, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { closeWindow(); });
    rt::connectEvent(cb_2, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_2_clicked(); });
    rt::connectEvent(cb_modificar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_modificar_clicked(); });
    rt::connectEvent(cb_eliminar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_eliminar_clicked(); });
}

void w_ww_guias_int::resize(unsigned sizeType, int newWidth, int newHeight)
{
    rt::Window::resize(sizeType, newWidth, newHeight);
    rt::setUnitGeometry(st_1, QRect(82, 80, 1367, 64));
    rt::setUnitGeometry(em_like, QRect(1472, 64, 1362, 96));
    rt::setUnitGeometry(dw_1, QRect(73, 236, 4096, 1000));
    rt::setUnitGeometry(cb_2, QRect(2327, 1296, 439, 104));
    rt::setUnitGeometry(cb_modificar, QRect(2793, 1296, 439, 104));
    rt::setUnitGeometry(cb_eliminar, QRect(3259, 1296, 439, 104));
    rt::setUnitGeometry(cb_5, QRect(3726, 1296, 439, 104));
}

void w_ww_guias_int::open()
{
    globals::skinBlock(this);
    enableRowButtons();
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
    dw_1->Retrieve(rt::Value(text));
    dw_1->SelectRow(1, true);
}

void w_ww_guias_int::enableRowButtons()
{
    const bool hasRows = dw_1->RowCount() > 0;
    cb_modificar->setEnabled(hasRows);
    cb_eliminar->setEnabled(hasRows);
}

void w_ww_guias_int::cb_2_clicked()
{
    openWindow(kWaybillForm, this);
    max1 = 1;
}

void w_ww_guias_int::cb_modificar_clicked()
{
    const long row = dw_1->GetSelectedRow(0);
    if (row < 1)
        return;
    const QString guia = dw_1->GetItemString(row, QStringLiteral("guias_internacionales_guia")).toString().trimmed();
    dw_1->SelectRow(row, false);
    openWindow(kWaybillForm, this, rt::WindowParm::fromText(guia));
    max1 = 1;
}

void w_ww_guias_int::cb_eliminar_clicked()
{
    const long row = dw_1->GetSelectedRow(0);
    if (row < 1)
        return;
    const QString guia = dw_1->GetItemString(row, QStringLiteral("guias_internacionales_guia")).toString();
    const DeleteCheck check = wf_validapreborrar(guia);
    if (check == DeleteCheck::Refused)
        return;
    if (!deleteWaybill(guia, check == DeleteCheck::Detach))
        return;
    rt::messageBox(QStringLiteral("Suceso"), QStringLiteral("La guia ha sido borrada"));
    dw_1->Reset();
}

w_ww_guias_int::DeleteCheck w_ww_guias_int::wf_validapreborrar(const QString &v_guia)
{
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return DeleteCheck::Refused;
    rt::Value v_mcarga = rt::Value::null(rt::ValueType::String);
    sqlca->selectInto(QStringLiteral("select mcarga from guias_detalles where guia = :guia and mcarga is not null limit 1"),
                      {{QStringLiteral("guia"), v_guia}}, {&v_mcarga});
    if (sqlca->sqlcode() == rt::Transaction::failure) {
        // Unread, the manifest might be there: nothing is deleted.
        f_captura_error(sqlca->sqlerrtext());
        return DeleteCheck::Refused;
    }
    if (v_mcarga.isNull())
        return DeleteCheck::Plain;
    const QString text = QStringLiteral("La guia ya esta relacionada al manifiesto nro.: ") + v_mcarga.toString()
                         + QStringLiteral("\nCon su modificacion dejara a la guia excluida de dicho manifiesto.")
                         + QStringLiteral("\nDesea Continuar?");
    if (rt::messageBox(QStringLiteral("Atencion"), text, rt::MessageIcon::StopSign, rt::MessageButtons::OKCancel, 2) != 1)
        return DeleteCheck::Refused;
    return DeleteCheck::Detach;
}

bool w_ww_guias_int::deleteWaybill(const QString &guia, bool detach)
{
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return false;
    // One statement: a failure undoes the detachment with the delete, and nothing else pending.
    const QString deletion = detach ? QStringLiteral("with detached as ( update guias_detalles set estado = 2 , mcarga = null "
                                                     "where guia = :guia returning guia ) "
                                                     "delete from guias_internacionales where guia = :guia")
                                    : QStringLiteral("delete from guias_internacionales where guia = :guia");
    sqlca->execute(deletion, {{QStringLiteral("guia"), guia}});
    if (sqlca->sqlcode() == rt::Transaction::failure) {
        f_captura_error(sqlca->sqlerrtext());
        return false;
    }
    if (sqlca->commit() != rt::Transaction::success) {
        f_captura_error(sqlca->sqlerrtext());
        return false;
    }
    return true;
}
