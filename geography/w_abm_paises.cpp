#include "geography/w_abm_paises.h"

#include <QPushButton>

#include "basewindows/blank_value.h"
#include "basewindows/maintenance_layout.h"
#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "geography/country_dataobjects.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/virtual_keys.h"
#include "globals/globals.h"

namespace {

constexpr int kCodeLength = 3;
constexpr QSize kWindow(1710, 1164);
constexpr int kMasterHeight = 300;

void showError(const QString &text)
{
    rt::messageBox(QStringLiteral("Error"), text);
}

bool isNewRow(WindowGrid *grid, long row)
{
    const rt::ItemStatus status = grid->GetRowStatus(row);
    return status == rt::ItemStatus::New || status == rt::ItemStatus::NewModified;
}

} // namespace

QString paddedCountryCode(const QString &code)
{
    if (code.size() >= kCodeLength)
        return code;
    return QString(kCodeLength - code.size(), QLatin1Char('0')) + code;
}

w_abm_paises::w_abm_paises()
{
    setWindowTitle(QStringLiteral("Paises - Ciudades"));
    setUnitGeometry(0, 0, kWindow.width(), kWindow.height());
    dw_datos->setDataObject(kDwAbmPaises);
    dw_detalles->setDataObject(kDwAbmCiudadesInt);
    dw_detalles->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    offerThreeButtons();
    placeControls();
}

void w_abm_paises::placeControls()
{
    // the country over its cities, one width; Aceptar, Eliminar Item and Cerrar at the left, in
    // the middle and at the right of the row
    using namespace maintenance_layout;
    const int width = formRight(kWindow.width()) - kMargin;
    rt::setUnitGeometry(dw_datos, QRect(kMargin, kMargin, width, kMasterHeight));
    const int citiesTop = kMargin + kMasterHeight + kGridGap;
    rt::setUnitGeometry(dw_detalles, QRect(kMargin, citiesTop, width, formGridsBottom(kWindow.height()) - citiesTop));
    const QRect right = formButtonFromRight(0, kWindow);
    rt::setUnitGeometry(cb_1, formButtonAt(kMargin, kWindow.height()));
    rt::setUnitGeometry(cb_3, formButtonAt((kMargin + right.x()) / 2, kWindow.height()));
    rt::setUnitGeometry(cb_5, right);
}

void w_abm_paises::open()
{
    globals::skinBlock(this);
    triggerEvent(QStringLiteral("ue_nuevo"));
    const rt::WindowParm &parameter = parm();
    if (parameter.kind() != rt::WindowParm::Kind::Text || parameter.text().isEmpty())
        return;
    dw_datos->SetItem(1, 1, rt::Value(parameter.text()));
    triggerEvent(QStringLiteral("ue_buscar"));
    dw_datos->SetColumn(1);
    dw_datos->SetFocus();
}

long w_abm_paises::dw_datos_itemchanged(long, const rt::GridObject &, const QString &data)
{
    if (dw_datos->GetColumn() != 1)
        return 0;
    // The code is completed before the look-up, so typing "7" finds the stored "007".
    dw_datos->AcceptText();
    dw_datos->SetItem(1, 1, rt::Value(paddedCountryCode(data)));
    triggerEvent(QStringLiteral("ue_buscar"));
    return 0;
}

void w_abm_paises::dw_datos_itemfocuschanged(long, const rt::GridObject &)
{
    if (dw_datos->GetColumn() <= 1 || !isBlank(dw_datos->GetItemString(1, 1)))
        return;
    showError(QStringLiteral("El codigo de pais no puede ser nulo"));
    dw_datos->SetColumn(1);
    dw_datos->SetFocus();
}

void w_abm_paises::dw_detalles_getfocus()
{
    // a name still in the master's editor counts: a click straight into the cities accepts it
    dw_datos->AcceptText();
    if (dw_datos->RowCount() < 1 || !isBlank(dw_datos->GetItemString(1, 2)))
        return;
    showError(QStringLiteral("La descripcion no puede ser nula"));
    dw_datos->SetColumn(2);
    dw_datos->SetFocus();
}

long w_abm_paises::dw_detalles_ue_nuevo_item(int key, unsigned)
{
    if (key != rt::vk::Enter)
        return 0;
    dw_detalles->AcceptText();
    appendAfterFilledRow(dw_detalles, QStringLiteral("descripcion"),
                         QStringLiteral("Debe especificar la descripcion de la ciudad"));
    return 0;
}

