#pragma once

// Registers the customer and contact windows with their data objects and lists.
void registerCustomers();
