/*
 * Edits the cities of one country within one zone: open() takes the pair into zonpais, and
 * loading, new rows and saving work on that pair. Loading fills the grid, and the end of that
 * retrieve loads the country's cities into the drop-down list. Both save buttons run save(), which
 * locks the zone, updates the grid and commits; cb_2 also reports the number of rows to the zone
 * form. The window stays open when a save fails.
 */
#include "geography/w_abm_ciudades_zonas.h"

#include <QPushButton>
#include <QStyle>

#include "basewindows/blank_value.h"
#include "basewindows/edit_conflict.h"
#include "globals/colours.h"
#include "basewindows/form_controls.h"
#include "basewindows/maintenance_layout.h"
#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "geography/stored_zone.h"
#include "geography/w_abm_zonas_int.h"
#include "geography/zone_dataobjects.h"
#include "runtime/datastore/datastore.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"

w_abm_ciudades_zonas::w_abm_ciudades_zonas() : rt::Window(Kind::Response)
{
    setWindowTitle(QStringLiteral("Ciudades x Zonas"));
    setWindowIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    setFrameStyle({.titleBar = true, .controlMenu = true});
    setBackColor(colours::kFormGrey);
    setUnitGeometry(0, 0, 1500, 1300);
    setCentered(true);

    globals::addSkinControl(this, QRect(1340, 0, 146, 128));
    cb_3 = formButton(this, QStringLiteral("cb_3"), QStringLiteral("Borrar"));
    cb_2 = formButton(this, QStringLiteral("cb_2"), QStringLiteral("Grabar"));
    cb_1 = formButton(this, QStringLiteral("cb_1"), QStringLiteral("Grabar"));
    // Both save buttons get the same rectangle in resize(); lowered, cb_1 lies under cb_2, which
    // takes the clicks while both are shown.
    cb_1->lower();
    dw_1 = formGrid(this, QStringLiteral("dw_1"));
    dw_1->setDataObject(kDwAbmCiudadZona);
    dw_1->setKeyDownHandler([this](int key, unsigned keyflags) { return dw_1_ue_tecla_pulsada(key, keyflags); });
    dw_1->onRetrieveEnd = [this](long) { retrieveCityList(); };
    // a refused save is told by the window's own "Error de grabacion" box alone
    dw_1->onDbError = [](long, const QString &, const QString &, rt::Buffer, long) { return 1L; };
    applyTabOrder({{dw_1, 10}, {cb_3, 20}, {cb_2, 20}, {cb_1, 20}});

    rt::connectEvent(cb_3, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_3_clicked(); });
    connectStepClick(cb_2, this, [this] { cb_2_clicked(); });
    connectStepClick(cb_1, this, [this] { cb_1_clicked(); });
}

void w_abm_ciudades_zonas::resize(unsigned sizeType, int newWidth, int newHeight)
{
    rt::Window::resize(sizeType, newWidth, newHeight);
    using namespace maintenance_layout;
    rt::setUnitGeometry(dw_1, QRect(kMargin, 140, newWidth - 2 * kMargin, gridsHeight(newHeight) - 140));
    rt::setUnitGeometry(cb_2, buttonFromLeft(0, newHeight));
    rt::setUnitGeometry(cb_1, buttonFromLeft(0, newHeight));
    rt::setUnitGeometry(cb_3, buttonAtRight(newWidth, newHeight));
}

void w_abm_ciudades_zonas::open()
{
    globals::skinBlock(this);
    // With another kind of parameter zonpais keeps its defaults, zone 0 and an empty country.
    if (parm().value().canConvert<st_zona_pais>())
        zonpais = parm().value().value<st_zona_pais>();
    loadCities();
}

void w_abm_ciudades_zonas::loadCities()
{
    dw_1->Retrieve(rt::Value(rt::Decimal(static_cast<long long>(zonpais.zona))), rt::Value(zonpais.pais));
    // An empty grid gets a row to type in; if it stays without a city, save() drops it.
    if (dw_1->RowCount() == 0)
        appendRow();
    dw_1->SetRow(1);
}

void w_abm_ciudades_zonas::retrieveCityList()
{
    // The list's statement needs the country, so it is retrieved here with zonpais.pais, after the
    // connection is set.
    if (rt::DataStore *dwc = dw_1->GetChild(QStringLiteral("ciudad"))) {
        dwc->SetTransObject(sqlcaTransaction());
        dwc->Retrieve(rt::Value(zonpais.pais));
    }
}

void w_abm_ciudades_zonas::appendRow()
{
    // Row 0 means after the last row; zone and country are filled in at once so that the row
    // belongs to the pair being edited.
    const long row = dw_1->InsertRow(0);
    dw_1->SetItem(row, QStringLiteral("zona"), rt::Value(rt::Decimal(static_cast<long long>(zonpais.zona))));
    dw_1->SetItem(row, QStringLiteral("pais"), rt::Value(zonpais.pais));
}

long w_abm_ciudades_zonas::dw_1_ue_tecla_pulsada(int key, unsigned)
{
    if (key == rt::vk::Enter) {
        // Takes the text still being typed into its item before the new row is added.
        dw_1->AcceptText();
        appendRow();
    }
    return 0;
}

void w_abm_ciudades_zonas::cb_3_clicked()
{
    // The row leaves the grid now, but the database only with the next save.
    if (dw_1->GetRow() >= 1)
        dw_1->DeleteRow(dw_1->GetRow());
}

bool w_abm_ciudades_zonas::save(long &stored)
{
    dw_1->AcceptText();
    // a row without a city stores nothing: drop it before the update, and do not count it
    for (long row = dw_1->RowCount(); row >= 1; --row) {
        // Counting down keeps the numbers of the rows still to be checked: deleting row 3 moves
        // row 4 to 3, and that one was checked before.
        if (isBlank(dw_1->GetItemString(row, QStringLiteral("ciudad"))))
            dw_1->DeleteRow(row);
    }
    // Three rows of which one has no city give 2.
    stored = dw_1->RowCount();
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return false;
    // held until the COMMIT: a delete of the zone waits for these rows and takes them too
    if (const auto refusal = stored_zone::lock(*sqlca, QStringLiteral("zonas_int"),
                                               rt::Value(rt::Decimal(static_cast<long long>(zonpais.zona))))) {
        rollbackSave(refusal->text, refusal->dbError);
        return false;
    }
    // The false keeps the rows' change marks until the commit has worked, so after a failure the
    // next save sends them again.
    if (dw_1->Update(true, false) != 1) {
        if (isEditConflict(sqlca->sqlerrtext())) {
            // The step is undone before the user is asked; a reread then drops the grid's unsaved
            // edits and loads what is stored.
            undoSqlcaStep();
            offerRereadAfterEditConflict([this] {
                dw_1->Reset();
                loadCities();
            });
        } else {
            rollbackSave(kSaveErrorText);
        }
        return false;
    }
    if (!commitSave())
        return false;
    dw_1->ResetUpdate();
    return true;
}

void w_abm_ciudades_zonas::cb_2_clicked()
{
    long stored = 0;
    if (!save(stored))
        return;
    // The zone form may not be open; then the count goes nowhere and the save stands all the same.
    if (auto *zoneForm = qobject_cast<w_abm_zonas_int *>(rt::WindowRegistry::find(QStringLiteral("w_abm_zonas_int"))))
        zoneForm->ciudades = static_cast<std::int32_t>(stored);
    closeWindow();
}

void w_abm_ciudades_zonas::cb_1_clicked()
{
    long stored = 0;
    if (save(stored))
        closeWindow();
}
