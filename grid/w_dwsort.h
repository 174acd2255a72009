#pragma once

#include <QPoint>
#include <QPointer>

#include "runtime/window/window.h"

class QFrame;
class QLabel;
class QPushButton;
class u_base_datagrid;

// The sort dialog: the user composes a sort of several columns for one base grid from the grid's
// own captions. Left, the columns not in the sort; right, the sort's columns in priority order
// with their direction. Entries move between and within the lists by double-click and by drag.
// Opened modally with the grid as parameter; closes returning 0 (Cancelar), 1 (OK: the sort
// built is in the grid's is_dwsort) or 2 (Original). The dialog never sorts the grid itself.
// Where the dialog's open event puts it: the middle of a screen of `screenWidth` x
// `screenHeight` layout units (each held in 16 bits), less half the dialog's size, truncated
// toward zero.
QPoint sortDialogOrigin(int screenWidth, int screenHeight);

class w_dwsort : public rt::Window
{
    Q_OBJECT
public:
    w_dwsort();

    // The row on which the last drag began, in the list where it began.
    long il_dragrow = 0;
    // The grid whose sort is edited.
    QPointer<u_base_datagrid> idw_sort;
    // The sort that ue_apply builds from dw_select.
    QString is_sortparm;

    Q_INVOKABLE virtual void ue_apply();
    Q_INVOKABLE virtual void wf_build_select();
    Q_INVOKABLE virtual void wf_build_source();

protected:
    void open() override;

private:
    void createControls();
    void placeOnScreen();
    void cb_cancel_clicked();
    void cb_ok_clicked();
    void cb_original_clicked();

    QFrame *ole_skin = nullptr;
    QLabel *st_3 = nullptr;
    QLabel *st_2 = nullptr;
    QLabel *st_1 = nullptr;
    QPushButton *cb_cancel = nullptr;
    QPushButton *cb_ok = nullptr;
    QPushButton *cb_original = nullptr;
    u_base_datagrid *dw_select = nullptr;
    u_base_datagrid *dw_source = nullptr;
};
