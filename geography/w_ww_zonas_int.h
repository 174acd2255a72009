#pragma once

#include <cstdint>

#include "basewindows/record_browse.h"

class QLabel;

namespace rt {
class SearchBox;
}

// The general zones browse: every zone with each of its countries, narrowed in memory to the
// zones whose description begins with the search box's text. Agregar and Modificar open the zone
// form beside the browse; Borrar deletes the selected zone with its countries, cities and tariff.
class w_ww_zonas_int : public RecordBrowse
{
    Q_OBJECT
public:
    w_ww_zonas_int();

    // 1 once the zone form was opened from here since the last retrieve: the next activation
    // retrieves again.
    std::int32_t max1 = 0;

    // The search box's key-up event filters the rows; its Up and Down move the selection.
    Q_INVOKABLE virtual long digitando(int key, unsigned keyflags);

protected:
    void open() override;
    void activate() override;
    void resize(unsigned sizeType, int newWidth, int newHeight) override;

    std::optional<rt::WindowParm> selectedRecordParm() const override;
    void formOpened(Step step) override;
    std::optional<RecordDeletion> selectedDeletion() const override;
    void recordDeleted(long row, DeleteOutcome outcome) override;

private:
    void createControls();
    void retrieveZones();

    rt::SearchBox *em_like = nullptr;
    QLabel *st_1 = nullptr;
};

// The filter that keeps the rows whose zone description begins with the text, case-insensitively;
// the text is taken as a value (no wildcards, apostrophes allowed).
QString zonePrefixFilter(const QString &text);
