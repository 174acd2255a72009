#include "geography/w_abm_zonas_int.h"

#include <algorithm>

#include <QPushButton>

#include "basewindows/blank_value.h"
#include "basewindows/form_controls.h"
#include "basewindows/key_column.h"
#include "basewindows/maintenance_layout.h"
#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "geography/stored_zone.h"
#include "geography/zone_dataobjects.h"
#include "geography/zone_number.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "startup/f_captura_error.h"

namespace {

const QString kCitiesWindow = QStringLiteral("w_abm_ciudades_zonas");

rt::Value zoneBind(std::int64_t zone)
{
    return rt::Value(rt::Decimal(static_cast<long long>(zone)));
}

std::int64_t wholeNumber(const rt::Value &value)
{
    return value.isNull() ? 0 : value.toDecimal().convert_to<long long>();
}

// Removes, from the last row up, the rows whose column is null.
void dropRowsWithout(WindowGrid *grid, const QString &column)
{
    for (long row = grid->RowCount(); row >= 1; --row) {
        if (grid->GetItemString(row, column).isNull() && grid->GetItemDecimal(row, column).isNull())
            grid->DeleteRow(row);
    }
}

// The first row that holds an amount but no shipment type, or 0.
long tariffRowWithoutType(WindowGrid *grid)
{
    static const QString amounts[] = {QStringLiteral("peso_base"), QStringLiteral("peso_fraccion"),
                                      QStringLiteral("monto_base"), QStringLiteral("monto_fraccion")};
    for (long row = 1; row <= grid->RowCount(); ++row) {
        if (!grid->GetItemDecimal(row, QStringLiteral("tipo")).isNull())
            continue;
        for (const QString &amount : amounts) {
            if (!grid->GetItemDecimal(row, amount).isNull())
                return row;
        }
    }
    return 0;
}

long rowOfCountry(WindowGrid *grid, const QString &pais)
{
    for (long row = 1; row <= grid->RowCount(); ++row) {
        if (grid->GetItemString(row, QStringLiteral("pais")).toString() == pais)
            return row;
    }
    return 0;
}

} // namespace

w_abm_zonas_int::w_abm_zonas_int()
{
    setWindowTitle(QStringLiteral("Zonas"));
    dw_datos->setDataObject(kDwAbmZonasInt);
    dw_detalles->setDataObject(kDwAbmPaisesXZonas);
    createOwnControls();
    // bound again now that they have their data objects, so that their drop-down lists fill
    // for a new zone too, before any retrieve
    for (WindowGrid *grid : {dw_datos, dw_detalles, dw_1})
        grid->SetTransObject(sqlcaTransaction());
}

void w_abm_zonas_int::createOwnControls()
{
    cb_2->hide();
    cb_4->hide();

    dw_1 = formGrid(this, QStringLiteral("dw_1"));
    dw_1->setFrameShape(QFrame::NoFrame);
    dw_1->setDataObject(kDwAbmZonasDetalles);
    dw_1->setKeyDownHandler([this](int key, unsigned keyflags) { return dw_1_ue_tecla_pulsada(key, keyflags); });
    dw_1->onDbError = [this](long, const QString &sqlerrtext, const QString &, rt::Buffer, long) {
        return m_saveErrors.report(sqlerrtext);
    };

    cb_6 = formButton(this, QStringLiteral("cb_6"), QStringLiteral("Eliminar Item"));

    applyTabOrder({{dw_datos, 10}, {dw_detalles, 20}, {cb_1, 30}, {dw_1, 30}, {cb_3, 40}, {cb_5, 50}, {cb_6, 60},
                   {ole_skin, 0}});

    rt::connectEvent(cb_6, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_6_clicked(); });
    placeControls();
}

