#pragma once

#include <cstdint>
#include <optional>

#include "runtime/datagrid/datagrid.h"
#include "runtime/window/window.h"

class QLabel;
class QPushButton;

namespace rt {
class SearchBox;
}
class w_ww_simple_dw_1;

// The customer browse: the customers whose description contains the search box's text, fetched
// again at every key released in the box, in a base grid (header sort, pop-up menu). Agregar opens the customer form proposing the next
// free number, Modificar opens it on the selected customer, Borrar deletes the selected customer
// when no waybill refers to it.
class w_ww_simple : public rt::Window
{
    Q_OBJECT
public:
    w_ww_simple();

    // 1 once the grid has reported a database error; from then on activation, Renovar and
    // Agregar no longer act. Nothing sets it back.
    std::int32_t errordb = 0;

    // The search-box events: a key released in the box, and the box losing the focus.
    Q_INVOKABLE virtual long digitando(int key, unsigned keyflags);
    Q_INVOKABLE virtual void em_like_losefocus();

protected:
    void open() override;
    void activate() override;
    void resize(unsigned sizeType, int newWidth, int newHeight) override;

private:
    friend class w_ww_simple_dw_1;

    void createControls();
    // The customer query: the customers whose description contains the box's text.
    void runCustomerQuery();
    std::optional<std::int64_t> selectedCustomer() const;

    void cb_1_clicked();
    void cb_2_clicked();
    void cb_modificar_clicked();
    void cb_eliminar_clicked();
    void dw_1_retrieveend();
    long dw_1_dberror();

    QPushButton *cb_5 = nullptr;
    QPushButton *cb_eliminar = nullptr;
    QPushButton *cb_modificar = nullptr;
    QPushButton *cb_2 = nullptr;
    QPushButton *cb_1 = nullptr;
    QLabel *st_1 = nullptr;
    rt::SearchBox *em_like = nullptr;
    w_ww_simple_dw_1 *dw_1 = nullptr;
};

// The pattern of the customer query: the text contained anywhere, with LIKE's own characters
// (%, _ and the escape \) taken literally.
QString containsPattern(const QString &text);
