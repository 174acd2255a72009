#pragma once

#include "runtime/datastore/dataobject.h"

inline const QString kWwClientes = QStringLiteral("ww_clientes");
inline const QString kDwAbmClientes = QStringLiteral("dw_abm_clientes");

// The customer browse's list: the customers whose description contains the search text, without
// regard to case. The text travels as a bound value, so "%" and "_" keep their pattern meaning.
rt::DataObject ww_clientes();
// How many names of the list's order the first screen of the customer browse walks before it
// looks further (customerFirstScreenByName): as far as the first screen of a name held by
// thousands of customers (a surname, a company suffix) that sorts after the first names is still
// found by the walk in less than it costs to read them all.
inline constexpr int kNamesWalked = 80 * rt::kFirstScreenRows;
// How many of the names that hold the text are read before the walk goes on at the pace the first
// names gave: a text that fewer hold is answered from them.
inline constexpr int kMatchesLookedAt = 2 * rt::kFirstScreenRows;
// How far the walk goes on where the first names hold part of a screen, at most: so many times the
// names first walked.
inline constexpr int kNamesWalkedOnByPace = 6;
// How many of the names that hold the text are read before the walk goes on again where the first
// names held too few (for kNamesWalked names walked first; in proportion for others, never fewer
// than kMatchesLookedAt): more than a company's word or a late name and initial hold
// ("Comercial", "Zyx G"), which are read at once.
inline constexpr int kMatchesReadFirst = 3000;
// How many names are walked on for each match that bounded read read: a name walked costs about a
// sixth of a match read through its index, so the walk on costs about half what that read did.
inline constexpr int kNamesWalkedPerMatchRead = 3;
// The statement of the browse's first screen (its text the argument :texto): the same rows in the
// same order as the whole list's first screen, read the cheaper way for where the matches lie.
QString customerFirstScreenByName(int namesWalked);

// One customer by number, as the customer form edits it.
rt::DataObject dw_abm_clientes();
