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

// A query read as a browse reads it, from a cursor the server plans for a fast start. `sql` takes
// the text as $1, put in as a literal: the server plans a cursor for the value bound just as for
// the constant.
//
// The first `rows` rows: BEGIN READ ONLY, DECLARE and FETCH sent in one message and timed on the
// server's clock from the message's arrival to the fetch's last row, with the cursor planned as
// the program plans it (a query read with its first screen apart once, for every row; any other
// for its first rows, after an EXPLAIN whose planning time is counted too); its plan is that of
// wholeThroughCursor.
ServerRun firstScreen(QSqlDatabase &db, const QString &sql, const QString &text, int rows);
// The first screen of a query read apart (DataObject::firstScreenSelect, its LIMIT its own), read
// alone as the program reads it where no transaction is open: BEGIN REPEATABLE READ READ ONLY,
// DECLARE planned for every row and FETCH in one message, timed the same way.
ServerRun firstScreenApart(QSqlDatabase &db, const QString &sql, const QString &text, int rows);
// The whole answer through the same cursor plan: EXPLAIN ANALYZE of the DECLARE.
ServerRun wholeThroughCursor(QSqlDatabase &db, const QString &sql, const QString &text);
// Prints the cursor's plan for the text, as the whole answer ran.
void printCursorPlan(QSqlDatabase &db, const QString &sql, const QString &text);

// The text as an SQL literal (quotes doubled): the texts here are the benchmark's own.
QString quotedLiteral(const QString &text);

} // namespace bench
