#pragma once

#include "runtime/datagrid/datagrid.h"
#include "runtime/window/window.h"
#include "support/window_driver.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace intl::test {

// The data objects the grid tests use: "t_edicion", a grid with one column per edit style, and
// "t_paises_lista", the drop-down list of its `pais` column. External: rows come from the tests.
void registerGridTestObjects();

// A window's grid as a window class writes it: the events overridden, each one logged, and the
// handlers a test wants put in place.
class ProbeGrid : public rt::DataGrid
{
    Q_OBJECT

public:
    using rt::DataGrid::DataGrid;

    QStringList log;
    std::function<long(long, const rt::GridObject &, const QString &)> onItemChanged;
    std::function<long(long, const rt::GridObject &, const QString &)> onItemError;
    std::function<void(long, const rt::GridObject &)> onItemFocusChanged;
    std::function<long(int, unsigned)> onKeyDown;
    std::function<void()> onGetFocus;

    long itemchanged(long row, const rt::GridObject &dwo, const QString &data) override;
    long itemerror(long row, const rt::GridObject &dwo, const QString &data) override;
    void itemfocuschanged(long row, const rt::GridObject &dwo) override;
    void rowfocuschanged(long currentrow) override;
    void clicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override;
    void doubleclicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override;
    void rbuttondown(int xpos, int ypos, long row, const rt::GridObject &dwo) override;
    void buttonclicked(long row, long actionreturncode, const rt::GridObject &dwo) override;
    void getfocus() override;
    void losefocus() override;
    long dberror(long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax, rt::Buffer buffer,
                 long row) override;
    long dberrorAnswer = 0;

    // The key-down user event, bound with bindKeyDownEvent("ue_nuevo_item").
    Q_INVOKABLE long ue_nuevo_item(int key, unsigned keyflags);

    // Entries of the log that start with `event`.
    QStringList events(const QString &event) const;
};

// A shown, active window holding one ProbeGrid "dw_1" on "t_edicion" with `rows` rows.
class GridWindow
{
public:
    explicit GridWindow(const QString &dataObject = QStringLiteral("t_edicion"), QSize size = QSize(820, 300));
    ~GridWindow();

    ProbeGrid *grid() const { return m_grid; }
    WindowDriver &driver() { return *m_driver; }
    rt::Window *window() const { return m_window.get(); }

private:
    std::unique_ptr<rt::Window> m_window;
    ProbeGrid *m_grid = nullptr;
    std::unique_ptr<WindowDriver> m_driver;
};

// Appends rows to "t_edicion": codigo n, nombre "Fila n", cantidad n, no other values.
void addRows(rt::DataGrid &grid, int count);

} // namespace intl::test
