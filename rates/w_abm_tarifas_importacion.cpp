#include "rates/w_abm_tarifas_importacion.h"

#include <QPushButton>

#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "rates/import_rate_dataobjects.h"
#include "rates/rate_form_support.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/sql/transaction.h"
#include "startup/f_captura_error.h"

namespace {

// The zone's rows in the three detail tables, deleted before the zone itself.
const QStringList kDeleteZoneDetails = {
    QStringLiteral("delete from origen_ciudad_importacion where zona = :zona"),
    QStringLiteral("delete from origen_pais_importacion where zona = :zona"),
    QStringLiteral("delete from tarifas_importacion where zona = :zona"),
};

WindowGrid *detailGrid(QWidget *parent, const QString &name, const QString &dataObject, const QRect &at)
{
    auto *grid = new WindowGrid(parent);
    grid->setObjectName(name);
    grid->setDataObject(dataObject);
    // bound after its data object is set, so that its drop-down lists fill
    grid->SetTransObject(sqlcaTransaction());
    grid->onDbError = [](long, const QString &sqlerrtext, const QString &, rt::Buffer, long) {
        f_captura_errorabm(sqlerrtext);
        return 1L;
    };
    rt::setUnitGeometry(grid, at);
    return grid;
}

QPushButton *minusButton(QWidget *parent, const QString &name, int x)
{
    auto *button = new QPushButton(QStringLiteral("-"), parent);
    button->setObjectName(name);
    button->setFont(QFont(QStringLiteral("Arial"), 8));
    rt::setUnitGeometry(button, QRect(x, 1576, 119, 80));
    return button;
}

} // namespace

w_abm_tarifas_importacion::w_abm_tarifas_importacion()
{
    setWindowTitle(QStringLiteral("Tarifas Importaciones"));
    setUnitGeometry(0, 0, 4256, 1928);
    dw_datos->setDataObject(kDwAbmZonasImp);
    dw_detalles->setDataObject(kDwAbmPaisImportacion);
    createOwnControls();
}

void w_abm_tarifas_importacion::createOwnControls()
{
    cb_3->hide();
    dw_detalles2 = detailGrid(this, QStringLiteral("dw_detalles2"), kDwAbmCiudadImport, {1362, 380, 2080, 1180});
    dw_detalles3 = detailGrid(this, QStringLiteral("dw_detalles3"), kDwAbmTarifasImportacion, {3461, 380, 736, 1180});
    cb_6 = minusButton(this, QStringLiteral("cb_6"), 1234);
    cb_7 = minusButton(this, QStringLiteral("cb_7"), 3323);
    cb_8 = minusButton(this, QStringLiteral("cb_8"), 4078);
    const struct
    {
        QPushButton *button;
        WindowGrid *grid;
    } minus[] = {{cb_6, dw_detalles}, {cb_7, dw_detalles2}, {cb_8, dw_detalles3}};
    for (const auto &m : minus) {
        WindowGrid *grid = m.grid;
        rt::connectEvent(m.button, &QPushButton::clicked, this, QStringLiteral("clicked"),
                         [grid] { rate_form::deleteCurrentRow(*grid); });
    }
    for (WindowGrid *grid : {dw_detalles2, dw_detalles3})
        grid->setKeyDownHandler([grid](int key, unsigned) { return rate_form::appendOnEnter(*grid, key); });
    applyTabOrder({{dw_detalles, 10}, {dw_detalles2, 20}, {cb_6, 20}, {cb_7, 30}, {cb_8, 30}, {dw_datos, 60},
                   {dw_detalles3, 70}});
}

void w_abm_tarifas_importacion::resize(unsigned sizeType, int newWidth, int newHeight)
{
    w_abm_doble::resize(sizeType, newWidth, newHeight);
    rt::setUnitGeometry(dw_datos, QRect(69, 60, 1481, 288));
    rt::setUnitGeometry(dw_detalles, QRect(64, 380, 1285, 1180));
    const struct
    {
        QPushButton *button;
        int x;
    } bottom[] = {{cb_1, 2496}, {cb_2, 2930}, {cb_4, 3365}, {cb_5, 3799}};
    for (const auto &b : bottom)
        rt::setUnitGeometry(b.button, QRect(b.x, 1696, 402, 112));
}

void w_abm_tarifas_importacion::resetDetails()
{
    for (WindowGrid *grid : {dw_detalles2, dw_detalles3})
        rate_form::resetToOneEmptyRow(*grid);
}

void w_abm_tarifas_importacion::ue_nuevo()
{
    w_abm_doble::ue_nuevo();
    resetDetails();
}

void w_abm_tarifas_importacion::ue_buscar()
{
    w_abm_doble::ue_buscar();
    readOwnPass();
    dw_datos->SetFocus();
}

void w_abm_tarifas_importacion::readOwnPass()
{
    dw_datos->AcceptText();
    const rt::Value zone = dw_datos->GetItemNumber(1, 1);
    const long zones = dw_datos->Retrieve(zone);
    if (zones < 0) {
        rollbackSqlca();
        showReadError();
        resetDetails();
        return;
    }
    if (zones == 0) {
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
    if (countries > 0)
        commitSqlca();
    for (WindowGrid *grid : {dw_detalles2, dw_detalles3})
        rate_form::retrieveZoneRows(*grid, zone);
    if (countries == 0)
        dw_detalles->InsertRow(0);
}

void w_abm_tarifas_importacion::ue_asigna_clave()
{
    for (WindowGrid *grid : {dw_datos, dw_detalles, dw_detalles2, dw_detalles3})
        grid->AcceptText();
    const rt::Value zone = dw_datos->GetItemNumber(1, 1);
    rate_form::stampZone(*dw_detalles, QStringLiteral("origen_pais_importacion_zona"), zone);
    rate_form::stampZone(*dw_detalles2, QStringLiteral("origen_ciudad_importacion_zona"), zone);
    rate_form::stampZone(*dw_detalles3, QStringLiteral("zona"), zone);
}

void w_abm_tarifas_importacion::ue_grabar()
{
    dw_datos->AcceptText();
    if (dw_datos->RowCount() > 0)
        ue_asigna_clave();
    const rt::Value deleted = rate_form::deletedZone(*dw_datos);
    // a deleted zone takes its countries, cities and prices with it
    if (!deleted.isNull() && !rate_form::deleteZoneDetails(kDeleteZoneDetails, deleted))
        return failSave(kSaveErrorText, sqlcaTransaction()->sqlerrtext());
    if (dw_datos->Update(true, false) != 1)
        return failSave(kSaveErrorText);
    if (deleted.isNull()) {
        for (WindowGrid *grid : {dw_detalles, dw_detalles2, dw_detalles3}) {
            if (grid->Update(true, false) != 1)
                return failSave(kDetailSaveErrorText);
        }
    }
    if (!commitSave())
        return;
    for (WindowGrid *grid : {dw_datos, dw_detalles, dw_detalles2, dw_detalles3})
        grid->ResetUpdate();
    ue_nuevo();
}
