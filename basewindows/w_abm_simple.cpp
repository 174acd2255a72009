#include "basewindows/w_abm_simple.h"

#include <QFrame>
#include <QPushButton>

#include "basewindows/key_column.h"
#include "basewindows/maintenance_layout.h"
#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "globals/globals.h"
#include "startup/f_captura_error.h"

namespace {

constexpr std::int64_t kFormBackColor = 12632256;    // RGB(192, 192, 192) until the skin block runs
const QString kHighlight = QStringLiteral("13160660");   // RGB(212, 208, 200): the focused column
const QString kNormal = QStringLiteral("16777215");      // white

QPushButton *formButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(QFont(QStringLiteral("Arial"), 10));
    return button;
}

} // namespace

w_abm_simple::w_abm_simple() : rt::Window(Kind::Main)
{
    setFrameStyle({.titleBar = true, .controlMenu = true, .minimizeBox = true});
    setBackColor(kFormBackColor);
    setUnitGeometry(0, 0, 2500, 1600);
    setCentered(true);
    createControls();
}

void w_abm_simple::createControls()
{
    ole_skin = globals::addSkinControl(this, QRect());
    cb_4 = formButton(this, QStringLiteral("cb_4"), QStringLiteral("Cerrar"));
    cb_1 = formButton(this, QStringLiteral("cb_1"), QStringLiteral("Aceptar"));

    dw_datos = new WindowGrid(this);
    dw_datos->setObjectName(QStringLiteral("dw_datos"));
    dw_datos->setFrameShape(QFrame::NoFrame);
    dw_datos->SetTransObject(sqlcaTransaction());
    dw_datos->onItemChanged = [this](long row, const rt::GridObject &dwo, const QString &data) {
        return dw_datos_itemchanged(row, dwo, data);
    };
    dw_datos->onDbError = [this](long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax,
                                 rt::Buffer buffer, long row) {
        return dw_datos_dberror(sqldbcode, sqlerrtext, sqlsyntax, buffer, row);
    };
    dw_datos->onItemFocusChanged = [this](long row, const rt::GridObject &dwo) {
        dw_datos_itemfocuschanged(row, dwo);
    };

    setDefaultButton(cb_1);
    setCancelButton(cb_4);
    applyTabOrder({{dw_datos, 10}, {cb_1, 20}, {cb_4, 30}, {ole_skin, 0}});

    rt::connectEvent(cb_1, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { ue_grabar(); });
    rt::connectEvent(cb_4, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { ue_salir(); });
}

void w_abm_simple::resize(unsigned sizeType, int newWidth, int newHeight)
{
    rt::Window::resize(sizeType, newWidth, newHeight);
    using namespace maintenance_layout;
    rt::setUnitGeometry(dw_datos, QRect(0, 0, newWidth, gridsHeight(newHeight)));
    const QRect aceptar = buttonFromLeft(0, newHeight);
    const QRect cerrar = buttonAtRight(newWidth, newHeight);
    rt::setUnitGeometry(cb_1, aceptar);
    rt::setUnitGeometry(cb_4, cerrar);
    // the skin control sits between the two buttons
    rt::setUnitGeometry(ole_skin, QRect((aceptar.right() + cerrar.left()) / 2 - 73, aceptar.top(), 146, 100));
}

void w_abm_simple::open()
{
    globals::skinBlock(this);
    ue_nuevo();
}

void w_abm_simple::ue_buscar()
{
    dw_datos->AcceptText();
    const rt::Value key = keyColumnValue(*dw_datos);
    const long licant_filas = dw_datos->Retrieve(key);
    if (licant_filas < 0) {
        rollbackSqlca();
        showReadError();
    } else if (licant_filas > 0) {
        commitSqlca();
    } else {
        // not on file: a new record that already carries the typed key
        ue_nuevo();
        dw_datos->SetItem(1, 1, key);
    }
    dw_datos->SetFocus();
}

void w_abm_simple::ue_nuevo()
{
    dw_datos->Reset();
    dw_datos->InsertRow(0);
    dw_datos->SetFocus();
}

void w_abm_simple::failSave(const QString &text)
{
    rollbackSqlca();
    m_saveErrors.showHeld();
    showSaveError(text);
}

void w_abm_simple::ue_grabar()
{
    const HeldDbErrors::Hold hold(m_saveErrors);
    dw_datos->AcceptText();
    if (dw_datos->Update(true, false) != 1) {
        // the user's data and its change flags stay, so Aceptar can send them again
        return failSave(kSaveErrorText);
    }
    if (!commitSave()) {
        // nothing was stored: the form keeps the input as after a failed update
        showSaveError(kSaveErrorText);
        return;
    }
    dw_datos->ResetUpdate();
    ue_nuevo();
}

void w_abm_simple::ue_borrar()
{
    if (!confirmDelete())
        return;
    dw_datos->DeleteRow(0);
    ue_grabar();
}

void w_abm_simple::ue_salir()
{
    closeWindow();
}

void w_abm_simple::ue_comprobar_campos() {}

int w_abm_simple::fn_comprobar_campos()
{
    return 1;
}

long w_abm_simple::dw_datos_itemchanged(long, const rt::GridObject &, const QString &)
{
    if (dw_datos->GetColumn() == 1)
        triggerEvent(QStringLiteral("ue_buscar"));
    return 0;
}

long w_abm_simple::dw_datos_dberror(long, const QString &sqlerrtext, const QString &, rt::Buffer, long)
{
    return m_saveErrors.report(sqlerrtext);
}

void w_abm_simple::dw_datos_itemfocuschanged(long, const rt::GridObject &dwo)
{
    const QString ls_nombre_columna = dwo.name;
    const QString estilo = dw_datos->Describe(ls_nombre_columna + QStringLiteral(".Edit.Style"));
    if (ls_old_col.isEmpty()) {
        // the first focus change highlights whatever the column's style
        ls_old_col = ls_nombre_columna;
        ls_old_estilo = estilo;
        dw_datos->Modify(ls_nombre_columna + QStringLiteral(".Background.Color = '") + kHighlight + QStringLiteral("' "));
        return;
    }
    dw_datos->Modify(ls_old_col + QStringLiteral(".Background.Color =  '") + kNormal + QStringLiteral("' "));
    if (estilo == QLatin1String("editmask") || estilo == QLatin1String("edit")) {
        dw_datos->Modify(ls_nombre_columna + QStringLiteral(".Background.Color =  '") + kHighlight
                         + QStringLiteral("' "));
        ls_old_col = ls_nombre_columna;
        ls_old_estilo = estilo;
    }
}
