/*
 * Runs statements on the server and reports how long they took there, leaving out the transfer to
 * the client and its handling of rows. Whole answers are timed from the JSON plan of EXPLAIN
 * ANALYZE, which also shows whether an index was read; first screens are timed by the server's
 * clock around a real cursor and FETCH. The cursor functions open and end their own transaction,
 * so they must not be called inside another one. Errors come back in the result's error text,
 * except from the two printing functions, which print them.
 */
#include "bench/support/server_plan.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlDriver>
#include <QSqlQuery>

#include "runtime/sql/libpq.h"
#include "runtime/sql/server_cursor.h"

#include <cstdio>

namespace bench {

namespace {

// Searches the plan tree depth first and stops at the first match. A node without children has no
// "Plans" entry, which reads as an empty array and ends the recursion.
bool planUsesIndex(const QJsonObject &node)
{
    // Matching part of the name covers Index Scan, Index Only Scan and Bitmap Index Scan alike.
    if (node.value(QStringLiteral("Node Type")).toString().contains(QStringLiteral("Index")))
        return true;
    for (const QJsonValue child : node.value(QStringLiteral("Plans")).toArray()) {
        if (planUsesIndex(child.toObject()))
            return true;
    }
    return false;
}

// The text is written into the statement because these statements are sent unprepared, with no
// parameter values. Each "$1" is replaced, even the start of "$10", so a statement given here may
// have one parameter only.
QString withText(QString sql, const QString &text)
{
    return sql.replace(QStringLiteral("$1"), quotedLiteral(text));
}

// The shape DataObjectBuilder::selectWithFirstScreenApart gives a query.
bool readsFirstScreenApart(const QString &sql)
{
    return sql.startsWith(QStringLiteral("SELECT * FROM ((")) && sql.endsWith(QStringLiteral(") AS screens"));
}

// The cursor's fixed name means only one can be open at a time on a connection; ending the
// transaction closes it and frees the name.
QString declared(const QString &sql, const QString &text)
{
    return QStringLiteral("DECLARE bench_rows NO SCROLL CURSOR FOR ") + withText(sql, text);
}

} // namespace

// Doubling the quotes keeps the text inside its literal: O'Brien becomes 'O''Brien'.
QString quotedLiteral(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

ServerRun explainExecute(QSqlDatabase &db, const QString &statement, const QString &text)
{
    return explainExecute(db, statement, QStringList{text});
}

// The statement is the name of one already prepared on this connection, not SQL text, and the
// texts must match its parameters in number and order.
ServerRun explainExecute(QSqlDatabase &db, const QString &statement, const QStringList &texts)
{
    QStringList literals;
    for (const QString &text : texts)
        literals << quotedLiteral(text);
    QSqlQuery query(db);
    ServerRun run;
    if (!query.exec(QStringLiteral("EXPLAIN (ANALYZE, FORMAT JSON) EXECUTE %1(%2)")
                        .arg(statement, literals.join(QStringLiteral(", "))))
        || !query.next()) {
        run.error = query.lastError().text();
        return run;
    }
    // The JSON format yields one row holding an array, whose first element is the object with the
    // times and the plan.
    const QJsonObject plan = QJsonDocument::fromJson(query.value(0).toString().toUtf8()).array().at(0).toObject();
    run.ms = plan.value(QStringLiteral("Planning Time")).toDouble() + plan.value(QStringLiteral("Execution Time")).toDouble();
    run.usesIndex = planUsesIndex(plan.value(QStringLiteral("Plan")).toObject());
    return run;
}

void printPlan(QSqlDatabase &db, const QString &statement, const QString &text)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("EXPLAIN (ANALYZE, COSTS OFF) EXECUTE %1(%2)").arg(statement, quotedLiteral(text)))) {
        std::printf("\nno plan for \"%s\": %s\n", qPrintable(text), qPrintable(q.lastError().text()));
        return;
    }
    std::printf("\nplan for \"%s\":\n", qPrintable(text));
    while (q.next())
        std::printf("  %s\n", qPrintable(q.value(0).toString()));
}

