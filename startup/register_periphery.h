#pragma once

// Registers the splash and the connection-profile windows with the window registry.
void registerStartupPeriphery();
