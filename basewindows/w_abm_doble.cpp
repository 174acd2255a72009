#include "basewindows/w_abm_doble.h"

#include <QFrame>
#include <QPushButton>

#include "basewindows/key_column.h"
#include "basewindows/maintenance_layout.h"
#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/virtual_keys.h"
#include "globals/globals.h"
#include "startup/f_captura_error.h"

namespace {

constexpr std::int64_t kFormBackColor = 12632256;   // RGB(192, 192, 192) until the skin block runs
constexpr int kGridGap = 18;

QPushButton *formButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(QFont(QStringLiteral("Arial"), 10));
    return button;
}

WindowGrid *formGrid(QWidget *parent, const QString &name)
{
    auto *grid = new WindowGrid(parent);
    grid->setObjectName(name);
    grid->SetTransObject(sqlcaTransaction());
    return grid;
}

} // namespace

w_abm_doble::w_abm_doble() : rt::Window(Kind::Main)
{
    setWindowTitle(QStringLiteral("Untitled"));
    setFrameStyle({.titleBar = true, .controlMenu = true, .minimizeBox = true});
    setBackColor(kFormBackColor);
    setUnitGeometry(0, 0, 2800, 1900);
    setCentered(true);
    createControls();
}

void w_abm_doble::createControls()
{
    ole_skin = globals::addSkinControl(this, QRect(0, 0, 146, 128));
    cb_5 = formButton(this, QStringLiteral("cb_5"), QStringLiteral("Cerrar"));
    cb_4 = formButton(this, QStringLiteral("cb_4"), QStringLiteral("Cancelar"));
    cb_3 = formButton(this, QStringLiteral("cb_3"), QStringLiteral("Eliminar Item"));
    cb_2 = formButton(this, QStringLiteral("cb_2"), QStringLiteral("Eliminar"));
    cb_1 = formButton(this, QStringLiteral("cb_1"), QStringLiteral("Aceptar"));

    dw_detalles = formGrid(this, QStringLiteral("dw_detalles"));
    dw_detalles->setKeyDownHandler([this](int key, unsigned keyflags) { return dw_detalles_ue_nuevo_item(key, keyflags); });
    dw_detalles->onDbError = [this](long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax,
                                    rt::Buffer buffer, long row) {
        return dw_detalles_dberror(sqldbcode, sqlerrtext, sqlsyntax, buffer, row);
    };

    dw_datos = formGrid(this, QStringLiteral("dw_datos"));
    dw_datos->setFrameShape(QFrame::NoFrame);
    dw_datos->onItemChanged = [this](long row, const rt::GridObject &dwo, const QString &data) {
        return dw_datos_itemchanged(row, dwo, data);
    };
    dw_datos->onDbError = [this](long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax,
                                 rt::Buffer buffer, long row) {
        return dw_datos_dberror(sqldbcode, sqlerrtext, sqlsyntax, buffer, row);
    };

    applyTabOrder({{ole_skin, 10}, {cb_5, 20}, {cb_4, 20}, {cb_3, 20}, {cb_2, 20}, {cb_1, 20},
                   {dw_detalles, 10}, {dw_datos, 60}});

    rt::connectEvent(cb_1, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { ue_grabar(); });
    rt::connectEvent(cb_2, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { ue_borrar(); });
    rt::connectEvent(cb_3, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { ue_borrar_item(); });
    rt::connectEvent(cb_4, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { ue_nuevo(); });
    rt::connectEvent(cb_5, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { ue_salir(); });
}

void w_abm_doble::resize(unsigned sizeType, int newWidth, int newHeight)
{
    rt::Window::resize(sizeType, newWidth, newHeight);
    using namespace maintenance_layout;
    const int gridsHeight = maintenance_layout::gridsHeight(newHeight);
    const int masterHeight = (gridsHeight - kGridGap) / 3;
    rt::setUnitGeometry(dw_datos, QRect(0, 0, newWidth, masterHeight));
    rt::setUnitGeometry(dw_detalles, QRect(0, masterHeight + kGridGap, newWidth, gridsHeight - masterHeight - kGridGap));
    QPushButton *const fromLeft[] = {cb_1, cb_2, cb_3, cb_4};
    for (int n = 0; n < 4; ++n)
        rt::setUnitGeometry(fromLeft[n], buttonFromLeft(n, newHeight));
    rt::setUnitGeometry(cb_5, buttonAtRight(newWidth, newHeight));
}

