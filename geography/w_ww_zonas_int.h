#pragma once

#include <cstdint>
#include <optional>

#include "runtime/window/window.h"

class QLabel;
class QPushButton;

namespace rt {
class SearchBox;
}
class w_ww_zonas_int_dw_1;

// The general zones browse: every zone with each of its countries, narrowed in memory to the
// zones whose description begins with the search box's text. Agregar and Modificar open the zone
// form beside the browse; Borrar deletes the selected zone with its countries, cities and tariff.
class w_ww_zonas_int : public rt::Window
{
    Q_OBJECT
public:
    w_ww_zonas_int();

    // 1 once the zone form was opened from here since the last retrieve: the next activation
    // retrieves again.
    std::int32_t max1 = 0;

    // The search box's key-up event filters the rows; its Up and Down move the selection.
    Q_INVOKABLE virtual long digitando(int key, unsigned keyflags);

protected:
    void open() override;
    void activate() override;
    void resize(unsigned sizeType, int newWidth, int newHeight) override;
    // The grid's catch-all event: what reaches the grid re-checks Modificar and Borrar.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class w_ww_zonas_int_dw_1;

    void createControls();
    void retrieveZones();
    void updateButtons();
    std::optional<std::int64_t> selectedZone() const;

    void cb_2_clicked();
    void cb_modificar_clicked();
    void cb_eliminar_clicked();

    w_ww_zonas_int_dw_1 *dw_1 = nullptr;
    rt::SearchBox *em_like = nullptr;
    QLabel *st_1 = nullptr;
    QPushButton *cb_5 = nullptr;
    QPushButton *cb_eliminar = nullptr;
    QPushButton *cb_modificar = nullptr;
    QPushButton *cb_2 = nullptr;
};

// The filter that keeps the rows whose zone description begins with the text, case-insensitively;
// the text is taken as a value (no wildcards, apostrophes allowed).
QString zonePrefixFilter(const QString &text);
