#pragma once

// Adds the start-up windows (login) to the window registry. The windows built beside them
// (connection profile, splash) come with registerStartupPeriphery(), startup/register_periphery.h.
void registerStartup();
