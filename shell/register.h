#pragma once

// Adds the shell's windows (main window, menu window) and data objects to their registries. The
// error box comes with registerShellPeriphery(), shell/register_periphery.h.
void registerShell();
