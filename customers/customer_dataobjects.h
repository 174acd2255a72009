#pragma once

#include "runtime/datastore/dataobject.h"

inline const QString kWwClientes = QStringLiteral("ww_clientes");
inline const QString kDwAbmClientes = QStringLiteral("dw_abm_clientes");

// The customer browse's list: the customers whose description contains the search text, without
// regard to case. The text travels as a bound value, so "%" and "_" keep their pattern meaning.
rt::DataObject ww_clientes();
// How many names of the list's order the first screen of the customer browse walks before
// anything else (customerFirstScreenByName): a text that more than one name in twenty holds ends
// there, in a fraction of a millisecond, before its read is costed; and the time it took is the
// price of a name walked that the costing weighs the read against. A bounded step, small beside
// the statement's own planning: whatever the costing then says, no text pays more than this walk
// for it.
inline constexpr int kNamesWalked = 20 * rt::kFirstScreenRows;
// A text of which the first walk found a ninth of a screen or more is walked on, before its read
// is costed, as far as the pace of those matches puts the rest of its screen: at most this many
// walks as long as the first. Costing a read whose screen lies that near costs more than the walk
// to it; and a pace that does not hold costs one bounded step.
inline constexpr int kWalksAtThePaceOfTheFirst = 8;
// How far that walk goes beside where the pace puts the rest of the screen, within those walks: a
// pace taken from a dozen or a few dozen matches is off by a fifth to a third either way, and by
// half where the matches thin out past the first names ("a, Ana": a quarter of its screen in the
// first walk, its last match 44% past their pace); a walk that stops short of the screen pays the
// costing and one walk more, over every name walked before it (half as far again as the pace, "a,
// Ana" after a day's edits paid three times its walk); one that would go past the screen stops at
// its last match, for nothing more.
inline constexpr double kReachOfThePace = 2;
// How much of the read's cost the walk spends before the read answers. All of it would bound
// either way at twice the cheaper one with that cost known exactly, and the walk is spent for
// nothing wherever the screen lies past it ("Zy", whose names end the list); the less of it, the
// more a text whose screen lies just past the walk pays over that walk (three quarters of it: the
// screens a day's edits put at 0.8 to 0.9 of the read's cost paid walk and read, 2.1 times the
// walk). With both prices measured, 0.85 of it: a text whose screen lies past pays 1.85 times its
// read, one whose screen lies between 0.85 and the whole of it at most 2.2 times its walk.
inline constexpr double kShareOfTheReadWalkedFirst = 0.85;
// How far the first costing counts the customers' sample: as far as the read costs this many times
// what was walked. A sampled name counted costs about what walking two or three names does and
// prices the read of 32, so counting that far costs about half of what was walked; a read that
// costs less is settled there and walked toward in one step. (Counted only as far as the read cost
// what was walked, the walk stopped at the bound the names timed gave, the read was costed again,
// and the next walk passed every name walked before it again: 5 to 10 ms of a read of 25 to 45
// after a day's edits, "Zyx", "na R", "s r".)
inline constexpr int kReadCountedFirstInWalks = 16;
// A text whose read costs more than the whole list's walk divided by this is walked to its
// screen, however far, and never read: a walk ends at the list's end, so where that end costs at
// most this many times the read, walking on costs no more than a share of the read and the read
// after it would ("Zyx", a tenth of the names at the list's end, whose read costs 1.2 times that
// walk, paid a walk to 0.85 of a read priced a fifth low, then the read: 2.2 times the walk).
inline constexpr double kWholeWalkAgainstTheRead = 1.25;
// The statement of the browse's first screen (its text the argument :texto): the same rows in the
// same order as the whole list's first screen, read the cheaper way for where the matches lie.
QString customerFirstScreenByName(int namesWalked);

// One customer by number, as the customer form edits it.
rt::DataObject dw_abm_clientes();
