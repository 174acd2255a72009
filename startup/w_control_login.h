#pragma once

#include "runtime/window/window.h"

class QLineEdit;
namespace rt {
class ImageButton;
class Picture;
}
struct LoginProfile;

// The login window: wakes when the pointer enters its image button, connects the global sqlca
// with the user's own database account and the stored connection profile, and opens the main
// window, which closes this one, on a database whose schema is as new as the program. F12 opens
// the connection-profile window.
class w_control_login : public rt::Window
{
    Q_OBJECT
public:
    w_control_login();

    // Opens the main window.
    Q_INVOKABLE virtual void set_entorno();

protected:
    void open() override;
    void key(int keyCode, unsigned keyFlags) override;
    void timer() override;

    // The login itself (the login picture's click, and Enter while it shows).
    Q_INVOKABLE virtual void p_2_clicked();
    // Wakes the window up.
    Q_INVOKABLE virtual void ole_2_mouseenter();
    Q_INVOKABLE virtual void ole_2_clicked();

private:
    void createControls();
    void showIdleLook();
    void focusFirstEmptyBox();
    LoginProfile readProfile() const;
    void prepareConnection(const LoginProfile &profile);
    void reportFailedConnect();
    void refuseOlderDatabase(const QString &database);
    void refuseNewerDatabase();

    rt::Picture *p_2 = nullptr;
    rt::Picture *p_1 = nullptr;
    rt::ImageButton *ole_2 = nullptr;
    QLineEdit *sle_usuario = nullptr;
    QLineEdit *sle_password = nullptr;
};
