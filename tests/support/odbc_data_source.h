#pragma once

#include <QString>

namespace intl::test {

// Writes the ODBC data source `dsn` for `database` on the test server into a file of this test
// process's own (programs run side by side) and points the driver manager at it. The driver
// manager reads the file once per process: a program keeps the one data source it wrote first.
// False when the file could not be written.
bool writeOdbcDataSource(const QString &dsn, const QString &database);

} // namespace intl::test
