#pragma once

#include "migration/back_office.h"

namespace rt {
class DataGrid;
}

// What the customer form sends to the back office for the customer in row 1 of its grid, as the
// grid holds it: the number and credit days without their fraction, the tax number whole as
// document, check digit "4", and whether the customer pays IVA.
ClienteRavo customerForBackOffice(const rt::DataGrid &grid);

// Pushes that customer into the back office over a connection of its own: committed when the
// procedure took it, rolled back otherwise. A customer not saved yet is refused, and so is one
// whose number the back office cannot hold (backOfficeHoldsCustomer()); a failed connection
// stops the push; each failure is shown, a success shows nothing.
void pushCustomerToBackOffice(const rt::DataGrid &grid);
