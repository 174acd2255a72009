#pragma once

#include "runtime/sql/hostvariables.h"
#include "runtime/sql/queryresult.h"
#include "runtime/sql/sqlfailure.h"

#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

namespace rt {

class Transaction;

// The rows the server expects a query to give, read from its plan in EXPLAIN's JSON form; none
// when the plan does not say.
std::optional<double> plannedRows(const QString &planJson);
// The share of its rows a cursor is planned for when its first `rows` are wanted soon and the
// server expects `expected` rows: what a LIMIT of a few times `rows` would tell the planner.
double firstRowsShare(int rows, double expected);

// A query read from a cursor on the server in batches, so that its first rows can be shown
// before the last ones arrive:
//   rt::ServerCursor rows(sqlca, "select ... order by ...", binds);
//   if (rows.open(100) == rt::ServerCursor::Opened::Yes) { take rows, later fetch(1000)... }
//
// The connection is shared by every window, so the cursor never leaves anything behind it:
// before any other statement, commit or rollback runs on the transaction, the transaction reads
// the rest of the cursor into the batches held and closes it. Opened where no transaction is
// open, the cursor lives in a read-only transaction of its own that ends with it; inside one, it
// lives under the transaction's savepoint, and a failure undoes to that savepoint: the pending
// work of other windows is kept. A failed batch leaves the cursor failed with the rows it had.
class ServerCursor
{
public:
    enum class Opened {
        Yes,
        Failed,  // the transaction's status tells why, as after a failed run()
        NotHere, // this statement or connection is not read by a cursor: nothing of it was kept
    };

    ServerCursor(Transaction &transaction, const QString &sql, const Binds &binds = {});
    ~ServerCursor();   // closes the cursor if it is still open
    ServerCursor(const ServerCursor &) = delete;
    ServerCursor &operator=(const ServerCursor &) = delete;

    // What the reader wants first, which the server plans the query for.
    enum class Plan {
        FirstRows, // the first rows soon (a first screen), the rest perhaps later
        AllRows,   // every row, as soon as the whole answer can be had
        // The query gives its first rows from a LIMIT of its own, which plans them, and the rest
        // past that OFFSET: it is planned for every row, once. The rows the server expects are
        // asked for after the first screen, ahead of the first batch (see takeStepBeforeRows()).
        // Where the cursor has a transaction of its own and the parts are given
        // (readScreensApart()), the first screen is declared alone and the rest after it.
        FirstScreenApart,
    };

    // For Plan::FirstScreenApart: `firstScreen` gives the query's first screen and `rest` the rows
    // after it. Where the cursor gets a transaction of its own, it reads them in turn in one
    // snapshot (repeatable read), so the first screen does not wait for the plan of the rest,
    // and a first screen of less than a screen is the whole answer. Inside an open transaction
    // each statement would see the data anew, and a row changed between them could be lost or
    // repeated at the seam: the query itself is read there.
    // `screenRows` is the first screen's LIMIT.
    void readScreensApart(const QString &firstScreen, int screenRows, const QString &rest);

    // Opens the cursor and reads its first `rows` rows (at least one). Any other open cursor of
    // the transaction is read to its end first.
    Opened open(int rows, Plan plan = Plan::FirstRows);
    // Reads the next `rows` rows (0: all the rest) into the batches held, or, when a batch was
    // asked for ahead, that batch. False when it failed, now or earlier; nothing is read once at
    // the end.
    bool fetch(int rows);
    bool readToEnd();

    // Asks the server for the next `rows` rows (at least one) and returns before they come, so
    // the reader goes on while the server works; fetch() takes them. False when the connection
    // cannot ask ahead, a batch is asked for already, or the cursor is not open.
    bool askAhead(int rows);
    // A batch (or the rows expected) is asked for and not taken yet; askedRows() says how many
    // rows, 0 while the question is the rows expected.
    bool asking() const { return m_askedRows > 0 || m_askedStep.has_value(); }
    int askedRows() const { return m_askedRows; }
    // The batch asked for has arrived (or failed): fetch() takes it without waiting.
    bool answered();
    // Where the answer arrives, for a notifier; -1 when nothing is asked for.
    int answerSocket() const;
    // Called once the batch asked for is in, whoever read it: another statement on the
    // transaction reads it (and the rest) before it runs, and no answer arrives for the notifier.
    void whenAnswerTaken(std::function<void()> taken) { m_answerTaken = std::move(taken); }

