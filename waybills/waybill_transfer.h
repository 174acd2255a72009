#pragma once

namespace rt {
class DataGrid;
class Transaction;
}

// Sends the waybill shown in `form` (its number in column 1) to the back office, one call per
// amount line, all committed together (sendWaybill()): the stored waybill's amounts, customer,
// date and branch, with the invoice and, for a sender without a customer, the tax number and name
// as the screen shows them. A failed send leaves the back office's copy as it was and says so; a
// waybill whose customer number the back office cannot hold is not sent, and the box says why.
// The back-office connection is the press's own and is released on every path. Tells the user
// what happened, also when there was nothing to send.
void transferWaybill(rt::DataGrid &form, rt::Transaction &sqlca);
