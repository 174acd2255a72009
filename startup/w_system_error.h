#pragma once

#include "runtime/window/window.h"

class QFrame;
class QPushButton;

namespace rt {
class DataGrid;
}

// Shows a runtime error that no script handled, from the global error record, and offers to
// print it, to carry on, or to disconnect and end the application. Modal.
class w_system_error : public rt::Window
{
    Q_OBJECT
public:
    w_system_error();

protected:
    void open() override;

private:
    void createControls();
    void cb_1_clicked();
    void cb_2_clicked();
    void cb_3_clicked();

    QPushButton *cb_3 = nullptr;
    QPushButton *cb_2 = nullptr;
    QPushButton *cb_1 = nullptr;
    QFrame *ole_skin = nullptr;
    rt::DataGrid *dw_error = nullptr;
};