void w_abm_doble::open()
{
    globals::skinBlock(this);
    ue_nuevo();
}

void w_abm_doble::ue_buscar()
{
    dw_datos->AcceptText();
    const rt::Value lavalor1 = keyColumnValue(*dw_datos);
    long licant_filas = dw_datos->Retrieve(lavalor1);
    if (licant_filas > 0) {
        licant_filas = dw_detalles->Retrieve(lavalor1);
        if (licant_filas < 0) {
            rollbackSqlca();
            showReadError();
        } else if (licant_filas > 0) {
            commitSqlca();
        } else {
            dw_detalles->InsertRow(0);   // one empty detail row ready for typing
        }
    } else if (licant_filas == 0) {
        // not on file: a new record that already carries the typed key
        ue_nuevo();
        dw_datos->SetItem(1, 1, lavalor1);
    } else {
        rollbackSqlca();
        showReadError();
    }
    dw_datos->SetFocus();
}

void w_abm_doble::ue_nuevo()
{
    dw_datos->Reset();
    dw_detalles->Reset();
    dw_datos->InsertRow(0);
    dw_detalles->InsertRow(0);
    dw_datos->SetFocus();
}

void w_abm_doble::failSave(const QString &text)
{
    rollbackSqlca();
    m_saveErrors.showHeld();
    showSaveError(text);
}

void w_abm_doble::ue_grabar()
{
    const HeldDbErrors::Hold hold(m_saveErrors);
    dw_datos->AcceptText();
    if (dw_datos->RowCount() > 0)
        ue_asigna_clave();
    if (dw_datos->Update(true, false) != 1)
        return failSave(kSaveErrorText);
    if (dw_detalles->Update(true, false) != 1) {
        // also undoes this save's master writes; both grids keep their changes for a retry
        return failSave(QStringLiteral("La aplicación ha encontrado un error al grabar el detalle "));
    }
    if (!commitSave()) {
        // nothing was stored: both grids keep their rows and change flags for a retry
        showSaveError(kSaveErrorText);
        return;
    }
    dw_datos->ResetUpdate();
    dw_detalles->ResetUpdate();
    ue_nuevo();
}

void w_abm_doble::ue_asigna_clave()
{
    dw_datos->AcceptText();
    dw_detalles->AcceptText();
    const rt::Value lavalor1 = keyColumnValue(*dw_datos);
    for (long i = 1; i <= dw_detalles->RowCount(); ++i) {
        // A row still untouched since it was added is an empty placeholder: stamping the key
        // would make it a row to insert holding nothing but the key.
        if (dw_detalles->GetRowStatus(i) == rt::ItemStatus::New)
            continue;
        dw_detalles->SetItem(i, 1, lavalor1);
    }
}

void w_abm_doble::ue_borrar()
{
    if (!confirmDelete())
        return;
    dw_datos->DeleteRow(0);
    ue_grabar();
}

void w_abm_doble::ue_borrar_item()
{
    dw_detalles->DeleteRow(dw_detalles->GetRow());
    // the grid always offers a row to type into
    if (dw_detalles->GetRow() < 1)
        dw_detalles->InsertRow(0);
}

void w_abm_doble::ue_nuevo_item() {}

void w_abm_doble::ue_salir()
{
    closeWindow();
}

long w_abm_doble::dw_datos_itemchanged(long, const rt::GridObject &, const QString &)
{
    if (dw_datos->GetColumn() == 1)
        triggerEvent(QStringLiteral("ue_buscar"));
    return 0;
}

long w_abm_doble::dw_datos_dberror(long, const QString &sqlerrtext, const QString &, rt::Buffer, long)
{
    return m_saveErrors.report(sqlerrtext);
}

long w_abm_doble::dw_detalles_ue_nuevo_item(int key, unsigned)
{
    if (key == rt::vk::Enter) {
        // The grid drops an edit still pending when rows are added: store what the user typed
        // in the current row first, or Enter would lose it.
        dw_detalles->AcceptText();
        dw_detalles->InsertRow(0);
    }
    return 0;
}

long w_abm_doble::dw_detalles_dberror(long, const QString &sqlerrtext, const QString &, rt::Buffer, long)
{
    return m_saveErrors.report(sqlerrtext);
}
