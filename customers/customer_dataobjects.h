#pragma once

#include "runtime/datastore/dataobject.h"

inline const QString kWwClientes = QStringLiteral("ww_clientes");
inline const QString kDwAbmClientes = QStringLiteral("dw_abm_clientes");

// The customer browse's list: the customers whose description contains the search text, without
// regard to case. The text travels as a bound value, so "%" and "_" keep their pattern meaning.
rt::DataObject ww_clientes();
// How far the first screen of the customer browse walks the list's order before it reads the
// names that hold the text (customerFirstScreenByName).
struct NameWalkBounds
{
    int namesWalkedFirst;   // names walked before any match is read
    int namesWalked;        // names walked in all before every match is read and sorted
};
// The first names walked find the first screen of a text that many names hold; where they hold
// none, a screen of the matches read tells a text that few names hold, which is read whole sooner
// than thousands more names are walked. The walk then goes on, as far as the first screen of a
// name held by thousands of customers (a surname, a company suffix) that sorts after the first
// names is still found by it in less than it costs to read them all.
inline constexpr NameWalkBounds kNameWalkBounds {50 * rt::kFirstScreenRows, 80 * rt::kFirstScreenRows};
// The statement of the browse's first screen (its text the argument :texto): the same rows in the
// same order as the whole list's first screen, read the cheaper way for where the matches lie.
QString customerFirstScreenByName(const NameWalkBounds &bounds);

// One customer by number, as the customer form edits it.
rt::DataObject dw_abm_clientes();
