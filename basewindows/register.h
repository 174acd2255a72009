#pragma once

// Registers the maintenance ancestors, the customer browse and the calculator with the window
// registry, and the data objects they own.
void registerBaseWindows();
