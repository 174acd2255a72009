#pragma once

// Registers the browses and forms of the fuel and insurance periods, the shipment types and the
// currencies: one browse and one form built once, configured for each table.
void registerReferenceWindows();
