#pragma once

#include "basewindows/record_browse.h"

class QLabel;

namespace rt {
class SearchBox;
}

// The waybill browse: lists the waybills whose number, sender, invoice, consignee or city begins
// with the text searched (on Enter), opens the waybill form for a new or the selected waybill,
// and deletes the selected waybill, detaching it from its cargo manifest when the user agrees.
class w_ww_guias_int : public RecordBrowse
{
    Q_OBJECT
public:
    w_ww_guias_int();

    // The search box's key release: Enter searches (the box's Up and Down move the row).
    Q_INVOKABLE void digitando(int key, unsigned keyflags);

    // Set when the browse opens the waybill form: the next activation selects row 1.
    long max1 = 0;

protected:
    void open() override;
    void activate() override;
    void resize(unsigned sizeType, int newWidth, int newHeight) override;

    // The search: the waybills the box's text begins, read from the server.
    virtual void searchWaybills(const QString &text);

    std::optional<rt::WindowParm> selectedRecordParm() const override;
    void formOpened(Step step) override;
    std::optional<RecordDeletion> selectedDeletion() const override;
    // No "Esta seguro?": only a waybill in a cargo manifest asks, whether to leave the manifest.
    bool confirmDeletion(RecordDeletion &deletion) override;
    void recordDeleted(long row, DeleteOutcome outcome) override;

private:
    void createControls();
    // The waybill number of the selected row, as listed; none when no row is selected.
    std::optional<QString> selectedWaybill() const;

    QLabel *st_1 = nullptr;
    rt::SearchBox *em_like = nullptr;
};
