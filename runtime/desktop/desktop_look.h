#pragma once

namespace rt {

// Makes captions take the room the windows were measured for on the desktop they were drawn on,
// once per program:
// - the faces they name ("Tahoma", "Arial") get stand-ins of close width where they are missing
//   (the toolkit's own fallback is wider and cuts captions and dates);
// - check boxes and option buttons draw a 13-pixel mark with their caption 3 pixels after it,
//   as that desktop does, not the toolkit's wider mark and gap.
void installDesktopLook();

} // namespace rt
