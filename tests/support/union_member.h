#pragma once

#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace intl::test {

// A text as an SQL literal, for a statement the server is to explain (it explains no prepared
// statement); the test's own texts only.
QString sqlLiteral(const QString &text);

// The plan of a statement run under EXPLAIN ANALYZE: its top node, as the server gives it in JSON.
QJsonObject analyzedPlan(QSqlDatabase db, const QString &statement);

// Which member of a statement made of parts joined by UNION ALL gave rows, run under EXPLAIN
// ANALYZE: the place (from 0) of the last member of its top Append that did, -1 when none did.
// Tells which way a first screen of several possible ones was read.
int answeringUnionMember(QSqlDatabase db, const QString &statement);

// How many scans of a statement, run under EXPLAIN ANALYZE, read rows (at least once) by a filter
// or a recheck that names one of `marks`: how often one set of rows was read where it could be read
// once.
int executedScansBy(QSqlDatabase db, const QString &statement, const QStringList &marks);

} // namespace intl::test
