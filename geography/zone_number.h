#pragma once

#include <QString>

// What can be typed as a zone number in the zone and rate forms: a whole number from 1 to
// 9999999999 written in digits alone, what the zone columns hold; an empty field (a new zone the form numbers) passes
// too. Anything else is refused with a message before the form looks the zone up, so that no
// other number (2,5 stored as 3, zone 0, a negative one) is ever saved as a zone.
bool zoneNumberAccepted(const QString &typed);
