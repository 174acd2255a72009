/*
 * Lets the user choose a country and a city in row 1 of dw_datos and edit that city's localities
 * in dw_detalles. The choice comes from the window's parameter or from typing, and both paths end
 * in ue_buscar, which reads its keys from dw_datos. Codes are given while rows are being added,
 * from the codes already in the grid, whereas country and city are written into the rows only when
 * saving. ue_grabar keeps a strict order: key check, ue_asigna_clave, lock on the country's row,
 * update, commit, and only then the reset of the row states.
 */
#include "geography/w_abm_localidadesint.h"

#include "basewindows/blank_value.h"
#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "geography/locality_dataobjects.h"
#include "runtime/datastore/datastore.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/virtual_keys.h"
#include "globals/globals.h"

namespace {

const QString kPais = QStringLiteral("pais");
const QString kCiudad = QStringLiteral("ciudad");
const QString kLocalidad = QStringLiteral("localidad");
const QString kDescripcion = QStringLiteral("descripcion");

} // namespace

// Splits at the first star: "007*15" gives country "007" and city 15. Whatever follows that star
// must be one whole number, so "007*", "007*x" and "007*1*5" all give the country with a null
// city.
LocalityParameter parseLocalityParameter(const QString &parameter)
{
    const qsizetype star = parameter.indexOf(QLatin1Char('*'));
    if (star < 0)
        return {parameter.trimmed(), rt::Value::null(rt::ValueType::Decimal)};
    bool ok = false;
    // the whole number after the star: cutting it short would open another city
    const long long city = parameter.mid(star + 1).trimmed().toLongLong(&ok);
    return {parameter.left(star).trimmed(), ok ? rt::Value(rt::Decimal(city)) : rt::Value::null(rt::ValueType::Decimal)};
}

w_abm_localidadesint::w_abm_localidadesint()
{
    setWindowTitle(QStringLiteral("Localidades Zevadizoduvov"));
    dw_datos->setDataObject(kDwExtPaisesCiudint);
    dw_detalles->setDataObject(kDwAbmLocalidadesint);
    dw_detalles->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    offerThreeButtons();

    // The country list can be filled at once, but the city list is only bound to the transaction
    // here: its rows depend on a country, which retrieveCities gets later.
    dwc_ciudad = dw_datos->GetChild(kCiudad);
    if (rt::DataStore *countries = dw_datos->GetChild(kPais)) {
        countries->SetTransObject(sqlcaTransaction());
        countries->Retrieve();
    }
    if (dwc_ciudad)
        dwc_ciudad->SetTransObject(sqlcaTransaction());
}

void w_abm_localidadesint::open()
{
    globals::skinBlock(this);
    triggerEvent(QStringLiteral("ue_nuevo"));
    const rt::WindowParm &parameter = parm();
    if (parameter.kind() != rt::WindowParm::Kind::Text || parameter.text().isEmpty())
        return;
    // The city list is retrieved for the country, and both keys are put in row 1 before ue_buscar
    // runs, because the search takes no arguments and reads them from there.
    const LocalityParameter chosen = parseLocalityParameter(parameter.text());
    dw_datos->SetItem(1, kPais, rt::Value(chosen.pais));
    retrieveCities(rt::Value(chosen.pais));
    dw_datos->SetItem(1, kCiudad, chosen.ciudad);
    triggerEvent(QStringLiteral("ue_buscar"));
}

void w_abm_localidadesint::retrieveCities(const rt::Value &pais)
{
    if (!dwc_ciudad)
        return;
    // Emptied first, so that the cities of the previous country do not stay in the list if the
    // retrieve fails.
    dwc_ciudad->Reset();
    dwc_ciudad->Retrieve(pais);
}

