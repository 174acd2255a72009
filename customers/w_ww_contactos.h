#pragma once

#include <cstdint>

#include "basewindows/record_browse.h"

class QLabel;

namespace rt {
class SearchBox;
}

// The contacts of one customer (the number the window is opened with): narrowed by name and
// surname as the user types, opened in the contact form, added and deleted. The list is read
// again at the next activation after Agregar.
class w_ww_contactos : public RecordBrowse
{
    Q_OBJECT
public:
    w_ww_contactos();

    long errordb = 0;
    double cliente = 0;
    long max1 = 0;
    // The call mode; nothing in the system sets it.
    QString callop;

protected:
    // The destination variant: its own list and label colour.
    w_ww_contactos(const QString &dataObject, std::int64_t labelBack);

    void open() override;
    void activate() override;

    // Seleccionar: closes the window in the call modes "GUIAS" and "GUIAS_NEW".
    virtual void cb_1_clicked();
    // The contact number of the highlighted row; none when no row is highlighted.
    std::optional<long> selectedContact() const;

    rt::WindowParm newRecordParm() override;
    std::optional<rt::WindowParm> selectedRecordParm() const override;
    void formOpened(Step step) override;
    bool stepStopped(Step step) const override;
    std::optional<RecordDeletion> selectedDeletion() const override;
    void recordDeleted(long row, DeleteOutcome outcome) override;
    // Seleccionar follows the rows too, in a call mode only.
    void enableButtons() override;

private:
    void createControls(const QString &dataObject, std::int64_t labelBack);
    void digitando(int key);
    QString customerText() const;

    QPushButton *cb_1 = nullptr;
    rt::SearchBox *em_like = nullptr;
    QLabel *st_1 = nullptr;
    QLabel *st_2 = nullptr;
    rt::SearchBox *em_apellido = nullptr;
    QWidget *ole_skin = nullptr;
};
