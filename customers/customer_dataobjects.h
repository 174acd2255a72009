#pragma once

#include "runtime/datastore/dataobject.h"

inline const QString kWwClientes = QStringLiteral("ww_clientes");
inline const QString kDwAbmClientes = QStringLiteral("dw_abm_clientes");

// The customer browse's list: the customers whose description contains the search text, without
// regard to case. The text travels as a bound value, so "%" and "_" keep their pattern meaning.
rt::DataObject ww_clientes();
// How many names of the list's order the first screen of the customer browse walks before it
// reads any match of a text read in steps (customerFirstScreenByName): a text that more than one
// name in eighty holds ends there, in a couple of milliseconds, before any read of its thousands;
// the walks and reads after it take turns by what each costs.
inline constexpr int kNamesWalked = 80 * rt::kFirstScreenRows;
// What a name that holds the text costs read through its index, in names walked through the
// list's order (measured on the benchmark's 200,000 customers: 1 to 2 microseconds a match, the
// index's look included, against 0.2 a name walked): the walk and the read take turns by what
// each has cost.
inline constexpr int kNamesWalkedPerMatchRead = 6;
// What reading every name that holds the text costs, a name, in names walked, where the statistics
// tell the share of the names that hold it (measured on the benchmark's 200,000 customers: about
// 0.55 microseconds a match through the letters index, the index's answer for every match built
// before the first row, against 0.12 a name walked; through the trigrams, 3.4 to 3.7 a name that
// holds the text's trigrams, rechecked, against 0.27 a name walked by the same text). The letters'
// is taken on the low side: a read costed low is read early, at worst twice what it costs, and
// their share is from the statistics' sample. The trigrams' is about what it measures: their share
// is counted in a sample of thousands of names (14_customer_search.sql), close enough that a walk
// as long as the read it weighs costs little more than that read.
inline constexpr int kNamesWalkedPerLettersMatchRead = 4;
inline constexpr int kNamesWalkedPerTrigramMatchRead = 13;
// What a name of the table costs where the read of a text cannot be selective (its words all
// shorter than three letters: the read rechecks most names, as ILIKE over the table does), in
// names walked: about four.
inline constexpr int kNamesWalkedPerTableNameRead = 4;
// The statement of the browse's first screen (its text the argument :texto): the same rows in the
// same order as the whole list's first screen, read the cheaper way for where the matches lie.
QString customerFirstScreenByName(int namesWalked);

// One customer by number, as the customer form edits it.
rt::DataObject dw_abm_clientes();