long w_abm_localidadesint::dw_datos_itemchanged(long, const rt::GridObject &, const QString &)
{
    // The value just typed has to be in the row before it is read below with GetItemString, and by
    // ue_buscar.
    dw_datos->AcceptText();
    if (dw_datos->GetColumnName().compare(kPais, Qt::CaseInsensitive) == 0) {
        // The old city number belongs to the previous country; left in place, it could point to a
        // different city of the new one.
        dw_datos->SetItem(1, kCiudad, rt::Value::null(rt::ValueType::Decimal));
        retrieveCities(dw_datos->GetItemString(1, kPais));
        dw_datos->SetColumn(kCiudad);
    }
    // Deliberately a separate test that reads the column again: after a country change the current
    // column has been moved to the city, so the search also runs with the null city and the
    // previous city's localities leave the grid.
    if (dw_datos->GetColumnName().compare(kCiudad, Qt::CaseInsensitive) == 0)
        triggerEvent(QStringLiteral("ue_buscar"));
    return 0;
}

void w_abm_localidadesint::ue_buscar()
{
    dw_datos->AcceptText();
    const long found = dw_detalles->Retrieve(dw_datos->GetItemString(1, kPais), dw_datos->GetItemDecimal(1, kCiudad));
    if (found < 0) {
        rollbackSqlca();
        showReadError();
    } else if (found > 0) {
        commitSqlca();
    } else {
        // A city without localities gets one blank row to type in; dw_detalles_getfocus gives it
        // its code.
        dw_detalles->InsertRow(0);
    }
    dw_detalles->SetColumn(kLocalidad);
    dw_detalles->SetFocus();
}

// Scans the live rows and then the deleted ones, skipping null codes. With 1, 2 and 5 in the grid
// and 7 deleted but not saved, the result is 8; with no codes at all it is 1. Gaps are not filled.
long long w_abm_localidadesint::nextLocality() const
{
    long long highest = 0;
    for (const rt::Buffer buffer : {rt::Buffer::Primary, rt::Buffer::Delete}) {
        const long rows = buffer == rt::Buffer::Primary ? dw_detalles->RowCount() : dw_detalles->store().DeletedCount();
        for (long row = 1; row <= rows; ++row) {
            const rt::Value code = dw_detalles->GetItemDecimal(row, kLocalidad, buffer, buffer == rt::Buffer::Delete);
            if (!code.isNull())
                highest = std::max(highest, code.toDecimal().convert_to<long long>());
        }
    }
    return highest + 1;
}

void w_abm_localidadesint::dw_detalles_getfocus()
{
    if (dw_detalles->RowCount() != 1)
        return;
    // only a new row still without a code takes the first one: a stored code is never replaced
    const rt::ItemStatus status = dw_detalles->GetRowStatus(1);
    const bool isNew = status == rt::ItemStatus::New || status == rt::ItemStatus::NewModified;
    if (isNew && dw_detalles->GetItemDecimal(1, kLocalidad).isNull())
        dw_detalles->SetItem(1, kLocalidad, rt::Value(rt::Decimal(nextLocality())));
    // the single row's name is what the user comes to type, stored or new
    dw_detalles->SetColumn(kDescripcion);
}

// Only Enter adds a row. The code is set only when appendAfterFilledRow returns a row number, so a
// refused append changes nothing.
long w_abm_localidadesint::dw_detalles_ue_nuevo_item(int key, unsigned)
{
    dw_detalles->AcceptText();
    if (key != rt::vk::Enter)
        return 0;
    const long long code = nextLocality();
    const long added = appendAfterFilledRow(dw_detalles, kDescripcion,
                                            QStringLiteral("Debe especificar la descripcion de la localidad"));
    if (added > 0)
        dw_detalles->SetItem(added, kLocalidad, rt::Value(rt::Decimal(code)));
    return 0;
}

void w_abm_localidadesint::ue_borrar_item()
{
    removeDetailRow(kDescripcion);
}

void w_abm_localidadesint::cb_1_clicked()
{
    dw_datos->AcceptText();
    dw_detalles->AcceptText();
    triggerEvent(QStringLiteral("ue_grabar"));
}

