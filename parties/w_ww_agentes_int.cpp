#include "parties/w_ww_agentes_int.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "basewindows/maintenance_messages.h"
#include "parties/agent_dataobjects.h"
#include "parties/browse_controls.h"
#include "parties/browse_search.h"
#include "parties/party_delete.h"
#include "parties/party_list.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datagrid/search_box.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "globals/globals.h"
#include "startup/open_window.h"

namespace {

constexpr std::int64_t kBackColor = 12632256;   // RGB(192, 192, 192) until the skin block runs
const QString kAgentForm = QStringLiteral("w_abm_agentes_int");

} // namespace

w_ww_agentes_int::w_ww_agentes_int() : rt::Window(Kind::Main)
{
    setWindowTitle(QStringLiteral("Agentes"));
    setWindowIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    setFrameStyle({.titleBar = true, .controlMenu = true, .minimizeBox = true});
    setBackColor(kBackColor);
    setUnitGeometry(0, 0, 2487, 1532);
    setCentered(true);
    createControls();
}

void w_ww_agentes_int::createControls()
{
    dw_1 = new party_list(this, kDwWwAgentesInt);
    em_like = searchBox(this, QStringLiteral("em_like"), dw_1);
    rt::connectEvent(em_like, &rt::SearchBox::keyUp, this, QStringLiteral("digitando"),
                     [this](int key, unsigned flags) { digitando(key, flags); });
    st_1 = searchLabel(this, QStringLiteral("st_1"), QStringLiteral("Agente:"));
    ole_skin = globals::addSkinControl(this, QRect(142, 1280, 146, 128));
    cb_5 = browseButton(this, QStringLiteral("cb_5"), QStringLiteral("Cerrar"));
    cb_eliminar = browseButton(this, QStringLiteral("cb_eliminar"), QStringLiteral("Borrar"));
    cb_modificar = browseButton(this, QStringLiteral("cb_modificar"), QStringLiteral("Modificar"));
    cb_2 = browseButton(this, QStringLiteral("cb_2"), QStringLiteral("Agregar"));
    setDefaultButton(cb_modificar);
    setCancelButton(cb_5);

    applyTabOrder({{em_like, 10}, {dw_1, 20}, {cb_2, 40}, {cb_modificar, 50}, {cb_eliminar, 60}, {cb_5, 70},
                   {st_1, 0}, {ole_skin, 0}});

    connect(dw_1, &rt::DataGrid::rowsChanged, this, [this] { enableRowButtons(); });
    dw_1->onRowDoubleClicked = [this] { cb_modificar_clicked(); };
    rt::connectEvent(cb_5, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { closeWindow(); });
    rt::connectEvent(cb_eliminar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_eliminar_clicked(); });
    rt::connectEvent(cb_modificar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_modificar_clicked(); });
    rt::connectEvent(cb_2, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_2_clicked(); });
}

void w_ww_agentes_int::resize(unsigned sizeType, int newWidth, int newHeight)
{
    rt::Window::resize(sizeType, newWidth, newHeight);
    rt::setUnitGeometry(dw_1, QRect(110, 228, 2272, 1000));
    rt::setUnitGeometry(em_like, QRect(526, 64, 773, 96));
    rt::setUnitGeometry(st_1, QRect(123, 80, 389, 64));
    rt::setUnitGeometry(ole_skin, QRect(142, 1280, 146, 128));
    const std::pair<QPushButton *, int> row[] = {{cb_2, 553}, {cb_modificar, 1019}, {cb_eliminar, 1486}, {cb_5, 1952}};
    for (const auto &[button, x] : row)
        rt::setUnitGeometry(button, QRect(x, 1296, 439, 104));
}

void w_ww_agentes_int::open()
{
    globals::skinBlock(this);
    dw_1->Retrieve();
    dw_1->SelectRow(1, true);
    enableRowButtons();
}

void w_ww_agentes_int::activate()
{
    em_like->setFocus();
    if (max1 != 1)
        return;
    // the filter the box set last still narrows the rows read
    dw_1->Retrieve();
    dw_1->SelectRow(1, true);
    em_like->clearText();
    em_like->setFocus();
    max1 = 0;
}

void w_ww_agentes_int::enableRowButtons()
{
    const bool hasRows = dw_1->RowCount() >= 1;
    cb_modificar->setEnabled(hasRows);
    cb_eliminar->setEnabled(hasRows);
}

long w_ww_agentes_int::digitando(int key, unsigned)
{
    if (keyLeavesFilter(key))
        return 0;
    dw_1->SelectRow(0, false);
    dw_1->SetFilter(agentFilter(em_like->text()));
    dw_1->Filter();
    dw_1->SetSort(QStringLiteral("agentes_int_agente asc"));
    dw_1->Sort();
    dw_1->SelectRow(1, true);
    return 0;
}

std::optional<std::int64_t> w_ww_agentes_int::selectedAgent() const
{
    const long row = dw_1->GetSelectedRow(0);
    if (row < 1)
        return std::nullopt;
    const rt::Value agent = dw_1->GetItemDecimal(row, 1);
    if (agent.isNull())
        return std::nullopt;
    return agent.toDecimal().convert_to<long long>();
}

void w_ww_agentes_int::cb_2_clicked()
{
    openWindow(kAgentForm, this);
    max1 = 1;
}

void w_ww_agentes_int::cb_modificar_clicked()
{
    const std::optional<std::int64_t> agent = selectedAgent();
    if (!agent)
        return;
    openWindow(kAgentForm, this, rt::WindowParm::fromNumber(double(*agent)));
}

void w_ww_agentes_int::cb_eliminar_clicked()
{
    const long row = dw_1->GetSelectedRow(0);
    const std::optional<std::int64_t> agent = selectedAgent();
    if (!agent || !confirmDelete())
        return;
    // the agent's rows in zonas_x_agentes stay, as they always have
    const DeleteOutcome outcome = deleteRow(QStringLiteral("delete from agentes_int where agente = :agente"),
                                            {{QStringLiteral("agente"), rt::Value(rt::Decimal(static_cast<long long>(*agent)))}});
    if (outcome == DeleteOutcome::Failed)
        return;
    dw_1->DeleteRow(row);
    if (outcome == DeleteOutcome::Removed)
        rt::messageBox(QStringLiteral("Suceso"), QStringLiteral("El agente ha sido borrado"));
    dw_1->SelectRow(0, false);
    dw_1->SelectRow(1, true);
    em_like->clearText();
    em_like->setFocus();
}
