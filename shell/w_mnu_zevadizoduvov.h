#pragma once

#include "runtime/window/window.h"

class QLabel;
class QPushButton;

// The panel of buttons inside the main window from which the user opens every business window.
// It shows the logged-in user and loads the user's type into usuario_tipo.
class w_mnu_zevadizoduvov : public rt::Window
{
    Q_OBJECT
public:
    w_mnu_zevadizoduvov();

protected:
    void open() override;

private:
    QPushButton *addButton(const QString &name, const QString &caption, const QRect &units, bool hand,
                           const QString &opens);
    void loadUserType();

    QPushButton *cb_1 = nullptr;
    QLabel *st_1 = nullptr;
};
