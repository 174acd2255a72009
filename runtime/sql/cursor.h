#pragma once

#include "runtime/sql/hostvariables.h"
#include "runtime/sql/queryresult.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace rt {

class Transaction;

// A cursor over a query, for the DECLARE / OPEN / FETCH / CLOSE loops of the system's scripts:
//   rt::Cursor customers(sqlca, "select clientes, descripcion from clientes where tipo = :tipo",
//                        {{"tipo", tipo}});
//   customers.open();
//   while (customers.fetch({&codigo, &descripcion}) == 0) { ... }
//   customers.close();
// Each call returns and leaves on the transaction the sqlcode the embedded statement would:
// fetch gives 0 for a row, 100 after the last one. Other statements may run on the same
// transaction between fetches.
class Cursor
{
public:
    Cursor(Transaction &transaction, const QString &sql, const Binds &binds = {});

    int open();
    // The next row into outs, converted to each target's type as selectInto does.
    int fetch(const QList<Value *> &outs);
    int close();
    bool isOpen() const { return m_result.has_value(); }

private:
    int failOnTransaction(const QString &message);

    QPointer<Transaction> m_transaction;
    QString m_sql;
    Binds m_binds;
    std::optional<QueryResult> m_result;
};

} // namespace rt
