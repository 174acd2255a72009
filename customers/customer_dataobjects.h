#pragma once

#include "runtime/datastore/dataobject.h"

inline const QString kWwClientes = QStringLiteral("ww_clientes");
inline const QString kDwAbmClientes = QStringLiteral("dw_abm_clientes");

// The customer browse's list: the customers whose description contains the search text, without
// regard to case. The text travels as a bound value, so "%" and "_" keep their pattern meaning.
rt::DataObject ww_clientes();
// How far the first screen of the customer browse walks the list's order, reads and counts the
// names that hold the text (customerFirstScreenByName).
struct NameWalkBounds
{
    int namesWalkedFirst;        // names walked before any match is read
    int namesWalked;             // names walked in all before the matches are read and sorted
    int matchesCounted;          // matches counted, at most, where they lie thick: fewer are read and sorted
    int namesWalkedPerMatch;     // names walked on for each match counted, when there are more
    int matchesSortedUncounted;  // matches the table holds, at most, as told by where the first of them lie
                                 // in it, that are read and sorted without counting them first
};
// The first names walked are few: a text with a handful of matches is read whole sooner than
// thousands of names are walked, and reading a screen of matches tells it. Reading a match (its
// row fetched, compared, sorted) costs a few times what walking a name does: fewer matches than
// the count's bound cost less to read than the walk of the whole list would, and when there are
// more, the walk goes on as far as reading those counted would cost. Counting matches costs about
// what reading them does, so they are counted only where the first read lie thick in the table.
inline constexpr NameWalkBounds kNameWalkBounds {20 * rt::kFirstScreenRows, 80 * rt::kFirstScreenRows,
                                                 300 * rt::kFirstScreenRows, 10, 300 * rt::kFirstScreenRows};
// The statement of the browse's first screen (its text the argument :texto): the same rows in the
// same order as the whole list's first screen, read the cheaper way for where the matches lie.
QString customerFirstScreenByName(const NameWalkBounds &bounds);

// One customer by number, as the customer form edits it.
rt::DataObject dw_abm_clientes();