void w_abm_localidadesint::ue_asigna_clave()
{
    dw_detalles->AcceptText();
    const rt::Value pais = dw_datos->GetItemString(1, kPais);
    const rt::Value ciudad = dw_datos->GetItemDecimal(1, kCiudad);
    // Runs from the last row up, because deleting a row moves the ones below it and an ascending
    // loop would skip some.
    for (long row = dw_detalles->RowCount(); row >= 1; --row) {
        if (dw_detalles->GetItemString(row, kDescripcion).isNull())
            dw_detalles->DeleteRow(row);
    }
    for (long row = 1; row <= dw_detalles->RowCount(); ++row) {
        // Country and city are written only where they differ, so that a stored row already
        // holding them is not marked as modified and updated for nothing.
        if (dw_detalles->GetItemString(row, kPais).toString() != pais.toString())
            dw_detalles->SetItem(row, kPais, pais);
        if (dw_detalles->GetItemDecimal(row, kCiudad).toString() != ciudad.toString())
            dw_detalles->SetItem(row, kCiudad, ciudad);
    }
}

bool w_abm_localidadesint::storedCityStillThere()
{
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return false;
    const rt::Binds city{{kPais, dw_datos->GetItemString(1, kPais)}, {kCiudad, dw_datos->GetItemDecimal(1, kCiudad)}};
    // The country browse deletes a city with its localities once it holds the country's row:
    // held here until this save ends, that delete waits and takes these localities too, and one
    // that went first is seen by the read after the lock.
    rt::Value found = rt::Value::null(rt::ValueType::String);
    sqlca->selectInto(QStringLiteral("select pais from paises where pais = :pais for share"), city, {&found});
    // Runs only if the country was found and locked. Otherwise sqlcode still holds the first
    // select's result, so the two tests below cover both reads.
    if (sqlca->sqlcode() == rt::Transaction::success)
        sqlca->selectInto(QStringLiteral("select pais from ciudades_int where pais = :pais and ciudad = :ciudad"), city,
                          {&found});
    if (sqlca->sqlcode() == rt::Transaction::failure) {
        failSave(kSaveErrorText, sqlca->sqlerrtext());
        return false;
    }
    if (sqlca->sqlcode() == rt::Transaction::notFound) {
        failSave(QStringLiteral("Otro usuario borró esta ciudad mientras estaba abierta; no se grabó nada."));
        return false;
    }
    return true;
}

void w_abm_localidadesint::ue_grabar()
{
    const HeldDbErrors::Hold hold(m_saveErrors);
    dw_datos->AcceptText();
    // localities without a country or a city could never be found again
    if (isBlank(dw_datos->GetItemString(1, kPais)) || dw_datos->GetItemDecimal(1, kCiudad).isNull()) {
        rt::messageBox(QStringLiteral("Error"), QStringLiteral("Debe especificar el pais y la ciudad"));
        dw_datos->SetFocus();
        return;
    }
    // Must come before the row count: it removes the rows without a name, so a grid holding just
    // the blank row counts as empty.
    triggerEvent(QStringLiteral("ue_asigna_clave"));
    if (dw_detalles->RowCount() == 0) {
        showSaveError(kNoDetailText);
        dw_detalles->InsertRow(0);
        return;
    }
    if (!storedCityStillThere())
        return;
    // The second argument keeps the row states as they are. If the update or the commit fails, the
    // rows still count as changed and the next attempt sends them again; ResetUpdate clears the
    // states once the commit has succeeded.
    if (dw_detalles->Update(true, false) != 1)
        return failSave(kDetailSaveErrorText);
    if (!commitSave())
        return; // nothing was stored: the localities stay on screen for another Aceptar
    dw_detalles->ResetUpdate();
    triggerEvent(QStringLiteral("ue_nuevo"));
    triggerEvent(QStringLiteral("ue_salir"));
}
