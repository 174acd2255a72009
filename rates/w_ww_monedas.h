#pragma once

#include <cstdint>
#include <optional>

#include "runtime/value/value.h"
#include "runtime/window/window.h"

class QLabel;
class QPushButton;
class u_base_datagrid;

namespace rt {
class SearchBox;
}

// The currency browse: every currency in a base grid, narrowed as the user types the beginning
// of a name into the search box (the rows already read, no database query), Up and Down moving
// the selection from the box. Agregar and Modificar open the currency form; Borrar deletes the
// selected currency.
class w_ww_monedas : public rt::Window
{
    Q_OBJECT
public:
    w_ww_monedas();

    // 1 from Agregar until the next activation has read the list again.
    std::int32_t max1 = 0;
    long errordb() const;

    // The search box's key released filters the list (its Up and Down move the selection).
    Q_INVOKABLE virtual long digitando(int key, unsigned keyflags);

    void cb_2_clicked();
    void cb_modificar_clicked();
    void cb_eliminar_clicked();

protected:
    void open() override;
    void activate() override;

private:
    void createControls();
    void updateButtons();
    std::optional<rt::Value> selectedCurrency() const;

    u_base_datagrid *dw_1 = nullptr;
    rt::SearchBox *em_like = nullptr;
    QLabel *st_1 = nullptr;
    QPushButton *cb_5 = nullptr;
    QPushButton *cb_eliminar = nullptr;
    QPushButton *cb_modificar = nullptr;
    QPushButton *cb_2 = nullptr;
};

// The list's filter for the text typed in the search box: the names that begin with it, in any
// case; % and _ stay wildcards, and quotes are taken as typed.
QString currencyNameFilter(const QString &typed);
