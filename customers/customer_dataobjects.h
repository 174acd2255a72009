#pragma once

#include "runtime/datastore/dataobject.h"

inline const QString kWwClientes = QStringLiteral("ww_clientes");
inline const QString kDwAbmClientes = QStringLiteral("dw_abm_clientes");

// The customer browse's list: the customers whose description contains the search text, without
// regard to case. The text travels as a bound value, so "%" and "_" keep their pattern meaning.
rt::DataObject ww_clientes();
// How many names of the list's order the first screen of the customer browse walks before it
// reads the names that hold the text (customerFirstScreenByName): as far as the first screen of a
// name held by thousands of customers (a surname, a company suffix) that sorts after the first
// names is still found by the walk in less than it costs to read them all.
inline constexpr int kNamesWalked = 80 * rt::kFirstScreenRows;
// The statement of the browse's first screen (its text the argument :texto): the same rows in the
// same order as the whole list's first screen, read the cheaper way for where the matches lie.
QString customerFirstScreenByName(int namesWalked);

// One customer by number, as the customer form edits it.
rt::DataObject dw_abm_clientes();
