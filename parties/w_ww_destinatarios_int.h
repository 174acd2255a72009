#pragma once

#include <cstdint>

#include "basewindows/record_browse.h"

class QLabel;

namespace rt {
class SearchBox;
}

// The recipient browse: every recipient, narrowed in memory by the first names and surnames
// typed into the two search boxes. Agregar and Modificar open the recipient form, Borrar deletes
// the selected recipient, and in the call mode "GINT" Seleccionar writes the selected recipient's
// number into the open waybill form and closes the browse.
class w_ww_destinatarios_int : public RecordBrowse
{
    Q_OBJECT
public:
    w_ww_destinatarios_int();

    // The call mode, the text the browse was opened with: "GINT" picks into the waybill form,
    // "" only browses (Seleccionar stays disabled).
    QString callop;
    // 1 from Agregar until the next activation has read the list again.
    std::int32_t max1 = 0;

    // The search boxes' key released filters and sorts the list (their Up and Down move the
    // selection).
    Q_INVOKABLE virtual long digitando(int key, unsigned keyflags);

protected:
    void open() override;
    void activate() override;
    void resize(unsigned sizeType, int newWidth, int newHeight) override;

    std::optional<rt::WindowParm> selectedRecordParm() const override;
    void formOpened(Step step) override;
    std::optional<RecordDeletion> selectedDeletion() const override;
    void recordDeleted(long row, DeleteOutcome outcome) override;
    // Seleccionar follows the rows too, in a call mode only.
    void enableButtons() override;

private:
    void createControls();
    void retrieveList();
    void clearSearch();

    void cb_1_clicked();

    rt::SearchBox *em_like = nullptr;
    QLabel *st_1 = nullptr;
    QLabel *st_2 = nullptr;
    rt::SearchBox *em_apellido = nullptr;
    QWidget *ole_skin = nullptr;
    QPushButton *cb_1 = nullptr;
};
