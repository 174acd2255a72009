#pragma once

#include "runtime/datastore/dataobject.h"

inline const QString kWwGuiasInt = QStringLiteral("ww_guias_int");

// The matches of a sender, invoice, consignee or city the list's first screen reads through their
// own indexes before any walk: reading them costs less than a short walk (a waybill is counted once
// for each field it matches).
inline constexpr int kWaybillMatchesReadFirst = 4 * rt::kFirstScreenRows;
// The waybills the list's first screen walks in number order first, before it reads or walks on
// in turns (a text common among them ends there).
inline constexpr int kWaybillsWalkedFirst = 1000;

// A text that at most this many distinct senders, invoices, consignees and cities begin with has
// its first screen read name by name: each name's first screen straight from its field's index,
// which orders a name's waybills by number. More names than that take the turns below.
inline constexpr int kWaybillNamesReadApart = 32;
// What a waybill walked in number order costs (its row is read) in matches read through a field's
// index (the index alone, kept as read): about twice, measured on the large data set.
inline constexpr int kWaybillWalkedCostInReads = 2;

// The statement of the list's first screen (argument :texto), its first walk `walkedFirst`
// numbers long; the list reads it with kWaybillsWalkedFirst.
QString waybillFirstScreen(int walkedFirst);

// The waybills whose number, sender, invoice, consignee or city begins with the text given
// (argument texto; "%" and "_" in it keep their pattern meaning).
rt::DataObject ww_guias_int();
