#pragma once

#include <cstdint>

#include "basewindows/record_browse.h"

class QLabel;

namespace rt {
class SearchBox;
}

// The currency browse: every currency in a base grid, narrowed as the user types the beginning
// of a name into the search box (the rows already read, no database query), Up and Down moving
// the selection from the box. Agregar and Modificar open the currency form; Borrar deletes the
// selected currency.
class w_ww_monedas : public RecordBrowse
{
    Q_OBJECT
public:
    w_ww_monedas();

    // 1 from Agregar until the next activation has read the list again.
    std::int32_t max1 = 0;

    // The search box's key released filters the list (its Up and Down move the selection).
    Q_INVOKABLE virtual long digitando(int key, unsigned keyflags);

protected:
    void open() override;
    void activate() override;

    std::optional<rt::WindowParm> selectedRecordParm() const override;
    void formOpened(Step step) override;
    bool stepStopped(Step step) const override;
    std::optional<RecordDeletion> selectedDeletion() const override;
    void recordDeleted(long row, DeleteOutcome outcome) override;

private:
    void createControls();

    rt::SearchBox *em_like = nullptr;
    QLabel *st_1 = nullptr;
};

// The list's filter for the text typed in the search box: the names that begin with it, in any
// case; % and _ stay wildcards, and quotes are taken as typed.
QString currencyNameFilter(const QString &typed);
