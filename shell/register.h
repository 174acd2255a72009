#pragma once

// Adds the shell's windows (main window, menu window, error box) and data objects to their
// registries.
void registerShell();

// The zevadizoduvov library's one entry: the shell and every business subsystem.
void registerZevadizoduvov();
