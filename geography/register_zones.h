#pragma once

// Registers the general zones' windows and data objects.
void registerZones();
