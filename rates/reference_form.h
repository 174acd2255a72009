#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include "basewindows/w_abm_simple.h"

// A field Aceptar refuses to leave empty, with the box that says so.
struct RequiredField
{
    QString column;
    QString title;
    QString text;
};

// What tells the one-record forms of the fuel and insurance periods, the shipment types and the
// currencies apart.
struct ReferenceFormConfig
{
    QString title;
    QString dataObject;
    QString table;
    QString keyColumn;
    QSize size;          // layout units
    QRect grid;
    QPoint aceptar;
    QPoint cerrar;
    QList<RequiredField> required;
    // Whether an opening with the number 0 loads record 0 (and leaves the cursor on the key)
    // rather than starting an empty record.
    bool zeroParmLoads = false;
};

// One record of one reference table. A new record is numbered at save after the highest number
// on file, under a lock that makes a second user's numbering wait for the first save; a number
// already on the form stays. Aceptar checks the required fields, saves and closes, but stays
// open with everything typed when the save fails.
class ReferenceForm : public w_abm_simple
{
    Q_OBJECT
public:
    explicit ReferenceForm(ReferenceFormConfig config);

    void ue_grabar() override;
    // Whether the last save reached the database (COMMIT included).
    bool saved() const { return m_saved; }

protected:
    void open() override;
    // Aceptar checks the required fields first and closes only after a good save.
    void cb_1_clicked() override;

private:
    // The first required field left empty, if any; empty means no characters at all.
    const RequiredField *missingField() const;
    // Numbers a new record; false, with the error left in sqlca, when the highest number
    // cannot be read.
    bool numberNewRecord();
    // The number a save gave goes back with the failed save: the next try numbers anew.
    void forgetNumber(bool numbering);

    ReferenceFormConfig m_config;
    bool m_saved = false;
};
