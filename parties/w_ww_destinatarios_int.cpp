#include "parties/w_ww_destinatarios_int.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "basewindows/maintenance_messages.h"
#include "parties/browse_controls.h"
#include "parties/browse_search.h"
#include "parties/party_delete.h"
#include "parties/party_list.h"
#include "parties/recipient_dataobjects.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datagrid/search_box.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "startup/open_window.h"

namespace {

constexpr std::int64_t kBackColor = 12632256;   // RGB(192, 192, 192) until the skin block runs
const QString kRecipientForm = QStringLiteral("w_abm_destinatarios_int");
const QString kWaybillForm = QStringLiteral("w_abm_guias_int");
const QString kPickMode = QStringLiteral("GINT");

} // namespace

w_ww_destinatarios_int::w_ww_destinatarios_int() : rt::Window(Kind::Main)
{
    setWindowTitle(QStringLiteral("Destinatarios"));
    setWindowIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    setFrameStyle({.titleBar = true, .controlMenu = true, .minimizeBox = true});
    setBackColor(kBackColor);
    setUnitGeometry(0, 0, 2976, 1576);
    setCentered(true);
    createControls();
}

void w_ww_destinatarios_int::createControls()
{
    dw_1 = new party_list(this, kWwDestinatariosInt);
    em_like = searchBox(this, QStringLiteral("em_like"), dw_1);
    st_1 = searchLabel(this, QStringLiteral("st_1"), QStringLiteral("Nombres:"));
    st_2 = searchLabel(this, QStringLiteral("st_2"), QStringLiteral("Apellido:"));
    em_apellido = searchBox(this, QStringLiteral("em_apellido"), dw_1);
    for (rt::SearchBox *box : {em_like, em_apellido})
        rt::connectEvent(box, &rt::SearchBox::keyUp, this, QStringLiteral("digitando"),
                         [this](int key, unsigned flags) { digitando(key, flags); });
    ole_skin = globals::addSkinControl(this, QRect(2793, 8, 146, 128));
    cb_5 = browseButton(this, QStringLiteral("cb_5"), QStringLiteral("Cerrar"));
    cb_eliminar = browseButton(this, QStringLiteral("cb_eliminar"), QStringLiteral("Borrar"));
    cb_modificar = browseButton(this, QStringLiteral("cb_modificar"), QStringLiteral("Modificar"));
    cb_2 = browseButton(this, QStringLiteral("cb_2"), QStringLiteral("Agregar"));
    cb_1 = browseButton(this, QStringLiteral("cb_1"), QStringLiteral("Seleccionar"));
    setDefaultButton(cb_1);
    setCancelButton(cb_5);

    applyTabOrder({{em_like, 10}, {em_apellido, 10}, {dw_1, 40}, {cb_1, 60}, {cb_2, 70}, {cb_modificar, 80},
                   {cb_eliminar, 90}, {cb_5, 100}, {st_1, 0}, {st_2, 0}, {ole_skin, 0}});

    connect(dw_1, &rt::DataGrid::rowsChanged, this, [this] { enableRowButtons(); });
    dw_1->onRowDoubleClicked = [this] { cb_modificar_clicked(); };
    rt::connectEvent(cb_5, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { closeWindow(); });
    rt::connectEvent(cb_eliminar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_eliminar_clicked(); });
    rt::connectEvent(cb_modificar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_modificar_clicked(); });
    rt::connectEvent(cb_2, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_2_clicked(); });
    rt::connectEvent(cb_1, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_1_clicked(); });
}

void w_ww_destinatarios_int::resize(unsigned sizeType, int newWidth, int newHeight)
{
    rt::Window::resize(sizeType, newWidth, newHeight);
    rt::setUnitGeometry(em_like, QRect(375, 64, 791, 96));
    rt::setUnitGeometry(st_1, QRect(73, 80, 288, 64));
    rt::setUnitGeometry(st_2, QRect(1175, 80, 315, 64));
    rt::setUnitGeometry(em_apellido, QRect(1499, 64, 891, 96));
    rt::setUnitGeometry(dw_1, QRect(69, 288, 2766, 1000));
    rt::setUnitGeometry(ole_skin, QRect(2793, 8, 146, 128));
    const std::pair<QPushButton *, int> row[] = {{cb_1, 535}, {cb_2, 1001}, {cb_modificar, 1467},
                                                 {cb_eliminar, 1934}, {cb_5, 2400}};
    for (const auto &[button, x] : row)
        rt::setUnitGeometry(button, QRect(x, 1340, 439, 104));
}

