#pragma once

#include "runtime/datastore/dataobject.h"
#include "runtime/window/window.h"

class WindowGrid;

inline const QString kDdWwClientes = QStringLiteral("dd_ww_clientes");

// The customers whose tax number matches the text given (without regard to letter case).
rt::DataObject dd_ww_clientes();

// The customer chooser: lists the customers sharing the tax number typed into a waybill; a
// double-click on one makes it the waybill's sender and closes the chooser. The close box leaves
// without choosing.
class w_ww_clientes_guias_ruc : public rt::Window
{
    Q_OBJECT
public:
    w_ww_clientes_guias_ruc();

protected:
    void open() override;

private:
    void dw_1_doubleclicked(long row);
    void dw_1_rowfocuschanged(long currentrow);

    WindowGrid *dw_1 = nullptr;
};
