#pragma once

// Registers the grid services' windows (the sort dialog, the print dialog) and data objects.
void registerGrid();
