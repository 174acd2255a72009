#pragma once

#include "migration/waybill_lines.h"
#include "runtime/datastore/dataobject.h"

#include <QString>

// The waybills with their total split into the amounts the back office receives, computed by
// the main database in both data objects' select list:
//   base = total - seguro_total - otros (a null charge counts as 0; a null total gives null)
//   taxed customer (iva "G" or null, or no customer row): exento = base x 0.75,
//                                                        gravado = base x 0.25 x 1.1
//   any other iva: exento = base, gravado = 0
//   seguro = seguro_total x 1.1, otros = otros x 1.1 (a null counts as 0)
// each cast to numeric(10,2). Only waybills whose country and city pair is in ciudades_int.
//
// ds_guias: one waybill, argument cod (its number). The waybill form's transfer of one waybill
// and the fixed test transfers use it.
inline const QString kDsGuias = QStringLiteral("ds_guias");
// rpt_demo_total_original: the waybills received from ini to fin (both included) of customer
// cod, every customer's when cod is 0 (those without a customer row too); by reception date.
inline const QString kRptDemoTotalOriginal = QStringLiteral("rpt_demo_total_original");

rt::DataObject ds_guias();
rt::DataObject rpt_demo_total_original();

namespace rt { class DataStore; }

// The amount lines (waybillLines()) of the waybill in `row` of a store of either data object.
QList<WaybillLine> splitLinesOf(const rt::DataStore &store, long row);
