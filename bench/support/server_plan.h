#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace bench {

// One execution of a prepared statement timed on the server (EXPLAIN ANALYZE): planning and
// execution, and whether its plan reads through an index.
struct ServerRun
{
    double ms = 0;
    bool usesIndex = false;
    QString error;
};

// Runs EXECUTE statement(text) under EXPLAIN ANALYZE; the statement takes one text parameter.
ServerRun explainExecute(QSqlDatabase &db, const QString &statement, const QString &text);
// The same for a statement taking one text parameter per entry of `texts`, in order.
ServerRun explainExecute(QSqlDatabase &db, const QString &statement, const QStringList &texts);

// Prints the plan of EXECUTE statement(text), as run, under a title.
void printPlan(QSqlDatabase &db, const QString &statement, const QString &text);

// The text as an SQL literal (quotes doubled): the texts here are the benchmark's own.
QString quotedLiteral(const QString &text);

} // namespace bench
