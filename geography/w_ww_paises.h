#pragma once

#include "runtime/value/value.h"
#include "runtime/window/window.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class w_ww_paises_dw_1;

// The country and city browse: lists countries with their cities as the two search boxes ask the
// server, opens the country form to add or change a country, and deletes the selected city (and
// its country with its last city).
class w_ww_paises : public rt::Window
{
    Q_OBJECT
public:
    w_ww_paises();

    // The search boxes' events: a key down moves the grid's selection with Up and Down; a text
    // changed and confirmed (Enter or leaving the box) searches again.
    Q_INVOKABLE virtual long ue_key(int key, unsigned keyflags);
    Q_INVOKABLE virtual void modified();

protected:
    void open() override;
    void activate() override;
    void resize(unsigned sizeType, int newWidth, int newHeight) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class w_ww_paises_dw_1;

    void createControls();
    QLineEdit *searchBox(const QString &name);
    void enableRowButtons();
    void cb_2_clicked();
    void cb_modificar_clicked();
    void cb_eliminar_clicked();
    // Deletes the city and, when none of the country's is left, the country, in one transaction.
    bool deleteCityAndEmptyCountry(const QString &pais, const rt::Value &ciudad);

    w_ww_paises_dw_1 *dw_1 = nullptr;
    QLineEdit *em_like = nullptr;
    QLabel *st_1 = nullptr;
    QLabel *st_2 = nullptr;
    QFrame *ole_skin = nullptr;
    QLineEdit *em_ciudad = nullptr;
    QPushButton *cb_5 = nullptr;
    QPushButton *cb_eliminar = nullptr;
    QPushButton *cb_modificar = nullptr;
    QPushButton *cb_2 = nullptr;
};
