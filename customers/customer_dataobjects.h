#pragma once

#include "runtime/datastore/dataobject.h"

inline const QString kWwClientes = QStringLiteral("ww_clientes");
inline const QString kDwAbmClientes = QStringLiteral("dw_abm_clientes");

// The customer browse's list: the customers whose description contains the search text, without
// regard to case. The text travels as a bound value, so "%" and "_" keep their pattern meaning.
rt::DataObject ww_clientes();
// How many names of the list's order the first screen of the customer browse walks before
// anything else (customerFirstScreenByName): a text that more than one name in eighty holds ends
// there, in a couple of milliseconds, before its read is costed. A bounded step: whatever the
// costing then says, no text pays more than this walk for it.
inline constexpr int kNamesWalked = 80 * rt::kFirstScreenRows;
// What reading a name the index hands on costs, in names walked through the list's order
// (measured on the benchmark's 200,000 customers: about 0.55 microseconds a name through the
// letters index, its answer for every name built before the first row, against 0.12 a name
// walked; through the trigrams, 3.4 to 3.7 a name, rechecked, against 0.27 a name walked by the
// same text). The letters' is taken on the low side: a read costed low is read early, at worst
// twice what it costs.
inline constexpr int kNamesWalkedPerLettersMatchRead = 4;
inline constexpr int kNamesWalkedPerTrigramMatchRead = 13;
// How much of the read's cost the walk spends before the read answers. All of it would bound
// either way at twice the cheaper one, but only with the cost known exactly, and the walk is
// spent for nothing wherever the screen lies past it ("Zy", whose names end the list): measured
// on the benchmark's machine under load, a walk costed by those constants took a quarter more
// than the read it stood for, and a text so placed paid nearly three times its read. Half of it
// spends on such a text half the read, and on a text whose screen lies between half and the
// whole of the read's cost, half the read more than the walk alone.
inline constexpr double kShareOfTheReadWalkedFirst = 0.5;
// The statement of the browse's first screen (its text the argument :texto): the same rows in the
// same order as the whole list's first screen, read the cheaper way for where the matches lie.
QString customerFirstScreenByName(int namesWalked);

// One customer by number, as the customer form edits it.
rt::DataObject dw_abm_clientes();