void w_abm_zonas_int::placeControls()
{
    // The ancestor's window and button row: the zone over the tariff on the left, the countries
    // on the right; Aceptar (where the ancestor has it) and Cerrar at the left of the row, an
    // Eliminar Item under the right end of each detail grid.
    using namespace maintenance_layout;
    constexpr int leftWidth = 2200;
    constexpr int zoneHeight = 300;
    constexpr int gridsBottom = formGridsBottom(kMasterDetailWindow.height());
    constexpr int tariffTop = kMargin + zoneHeight + kGridGap;
    constexpr int countriesLeft = kMargin + leftWidth + kGridGap;
    constexpr int countriesWidth = formRight(kMasterDetailWindow.width()) - countriesLeft;
    rt::setUnitGeometry(dw_datos, QRect(kMargin, kMargin, leftWidth, zoneHeight));
    rt::setUnitGeometry(dw_1, QRect(kMargin, tariffTop, leftWidth, gridsBottom - tariffTop));
    rt::setUnitGeometry(dw_detalles, QRect(countriesLeft, kMargin, countriesWidth, gridsBottom - kMargin));
    const QRect aceptar = rt::unitGeometry(cb_1);
    rt::setUnitGeometry(cb_5, aceptar.translated(kFormButton.width() + kButtonGap, 0));
    const int rowTop = aceptar.y();
    rt::setUnitGeometry(cb_6, QRect(QPoint(kMargin + leftWidth - kFormButton.width(), rowTop), kFormButton));
    rt::setUnitGeometry(cb_3, QRect(QPoint(countriesLeft + countriesWidth - kFormButton.width(), rowTop), kFormButton));
}

void w_abm_zonas_int::open()
{
    globals::skinBlock(this);
    ue_nuevo();
    const double zone = parm().number();
    if (parm().isNone() || zone == 0)
        return;
    dw_datos->SetItem(1, 1, zoneBind(static_cast<std::int64_t>(zone)));
    ue_buscar();
    dw_datos->SetColumn(1);
    dw_datos->SetFocus();
}

void w_abm_zonas_int::ue_buscar()
{
    dw_datos->AcceptText();
    const rt::Value key = keyColumnValue(*dw_datos);
    const long zones = dw_datos->Retrieve(key);
    if (zones > 0) {
        if (dw_detalles->Retrieve(key) == 0)
            dw_detalles->InsertRow(0);
        const long tariffs = dw_1->Retrieve(key);
        if (tariffs < 0) {
            rollbackSqlca();
            showReadError();
        } else if (tariffs > 0) {
            commitSqlca();
        } else {
            dw_1->InsertRow(0);
        }
    } else if (zones == 0) {
        ue_nuevo();
        dw_datos->SetItem(1, 1, key);
    } else {
        rollbackSqlca();
        showReadError();
    }
    dw_datos->SetFocus();
}

long w_abm_zonas_int::dw_datos_itemchanged(long row, const rt::GridObject &dwo, const QString &data)
{
    // a refused number is told once, by its box: the field goes back to the zone it held
    if (dwo.name == QLatin1String("zona") && !zoneNumberAccepted(data))
        return 2;
    return w_abm_doble::dw_datos_itemchanged(row, dwo, data);
}

void w_abm_zonas_int::ue_nuevo()
{
    w_abm_doble::ue_nuevo();
    m_numberedHere = false;
    dw_1->Reset();
    dw_1->InsertRow(0);
}

bool w_abm_zonas_int::numberNewZone()
{
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return false;
    // Another user numbering a new zone waits here until this save ends, so both never take
    // the same number; the lock goes with the COMMIT or ROLLBACK.
    sqlca->execute(QStringLiteral("select pg_advisory_xact_lock ( hashtext ( 'zonas_int.zona' ) )"));
    if (sqlca->sqlcode() == -1)
        return false;
    rt::Value max = rt::Value::null(rt::ValueType::Decimal);
    sqlca->selectInto(QStringLiteral("select max ( zona ) from zonas_int "), {}, {&max});
    // a failed read must not number the zone 1 over an existing one
    if (sqlca->sqlcode() == -1)
        return false;
    const std::int64_t highest = wholeNumber(max);
    dw_datos->SetItem(1, 1, zoneBind(highest >= 1 ? highest + 1 : 1));
    m_numberedHere = true;
    return true;
}

