#pragma once

// Registers the rate and reference windows, their data objects and the rate lists.
void registerRates();
