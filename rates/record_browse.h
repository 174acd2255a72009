#pragma once

#include <optional>

#include "runtime/value/value.h"
#include "runtime/window/window.h"

class QPushButton;
class u_base_datagrid;

// What the reference browses and the currency browse share: a main window holding a list of
// records (dw_1) over the buttons Agregar, Modificar, Borrar and Cerrar. Modificar and Borrar
// are enabled only while the list has rows; a double click on a row acts as Modificar.
class RecordBrowse : public rt::Window
{
    Q_OBJECT
public:
    // 1 once the list has reported a database error; nothing sets it back.
    long errordb() const;

    virtual void cb_2_clicked() = 0;
    virtual void cb_modificar_clicked() = 0;
    virtual void cb_eliminar_clicked() = 0;

protected:
    // The window's frame: titled, centred, `size` in layout units.
    RecordBrowse(const QString &title, const QSize &size);

    void createList(const QString &dataObject, const QRect &at);
    // The four buttons in a row at height `y`; Modificar is the default button, Cerrar the cancel.
    void createButtons(int y);

    // The record number in `column` of `row`, whole (any fraction dropped); none when there is
    // no such row or the number is empty.
    std::optional<rt::Value> recordNumber(long row, const QString &column) const;

    u_base_datagrid *dw_1 = nullptr;
    QPushButton *cb_5 = nullptr;
    QPushButton *cb_eliminar = nullptr;
    QPushButton *cb_modificar = nullptr;
    QPushButton *cb_2 = nullptr;

private:
    void updateButtons();
};