void w_ww_destinatarios_int::open()
{
    globals::skinBlock(this);
    callop = parm().text();
    if (callop.isEmpty())
        cb_1->setEnabled(false);
    dw_1->Retrieve();
    dw_1->SelectRow(1, true);
    enableRowButtons();
}

void w_ww_destinatarios_int::activate()
{
    em_like->setFocus();
    if (max1 != 1)
        return;
    retrieveList();
    max1 = 0;
}

void w_ww_destinatarios_int::retrieveList()
{
    // the boxes are emptied below, so the list they narrowed is shown whole again
    dw_1->SetFilter(QString());
    dw_1->Retrieve();
    dw_1->SelectRow(1, true);
    clearSearch();
}

void w_ww_destinatarios_int::clearSearch()
{
    em_like->clearText();
    em_apellido->clearText();
    em_like->setFocus();
}

void w_ww_destinatarios_int::enableRowButtons()
{
    const bool hasRows = dw_1->RowCount() >= 1;
    cb_modificar->setEnabled(hasRows);
    cb_eliminar->setEnabled(hasRows);
    cb_1->setEnabled(hasRows && !callop.isEmpty());
}

long w_ww_destinatarios_int::digitando(int key, unsigned)
{
    if (keyLeavesFilter(key))
        return 0;
    dw_1->SelectRow(0, false);
    dw_1->SetFilter(recipientFilter(em_like->text(), em_apellido->text()));
    dw_1->Filter();
    dw_1->SetSort(QStringLiteral("nombres asc,apellidos asc"));
    dw_1->Sort();
    dw_1->SelectRow(1, true);
    return 0;
}

std::optional<std::int64_t> w_ww_destinatarios_int::selectedRecipient() const
{
    const long row = dw_1->GetSelectedRow(0);
    if (row < 1)
        return std::nullopt;
    const rt::Value key = dw_1->GetItemDecimal(row, QStringLiteral("destinatario"));
    if (key.isNull())
        return std::nullopt;
    return key.toDecimal().convert_to<long long>();
}

void w_ww_destinatarios_int::cb_1_clicked()
{
    const std::optional<std::int64_t> key = selectedRecipient();
    if (!key || callop != kPickMode)
        return;
    // the waybill form may have closed while this browse stayed open: then there is nowhere to write
    rt::Window *waybill = rt::WindowRegistry::find(kWaybillForm);
    auto *target = waybill ? waybill->findChild<rt::DataGrid *>(QStringLiteral("dw_datos")) : nullptr;
    if (!target)
        return;
    target->SetText(QString::number(*key));
    closeWindow();
}

void w_ww_destinatarios_int::cb_2_clicked()
{
    openWindow(kRecipientForm, this);
    max1 = 1;
}

void w_ww_destinatarios_int::cb_modificar_clicked()
{
    const std::optional<std::int64_t> key = selectedRecipient();
    if (!key)
        return;
    openWindow(kRecipientForm, this, rt::WindowParm::fromNumber(double(*key)));
}

void w_ww_destinatarios_int::cb_eliminar_clicked()
{
    const long row = dw_1->GetSelectedRow(0);
    const std::optional<std::int64_t> key = selectedRecipient();
    if (!key || !confirmDelete())
        return;
    const DeleteOutcome outcome =
        deleteRow(QStringLiteral("delete from destinatarios_int where destinatario = :destinatario"),
                  {{QStringLiteral("destinatario"), rt::Value(rt::Decimal(static_cast<long long>(*key)))}});
    if (outcome == DeleteOutcome::Failed)
        return;
    dw_1->DeleteRow(row);
    if (outcome == DeleteOutcome::Removed)
        rt::messageBox(QStringLiteral("Suceso"), QStringLiteral("El destinatario ha sido borrado"));
    dw_1->SelectRow(0, false);
    dw_1->SetFilter(QString());
    dw_1->Filter();
    dw_1->SelectRow(1, true);
    clearSearch();
}
