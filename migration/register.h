#pragma once

// Registers the back-office migration's window and data objects.
void registerMigration();
