#pragma once

#include <QString>

// The filter the contact browses apply as the user types: names beginning with the name box's
// text and surnames beginning with the surname box's, without regard to case; "%" and "_" typed
// in a box keep their pattern meaning. Empty when both boxes are empty (every contact shows).
// Typed text travels as a quoted literal, so an apostrophe is just a character.
QString contactFilter(const QString &nombre, const QString &apellido);
