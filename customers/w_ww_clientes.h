#pragma once

#include "basewindows/record_browse.h"

class QLabel;

namespace rt {
class SearchBox;
}

// The customer browse: customers found on the server by part of their name, added, changed,
// deleted (only without waybills) and their contacts opened. Opened with "GINT" by the waybill
// form it also hands the chosen customer to that form ("Seleccionar").
class w_ww_clientes : public RecordBrowse
{
    Q_OBJECT
public:
    w_ww_clientes();

    // The call mode: empty from the menu, "GINT" from the waybill form.
    QString callop;
    long errordb = 0;
    long max1 = 0;

    Q_INVOKABLE virtual void wf_retrieve();

protected:
    void open() override;
    void activate() override;

    // The search: the text confirmed in the box (Enter, or leaving it) reads the list from the
    // server; an empty box reads nothing.
    virtual void modified();

    std::optional<rt::WindowParm> selectedRecordParm() const override;
    void formOpened(Step step) override;
    bool stepStopped(Step step) const override;
    std::optional<RecordDeletion> selectedDeletion() const override;
    void recordDeleted(long row, DeleteOutcome outcome) override;
    // Contactos, the two rate buttons and Seleccionar follow the rows too; Borrar and Tarifas
    // Urbano only for a user who may delete.
    void enableButtons() override;

private:
    void createControls();
    void cb_1_clicked();
    void cb_contactos_clicked();

    QWidget *ole_skin = nullptr;
    QPushButton *cb_3 = nullptr;
    QPushButton *cb_tarifas = nullptr;
    QPushButton *cb_contactos = nullptr;
    QPushButton *cb_1 = nullptr;
    QLabel *st_1 = nullptr;
    rt::SearchBox *em_like = nullptr;
};
