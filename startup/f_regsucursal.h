#pragma once

// Whether the machine has no branch office of its own in the settings: 1 when the value
// "Sucursal" is missing, empty or "0"; 0 for any other text.
int f_regsucursal();
