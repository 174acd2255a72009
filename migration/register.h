#pragma once

// The exportar_ravo library's one entry: the back-office migration's window and data objects.
void registerMigration();
