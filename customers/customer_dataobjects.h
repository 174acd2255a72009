#pragma once

#include "basewindows/first_screen_walk.h"
#include "runtime/datastore/dataobject.h"

inline const QString kWwClientes = QStringLiteral("ww_clientes");
inline const QString kDwAbmClientes = QStringLiteral("dw_abm_clientes");

// The customer browse's list: the customers whose description contains the search text, without
// regard to case. The text travels as a bound value, so "%" and "_" keep their pattern meaning.
rt::DataObject ww_clientes();
// How far the first screen of the customer browse walks the list's names and counts those that
// hold the text before it reads them all (customerFirstScreenByName). Reading a match (its row
// fetched, compared, sorted) costs about what walking ten names does: fewer matches than the
// count's bound cost less to read than the walk of the whole list would, and when there are more,
// the walk goes on as far as reading those counted would cost.
inline constexpr FirstScreenWalk kNameWalkBounds {80 * rt::kFirstScreenRows, 300 * rt::kFirstScreenRows, 10};
// The statement of the browse's first screen (its text the argument :texto): the same rows in the
// same order as the whole list's first screen, read the cheaper way for where the matches lie.
QString customerFirstScreenByName(const FirstScreenWalk &bounds);

// One customer by number, as the customer form edits it.
rt::DataObject dw_abm_clientes();
