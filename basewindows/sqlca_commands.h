#pragma once

namespace rt {
class Transaction;
}

// The main database's transaction as the maintenance windows use it: their grids bind to it and
// their reads and saves end with COMMIT or ROLLBACK on it, whose outcome they do not examine.
// Null before the login has connected.
rt::Transaction *sqlcaTransaction();
void commitSqlca();
void rollbackSqlca();
