#pragma once

#include <optional>

#include <QPoint>

#include "runtime/datagrid/datagrid.h"
#include "runtime/window/window.h"

// The list control of the browse windows (and of the sort dialog's two lists): a read-only grid
// bound to sqlca that sorts by a clicked column header, shows the sort with arrows in the header,
// keeps its current row highlighted and opens the grid pop-up menu on a right click on a row.
//
// The placing window gives the data object when it creates the control; the control's
// constructor event then runs: bound to sqlca, read-only, the data object's sort taken and the
// header arrows added. A window's grid class derives from this one and overrides the events,
// calling these first where the description says it extends them.
class u_base_datagrid : public rt::DataGrid
{
    Q_OBJECT

public:
    explicit u_base_datagrid(QWidget *parent = nullptr, const QString &dataObject = QString());

    // The sort of the data object when the control was constructed ("?" when it had none).
    QString is_original_sort;
    // The sort the sort dialog built.
    QString is_dwsort;
    // The last one-key sort set by a header click or a pop-up sort command.
    QString is_sort;
    // The object and row under the last right click on a row.
    QString is_rbdcolumn;
    long il_rbdrow = 0;
    // 1 once the grid has reported a database error; never reset.
    long errordb = 0;

    Q_INVOKABLE virtual void of_clicksort(const QString &as_objname);
    Q_INVOKABLE virtual void of_gridsort_arrows(quint32 aul_color);
    // The desktop's colour for a system colour index (0x00BBGGRR); 0 for an unknown index.
    Q_INVOKABLE virtual quint32 of_syscolor(int ai_index);
    Q_INVOKABLE virtual void of_process_popup(const QString &as_process);
    Q_INVOKABLE virtual QString of_get_coldesc(const QString &as_colname);
    Q_INVOKABLE virtual QString of_replaceall(const QString &as_oldstring, const QString &as_findstr,
                                              const QString &as_replace);
    Q_INVOKABLE virtual void of_create_popup(rt::Window *aw_window, long al_row, const QString &as_column);

    // The key that sorts by a column as the user sees it: "LookUpDisplay(col)" for a column shown
    // through a drop-down list or a code table, the column's name otherwise.
    QString sortKeyFor(const QString &column) const;

    // ---- drag and drop between base grids ----
    enum class DragMode { Begin, End };
    // Begin: the grid is dragged until the mouse button is released; released over a base grid
    // of the same window, that grid's dragdrop event runs. End: the drag stops with no drop.
    void Drag(DragMode mode);
    // The grid being dragged, or null.
    static u_base_datagrid *DraggedObject();
    // The picture the pointer shows while this grid is dragged (a file of the application folder).
    void setDragIcon(const QString &fileName) { m_dragIcon = fileName; }
    QString dragIcon() const { return m_dragIcon; }

    // ---- events ----
    void clicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override;
    void rowfocuschanged(long currentrow) override;
    void rbuttondown(int xpos, int ypos, long row, const rt::GridObject &dwo) override;
    long dberror(long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax, rt::Buffer buffer,
                 long row) override;
    // A dragged base grid was released over this one: `row` is the row under the pointer, 0 below
    // the last row.
    virtual void dragdrop(u_base_datagrid *source, long row, const rt::GridObject &dwo);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void constructor();
    bool sortsByHeader() const;
    QPoint pointerPosition() const;

    QString m_dragIcon;
    std::optional<QPoint> m_lastPress;   // global position of the last mouse press
};
