#pragma once

#include <memory>

#include <QStringList>

#include "grid/u_base_datagrid.h"
#include "runtime/window/window.h"
#include "support/database.h"
#include "support/window_driver.h"
#include "support/windows/window_suite.h"

namespace grid_test {

// The data objects the grid tests use, over the customer table of the scratch database:
// "t_clientes", a grid with a code-table column, a right-aligned caption, a hidden column and a
// column without caption; "t_clientes_orden", the same sorted "descripcion A" by design;
// "t_clientes_ficha", a freeform one. Also the grid services' own registrations.
void registerTestObjects();

// The customers every grid test starts from (clientes, descripcion, telefono, limite, estado):
//   1 O'Brien  099 111  1500.50 A
//   2 Zapata   null      250.00 I
//   3 Alvarez  021 555  1500.50 A
//   4 O'Brien  null       99.90 A
//   5 Benitez  021 555  null    I
void insertCustomers(intl::test::ScratchDatabase &db);

// The window suite over a scratch copy of the main database holding the customers above (written
// once for the suite: the grid tests only read them), with the test data objects registered.
class GridSuite : public intl::test::WindowSuite
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    uo_transaction &sqlca() { return *m_sqlca; }
};

// A shown window holding one base grid "dw_1" on a data object, retrieved unless told otherwise.
class GridHost
{
public:
    explicit GridHost(const QString &dataObject = QStringLiteral("t_clientes"), QSize size = QSize(760, 260),
                      bool retrieve = true);
    ~GridHost();

    u_base_datagrid *grid() const { return m_grid; }
    rt::Window *window() const { return m_window.get(); }
    intl::test::WindowDriver &driver() { return *m_driver; }

private:
    std::unique_ptr<rt::Window> m_window;
    u_base_datagrid *m_grid = nullptr;
    std::unique_ptr<intl::test::WindowDriver> m_driver;
};

// The values of one column in the grid's rows (primary buffer), as text, top row first.
QStringList columnTexts(const rt::DataGrid &grid, const QString &column);

// The selected rows, top first.
QList<long> selectedRows(const rt::DataGrid &grid);

// Right-clicks an object of a grid row and, in the menu that opens, clicks the item showing
// `caption` (an empty caption dismisses the menu with Esc). Answers the captions the menu showed,
// in order, separators as "-"; empty when no menu opened.
QStringList chooseFromPopup(intl::test::WindowDriver &driver, const QString &grid, const QString &object, long row,
                            const QString &caption);

// Presses the mouse on `fromObject` of row `fromRow` in one list and releases it over row
// `toRow` of another (or the same) list; `toRow` 0 releases below the last row.
void dragRow(rt::DataGrid *from, long fromRow, rt::DataGrid *to, long toRow);

} // namespace grid_test
