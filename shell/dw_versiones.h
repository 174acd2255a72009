#pragma once

// The data object dw_versiones: the builds published per product (table versiones), with the
// XML export template of the updater's datos.xml. Registered by registerShell().
void register_dw_versiones();
