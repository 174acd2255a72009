#pragma once

#include "geography/st_zona_pais.h"
#include "runtime/window/window.h"

class QPushButton;
class WindowGrid;

// The cities of one country that belong to one general zone, opened modally by the zone form.
// A save tells the zone form how many cities it stored and closes the window.
class w_abm_ciudades_zonas : public rt::Window
{
    Q_OBJECT
public:
    w_abm_ciudades_zonas();

    st_zona_pais zonpais;

protected:
    void open() override;
    void resize(unsigned sizeType, int newWidth, int newHeight) override;

private:
    void loadCities();
    void retrieveCityList();
    long dw_1_ue_tecla_pulsada(int key, unsigned keyflags);
    void appendRow();
    void cb_3_clicked();
    // Saves; true when stored and committed. `stored` gets the number of city rows saved.
    bool save(long &stored);
    void cb_2_clicked();
    void cb_1_clicked();

    QPushButton *cb_3 = nullptr;
    QPushButton *cb_2 = nullptr;
    QPushButton *cb_1 = nullptr;
    WindowGrid *dw_1 = nullptr;
};
