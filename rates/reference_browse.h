#pragma once

#include <cstdint>

#include "basewindows/record_browse.h"

// What tells the period and shipment-type browses apart.
struct ReferenceBrowseConfig
{
    QString title;
    QString dataObject;  // the list, read whole
    QString table;       // where Borrar deletes and the highest key is read
    QString keyColumn;   // the record's number, read by name from the list
    QString formClass;   // the form Agregar and Modificar open
    QString deletedText; // the "Suceso" box after a delete
};

// The browse of the fuel-surcharge periods, the insurance periods and the shipment types: the
// whole table in a base grid, read again every time the browse becomes active and highlighting
// the row it highlighted before, or after Agregar the record with the highest number. Agregar
// and Modificar open the record's form; Borrar deletes the highlighted record.
class ReferenceBrowse : public RecordBrowse
{
    Q_OBJECT
public:
    explicit ReferenceBrowse(ReferenceBrowseConfig config);

    // 1 from Agregar until an activation has looked for the new record.
    std::int32_t max1 = 0;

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
    void highlight(long row);
    std::optional<rt::Value> highestKey() const;

    ReferenceBrowseConfig m_config;
};
