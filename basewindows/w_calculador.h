#pragma once

#include <QPointer>

#include "basewindows/calculator_engine.h"
#include "runtime/window/window.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rt {
class DataGrid;
}

// A modal four-operation calculator. Opened with a grid as its object parameter, it writes the
// number it shows into that grid's current cell when it closes. Every button and mapped key
// sends one symbol through ue_newdigit to the engine.
class w_calculador : public rt::Window
{
    Q_OBJECT
public:
    w_calculador();

    QString loadskin;                    // kept for the skin control; nothing reads it
    QPointer<rt::DataGrid> idw_origen;   // the calling grid; null when none was passed

    Q_INVOKABLE virtual void ue_newdigit(const QString &as_digit);

    const CalculatorEngine &engine() const { return m_engine; }

protected:
    void open() override;
    void key(int keyCode, unsigned keyFlags) override;
    int closequery() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    QPushButton *keypadButton(const QString &name, const QString &caption, const QString &symbol,
                              const QRect &units);
    QPushButton *buttonForKey(int keyCode, unsigned keyFlags) const;
    void writeBack();

    CalculatorEngine m_engine;
    // A failed calculation asked for the close: the display holds no result to hand back.
    bool m_closeAfterFailure = false;

    QFrame *ole_skin = nullptr;
    QLineEdit *sle_1 = nullptr;
    QPushButton *cb_ce = nullptr;
    QPushButton *cb_c = nullptr;
    QPushButton *cb_sign = nullptr;
    QLabel *st_display = nullptr;
    QPushButton *cb_1 = nullptr;
    QPushButton *cb_2 = nullptr;
    QPushButton *cb_3 = nullptr;
    QPushButton *cb_4 = nullptr;
    QPushButton *cb_5 = nullptr;
    QPushButton *cb_6 = nullptr;
    QPushButton *cb_7 = nullptr;
    QPushButton *cb_8 = nullptr;
    QPushButton *cb_9 = nullptr;
    QPushButton *cb_minus = nullptr;
    QPushButton *cb_add = nullptr;
    QPushButton *cb_plus = nullptr;
    QPushButton *cb_0 = nullptr;
    QPushButton *cb_dot = nullptr;
    QPushButton *cb_divide = nullptr;
    QPushButton *cb_equal = nullptr;
};
