/*
 * Runs a query through a transaction and hands out its rows one fetch at a time; holding a result
 * is what makes the cursor open. Misuse is recorded on the transaction with SQLSTATE 24000, so
 * callers find it where they look for database errors. Once the transaction object is destroyed
 * the guarded pointer reads null, and open, fetch and close just return failure.
 */
#include "runtime/sql/cursor.h"

#include "runtime/sql/transaction.h"

namespace rt {

Cursor::Cursor(Transaction &transaction, const QString &sql, const Binds &binds)
    : m_transaction(&transaction), m_sql(sql), m_binds(binds)
{
}

// Dereferences the transaction, so callers rule out null first.
int Cursor::failOnTransaction(const QString &message)
{
    return m_transaction->fail(runtimeFailure(QStringLiteral("24000"), message));
}

int Cursor::open()
{
    if (!m_transaction)
        return Transaction::failure;
    if (m_result)
        return failOnTransaction(QStringLiteral("El cursor ya está abierto"));
    m_result = m_transaction->run(m_sql, m_binds);
    return m_transaction->sqlcode();
}

int Cursor::fetch(const QList<Value *> &outs)
{
    if (!m_transaction)
        return Transaction::failure;
    m_transaction->clearStatus();
    if (!m_result)
        return failOnTransaction(QStringLiteral("El cursor no está abierto"));
    if (!m_transaction->isConnected())
        return failOnTransaction(QStringLiteral("La transacción del cursor ya no está conectada"));
    // Checked before a row is read, so a mismatch leaves the targets untouched.
    if (m_result->columnCount() != outs.size())
        return failOnTransaction(QStringLiteral("El cursor devuelve %1 columnas para %2 variables")
                                     .arg(m_result->columnCount())
                                     .arg(outs.size()));
    return m_transaction->readRow(*m_result, outs);
}

int Cursor::close()
{
    if (!m_transaction)
        return Transaction::failure;
    m_transaction->clearStatus();
    if (!m_result)
        return failOnTransaction(QStringLiteral("El cursor no está abierto"));
    // Open may follow again, with the same text and binds.
    m_result.reset();
    return Transaction::success;
}

} // namespace rt
