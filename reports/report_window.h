#pragma once

#include "reports/report_design.h"
#include "runtime/value/value.h"
#include "runtime/window/window.h"

#include <QVector>

#include <utility>
#include <vector>

class QLabel;
class QPushButton;

namespace rt {
class DataGrid;
class DateBox;
}

// The frame the four report windows share: the date range, Buscar, the preview grid with its
// paging and zoom buttons, Imprimir (enabled while the preview holds rows), Cerrar and the skin
// control, placed by the window's design and moved by the resize rule. A report window adds its
// own controls and, where it reads more than the range and the parameter, its own search.
class ReportWindow : public rt::Window
{
    Q_OBJECT
public:
    explicit ReportWindow(const ReportDesign &design);

protected:
    void open() override;
    void resize(unsigned sizeType, int newWidth, int newHeight) override;
    void changeEvent(QEvent *event) override;

    // Buscar: the report retrieved for the range, and for the parameter when the window has one.
    virtual void cb_2_clicked();

    // Retrieves the preview with the arguments, maximises the window and, when nothing came
    // back, tells the user so; a date box holding no date stops it with a message.
    void showReport(const QVector<rt::Value> &arguments);
    // The parameter in row 1 of dw_2 as a whole number (null when none was chosen), after
    // accepting what the user is still typing there.
    rt::Value chosenParameter();
    void maximizeWindow();

    // Places a control of the window's own by its design and adds it to the Tab chain.
    void placeOwn(QWidget *control);
    // Puts the controls in the Tab chain by the design's numbers; call once every control exists.
    void applyDesignTabOrder();

    rt::DataGrid *dw_2 = nullptr;
    QPushButton *cb_primero = nullptr;
    QPushButton *cb_anterior = nullptr;
    QPushButton *cb_siguiente = nullptr;
    QPushButton *cb_ultimo = nullptr;
    QLabel *st_navegar = nullptr;
    QLabel *st_2 = nullptr;
    QPushButton *cb_mas = nullptr;
    QPushButton *cb_menos = nullptr;
    rt::DateBox *em_desde = nullptr;
    QLabel *st_1 = nullptr;
    QPushButton *cb_3 = nullptr;
    QPushButton *cb_2 = nullptr;
    QPushButton *cb_1 = nullptr;
    QWidget *ole_skin = nullptr;
    QLabel *st_3 = nullptr;
    rt::DateBox *em_hasta = nullptr;
    rt::DataGrid *dw_1 = nullptr;

private:
    void createControls();
    QPushButton *button(const QString &name, const QString &caption);
    QLabel *label(const QString &name, const QString &caption);
    rt::DateBox *dateBox(const QString &name);
    void connectEvents();
    void enableImprimir();
    bool datesAreReadable();
    void layOut();
    void zoom(int step);
    void cb_3_clicked();

    ReportDesign m_design;
    std::vector<QWidget *> m_placed;   // every control the design places, in creation order
};
