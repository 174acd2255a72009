#pragma once

#include "runtime/datagrid/datagrid.h"

#include <QMainWindow>

class QLabel;
class QTabWidget;

namespace rt {
class Transaction;
}

namespace gallery {

// A browse grid as the system's windows make theirs: a subclass overriding the legacy events.
// A header click sorts by the column (ascending, then descending), the current row is the one
// highlighted, and the header arrows follow the sort.
class WaybillGrid : public rt::DataGrid
{
    Q_OBJECT

public:
    using rt::DataGrid::DataGrid;

    void addSortArrows();
    void clicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override;
    void rowfocuschanged(long currentrow) override;

signals:
    void waybillChosen(const QString &guia);

private:
    QString m_sort;
};

// The gallery: the waybill grid, the waybill form of the row chosen in it, and the report of
// waybills by customer in print preview.
class GalleryWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit GalleryWindow(rt::Transaction &transaction, QWidget *parent = nullptr);

    // Retrieves the grid; the row count, or -1.
    long load();
    // Saves a picture of each page into `folder`: grilla.png, ficha.png, vista_previa.png.
    bool saveScreenshots(const QString &folder);

private:
    void showWaybill(const QString &guia);

    QTabWidget *m_tabs = nullptr;
    WaybillGrid *m_grid = nullptr;
    rt::DataGrid *m_form = nullptr;
    rt::DataGrid *m_report = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace gallery