namespace {

// Sends `opening` (the transaction's start and its settings), the DECLARE of `sql` and the FETCH of
// `rows` in one message and returns the time from its arrival to the fetch's last row on the
// server's clock, plus `plannedBeforeMs`.
ServerRun timedDeclareAndFetch(QSqlDatabase &db, const QString &opening, const QString &sql, const QString &text, int rows,
                               double plannedBeforeMs)
{
    ServerRun run;
    const rt::LibPq *lib = rt::libPq();
    const QVariant handle = db.driver()->handle();
    // The handle is a bare pointer inside a QVariant, so its type name is checked before the cast
    // below; both spellings of the connection type are accepted.
    if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0) {
        run.error = QStringLiteral("no libpq session");
        return run;
    }
    // The variant stores the pointer itself, so constData() is the address of that pointer and has
    // to be dereferenced once. The connection still belongs to the driver and must not be closed
    // here.
    auto *conn = *static_cast<rt::LibPq::Conn *const *>(handle.constData());
    // one message: statement_timestamp() is its arrival for every statement in it, and the
    // last result is the elapsed time
    const QString message = QStringLiteral("%1; %2; FETCH %3 FROM bench_rows; "
                                           "SELECT extract(epoch FROM clock_timestamp() - statement_timestamp()) * 1000")
                                .arg(opening, declared(sql, text))
                                .arg(rows);
    // For a message of several statements libpq returns the last result only, and the server skips
    // the rest after an error. One check of this result therefore covers the BEGIN, the DECLARE
    // and the FETCH too.
    rt::LibPq::Result *r = lib->exec(conn, message.toUtf8().constData());
    // Planning of 1.5 ms done beforehand and 12 ms elapsed on the server give 13.5 ms.
    if (lib->resultStatus(r) == rt::LibPq::tuplesOk && lib->ntuples(r) == 1)
        run.ms = plannedBeforeMs + QByteArray(lib->getvalue(r, 0, 0)).toDouble();
    else
        run.error = QString::fromUtf8(lib->errorMessage(conn));
    lib->clear(r);
    // Closes the cursor and drops the SET LOCAL settings. After a failed statement the same COMMIT
    // rolls back, which makes the connection usable again. Its own result has to be freed as well.
    lib->clear(lib->exec(conn, "COMMIT"));
    return run;
}

} // namespace

ServerRun firstScreenApart(QSqlDatabase &db, const QString &sql, const QString &text, int rows)
{
    // A fraction of 1 has the cursor planned for all its rows instead of a quick start, and
    // nothing was planned beforehand, so no planning time is added.
    return timedDeclareAndFetch(db,
                                QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY; "
                                               "SET LOCAL cursor_tuple_fraction = 1"),
                                sql, text, rows, 0);
}

ServerRun firstScreen(QSqlDatabase &db, const QString &sql, const QString &text, int rows)
{
    ServerRun run;
    // planned for its first screen as the program's cursors are: a query that reads its first
    // screen apart under a LIMIT of its own (DataObjectBuilder::selectWithFirstScreenApart) is
    // planned once, for every row; any other for the rows the server expects first, their
    // planning time counted
    double share = 1.0;
    double planningMs = 0;
    if (!readsFirstScreenApart(sql)) {
        QSqlQuery explain(db);
        // SUMMARY is needed because a plain EXPLAIN leaves out the planning time. Without ANALYZE
        // the query is planned but not run, so its rows are not read ahead of the timed fetch.
        if (!explain.exec(QStringLiteral("EXPLAIN (FORMAT JSON, SUMMARY) ") + withText(sql, text)) || !explain.next()) {
            run.error = explain.lastError().text();
            return run;
        }
        const QString plan = explain.value(0).toString();
        // When the plan gives no expected row count the share stays 1, which plans for the whole
        // answer.
        if (const std::optional<double> expected = rt::plannedRows(plan))
            share = rt::firstRowsShare(rows, *expected);
        planningMs = QJsonDocument::fromJson(plan.toUtf8())
                         .array()
                         .at(0)
                         .toObject()
                         .value(QStringLiteral("Planning Time"))
                         .toDouble();
    }
    return timedDeclareAndFetch(db, QStringLiteral("BEGIN READ ONLY; SET LOCAL cursor_tuple_fraction = %1").arg(share, 0, 'g', 6),
                                sql, text, rows, planningMs);
}

// EXPLAIN ANALYZE of a DECLARE plans the query as a cursor and runs it to its end, but sends no
// rows to the client. The plan follows the session's cursor_tuple_fraction, as no share is set
// here.
ServerRun wholeThroughCursor(QSqlDatabase &db, const QString &sql, const QString &text)
{
    QSqlQuery query(db);
    ServerRun run;
    query.exec(QStringLiteral("BEGIN"));
    if (!query.exec(QStringLiteral("EXPLAIN (ANALYZE, FORMAT JSON) ") + declared(sql, text)) || !query.next()) {
        run.error = query.lastError().text();
    } else {
        const QJsonObject plan = QJsonDocument::fromJson(query.value(0).toString().toUtf8()).array().at(0).toObject();
        run.ms = plan.value(QStringLiteral("Planning Time")).toDouble() + plan.value(QStringLiteral("Execution Time")).toDouble();
        run.usesIndex = planUsesIndex(plan.value(QStringLiteral("Plan")).toObject());
    }
    // Reached on failure too, because an aborted transaction left open would make every later
    // statement on the connection fail.
    query.exec(QStringLiteral("COMMIT"));
    return run;
}

// The query is really executed, so the printed plan shows actual times and row counts; estimated
// costs are left out. As above, the transaction is ended whether or not a plan came back.
void printCursorPlan(QSqlDatabase &db, const QString &sql, const QString &text)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("BEGIN"));
    if (!q.exec(QStringLiteral("EXPLAIN (ANALYZE, COSTS OFF) ") + declared(sql, text))) {
        std::printf("\nno plan for \"%s\": %s\n", qPrintable(text), qPrintable(q.lastError().text()));
    } else {
        std::printf("\ncursor plan for \"%s\":\n", qPrintable(text));
        while (q.next())
            std::printf("  %s\n", qPrintable(q.value(0).toString()));
    }
    q.exec(QStringLiteral("COMMIT"));
}

} // namespace bench
