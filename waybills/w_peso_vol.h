#pragma once

#include "runtime/window/window.h"

class QLineEdit;
class QPushButton;

// The volumetric-weight dialog of an earlier waybill layout: from length, width and height in
// metres it writes a volumetric weight into a column the present waybill does not have. Nothing
// opens it.
class w_peso_vol : public rt::Window
{
    Q_OBJECT
public:
    w_peso_vol();

    // Length × width × height in metres, as kilograms at 6000 cm³ per kilogram, in single precision.
    static float volumetricWeight(const QString &alto, const QString &ancho, const QString &largo);

protected:
    void open() override;

private:
    void cb_1_clicked();

    QLineEdit *em_alto = nullptr;
    QLineEdit *em_ancho = nullptr;
    QLineEdit *em_largo = nullptr;
    QPushButton *cb_1 = nullptr;
};
