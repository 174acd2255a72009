#pragma once

#include <QString>
#include <QVector>

#include "runtime/dataobject.h"
#include "runtime/value.h"

namespace rt {
class DataGrid;
class Transaction;
}

inline const QString kDsGuias = QStringLiteral("ds_guias");

// One stored waybill with its charges split for the back office: exempt and taxed parts of the
// net (total less insurance and other charges), insurance and other charges with tax.
rt::DataObject ds_guias();

// One line of a waybill in the back office: its position, product code and amount.
struct BackOfficeLine
{
    int item;
    QString producto;
    rt::Value amount;
};

// The head line (product "002", amount 0) and each of taxed "002", exempt "003", insurance "008"
// and other charges "010" that is above 0, each keeping its position as item number.
QVector<BackOfficeLine> backOfficeLines(const rt::Value &gravado, const rt::Value &exento, const rt::Value &seguro,
                                        const rt::Value &otros);

// The branch number the back office takes: what the text spells, 1 when it spells nothing or 0.
int backOfficeBranch(const rt::Value &sucursal);

// Sends the waybill shown in `form` (number in column 1) to the back office over a connection
// of its own, opened from ravo_param and released on every path. Tells the user what happened.
void transferWaybill(rt::DataGrid &form, rt::Transaction *sqlca);
