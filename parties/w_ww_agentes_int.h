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

// The agent browse: every agent by number, narrowed in memory to the agents whose description
// begins with the search box's text. Agregar and Modificar open the agent form, Borrar deletes
// the selected agent (its zones stay on file).
class w_ww_agentes_int : public rt::Window
{
    Q_OBJECT
public:
    w_ww_agentes_int();

    // 1 from Agregar until the next activation has read the list again.
    std::int32_t max1 = 0;

    // The search box's key released filters the list (its Up and Down move the selection).
    Q_INVOKABLE virtual long digitando(int key, unsigned keyflags);

protected:
    void open() override;
    void activate() override;
    void resize(unsigned sizeType, int newWidth, int newHeight) override;

private:
    void createControls();
    void enableRowButtons();
    std::optional<std::int64_t> selectedAgent() const;

    void cb_2_clicked();
    void cb_modificar_clicked();
    void cb_eliminar_clicked();

    party_list *dw_1 = nullptr;
    rt::SearchBox *em_like = nullptr;
    QLabel *st_1 = nullptr;
    QWidget *ole_skin = nullptr;
    QPushButton *cb_5 = nullptr;
    QPushButton *cb_eliminar = nullptr;
    QPushButton *cb_modificar = nullptr;
    QPushButton *cb_2 = nullptr;
};
