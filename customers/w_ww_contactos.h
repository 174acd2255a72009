#pragma once

#include <cstdint>
#include <optional>

#include "runtime/window/window.h"

class BrowseList;
class QLabel;
class QPushButton;

namespace rt {
class SearchBox;
}

// The contacts of one customer (the number the window is opened with): narrowed by name and
// surname as the user types, opened in the contact form, added and deleted. The list is read
// again at the next activation after Agregar.
class w_ww_contactos : public rt::Window
{
    Q_OBJECT
public:
    w_ww_contactos();

    long errordb = 0;
    double cliente = 0;
    long max1 = 0;
    // The call mode; nothing in the system sets it.
    QString callop;

protected:
    // The destination variant: its own list and label colour.
    w_ww_contactos(const QString &dataObject, std::int64_t labelBack);

    void open() override;
    void activate() override;

    // Seleccionar: closes the window in the call modes "GUIAS" and "GUIAS_NEW".
    virtual void cb_1_clicked();
    // The contact number of the highlighted row; none when no row is highlighted.
    std::optional<long> selectedContact() const;

private:
    void createControls(const QString &dataObject, std::int64_t labelBack);
    void enableButtons();
    void digitando(int key);
    void cb_2_clicked();
    void cb_modificar_clicked();
    void cb_eliminar_clicked();
    // Deletes the contact; false (after telling the user) when nothing was deleted and committed.
    bool deleteContact(long contacto);
    QString customerText() const;

    BrowseList *dw_1 = nullptr;
    QPushButton *cb_1 = nullptr;
    rt::SearchBox *em_like = nullptr;
    QLabel *st_1 = nullptr;
    QLabel *st_2 = nullptr;
    rt::SearchBox *em_apellido = nullptr;
    QWidget *ole_skin = nullptr;
    QPushButton *cb_5 = nullptr;
    QPushButton *cb_eliminar = nullptr;
    QPushButton *cb_modificar = nullptr;
    QPushButton *cb_2 = nullptr;
};
