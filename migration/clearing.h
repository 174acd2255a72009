#pragma once

#include <QString>

namespace rt {
class Transaction;
}

// The clearing buttons' tables.
enum class BackOfficeTable {
    Clientes,   // "Limpiar Clientes": customers numbered above 0; the back office's own stay
    Facturas,   // "Limpiar Facturas"
    Guias,      // "Limpiar Guias"
};

// Empties one back-office table, without asking first. The success text shows only once the
// delete is committed; a failure is reported and rolled back, leaving the table as it was.
void limpiar(rt::Transaction &sqlca, BackOfficeTable table);
