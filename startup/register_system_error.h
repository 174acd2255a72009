#pragma once

// Registers the runtime-error window and its data object.
void registerSystemError();

// Makes the runtime-error window the report of every runtime error that no script handles: the
// application's systemerror event fills the global error record and opens the window.
void installSystemErrorWindow();
