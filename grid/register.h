#pragma once

// Registers the grid services' window (the sort dialog) and data objects (its two lists).
void registerGrid();
