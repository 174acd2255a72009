#pragma once

#include "runtime/value/value.h"
#include "runtime/window/window.h"

class QFrame;
class QLabel;
class QPushButton;
class w_ww_paises_dw_1;

namespace rt {
class SearchBox;
}

// The country and city browse: lists countries with their cities as the two search boxes ask the
// server, opens the country form to add or change a country, and deletes the selected city (and
// its country with its last city).
class w_ww_paises : public rt::Window
{
    Q_OBJECT
public:
    w_ww_paises();

    // The search boxes' event: a text changed and confirmed (Enter or leaving the box) searches
    // again. Up and Down in a box move the grid's selection.
    Q_INVOKABLE virtual void modified();

protected:
    void open() override;
    void activate() override;
    void resize(unsigned sizeType, int newWidth, int newHeight) override;

private:
    friend class w_ww_paises_dw_1;

    void createControls();
    rt::SearchBox *searchBox(const QString &name);
    void enableRowButtons();
    void cb_2_clicked();
    void cb_modificar_clicked();
    void cb_eliminar_clicked();
    // Deletes the city and, when none of the country's is left, the country, in one transaction.
    bool deleteCityAndEmptyCountry(const QString &pais, const rt::Value &ciudad);

    w_ww_paises_dw_1 *dw_1 = nullptr;
    rt::SearchBox *em_like = nullptr;
    QLabel *st_1 = nullptr;
    QLabel *st_2 = nullptr;
    QFrame *ole_skin = nullptr;
    rt::SearchBox *em_ciudad = nullptr;
    QPushButton *cb_5 = nullptr;
    QPushButton *cb_eliminar = nullptr;
    QPushButton *cb_modificar = nullptr;
    QPushButton *cb_2 = nullptr;
};
