#pragma once

#include <QList>
#include <QStringList>

#include "basewindows/w_abm_doble.h"

namespace rt {
class Transaction;
}

// What the export and import rate forms do alike: one zone (dw_datos) over its countries
// (dw_detalles) and the further detail grids the form adds, read together by the zone's number,
// started empty for a new zone and saved whole in one transaction. A deleted zone takes its rows
// in the detail tables with it. Each form tells what it has more through the hooks below.
class RateZoneForm : public w_abm_doble
{
    Q_OBJECT
public:
    void ue_buscar() override;
    void ue_nuevo() override;
    void ue_grabar() override;

protected:
    // `zoneTable`: the table of the zones; `deleteZoneDetails`: the statements (with :zona bound)
    // that empty the zone's detail tables.
    RateZoneForm(QString zoneTable, QStringList deleteZoneDetails);

    // A detail grid under dw_detalles, read, reset and saved with the zone in the order added.
    WindowGrid *addDetailGrid(const QString &name, const QString &dataObject, const QRect &at);
    // A small "+" or "-" button under a detail grid.
    QPushButton *rowButton(const QString &name, const QString &text, int x, int y);
    // "+" and "-" buttons of a grid (either may be null); Enter in the grid appends a row.
    void connectRowButtons(QPushButton *add, QPushButton *remove, WindowGrid *grid);
    // The bottom buttons Aceptar, Eliminar, Cancelar and Cerrar at their places along the bottom edge.
    void placeBottomButtons(int aceptarX, int eliminarX, int nuevoX, int salirX);
    // A typed zone that cannot be a zone number is refused before it is looked up.
    long dw_datos_itemchanged(long row, const rt::GridObject &dwo, const QString &data) override;

    // dw_detalles and the grids added, in the order they are saved.
    QList<WindowGrid *> details() const;

    // Drop-down lists that follow the zone read or started; none by default.
    virtual void reloadLists() {}
    // Rows a zone without countries starts with; by default one empty country row.
    virtual void startZoneWithoutCountries();
    // A check of what was typed before anything is written; false when it stopped the save.
    virtual bool checkBeforeSave() { return true; }

private:
    void readOwnPass();
    // False, after saying why, when the zone read into the form is gone or cannot be locked.
    bool storedZoneStillThere();
    // Locks `zone`'s row until the save ends; false, after saying why, when it is gone or held
    // longer than the lock wait.
    bool zoneHeld(rt::Transaction &sqlca, const rt::Value &zone);
    void resetDetails();

    QString m_zoneTable;
    QStringList m_deleteZoneDetails;
    QList<WindowGrid *> m_moreDetails;
};
