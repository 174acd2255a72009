#pragma once

#include "runtime/window/window.h"

class QPushButton;
namespace rt { class Picture; }

// Looks like the box with which the desktop reports that a program has failed; its OK button
// ends the application at once. Nothing in the system opens it.
class w_error : public rt::Window
{
    Q_OBJECT
public:
    w_error();

    // The title such a box carries: the program's file name, a dash and the words for an
    // application error.
    static QString boxTitle();

private:
    void cb_1_clicked();

    QPushButton *cb_1 = nullptr;
    rt::Picture *p_1 = nullptr;
};
