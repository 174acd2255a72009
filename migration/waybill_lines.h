#pragma once

#include "runtime/value/value.h"

#include <QList>
#include <QString>

// The amount lines a waybill becomes in the back office, in the order they are sent. The line
// number belongs to the position: a line not sent leaves a gap in the numbering.
//   1 "002" 0          always (the head line)
//   2 "002" gravado    3 "003" exento    4 "008" seguro    5 "010" otros   when above 0 (null is not)
// The amounts are the split columns of ds_guias and rpt_demo_total_original.
struct WaybillLine
{
    int item = 0;
    QString producto;
    rt::Value total;
};

QList<WaybillLine> waybillLines(const rt::Value &gravado, const rt::Value &exento, const rt::Value &seguro,
                                const rt::Value &otros);

// The back-office company of a waybill from its billing branch code: the whole number the code
// spells ("002" gives 2); 1 when the code is null, empty, 0 or not a number.
std::int32_t empresaDeSucursal(const rt::Value &sucursal_fac);
