#pragma once

#include "migration/back_office.h"
#include "migration/waybill_lines.h"

#include <QList>
#include <QString>

// How the send of one waybill ended.
enum class WaybillSendOutcome {
    Sent,          // every line, committed together
    NotSent,       // refused or cut off before the commit: the back office holds the waybill as before
    Unconfirmed,   // the session was lost in the commit itself: the back office holds the waybill
                   // whole, either as sent or as before, and cannot tell which
};

// Sends `lines` of the waybill `head` describes (each line sets its item, product and amount) in
// one transaction, committed after the last line. The back-office procedure clears a waybill's
// other lines when its line 1 arrives; a later line that fails takes that clearing back with
// the rest, so the back office never holds part of a send. A failure is in office.errorText().
WaybillSendOutcome sendWaybill(BackOffice &office, GuiaRavo head, const QList<WaybillLine> &lines);

// What the user is told of a waybill whose send did not end Sent: whether the back office kept
// it as it was.
QString unsentWaybillText(const rt::Value &guia, WaybillSendOutcome outcome);
