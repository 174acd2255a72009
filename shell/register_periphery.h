#pragma once

// Registers the shell's error box with the window registry.
void registerShellPeriphery();