    bool isOpen() const { return m_state == State::Open; }
    // Every row is read (held or taken), the cursor is closed on the server.
    bool atEnd() const { return m_state == State::Done; }
    bool failed() const { return m_state == State::Failed; }
    const SqlFailure &failure() const { return m_failure; }

    // The rows the server expected the query to give when a first screen was planned; none
    // when it did not say or the cursor was planned for every row.
    std::optional<double> expectedRows() const { return m_expectedRows; }
    // A cursor of a first screen apart asks, before its first batch, for what the batches need
    // first: the rest's cursor, where the first screen was read apart, and the rows the server
    // expects. Nobody waits for those answers, and the reader makes room for the rows before they
    // come. When the answer in is one of them, takes it (expectedRows() tells the estimate, a
    // failure fails the cursor) and returns true; the next askAhead() asks for the next step.
    bool takeStepBeforeRows();

    // The oldest batch read and not taken yet; none when every batch read was taken.
    std::optional<QueryResult> takeRows();
    bool holdsRows() const { return !m_batches.empty(); }

private:
    friend class Transaction;
    enum class State { New, Open, Done, Failed };

    // A statement the batches need run first, without rows of its own.
    struct StepBeforeRows
    {
        enum Kind { DeclareRest, Estimate } kind;
        HostSql statement;
        QList<Value> values;
        double rowsBefore = 0;   // an estimate of the rest: the rows read before it
    };

    // The query as the body of a DECLARE that only reads, or empty: only a single query is one,
    // and a query that locks opens its transaction the usual way (its locks outlive the read).
    // Parsed as the transaction keeps the texts it sends, once for every search.
    QString readingBody(const QString &sql);
    // The setting that plans the cursor over `body` for `plan`, its first `rows` rows given.
    QString planSetting(Plan plan, int rows, const QString &body, const QList<Value> &values);
    // Opens the first screen's cursor in a snapshot of its own and reads it; the rest's cursor
    // becomes a step before the rows. Nothing of it is kept when it cannot.
    Opened openScreensApart();
    // Sends `before`, the DECLARE and its first `fetch` of `rows` rows (again once, after a stale
    // prepared statement) and keeps what came; the cursor is closed when that was all.
    Opened declareAndRead(const QStringList &before, const HostSql &declare, const QList<Value> &values,
                          const QString &fetch, int rows);
    // Takes the answer of a step sent ahead; false when the step failed the cursor.
    bool takeAskedStep();
    // Runs the steps still to send before the next batch is read here and now (the estimate is
    // not worth a wait: it is dropped). False when one failed the cursor.
    bool runStepsBeforeRows();
    // Holds a batch; true when it was the last (fewer rows than asked for).
    bool keep(QueryResult batch, int asked);
    // Ends the cursor on the server after its last row.
    void close();
    // A batch asked for ahead is stopped on the server and dropped: the cursor goes away
    // without it. The failure of the batch, when it was stopped on its way.
    std::optional<SqlFailure> dropAskedBatch();
    // Undoes the cursor's statements and keeps the failure.
    void abandon(const SqlFailure &failure);
    // The transaction goes away: its session ends the cursor with it.
    void forgetTransaction();

    QPointer<Transaction> m_transaction;
    QString m_sql;
    Binds m_binds;
    State m_state = State::New;
    bool m_ownTransaction = false;   // opened in a read-only transaction of its own
    int m_askedRows = 0;             // the rows of the batch asked for ahead, 0 when none is
    std::deque<StepBeforeRows> m_stepsBeforeRows;   // still to ask, in order
    std::optional<StepBeforeRows> m_askedStep;   // the step asked for ahead, not taken yet
    QString m_firstScreen;           // the parts of a first screen read apart (readScreensApart())
    int m_screenRows = 0;
    QString m_rest;
    std::optional<double> m_expectedRows;
    std::function<void()> m_answerTaken;
    std::deque<QueryResult> m_batches;
    SqlFailure m_failure;
};

} // namespace rt
