#pragma once

#include <QSqlDatabase>
#include <QString>

namespace intl::test {

// A native connection named `connectionName` to `database` of the test server as its admin,
// auto-commit on; check isOpen(). A thread of its own opens its own: connections stay with the
// thread that made them.
QSqlDatabase openNative(const QString &connectionName, const QString &database);

} // namespace intl::test
