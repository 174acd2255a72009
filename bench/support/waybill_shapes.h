#pragma once

#include "bench/support/search_comparison.h"

#include <QSqlDatabase>
#include <QString>

namespace bench {

class Goals;

// The waybill browse's first screen over a grid of shapes of the data, made on the large data set
// with a few UPDATEs: where the first matches lie (none, one, three, fifty early), where a later
// run starts and how dense it is, whether it ends, which field holds them (sender, consignee,
// invoice, city) and how many distinct names the text begins (one, a handful, hundreds). Each
// shape's text is timed as the browse reads it against the cheaper bare way, in pairs of runs
// one after the other, and judged at most firstScreenLimitMs() of the bare ways' medians. Prints
// the table of the shapes, those over their goal marked. Returns the failure's text.
QString judgeWaybillShapes(QSqlDatabase &db, Goals &goals, const SearchSide &browse, const BareWays &bare, int pairs);

// A waybill insert (10,000 rows, rolled back) with the indexes of this build and with those of
// the build before, and the table's and its indexes' sizes under each, in the same run. Shown,
// not judged. Returns the failure's text.
QString showWaybillIndexCosts(QSqlDatabase &db, Goals &goals);

} // namespace bench
