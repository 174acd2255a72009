#pragma once

// How far a browse's first screen walks its list's order and counts the rows that hold the
// searched text before it reads them all and sorts them: the customer browse's names, the country
// browse's cities. Each browse sets its own from what reading a match costs it against walking a
// row.
struct FirstScreenWalk
{
    int walkedFirst;      // rows walked before any match is counted
    int matchesCounted;   // matches counted, at most: fewer are read and sorted
    int walkedPerMatch;   // rows walked on for each match counted, when there are more

    // How far the walk goes on when there are as many matches as counted.
    constexpr int walkedOn() const { return walkedFirst + walkedPerMatch * matchesCounted; }
};
