#include "startup/standalone_read.h"

#include "runtime/sql/transaction.h"

StandaloneRead::StandaloneRead(rt::Transaction *transaction) : m_transaction(transaction)
{
    if (!m_transaction)
        return;
    m_autocommit = m_transaction->autocommit();
    // a statement outside a transaction then commits by itself; one inside keeps to it
    m_transaction->setAutocommit(true);
}

StandaloneRead::~StandaloneRead()
{
    if (m_transaction)
        m_transaction->setAutocommit(m_autocommit);
}
