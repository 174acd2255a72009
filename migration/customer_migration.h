#pragma once

#include "runtime/datastore/dataobject.h"
#include "runtime/value/value.h"

#include <QString>

namespace rt {
class Transaction;
}

// Every customer of the main database (distinct rows, no order).
inline const QString kDsClientes = QStringLiteral("ds_clientes");
rt::DataObject ds_clientes();

// A tax number split at its first dash: the digits before it and the one character after it
// ("123-4" gives "123" and "4"; "123-" gives "123" and ""). Without a dash the whole number is the
// document and its first character the check digit; a null number gives nulls.
struct RucPartes
{
    rt::Value documento;
    rt::Value digito_verificador;
};
RucPartes splitRuc(const rt::Value &ruc);

// "Migrar Clintes": sends every customer to the back office, each committed on its own, then sets
// the sale condition of every back-office customer to 2. A customer whose number the back office
// cannot hold is not sent, and the closing box names it; a customer that fails is reported and
// the others still go; "clientes migrados" only when all of it went. A lost back-office
// connection stops the press with one box that counts the customers sent.
void migrarClientes(rt::Transaction &sqlca);