bool w_abm_zonas_int::zoneNotStoredYet() const
{
    const rt::ItemStatus status = dw_datos->GetRowStatus(1);
    return status == rt::ItemStatus::New || status == rt::ItemStatus::NewModified;
}

bool w_abm_zonas_int::storedZoneStillThere()
{
    if (zoneNotStoredYet())
        return true;
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return false;
    // saving would store countries and tariff rows of a zone that no longer exists
    const auto refusal =
        stored_zone::lock(*sqlca, QStringLiteral("zonas_int"), zoneBind(wholeNumber(dw_datos->GetItemDecimal(1, 1))));
    if (refusal)
        failSave(refusal->text, refusal->dbError);
    return !refusal;
}

void w_abm_zonas_int::ue_asigna_clave()
{
    // A number this form gave is taken afresh at every attempt: after a failed save another
    // user may have stored a zone under it. A number the user typed stays.
    const bool renumber = zoneNotStoredYet() && (m_numberedHere || wholeNumber(dw_datos->GetItemDecimal(1, 1)) == 0);
    m_keyAssigned = !renumber || numberNewZone();
    if (!m_keyAssigned)
        return;
    dw_datos->SetFocus();
    dw_detalles->AcceptText();
    dw_1->AcceptText();
    dropRowsWithout(dw_detalles, QStringLiteral("pais"));
    dropRowsWithout(dw_1, QStringLiteral("tipo"));
    const rt::Value zone = zoneBind(wholeNumber(dw_datos->GetItemDecimal(1, 1)));
    for (long row = 1; row <= dw_detalles->RowCount(); ++row)
        dw_detalles->SetItem(row, QStringLiteral("zona"), zone);
    for (long row = 1; row <= dw_1->RowCount(); ++row)
        dw_1->SetItem(row, QStringLiteral("zona"), zone);
}

bool w_abm_zonas_int::tariffRowsComplete()
{
    dw_1->AcceptText();
    const long row = tariffRowWithoutType(dw_1);
    if (row == 0)
        return true;
    // an amount without its type would be dropped with the empty rows: the user completes it
    rt::messageBox(QStringLiteral("Error"),
                   QStringLiteral("Debe especificar el tipo de envio de la fila %1 de la tarifa").arg(row));
    dw_1->ScrollToRow(row);
    dw_1->SetRow(row);
    dw_1->SetColumn(QStringLiteral("tipo"));
    dw_1->SetFocus();
    return false;
}

void w_abm_zonas_int::ue_grabar()
{
    const HeldDbErrors::Hold hold(m_saveErrors);
    m_saved = false;
    dw_datos->AcceptText();
    if (!tariffRowsComplete())
        return;
    if (dw_datos->RowCount() > 0) {
        ue_asigna_clave();
        if (!m_keyAssigned) {
            const rt::Transaction *sqlca = sqlcaTransaction();
            return failSave(kSaveErrorText, sqlca ? sqlca->sqlerrtext() : QString());
        }
        if (!storedZoneStillThere())
            return;
    }
    if (dw_datos->Update(true, false) != 1)
        return failSave(kSaveErrorText);
    if (dw_detalles->Update(true, false) != 1 || dw_1->Update(true, false) != 1)
        return failSave(kDetailSaveErrorText);
    if (!commitSave())
        return; // nothing was stored: the rows keep their changes for the next Aceptar
    dw_datos->ResetUpdate();
    dw_detalles->ResetUpdate();
    dw_1->ResetUpdate();
    m_saved = true;
}

void w_abm_zonas_int::ue_borrar_item()
{
    removeDetailRow(QStringLiteral("pais"));
}

void w_abm_zonas_int::cb_6_clicked()
{
    // the tariff grid's own removal: the row leaves the table at the next save
    const long row = dw_1->GetRow();
    if (row < 1)
        return;
    dw_1->DeleteRow(row);
    if (dw_1->RowCount() == 0)
        dw_1->InsertRow(0);
    dw_1->SetRow(std::min(row, dw_1->RowCount()));
    dw_1->SetColumn(QStringLiteral("tipo"));
    dw_1->SetFocus();
}