void w_abm_paises::ue_borrar_item()
{
    removeDetailRow(QStringLiteral("descripcion"));
}

void w_abm_paises::cb_1_clicked()
{
    dw_datos->AcceptText();
    dw_detalles->AcceptText();
    if (dw_datos->RowCount() < 1 || dw_datos->GetItemString(1, QStringLiteral("descripcion")).isNull()) {
        showError(QStringLiteral("Debe especificar la descripcion del departamentos"));
        dw_datos->SetColumn(QStringLiteral("descripcion"));
        dw_datos->SetFocus();
        return;
    }
    triggerEvent(QStringLiteral("ue_grabar"));
}

void w_abm_paises::ue_grabar()
{
    const HeldDbErrors::Hold hold(m_saveErrors);
    dw_datos->AcceptText();
    m_numberingFailed = false;
    if (dw_datos->RowCount() > 0)
        triggerEvent(QStringLiteral("ue_asigna_clave"));
    if (dw_detalles->RowCount() == 0) {
        showSaveError(kNoDetailText);
        dw_detalles->InsertRow(0);
        return;
    }
    if (m_numberingFailed) {
        // the database's reason too, as for a refused write
        const rt::Transaction *sqlca = sqlcaTransaction();
        return failSave(kSaveErrorText, sqlca ? sqlca->sqlerrtext() : QString());
    }
    if (dw_datos->Update(true, false) != 1)
        return failSave(kSaveErrorText);
    if (dw_detalles->Update(true, false) != 1)
        return failSave(kDetailSaveErrorText);
    if (!commitSave())
        return;
    dw_datos->ResetUpdate();
    dw_detalles->ResetUpdate();
    triggerEvent(QStringLiteral("ue_nuevo"));
    triggerEvent(QStringLiteral("ue_salir"));
}

void w_abm_paises::ue_asigna_clave()
{
    dw_datos->SetFocus();
    dw_detalles->AcceptText();
    // Unnamed new rows go first: they would only take numbers. A stored city without a name
    // stays: the user did not ask to remove it.
    for (long row = dw_detalles->RowCount(); row >= 1; --row) {
        if (isNewRow(dw_detalles, row) && dw_detalles->GetItemString(row, QStringLiteral("descripcion")).isNull())
            dw_detalles->DeleteRow(row);
    }
    if (dw_detalles->RowCount() == 0)
        return;
    m_numberingFailed = !numberNewCities();
    const rt::Value pais = dw_datos->GetItemString(1, 1);
    for (long row = 1; row <= dw_detalles->RowCount(); ++row) {
        if (dw_detalles->GetItemString(row, QStringLiteral("pais")).toString() != pais.toString())
            dw_detalles->SetItem(row, QStringLiteral("pais"), pais);
    }
}

bool w_abm_paises::numberNewCities()
{
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return false;
    const rt::Binds country{{QStringLiteral("pais"), dw_datos->GetItemString(1, 1)}};
    // Another user saving cities of this country waits here until this save ends, so two saves
    // never read the same highest number. A new country has no row to lock yet: a second user
    // adding it too is stopped by its key.
    sqlca->execute(QStringLiteral("select pais from paises where pais = :pais for update"), country);
    if (sqlca->sqlcode() == -1)
        return false;
    // A position in the grid would repeat a number still stored after a delete; the highest
    // stored number, read now, cannot.
    rt::Value highest = rt::Value::null(rt::ValueType::Decimal);
    sqlca->selectInto(QStringLiteral("select max ( ciudad ) from ciudades_int where pais = :pais"), country, {&highest});
    if (sqlca->sqlcode() == -1)
        return false;
    long long next = highest.isNull() ? 1 : highest.toDecimal().convert_to<long long>() + 1;
    // Rows not stored yet are numbered afresh at every attempt: numbers of a failed attempt may
    // have been taken since.
    for (long row = 1; row <= dw_detalles->RowCount(); ++row) {
        if (isNewRow(dw_detalles, row))
            dw_detalles->SetItem(row, QStringLiteral("ciudad"), rt::Value(rt::Decimal(next++)));
    }
    return true;
}
