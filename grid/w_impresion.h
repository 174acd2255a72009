#pragma once

#include "runtime/window/window.h"

#include <QPointer>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace rt {
class DataGrid;
}

// The print dialog every report and the runtime-error window open with a grid as parameter. It
// shows the grid's printer, paper, copies and orientation, writes the user's choices into the
// grid's print properties (they stay there after the dialog closes) and prints the grid, or
// exports its rows to a workbook.
class w_impresion : public rt::Window
{
    Q_OBJECT
public:
    w_impresion();

    // Fills the dialog from the grid.
    Q_INVOKABLE virtual void actualizar();
    // Writes the chosen settings into the grid and prints it.
    Q_INVOKABLE virtual void imprimir();
    // Shows the name of the grid's paper.
    Q_INVOKABLE virtual void papel();

protected:
    void open() override;

private:
    void createControls();
    void placeGroups();
    void connectEvents();
    void cb_1_clicked();
    void cb_2_clicked();
    void cb_3_clicked();
    void cb_4_clicked();
    void rb_1_clicked();
    void rb_2_clicked();

    // The grid this dialog works on; a dialog opened without one fails as a null reference.
    rt::DataGrid &grid() const;
    QString chosenOrientation() const;
    bool writePages();

    QSpinBox *em_4 = nullptr;
    QLabel *st_7 = nullptr;
    QLabel *st_6 = nullptr;
    QLabel *st_5 = nullptr;
    QLabel *st_4 = nullptr;
    QLabel *st_1 = nullptr;
    QFrame *ole_skin = nullptr;
    QPushButton *cb_4 = nullptr;
    QLineEdit *em_3 = nullptr;
    QRadioButton *rb_5 = nullptr;
    QLabel *st_2 = nullptr;
    QRadioButton *rb_4 = nullptr;
    QRadioButton *rb_3 = nullptr;
    QLabel *st_3 = nullptr;
    QLineEdit *em_2 = nullptr;
    QRadioButton *rb_2 = nullptr;
    QRadioButton *rb_1 = nullptr;
    QLineEdit *em_1 = nullptr;
    QPushButton *cb_3 = nullptr;
    QPushButton *cb_2 = nullptr;
    QPushButton *cb_1 = nullptr;
    QGroupBox *gb_5 = nullptr;
    QGroupBox *gb_3 = nullptr;
    QGroupBox *gb_2 = nullptr;
    QGroupBox *gb_1 = nullptr;
    QGroupBox *gb_4 = nullptr;
    // the two radio groups of the legacy frames: pages, and orientation (which may have none)
    QButtonGroup *m_pages = nullptr;
    QButtonGroup *m_orientation = nullptr;

    QPointer<rt::DataGrid> dw_1;
    QString is_tipo;
};
