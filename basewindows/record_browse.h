#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

#include <QSize>

#include "basewindows/record_delete.h"
#include "grid/u_base_datagrid.h"
#include "runtime/value/value.h"
#include "runtime/window/window.h"

class QLabel;
class QPushButton;

namespace rt {
class DataGrid;
class SearchBox;
}

// What the record browses share: a main window holding a list of records (dw_1) and the buttons
// Agregar (cb_2), Modificar (cb_modificar), Borrar (cb_eliminar) and Cerrar (cb_5). Agregar and
// Modificar open the browse's form beside it, Modificar (and a double click on a data row) on the
// selected record; Borrar asks, deletes the selected record through the runtime's savepoint and
// says so only after a committed delete. Modificar and Borrar are enabled while the list has rows.
//
// A browse tells what its window makes different by overriding the hooks below: which form opens
// and with what, what Borrar deletes and what the list does afterwards, which steps a database
// error of the list stops, and which other buttons follow the rows. A browse that must do a step
// otherwise overrides the button's cb_* member, calling this version to extend it.
class RecordBrowse : public rt::Window
{
    Q_OBJECT
public:
    // The buttons' steps. Every click, from a button, Enter on the default button or a double
    // click, reaches the most derived version.
    virtual void cb_2_clicked();
    virtual void cb_modificar_clicked();
    virtual void cb_eliminar_clicked();

    // A double click on data row `row` of the list, which is the selected row by then: Modificar.
    virtual void dw_1_doubleclicked(long row);

protected:
    enum class Step { Add, Change, Delete };

    // The window's frame: titled, the application icon, title bar, control menu and minimize box,
    // grey, centred, `units` in layout units. Agregar and Modificar open the window class `formClass`.
    RecordBrowse(const QString &title, const QSize &units, const QString &formClass);

    // The list dw_1: a base grid over the data object, bound to sqlca by the base grid. A double
    // click on a data row selects it and runs dw_1_doubleclicked.
    u_base_datagrid *createList(const QString &dataObject);
    // A browse whose list is a grid class of its own hands it over instead; its double click is its own.
    void adoptList(rt::DataGrid *list);
    // The four buttons, in this creation order: cb_5 "Cerrar", cb_eliminar "Borrar", cb_modificar
    // "Modificar", cb_2 "Agregar", in Tahoma 10. Their clicks run the cb_* members (Cerrar closes);
    // enableButtons runs whenever the list's rows change. Where they stand, and which are the
    // default and the cancel button, is each browse's.
    void createButtons();

    // A search box of the browses (26 characters of any kind, Arial 10) whose Up and Down move
    // the list's selection: the arrow keys select the row before or after, make it current and
    // show it, and stop at the first and the last row.
    rt::SearchBox *createSearchBox(const QString &name);

    // --- hooks ---

    // What Agregar passes to the form: none unless overridden.
    virtual rt::WindowParm newRecordParm();
    // What Modificar passes to the form for the selected record; none when no record is selected
    // (the grid's pop-up filter can hide the selected row): then nothing opens.
    virtual std::optional<rt::WindowParm> selectedRecordParm() const = 0;
    // After Agregar (Step::Add) or Modificar (Step::Change) has opened the form.
    virtual void formOpened(Step step);
    // Whether a step does nothing at all, for instance after the list reported a database error.
    virtual bool stepStopped(Step step) const;

    // What Borrar deletes for the selected record; none when no record is selected: then Borrar
    // does nothing, not even ask.
    virtual std::optional<RecordDeletion> selectedDeletion() const = 0;
    // The question before the delete ("Atencion" / "Esta seguro?"); true goes on. A browse that
    // asks more may change the deletion; it is asked again when the record gained rows its
    // `unasked` query finds (DeleteOutcome::Changed).
    virtual bool confirmDeletion(RecordDeletion &deletion);
    // A refused statement or COMMIT: the database's reason through f_captura_error.
    virtual void deleteFailed(const DeleteResult &result);
    // After the deletion of the record on `row` was committed (Deleted), or found the record
    // already gone (NotFound, nothing committed): the list and the boxes follow.
    virtual void recordDeleted(long row, DeleteOutcome outcome) = 0;

    // Enables Modificar and Borrar exactly while the list has rows; a browse with more buttons
    // that follow the rows extends it.
    virtual void enableButtons();

    // --- what the steps share ---

    bool hasRows() const;
    // The list's first selected row, 0 when none.
    long selectedRow() const;
    // The whole number (any fraction dropped) in `column` of the selected row; none when no row
    // is selected or the number is empty.
    std::optional<std::int64_t> selectedNumber(const QString &column) const;
    // What Modificar passes for a list whose record is the whole number in `column`: that number.
    std::optional<rt::WindowParm> selectedNumberParm(const QString &column) const;
    // Borrar of a record of `table` whose key `keyColumn` is the whole number in the list's
    // `listColumn`; none when no row is selected. The names are the program's own.
    std::optional<RecordDeletion> selectedNumberDeletion(const QString &table, const QString &keyColumn,
                                                         const QString &listColumn) const;
    // Whether a key released in a search box leaves the type-ahead filter alone: the arrows moved
    // the selection when they went down, and Tab only leaves the box.
    static bool keyLeavesFilter(int virtualKey);
    // 1 once the list, a base grid, has reported a database error; nothing sets it back.
    long listErrordb() const;
    // After the list was filtered or rows left it: the selection goes back to row 1.
    void selectFirstRow();
    // Narrows the rows already read with `filter` (none when empty), sorts them and selects row 1;
    // no query reaches the database.
    void filterAndSort(const QString &filter, const QString &sort);

    rt::DataGrid *dw_1 = nullptr;
    QPushButton *cb_5 = nullptr;
    QPushButton *cb_eliminar = nullptr;
    QPushButton *cb_modificar = nullptr;
    QPushButton *cb_2 = nullptr;

private:
    QString m_formClass;
};

// A button of a browse: the name, the caption, Tahoma 10.
QPushButton *browseButton(QWidget *parent, const QString &name, const QString &text);
// Places a row of browse buttons (439 by 104 layout units) at the left edges given, at height `top`.
void placeButtons(std::initializer_list<std::pair<QPushButton *, int>> row, int top);
// The label of a search box: Arial 10 bold, white on `back` (a legacy colour).
QLabel *searchLabel(QWidget *parent, const QString &name, const QString &text, std::int64_t back);
// The data grid of the window open as `formClass` that a pick writes into (its dw_datos); null
// when no such window is open, for instance closed while the browse stayed open.
rt::DataGrid *openFormGrid(const QString &formClass);
