#pragma once

// Registers the print dialog with the window registry.
void registerPrintDialog();
