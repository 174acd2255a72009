/*
 * Runs a form that edits one zone with its countries and any further detail grids as a unit. A
 * search reads the zone row first, then the countries and the added grids by the same number; an
 * unknown number starts a new zone that keeps it. A save locks the stored zone, writes the zone
 * before its details, or deletes the details before the zone, and commits once at the end. The
 * grids added through addDetailGrid are held in one list that reading, resetting and saving walk
 * in the order added, and the hooks let a derived form add its own lists, starting rows and
 * checks.
 */
#include "rates/rate_zone_form.h"

#include <QPushButton>

#include "basewindows/maintenance_layout.h"
#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "geography/stored_zone.h"
#include "geography/zone_number.h"
#include "rates/rate_form_support.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/desktop_font.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"

RateZoneForm::RateZoneForm(QString zoneTable, QStringList deleteZoneDetails)
    : m_zoneTable(std::move(zoneTable)), m_deleteZoneDetails(std::move(deleteZoneDetails))
{
    cb_3->hide();
    rt::setUnitGeometry(cb_3, QRect(891, 1908, 402, 112));
    rt::setUnitGeometry(ole_skin, QRect(0, 1880, 146, 128));
}

WindowGrid *RateZoneForm::addDetailGrid(const QString &name, const QString &dataObject, const QRect &at)
{
    // The form is the grid's Qt parent and deletes it, so m_moreDetails holds plain pointers
    // without owning them.
    auto *grid = new WindowGrid(this);
    grid->setObjectName(name);
    grid->setDataObject(dataObject);
    // bound after its data object is set, so that its drop-down lists fill
    grid->SetTransObject(sqlcaTransaction());
    // held and told as the zone's and its countries' are: another user's change with the one
    // box that offers to read the zone again
    grid->onDbError = [this](long, const QString &sqlerrtext, const QString &, rt::Buffer, long) {
        return m_saveErrors.report(sqlerrtext);
    };
    rt::setUnitGeometry(grid, at);
    // From here on the grid takes part in reading, resetting and saving; a grid created without
    // this call would be left out of all three.
    m_moreDetails.append(grid);
    return grid;
}

QPushButton *RateZoneForm::rowButton(const QString &name, const QString &text, int x, int y)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setFont(rt::desktopFont(QStringLiteral("Arial"), 8));
    rt::setUnitGeometry(button, QRect(x, y, 119, 80));
    return button;
}

void RateZoneForm::connectRowButtons(QPushButton *add, QPushButton *remove, WindowGrid *grid)
{
    if (add)
        rt::connectEvent(add, &QPushButton::clicked, this, QStringLiteral("clicked"),
                         [grid] { rate_form::appendRow(*grid); });
    if (remove)
        rt::connectEvent(remove, &QPushButton::clicked, this, QStringLiteral("clicked"),
                         [grid] { rate_form::deleteCurrentRow(*grid); });
    if (grid != dw_detalles)   // the country grid's Enter is the ancestor's
        grid->setKeyDownHandler([grid](int key, unsigned) { return rate_form::appendOnEnter(*grid, key); });
}

void RateZoneForm::placeBottomButtons(int aceptarX, int eliminarX, int nuevoX, int salirX)
{
    const struct
    {
        QPushButton *button;
        int x;
    } bottom[] = {{cb_1, aceptarX}, {cb_2, eliminarX}, {cb_4, nuevoX}, {cb_5, salirX}};
    for (const auto &b : bottom)
        rt::setUnitGeometry(b.button, QRect(QPoint(b.x, 1696), maintenance_layout::kFormButton));
}

QList<WindowGrid *> RateZoneForm::details() const
{
    return QList<WindowGrid *>{dw_detalles} + m_moreDetails;
}

void RateZoneForm::resetDetails()
{
    // Covers the added grids only; dw_detalles is reset separately where that is needed.
    for (WindowGrid *grid : m_moreDetails)
        rate_form::resetToOneEmptyRow(*grid);
}

void RateZoneForm::ue_nuevo()
{
    w_abm_doble::ue_nuevo();
    reloadLists();
    resetDetails();
}

long RateZoneForm::dw_datos_itemchanged(long row, const rt::GridObject &dwo, const QString &data)
{
    // Returning 1 refuses the value before the ancestor's handler sees it.
    if (dwo.name == QLatin1String("zona") && !zoneNumberAccepted(data))
        return 1;
    return w_abm_doble::dw_datos_itemchanged(row, dwo, data);
}

