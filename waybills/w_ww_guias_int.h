#pragma once

#include "runtime/window/window.h"

class QLabel;
class QPushButton;
class w_ww_guias_int_dw_1;

namespace rt {
class SearchBox;
}

// The waybill browse: lists the waybills whose number, sender, invoice, consignee or city begins
// with the text searched (on Enter), opens the waybill form for a new or the selected waybill,
// and deletes the selected waybill, detaching it from its cargo manifest when the user agrees.
class w_ww_guias_int : public rt::Window
{
    Q_OBJECT
public:
    w_ww_guias_int();

    // The search box's key release: Enter searches (the box's Up and Down move the row).
    Q_INVOKABLE void digitando(int key, unsigned keyflags);

    // Set when the browse opens the waybill form: the next activation selects row 1.
    long max1 = 0;

protected:
    void open() override;
    void activate() override;
    void resize(unsigned sizeType, int newWidth, int newHeight) override;

private:
    friend class w_ww_guias_int_dw_1;

    enum class DeleteCheck { Refused, Plain, Detach };

    void createControls();
    void enableRowButtons();
    void cb_2_clicked();
    void cb_modificar_clicked();
    void cb_eliminar_clicked();
    // Whether the waybill may go, and whether it must leave its cargo manifest first.
    DeleteCheck wf_validapreborrar(const QString &v_guia);
    // Detaches (when asked) and deletes in one statement, then commits; false after a reported failure.
    bool deleteWaybill(const QString &guia, bool detach);

    w_ww_guias_int_dw_1 *dw_1 = nullptr;
    QPushButton *cb_5 = nullptr;
    QPushButton *cb_eliminar = nullptr;
    QPushButton *cb_modificar = nullptr;
    QPushButton *cb_2 = nullptr;
    QLabel *st_1 = nullptr;
    rt::SearchBox *em_like = nullptr;
};
