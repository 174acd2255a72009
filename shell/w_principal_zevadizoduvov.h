#pragma once

#include "runtime/window/window.h"

class QLineEdit;
namespace rt {
class Picture;
}

// The main window the user works in after logging in. Its open event closes the login window,
// runs the start-up version check and, for the current build, opens the menu window inside
// itself; the log-out picture closes it.
class w_principal_zevadizoduvov : public rt::Window
{
    Q_OBJECT
public:
    w_principal_zevadizoduvov();

protected:
    void open() override;
    void resize(unsigned sizeType, int newWidth, int newHeight) override;

    Q_INVOKABLE virtual void p_1_clicked();

private:
    QLineEdit *sle_vers = nullptr;
    rt::Picture *p_1 = nullptr;
};
