#pragma once

#include "runtime/window/window.h"

class QPushButton;
namespace rt {
class DataGrid;
class Transaction;
}

// The back-office migration window: empties the back office's customers, invoices and waybills,
// and fills it from the main database (every customer; the waybills of a customer and a period
// entered in dw_1; two fixed test waybills). Each press opens a back-office connection of its
// own and releases it before the window takes the next input.
class w_exp_clientes : public rt::Window
{
    Q_OBJECT
public:
    w_exp_clientes();

    QPushButton *cb_7 = nullptr;   // "Limpiar Clientes"
    QPushButton *cb_6 = nullptr;   // "Limpiar Facturas"
    QPushButton *cb_5 = nullptr;   // "Limpiar Guias"
    rt::DataGrid *dw_1 = nullptr;  // customer and period
    QPushButton *cb_4 = nullptr;   // "intl", created hidden
    QPushButton *cb_3 = nullptr;   // "box", below the window's lower edge
    QPushButton *cb_2 = nullptr;   // "Migrar Guias"
    QPushButton *cb_1 = nullptr;   // "Migrar Clintes"

private:
    void createControls();
    void dw_1_constructor();
    void cb_2_clicked();
    // The main connection the presses read through; null (and reported) when there is none.
    rt::Transaction *mainConnection();
};