void w_abm_zonas_int::cb_1_clicked()
{
    // a zone number refused as Aceptar takes it saves nothing: the user sees the zone again
    if (dw_datos->AcceptText() != 1)
        return;
    dw_detalles->AcceptText();
    if (isBlank(dw_datos->GetItemString(1, QStringLiteral("descripcion")))) {
        rt::messageBox(QStringLiteral("Error"), QStringLiteral("La descripcion de la zona no puede ser nula"));
        dw_datos->SetColumn(QStringLiteral("descripcion"));
        dw_datos->SetFocus();
        return;
    }
    triggerEvent(QStringLiteral("ue_grabar"));
}

long w_abm_zonas_int::dw_detalles_ue_nuevo_item(int key, unsigned)
{
    dw_detalles->AcceptText();
    if (key == rt::vk::Enter)
        appendAfterFilledRow(dw_detalles, QStringLiteral("pais"), QStringLiteral("Debe especificar el pais"));
    return 0;
}

long w_abm_zonas_int::dw_1_ue_tecla_pulsada(int key, unsigned)
{
    dw_1->AcceptText();
    if (key == rt::vk::Enter)
        appendAfterFilledRow(dw_1, QStringLiteral("tipo"), QStringLiteral("Debe especificar el tipo de envio"));
    return 0;
}

void w_abm_zonas_int::dw_detalles_buttonclicked(long row, long, const rt::GridObject &dwo)
{
    if (dwo.name != QLatin1String("b_1"))
        return;
    // the clicked row, not whichever row had the focus
    if (row >= 1)
        dw_detalles->SetRow(row);
    wf_abrir_ciudades();
}

void w_abm_zonas_int::wf_abrir_ciudades()
{
    const long row = dw_detalles->GetRow();
    if (row < 1)
        return;
    const rt::Value country = dw_detalles->GetItemString(row, QStringLiteral("pais"));
    if (country.isNull())
        return;   // no country to narrow to cities yet
    const QString pais = country.toString();
    const rt::Value resto = dw_detalles->GetItemString(row, QStringLiteral("resto"));
    dw_detalles->SetItem(row, QStringLiteral("resto"), rt::Value(QStringLiteral("N")));
    triggerEvent(QStringLiteral("ue_grabar"));
    if (!m_saved) {
        // the save told the user; the cities need a stored zone, and the row stays as it was
        if (const long again = rowOfCountry(dw_detalles, pais); again >= 1)
            dw_detalles->SetItem(again, QStringLiteral("resto"), resto);
        return;
    }
    // the save dropped empty rows: find the country again
    const long saved = rowOfCountry(dw_detalles, pais);
    zonpais.zona = wholeNumber(dw_detalles->GetItemDecimal(saved, QStringLiteral("zona")));
    zonpais.pais = pais;
    const rt::OpenResult opened =
        rt::WindowRegistry::openResponse(kCitiesWindow, this, rt::WindowParm::fromValue(QVariant::fromValue(zonpais)));
    if (!opened.ok() && !opened.message.isEmpty())
        rt::messageBox(QStringLiteral("Atención"), opened.message, rt::MessageIcon::Exclamation);

    rt::Transaction *sqlca = sqlcaTransaction();
    rt::Value cities = rt::Value::null(rt::ValueType::Decimal);
    if (sqlca) {
        sqlca->selectInto(QStringLiteral("select count(*) from ciudades_x_zonas where zona = :zona and pais = :pais"),
                          {{QStringLiteral("zona"), zoneBind(zonpais.zona)}, {QStringLiteral("pais"), rt::Value(pais)}},
                          {&cities});
        if (sqlca->sqlcode() == -1) {
            const QString error = sqlca->sqlerrtext();
            sqlca->rollback();
            f_captura_errorabm(error);
            return;
        }
        sqlca->commit();
    }
    // with no city stored for it the whole country belongs to the zone again, from the next save
    const long after = rowOfCountry(dw_detalles, pais);
    if (after >= 1 && wholeNumber(cities) == 0)
        dw_detalles->SetItem(after, QStringLiteral("resto"), rt::Value(QStringLiteral("S")));
}
