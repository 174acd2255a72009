#pragma once

// The picks that write into the open waybill form (window class w_abm_guias_int). Each answers
// false, and writes nothing, when no waybill form is open.

// The form's datosclientes fills the sender from the customer; the cursor then goes to the
// sender's name (remi_desc).
bool pickCustomerIntoWaybill(long customer);
// The contact number goes into the waybill grid's current item as if typed; the cursor then goes
// to the consignee address (cons_direccion).
bool pickContactIntoWaybill(long contact);
