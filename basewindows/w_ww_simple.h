#pragma once

#include <cstdint>
#include <optional>

#include "basewindows/record_browse.h"

class QLabel;

namespace rt {
class SearchBox;
}
class w_ww_simple_dw_1;

// The customer browse: the customers whose description contains the search box's text, fetched
// again at every key released in the box, in the runtime's plain grid. Agregar opens the customer
// form proposing the next free number, Modificar opens it on the selected customer, Borrar deletes
// the selected customer when no waybill refers to it.
class w_ww_simple : public RecordBrowse
{
    Q_OBJECT
public:
    w_ww_simple();

    // 1 once the grid has reported a database error; from then on activation, Renovar and
    // Agregar no longer act. Nothing sets it back.
    std::int32_t errordb = 0;

    // The search-box events: a key released in the box, and the box losing the focus.
    Q_INVOKABLE virtual long digitando(int key, unsigned keyflags);
    Q_INVOKABLE virtual void em_like_losefocus();

protected:
    void open() override;
    void activate() override;
    void resize(unsigned sizeType, int newWidth, int newHeight) override;

    // The highest customer number plus one (1 when there is none).
    rt::WindowParm newRecordParm() override;
    std::optional<rt::WindowParm> selectedRecordParm() const override;
    bool stepStopped(Step step) const override;
    std::optional<RecordDeletion> selectedDeletion() const override;
    void recordDeleted(long row, DeleteOutcome outcome) override;

private:
    friend class w_ww_simple_dw_1;

    void createControls();
    // The customer query: the customers whose description contains the box's text.
    void runCustomerQuery();
    std::optional<std::int64_t> selectedCustomer() const;

    void cb_1_clicked();
    long dw_1_dberror();

    QPushButton *cb_1 = nullptr;
    QLabel *st_1 = nullptr;
    rt::SearchBox *em_like = nullptr;
    w_ww_simple_dw_1 *m_list = nullptr;
};

// The pattern of the customer query: the text contained anywhere, with LIKE's own characters
// (%, _ and the escape \) taken literally.
QString containsPattern(const QString &text);
