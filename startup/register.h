#pragma once

// Adds the start-up windows (login) to the window registry.
void registerStartup();
// Adds the start-up windows built beside them (connection profile, splash, runtime-error window).
void registerStartupPeriphery();
