#pragma once

// Adds the start-up windows (login, connection profile, splash, runtime-error window) and their
// data objects to the registries.
void registerStartup();

// Makes the runtime-error window the report of every runtime error that no script handles: the
// application's systemerror event fills the global error record and opens the window.
void installSystemErrorWindow();
