#pragma once

#include <optional>

#include "runtime/window/window.h"

class BrowseList;
class QLabel;
class QPushButton;

namespace rt {
class SearchBox;
}

// The customer browse: customers found on the server by part of their name, added, changed,
// deleted (only without waybills) and their contacts opened. Opened with "GINT" by the waybill
// form it also hands the chosen customer to that form ("Seleccionar").
class w_ww_clientes : public rt::Window
{
    Q_OBJECT
public:
    w_ww_clientes();

    // The call mode: empty from the menu, "GINT" from the waybill form.
    QString callop;
    long errordb = 0;
    long max1 = 0;

    Q_INVOKABLE virtual void wf_retrieve();

protected:
    void open() override;
    void activate() override;

private:
    void createControls();
    void enableButtons();
    void modified();
    void cb_1_clicked();
    void cb_2_clicked();
    void cb_modificar_clicked();
    void cb_eliminar_clicked();
    void cb_contactos_clicked();
    // The customer number of the highlighted row; none when no row is highlighted.
    std::optional<long> selectedCustomer() const;
    // Deletes the customer unless waybills refer to it; false (after telling the user) otherwise.
    bool deleteCustomer(long code);

    BrowseList *dw_1 = nullptr;
    QWidget *ole_skin = nullptr;
    QPushButton *cb_3 = nullptr;
    QPushButton *cb_tarifas = nullptr;
    QPushButton *cb_contactos = nullptr;
    QPushButton *cb_5 = nullptr;
    QPushButton *cb_eliminar = nullptr;
    QPushButton *cb_modificar = nullptr;
    QPushButton *cb_2 = nullptr;
    QPushButton *cb_1 = nullptr;
    QLabel *st_1 = nullptr;
    rt::SearchBox *em_like = nullptr;
};
