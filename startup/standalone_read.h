#pragma once

#include <QPointer>

namespace rt {
class Transaction;
}

// Held around a read on a shared transaction that its script ends with neither COMMIT nor
// ROLLBACK (the start-up look-ups). With no work pending the read runs on its own and leaves no
// transaction open behind it, so the connection never sits idle in a transaction; a read made
// inside pending work joins that work, which is neither committed nor lost.
class StandaloneRead
{
public:
    explicit StandaloneRead(rt::Transaction *transaction);
    ~StandaloneRead();
    StandaloneRead(const StandaloneRead &) = delete;
    StandaloneRead &operator=(const StandaloneRead &) = delete;

private:
    QPointer<rt::Transaction> m_transaction;
    bool m_autocommit = false;
};
