#pragma once

// Registers the maintenance ancestors, the customer browse and the calculator with the window
// registry, and the data objects they own.
void registerBaseWindows();

// The ancestros library's one entry: start-up, grid services and base windows.
void registerAncestros();
