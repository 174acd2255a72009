#pragma once

#include "runtime/datastore/dataobject.h"

// The country browse's list: every country with each of its cities (a country without cities
// once, with empty city columns), narrowed on the server by a piece of a country name or, when
// that is blank, of a city name.
inline const QString kDwWwPaises = QStringLiteral("dw_ww_paises");

rt::DataObject dw_ww_paises();

// How far a first screen walks its list's order and counts the rows that hold the searched text
// before it reads them all and sorts them.
struct FirstScreenWalk
{
    int walkedFirst;      // rows walked before any match is counted
    int matchesCounted;   // matches counted, at most: fewer are read and sorted
    int walkedPerMatch;   // rows walked on for each match counted, when there are more

    // How far the walk goes on when there are as many matches as counted.
    constexpr int walkedOn() const { return walkedFirst + walkedPerMatch * matchesCounted; }
};

// How far the first screen of a search by city walks the list's cities and counts those that hold
// the text before it reads them all (countryListFirstScreen). Reading a match (found through its
// trigrams, its row fetched, compared, sorted) costs about what walking eight cities of the list's
// order does: fewer matches than the count's bound cost less to read than a walk of the whole list
// would, and when there are more, the walk goes on as far as reading those counted would cost.
inline constexpr FirstScreenWalk kCityWalkBounds {20 * rt::kFirstScreenRows, 30 * rt::kFirstScreenRows, 8};
// The statement of the list's first screen (the texts the arguments :pais and :ciudad): the same
// rows in the same order as the whole list's first screen, read the cheaper way for where the
// matches lie.
QString countryListFirstScreen(const FirstScreenWalk &bounds);
