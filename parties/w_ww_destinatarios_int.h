#pragma once

#include <cstdint>
#include <optional>

#include "runtime/window/window.h"

class QLabel;
class QPushButton;
class party_list;

namespace rt {
class SearchBox;
}

// The recipient browse: every recipient, narrowed in memory by the first names and surnames
// typed into the two search boxes. Agregar and Modificar open the recipient form, Borrar deletes
// the selected recipient, and in the call mode "GINT" Seleccionar writes the selected recipient's
// number into the open waybill form and closes the browse.
class w_ww_destinatarios_int : public rt::Window
{
    Q_OBJECT
public:
    w_ww_destinatarios_int();

    // The call mode, the text the browse was opened with: "GINT" picks into the waybill form,
    // "" only browses (Seleccionar stays disabled).
    QString callop;
    // 1 from Agregar until the next activation has read the list again.
    std::int32_t max1 = 0;

    // The search boxes' key released filters and sorts the list (their Up and Down move the
    // selection).
    Q_INVOKABLE virtual long digitando(int key, unsigned keyflags);

protected:
    void open() override;
    void activate() override;
    void resize(unsigned sizeType, int newWidth, int newHeight) override;

private:
    void createControls();
    void enableRowButtons();
    void retrieveList();
    void clearSearch();
    std::optional<std::int64_t> selectedRecipient() const;

    void cb_1_clicked();
    void cb_2_clicked();
    void cb_modificar_clicked();
    void cb_eliminar_clicked();

    rt::SearchBox *em_like = nullptr;
    QLabel *st_1 = nullptr;
    QLabel *st_2 = nullptr;
    rt::SearchBox *em_apellido = nullptr;
    party_list *dw_1 = nullptr;
    QWidget *ole_skin = nullptr;
    QPushButton *cb_5 = nullptr;
    QPushButton *cb_eliminar = nullptr;
    QPushButton *cb_modificar = nullptr;
    QPushButton *cb_2 = nullptr;
    QPushButton *cb_1 = nullptr;
};