void RateZoneForm::ue_buscar()
{
    w_abm_doble::ue_buscar();
    readOwnPass();
    dw_datos->SetFocus();
}

void RateZoneForm::startZoneWithoutCountries()
{
    dw_detalles->InsertRow(0);
}

void RateZoneForm::readOwnPass()
{
    dw_datos->AcceptText();
    // Copied before the retrieve, which replaces the row the number was typed in.
    const rt::Value zone = dw_datos->GetItemNumber(1, 1);
    const long zones = dw_datos->Retrieve(zone);
    if (zones < 0) {
        rollbackSqlca();
        showReadError();
        resetDetails();
        return;
    }
    if (zones == 0) {
        // ue_nuevo clears the form, so the typed number is put back afterwards and the user goes
        // on with a new zone under it.
        ue_nuevo();
        dw_datos->SetItem(1, 1, zone);
        return;
    }
    const long countries = dw_detalles->Retrieve(zone);
    if (countries < 0) {
        rollbackSqlca();
        showReadError();
        // the zone shown before must not leave its rows under this zone's number
        rate_form::resetToOneEmptyRow(*dw_detalles);
        resetDetails();
        return;
    }
    if (countries > 0) {
        commitSqlca();
        reloadLists();
    }
    for (WindowGrid *grid : m_moreDetails)
        rate_form::retrieveZoneRows(*grid, zone);
    // Called after the added grids are read, so that rows an override puts into them are not
    // replaced by that reading.
    if (countries == 0)
        startZoneWithoutCountries();
}

bool RateZoneForm::storedZoneStillThere()
{
    const rt::ItemStatus status = dw_datos->GetRowStatus(1);
    // A new zone has no stored row to lock, and an empty form has no zone at all, so neither can
    // have been removed by another user.
    if (dw_datos->RowCount() < 1 || status == rt::ItemStatus::New || status == rt::ItemStatus::NewModified)
        return true;
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return false;
    return zoneHeld(*sqlca, dw_datos->GetItemNumber(1, 1));
}

bool RateZoneForm::zoneHeld(rt::Transaction &sqlca, const rt::Value &zone)
{
    const auto refusal = stored_zone::lock(sqlca, m_zoneTable, zone);
    if (refusal)
        failSave(refusal->text, refusal->dbError);
    return !refusal;
}

void RateZoneForm::ue_grabar()
{
    // Database errors raised by the grids are held in m_saveErrors while this object lives, that
    // is, until the save returns by any path.
    const HeldDbErrors::Hold hold(m_saveErrors);
    // Takes in the text still being edited; otherwise the checks and the update would work with
    // the old value.
    dw_datos->AcceptText();
    if (dw_datos->RowCount() > 0)
        ue_asigna_clave();
    if (!checkBeforeSave())
        return;
    // Null means no zone was deleted. This value chooses between the two paths below: save the
    // zone with its details, or remove both.
    const rt::Value deleted = rate_form::deletedZone(*dw_datos);
    if (deleted.isNull() && !storedZoneStillThere())
        return;
    // a zone deleted is held first too: another user's save of it ends before its rows go, and
    // the rows that save added go with them
    if (!deleted.isNull() && (!sqlcaTransaction() || !zoneHeld(*sqlcaTransaction(), deleted)))
        return;
    // The details go by statement and not through the grids, so rows that were never read into the
    // form are deleted too.
    if (!deleted.isNull() && !rate_form::deleteZoneDetails(m_deleteZoneDetails, deleted))
        return failSave(kSaveErrorText, sqlcaTransaction()->sqlerrtext());
    // The false keeps the rows' change marks. If a later grid or the commit fails, the form still
    // knows what to write on the next attempt.
    if (dw_datos->Update(true, false) != 1)
        return failSave(kSaveErrorText);
    // After a deletion the grids are not written: their rows may still be shown, and updating them
    // could store details for a zone that is gone.
    if (deleted.isNull()) {
        for (WindowGrid *grid : details()) {
            if (grid->Update(true, false) != 1)
                return failSave(kDetailSaveErrorText);
        }
    }
    if (!commitSave())
        return;
    // Only now are the changes stored for good, so the marks can be cleared; doing it before the
    // commit would lose them on a failure.
    dw_datos->ResetUpdate();
    for (WindowGrid *grid : details())
        grid->ResetUpdate();
    ue_nuevo();
}
