// Data stores that read a large answer from a server cursor: the first screen at once, the rest
// on the event loop, over the connection every window shares.
#include "runtime/datastore/datastore.h"
#include "runtime/sql/transaction.h"
#include "transaction_paths.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using rt::DataStore;
using rt::Transaction;
using rt::Value;
using transaction_test::Path;

namespace {

constexpr int kFirstScreen = 100;   // rows Retrieve returns with

// Rows 1..5000; every 7th label and every 5th amount null.
const QString kSelect = QStringLiteral("SELECT n, label, amount FROM asn_rows WHERE n <= :upto ORDER BY n");
// Raises on row 300: the first screen reads, a later batch fails. The series is produced
// before any row goes out, the check runs as each row is sent.
const QString kFailingSelect = QStringLiteral(
    "SELECT g.n, 'row ' || g.n, asn_check(g.n) FROM generate_series(1, :upto) AS g(n)");

// How a store reads its answer: whole, or as needed from a cursor, the first screen planned by a
// share of the rows expected or read apart under a LIMIT of its own.
enum class Read { Whole, AsNeeded, ScreenApart };
const Read kAsNeededReads[] = {Read::AsNeeded, Read::ScreenApart};

const char *nameOf(Read read)
{
    return read == Read::Whole ? "whole" : read == Read::AsNeeded ? "as needed" : "as needed, first screen apart";
}

// `firstScreen`: the statement of the first screen, where read apart (empty: the select's own).
rt::DataObject rowsObject(const QString &select, Read read, const QString &firstScreen = QString())
{
    rt::DataObjectBuilder b(QStringLiteral("d_asn_rows"), rt::Presentation::Grid);
    if (read == Read::ScreenApart)
        b.selectWithFirstScreenApart(select, firstScreen);
    else
        b.select(select);
    b.argument(QStringLiteral("upto"), QStringLiteral("number"));
    if (read != Read::Whole)
        b.property(QStringLiteral("retrieve.asneeded"), QStringLiteral("yes"));
    b.column(QStringLiteral("n"), QStringLiteral("long"));
    b.column(QStringLiteral("label"), QStringLiteral("char(20)"));
    b.column(QStringLiteral("amount"), QStringLiteral("decimal(2)"));
    return b.build();
}

class RetrieveAsNeeded : public transaction_test::PathSuite
{
protected:
    static void SetUpTestSuite()
    {
        define({QStringLiteral("create table asn_rows (n integer primary key, label text, amount numeric(10,2))"),
                QStringLiteral("insert into asn_rows select n, case when n % 7 = 0 then null else 'row ' || n end,"
                               " case when n % 5 = 0 then null else n * 1.25 end from generate_series(1, 5000) n"),
                QStringLiteral("create table asn_log (note text)"),
                // a list by name: one name in 2,000 holds "Lapacho" (first in the list's order), one
                // in 100 "Comercial" and one in 50 "Mayorista" (all last in it), every other "Cliente"
                QStringLiteral("create table asn_names (n integer primary key, name text not null)"),
                QStringLiteral("insert into asn_names select n, case when n % 2000 = 0 then 'Almacén Lapacho ' || n "
                               "when n % 100 = 1 then 'Zona Comercial ' || n "
                               "when n % 50 = 2 then 'Zona Mayorista ' || n "
                               "else 'Cliente ' || n end from generate_series(1, 100000) n"),
                QStringLiteral("create index asn_names_listed on asn_names (name, n)"),
                QStringLiteral("create index asn_names_found on asn_names using gin (name gin_trgm_ops)"),
                // every row in the statistics: the planner's estimates are the same at every run
                QStringLiteral("alter table asn_names alter name set statistics 10000"),
                QStringLiteral("vacuum analyze asn_names"),
                QStringLiteral("create function asn_check(n integer) returns integer language plpgsql as $$ begin "
                               "if n = 300 then raise exception 'fila 300 rechazada'; end if; return n; end $$"),
                QStringLiteral("create function asn_slow_at(n integer, slow integer) returns integer language plpgsql as $$ "
                               "begin if n = slow then perform pg_sleep(30); end if; return n; end $$"),
                QStringLiteral("create function asn_check_at(n integer, bad integer) returns integer language plpgsql as $$ "
                               "begin if n = bad then raise exception 'fila % rechazada', n; end if; return n; end $$"),
                // Immutable: called on constants, the server runs it while it plans the statement,
                // and it waits there while another session holds the lock (5 s at most).
                QStringLiteral("create function asn_planned(n integer) returns integer immutable language plpgsql "
                               "set lock_timeout = '5s' as $$ begin perform pg_advisory_lock_shared(4242); "
                               "perform pg_advisory_unlock_shared(4242); return n; end $$")});
    }

    void SetUp() override
    {
        DatabaseSuite::SetUp();
        transaction_test::adminExec(database(), QStringLiteral("truncate asn_log"));
        connectAdmin();
    }

    void TearDown() override { tx.disconnect(); }

    // A store over `select` in the transaction under test, its errors and retrieveends counted.
    std::unique_ptr<DataStore> store(const QString &select = kSelect, Read read = Read::AsNeeded)
    {
        return store(rowsObject(select, read));
    }

    std::unique_ptr<DataStore> store(const rt::DataObject &object)
    {
        auto ds = std::make_unique<DataStore>();
        ds->setDataObject(object);
        ds->SetTransObject(&tx);
        QObject::connect(ds.get(), &DataStore::dberror, ds.get(), [this](rt::DbError &e) {
            errors.append(e.sqlerrtext);
            e.returnValue = 1;
        });
        QObject::connect(ds.get(), &DataStore::retrieveend, ds.get(), [this](long count) { retrieveEnds.append(count); });
        return ds;
    }

    // Lets the event loop run until the store holds its whole answer.
    static void settle(DataStore &ds)
    {
        QElapsedTimer waited;
        waited.start();
        while (ds.isRetrieving() && waited.elapsed() < 20000)
            QCoreApplication::processEvents();
        ASSERT_FALSE(ds.isRetrieving());
    }

    static QStringList rowsOf(const DataStore &ds)
    {
        QStringList rows;
        for (long r = 1; r <= ds.RowCount(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 3; ++c) {
                const Value v = ds.GetItem(r, c);
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // The session of the transaction under test as the server sees it: idle, no transaction
    // left open behind the read.
    QString sessionState()
    {
        Value pid;
        EXPECT_EQ(tx.selectInto(QStringLiteral("select pg_backend_pid()"), {}, {&pid}), Transaction::success);
        return database()
            .scalar(QStringLiteral("select state from pg_stat_activity where pid = ?"), {QVariant::fromValue(pid.toLong())})
            .toString();
    }

    // How many scans each index of asn_names has seen, once the session under test has handed
    // its counts to the server.
    std::map<QString, long> nameIndexScans()
    {
        Value flushed;
        EXPECT_EQ(tx.selectInto(QStringLiteral("select 1 from (select pg_stat_force_next_flush()) f"), {}, {&flushed}),
                  Transaction::success);
        std::map<QString, long> scans;
        for (const QString &index : {QStringLiteral("asn_names_listed"), QStringLiteral("asn_names_found")}) {
            scans[index] = database()
                               .scalar(QStringLiteral("select idx_scan from pg_stat_user_indexes where indexrelname = ?"), {index})
                               .toLongLong();
        }
        return scans;
    }

    // The end of a read begun with another window's work `pending` or not: no failure told, that
    // work commits alone, and the session is left with nothing open.
    void expectCleanEnd(bool pending)
    {
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        errors.clear();
        ASSERT_EQ(tx.commit(), Transaction::success);
        EXPECT_EQ(logged(QStringLiteral("pendiente")), pending ? 1 : 0);
        EXPECT_EQ(sessionState(), QStringLiteral("idle"));
        transaction_test::adminExec(database(), QStringLiteral("truncate asn_log"));
    }

    int logged(const QString &note)
    {
        return database().scalar(QStringLiteral("select count(*) from asn_log where note = ?"), {note}).toInt();
    }

    QStringList errors;
    QList<long> retrieveEnds;
};

struct AnswerCase
{
    const char *name;
    int rows;
};

TEST_P(RetrieveAsNeeded, TheRowsTheirOrderAndValuesAreThoseOfAWholeRead)
{
    // none, less than a screen, exactly one screen, a screen and a batch, many batches
    const AnswerCase cases[] = {{"none", 0}, {"few", 7}, {"one screen", kFirstScreen},
                                {"screen and batch", kFirstScreen + 2000}, {"many batches", 5000}};
    for (const AnswerCase &c : cases) for (const Read read : kAsNeededReads) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(nameOf(read));
        retrieveEnds.clear();
        auto whole = store(kSelect, Read::Whole);
        ASSERT_EQ(whole->Retrieve(Value(c.rows)), c.rows);
        auto asNeeded = store(kSelect, read);
        const long first = asNeeded->Retrieve(Value(c.rows));
        EXPECT_EQ(first, std::min(c.rows, kFirstScreen));
        // a result shorter than a screen is whole at once
        EXPECT_EQ(asNeeded->isRetrieving(), c.rows >= kFirstScreen);
        settle(*asNeeded);
        EXPECT_EQ(rowsOf(*asNeeded), rowsOf(*whole));
        EXPECT_EQ(retrieveEnds, (QList<long>{long(c.rows), long(c.rows)}));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(sessionState(), QStringLiteral("idle"));
    }
}

// Batches stored a few rows per turn of the loop, the rest of each held for the next turn, and
// another window's statement reading the whole rest meanwhile: every row once, in order.
TEST_P(RetrieveAsNeeded, BatchesStoredOverManyTurnsKeepEveryRowInOrder)
{
    const rt::BatchPacer::Limits everyTurnOutOfTime {std::chrono::milliseconds(0), 50, 2000, 250};
    for (const int turnsBeforeStatement : {-1, 2, 5, 40}) {
        SCOPED_TRACE(turnsBeforeStatement);
        auto whole = store(kSelect, Read::Whole);
        ASSERT_EQ(whole->Retrieve(Value(5000)), 5000);
        auto asNeeded = store();
        asNeeded->setReadPace(everyTurnOutOfTime);
        ASSERT_EQ(asNeeded->Retrieve(Value(5000)), kFirstScreen);
        long seen = asNeeded->RowCount();
        int turns = 0;
        while (asNeeded->isRetrieving() && turns < 100000) {
            if (turns++ == turnsBeforeStatement) {
                Value count;
                ASSERT_EQ(tx.selectInto(QStringLiteral("select count(*) from asn_rows"), {}, {&count}), Transaction::success);
            }
            QCoreApplication::processEvents();
            // rows only ever come after those held
            ASSERT_GE(asNeeded->RowCount(), seen);
            seen = asNeeded->RowCount();
        }
        ASSERT_FALSE(asNeeded->isRetrieving());
        EXPECT_EQ(rowsOf(*asNeeded), rowsOf(*whole));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(sessionState(), QStringLiteral("idle"));
    }
}

TEST_P(RetrieveAsNeeded, WhatNeedsEveryRowReadsTheRestFirst)
{
    auto ds = store();
    ASSERT_EQ(ds->Retrieve(Value(5000)), kFirstScreen);
    EXPECT_EQ(ds->Find(QStringLiteral("n = 4999"), 1, 5000), 4999);
    EXPECT_FALSE(ds->isRetrieving());
    EXPECT_EQ(ds->RowCount(), 5000);

    ASSERT_EQ(ds->Retrieve(Value(5000)), kFirstScreen);
    ASSERT_EQ(ds->SetSort(QStringLiteral("n D")), 1);
    ASSERT_EQ(ds->Sort(), 1);
    EXPECT_EQ(ds->GetItem(1, 1), Value::fromLong(5000));
    // with a sort of its own the store reads the whole answer before Retrieve returns
    EXPECT_EQ(ds->Retrieve(Value(5000)), 5000);
    EXPECT_EQ(ds->GetItem(1, 1), Value::fromLong(5000));
}

// A first screen is planned for the rows its arguments match: a name few rows hold (a handful, or
// a hundredth or a fiftieth of the list lying together at its end) comes through the index that
// finds it, not by walking every row in the list's order to find them; a name most rows hold
// walks the list in order instead of sorting every row before the first one shows.
TEST_P(RetrieveAsNeeded, EachFirstScreenIsPlannedForTheRowsItsArgumentsMatch)
{
    rt::DataObjectBuilder b(QStringLiteral("d_asn_names"), rt::Presentation::Grid);
    b.select(QStringLiteral("SELECT n, name FROM asn_names WHERE name ILIKE '%' || :texto || '%' ORDER BY name, n"))
        .argument(QStringLiteral("texto"), QStringLiteral("string"))
        .property(QStringLiteral("retrieve.asneeded"), QStringLiteral("yes"));
    b.column(QStringLiteral("n"), QStringLiteral("long"));
    b.column(QStringLiteral("name"), QStringLiteral("char(40)"));
    const struct
    {
        const char *text;
        long rows;
        const char *indexRead;
        const char *indexLeft;
    } cases[] = {{"lapacho", 50, "asn_names_found", "asn_names_listed"},
                 // a hundredth and a fiftieth of the list, taken by the planner as spread along it,
                 // lie at its end
                 {"comercial", 1000, "asn_names_found", "asn_names_listed"},
                 {"mayorista", 2000, "asn_names_found", "asn_names_listed"},
                 {"cliente", 96950, "asn_names_listed", "asn_names_found"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::map<QString, long> before = nameIndexScans();
        DataStore ds;
        ds.setDataObject(b.build());
        ds.SetTransObject(&tx);
        ASSERT_EQ(ds.Retrieve(Value(QString::fromLatin1(c.text))), std::min(c.rows, long(kFirstScreen)));
        settle(ds);
        ASSERT_EQ(ds.RowCount(), c.rows);
        const std::map<QString, long> after = nameIndexScans();
        EXPECT_GT(after.at(QLatin1String(c.indexRead)), before.at(QLatin1String(c.indexRead)));
        EXPECT_EQ(after.at(QLatin1String(c.indexLeft)), before.at(QLatin1String(c.indexLeft)));
    }
}

// Another window's statement, commit or rollback while a store is still reading.
TEST_P(RetrieveAsNeeded, AnotherWindowsWorkWaitsForTheReadAndIsKept)
{
    enum class Then { Statement, Commit, Rollback };
    const struct
    {
        const char *name;
        bool pendingBefore;   // the other window has unsaved work when the read starts
        Then then;
        int committedAfter;   // rows of the other window committed in the end
    } cases[] = {{"statement, no transaction", false, Then::Statement, 1},
                 {"statement, pending work", true, Then::Statement, 2},
                 {"commit of pending work", true, Then::Commit, 1},
                 {"rollback of pending work", true, Then::Rollback, 0}};
    // The other window's step comes at once, or after turns of the loop in which the next batch
    // was asked for ahead and perhaps stored: its answer is waited for, kept and stored in order.
    for (const auto &c : cases) for (const int turns : {0, 1, 3}) for (const Read read : kAsNeededReads) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(turns);
        SCOPED_TRACE(nameOf(read));
        const QString note = QString::fromUtf8(c.name);
        auto ds = store(kSelect, read);
        if (c.pendingBefore) {
            ASSERT_EQ(tx.execute(QStringLiteral("insert into asn_log values (:note)"), {{QStringLiteral("note"), Value(note)}}),
                      Transaction::success);
        }
        ASSERT_EQ(ds->Retrieve(Value(5000)), kFirstScreen);
        for (int turn = 0; turn < turns; ++turn)
            QCoreApplication::processEvents();
        switch (c.then) {
        case Then::Statement:
            EXPECT_EQ(tx.execute(QStringLiteral("insert into asn_log values (:note)"), {{QStringLiteral("note"), Value(note)}}),
                      Transaction::success);
            EXPECT_EQ(tx.commit(), Transaction::success);
            break;
        case Then::Commit: EXPECT_EQ(tx.commit(), Transaction::success); break;
        case Then::Rollback: EXPECT_EQ(tx.rollback(), Transaction::success); break;
        }
        settle(*ds);
        EXPECT_EQ(ds->RowCount(), 5000);
        for (const long row : {1L, 100L, 101L, 2500L, 5000L})
            EXPECT_EQ(ds->GetItem(row, 1), Value::fromLong(row));
        EXPECT_EQ(logged(note), c.committedAfter);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(sessionState(), QStringLiteral("idle"));
        transaction_test::adminExec(database(), QStringLiteral("truncate asn_log"));
    }
}

TEST_P(RetrieveAsNeeded, AFailedBatchEmptiesTheStoreAndUndoesOnlyItsOwnStatements)
{
    for (const bool pending : {false, true}) for (const Read read : kAsNeededReads) {
        SCOPED_TRACE(pending ? "other window's work pending" : "no transaction open");
        SCOPED_TRACE(nameOf(read));
        errors.clear();
        retrieveEnds.clear();
        if (pending) {
            ASSERT_EQ(tx.execute(QStringLiteral("insert into asn_log values ('pendiente')")), Transaction::success);
        }
        auto ds = store(kFailingSelect, read);
        ASSERT_EQ(ds->Retrieve(Value(1000)), kFirstScreen) << errors.join(QLatin1Char('\n')).toStdString();
        settle(*ds);
        EXPECT_EQ(ds->RowCount(), 0);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.first().contains(QStringLiteral("fila 300 rechazada"))) << errors.first().toStdString();
        EXPECT_TRUE(retrieveEnds.isEmpty());
        EXPECT_EQ(tx.sqlcode(), Transaction::failure);
        // the session goes on: the other window's work commits, nothing is left open
        ASSERT_EQ(tx.commit(), Transaction::success);
        EXPECT_EQ(logged(QStringLiteral("pendiente")), pending ? 1 : 0);
        EXPECT_EQ(sessionState(), QStringLiteral("idle"));
        transaction_test::adminExec(database(), QStringLiteral("truncate asn_log"));
    }
}

TEST_P(RetrieveAsNeeded, ANewRetrieveAResetOrAClosedWindowEndsTheReadCleanly)
{
    enum class Action { Retrieve, Reset, Destroy };
    const struct
    {
        const char *name;
        Action action;
    } cases[] = {{"new retrieve", Action::Retrieve}, {"reset", Action::Reset}, {"store destroyed", Action::Destroy}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool pending : {false, true}) for (const int turns : {0, 1, 3}) for (const Read read : kAsNeededReads) {
            SCOPED_TRACE(pending ? "inside a transaction" : "no transaction open");
            // after a turn of the loop the next batch (or the rows expected) is asked for ahead:
            // it goes with the read
            SCOPED_TRACE(turns);
            SCOPED_TRACE(nameOf(read));
            retrieveEnds.clear();
            if (pending) {
                ASSERT_EQ(tx.execute(QStringLiteral("insert into asn_log values ('pendiente')")), Transaction::success);
            }
            auto ds = store(kSelect, read);
            ASSERT_EQ(ds->Retrieve(Value(5000)), kFirstScreen);
            for (int turn = 0; turn < turns; ++turn)
                QCoreApplication::processEvents();
            switch (c.action) {
            case Action::Retrieve:
                EXPECT_EQ(ds->Retrieve(Value(150)), kFirstScreen);
                settle(*ds);
                EXPECT_EQ(ds->RowCount(), 150);
                EXPECT_EQ(retrieveEnds, QList<long>{150});
                break;
            case Action::Reset:
                EXPECT_EQ(ds->Reset(), 1);
                EXPECT_FALSE(ds->isRetrieving());
                EXPECT_EQ(ds->RowCount(), 0);
                break;
            case Action::Destroy: ds.reset(); break;
            }
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            if (ds) {
                EXPECT_EQ(ds->RowCount(), c.action == Action::Reset ? 0 : 150);
            }
            Value count;
            EXPECT_EQ(tx.selectInto(QStringLiteral("select count(*) from asn_rows"), {}, {&count}), Transaction::success);
            EXPECT_EQ(count, Value::fromLong(5000));
            ASSERT_EQ(tx.commit(), Transaction::success);
            EXPECT_EQ(logged(QStringLiteral("pendiente")), pending ? 1 : 0);
            EXPECT_EQ(sessionState(), QStringLiteral("idle"));
            transaction_test::adminExec(database(), QStringLiteral("truncate asn_log"));
        }
    }
}

// The user starts another search, clears the list or closes the window while the server is slow
// on the batch asked for ahead: the batch is stopped, not waited for, and only the read's own
// statements are undone.
TEST_P(RetrieveAsNeeded, AReadEndedWhileTheServerIsSlowOnTheNextBatchDoesNotWaitForIt)
{
    if (GetParam() == Path::Odbc)
        GTEST_SKIP() << "the ODBC connection reads each batch as it stores it: none is asked for ahead";
    // row 150 takes the server 30 seconds: it is in the first batch after the first screen
    const QString slowSelect = QStringLiteral(
        "SELECT g.n, 'row ' || g.n, asn_slow_at(g.n, 150) FROM generate_series(1, :upto) AS g(n)");
    enum class Action { Retrieve, Reset, Destroy };
    const struct
    {
        const char *name;
        Action action;
    } cases[] = {{"new retrieve", Action::Retrieve}, {"reset", Action::Reset}, {"store destroyed", Action::Destroy}};
    for (const auto &c : cases) for (const bool pending : {false, true}) for (const Read read : kAsNeededReads) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(pending ? "inside a transaction" : "no transaction open");
        SCOPED_TRACE(nameOf(read));
        if (pending) {
            ASSERT_EQ(tx.execute(QStringLiteral("insert into asn_log values ('pendiente')")), Transaction::success);
        }
        auto ds = store(slowSelect, read);
        ASSERT_EQ(ds->Retrieve(Value(1000)), kFirstScreen);
        // the next batch is asked for (after the rows expected, where those are asked); the
        // server is at work on it
        QElapsedTimer turning;
        turning.start();
        while (turning.elapsed() < 300)
            QCoreApplication::processEvents();
        QElapsedTimer ending;
        ending.start();
        switch (c.action) {
        // the new search's rows stop short of the slow one
        case Action::Retrieve: EXPECT_EQ(ds->Retrieve(Value(120)), kFirstScreen); break;
        case Action::Reset: EXPECT_EQ(ds->Reset(), 1); break;
        case Action::Destroy: ds.reset(); break;
        }
        EXPECT_LT(ending.elapsed(), 10000);
        if (ds && c.action == Action::Retrieve) {
            settle(*ds);
            EXPECT_EQ(ds->RowCount(), 120);
        }
        expectCleanEnd(pending);
    }
}

// A retrieve read whole comes from the cursor in chunks of 10,000 rows: the rows on either side
// of a chunk's end are those of the answer, and a chunk that fails after others leaves nothing.
TEST_P(RetrieveAsNeeded, AWholeReadInChunksGivesEveryRowOrFailsWhole)
{
    const QString select = QStringLiteral(
        "SELECT g.n, CASE WHEN g.n % 7 = 0 THEN NULL ELSE 'row ' || g.n END, "
        "CASE WHEN g.n % 5 = 0 THEN NULL ELSE g.n * 1.25 END FROM generate_series(1, :upto) AS g(n) ORDER BY g.n");
    const auto expected = [](long n) {
        return QStringLiteral("%1|%2|%3")
            .arg(n)
            .arg(n % 7 == 0 ? QStringLiteral("<null>") : QStringLiteral("row %1").arg(n))
            .arg(n % 5 == 0 ? QStringLiteral("<null>") : Value(rt::Decimal(n) * rt::Decimal("1.25")).toString());
    };
    const struct
    {
        const char *name;
        int rows;
        int failingRow;   // 0: none
        bool pending;     // another window's work is pending
    } cases[] = {{"none", 0, 0, false},           {"one chunk exactly", 10000, 0, false},
                 {"three chunks", 25001, 0, true}, {"third chunk fails", 25001, 20001, false},
                 {"third chunk fails, work pending", 25001, 20001, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        retrieveEnds.clear();
        if (c.pending) {
            ASSERT_EQ(tx.execute(QStringLiteral("insert into asn_log values ('pendiente')")), Transaction::success);
        }
        const QString statement = c.failingRow == 0
            ? select
            : QString(select).replace(QStringLiteral("SELECT g.n,"),
                                      QStringLiteral("SELECT asn_check_at(g.n, %1),").arg(c.failingRow));
        auto ds = store(statement, Read::Whole);
        const long read = ds->Retrieve(Value(c.rows));
        if (c.failingRow == 0) {
            ASSERT_EQ(read, c.rows) << errors.join(QLatin1Char('\n')).toStdString();
            const QStringList rows = rowsOf(*ds);
            for (const long n : {1L, 7L, 9999L, 10000L, 10001L, 20000L, 20001L, 25001L}) {
                if (n <= c.rows) {
                    EXPECT_EQ(rows.value(int(n - 1)), expected(n)) << "row " << n;
                }
            }
            EXPECT_EQ(retrieveEnds, QList<long>{long(c.rows)});
            EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_EQ(read, -1);
            EXPECT_EQ(ds->RowCount(), 0);
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors.first().contains(QStringLiteral("fila %1 rechazada").arg(c.failingRow)))
                << errors.first().toStdString();
            EXPECT_TRUE(retrieveEnds.isEmpty());
        }
        // the session goes on: the other window's work commits, nothing is left open
        ASSERT_EQ(tx.commit(), Transaction::success);
        EXPECT_EQ(logged(QStringLiteral("pendiente")), c.pending ? 1 : 0);
        EXPECT_EQ(sessionState(), QStringLiteral("idle"));
        transaction_test::adminExec(database(), QStringLiteral("truncate asn_log"));
    }
}

// A first screen read apart is the whole wait: the statement of the rows after it is planned
// only once the screen is out (here its plan waits on a lock another session holds), and never
// when the screen holds the whole answer.
TEST_P(RetrieveAsNeeded, AFirstScreenReadApartWaitsForNoPlanOfTheRest)
{
    if (GetParam() == Path::Odbc)
        GTEST_SKIP() << "the ODBC connection reads the whole answer at once";
    const QString rest = QStringLiteral(
        "SELECT n, label, amount FROM asn_rows WHERE n <= :upto AND asn_planned(1) = 1 ORDER BY n");
    for (const int rows : {50, 5000}) {
        SCOPED_TRACE(rows);
        auto whole = store(kSelect, Read::Whole);
        ASSERT_EQ(whole->Retrieve(Value(rows)), rows);
        transaction_test::adminExec(database(), QStringLiteral("select pg_advisory_lock(4242)"));
        auto ds = store(rowsObject(rest, Read::ScreenApart, kSelect));
        EXPECT_EQ(ds->Retrieve(Value(rows)), std::min(rows, kFirstScreen));
        EXPECT_EQ(ds->isRetrieving(), rows > kFirstScreen);
        transaction_test::adminExec(database(), QStringLiteral("select pg_advisory_unlock(4242)"));
        settle(*ds);
        EXPECT_EQ(rowsOf(*ds), rowsOf(*whole));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        errors.clear();
        EXPECT_EQ(sessionState(), QStringLiteral("idle"));
    }
}

// The first screen and the rows after it are read by two statements, which see the rows as they
// were when the first screen was read: rows another user adds, removes or moves in between change
// nothing of the list, neither lost nor repeated at the seam. Inside a transaction (another
// window's work pending) the list is one statement.
TEST_P(RetrieveAsNeeded, TheRowsAfterAFirstScreenReadApartAreThoseOfItsMoment)
{
    transaction_test::adminExec(database(), QStringLiteral("create table asn_moving as select * from asn_rows"));
    const QString select = QString(kSelect).replace(QStringLiteral("asn_rows"), QStringLiteral("asn_moving"));
    for (const bool pending : {false, true}) {
        SCOPED_TRACE(pending ? "inside a transaction" : "no transaction open");
        auto whole = store(select, Read::Whole);
        ASSERT_EQ(whole->Retrieve(Value(20000)), 5000);
        if (pending) {
            ASSERT_EQ(tx.execute(QStringLiteral("insert into asn_log values ('pendiente')")), Transaction::success);
        }
        auto ds = store(select, Read::ScreenApart);
        ASSERT_EQ(ds->Retrieve(Value(20000)), kFirstScreen);
        // row 1 is on the first screen and moves past it; row 4000 goes; row 7000 comes
        transaction_test::adminExec(database(), QStringLiteral("update asn_moving set n = 6000 where n = 1"));
        transaction_test::adminExec(database(), QStringLiteral("delete from asn_moving where n = 4000"));
        transaction_test::adminExec(database(), QStringLiteral("insert into asn_moving values (7000, 'nueva', 1)"));
        settle(*ds);
        EXPECT_EQ(rowsOf(*ds), rowsOf(*whole));
        expectCleanEnd(pending);
        transaction_test::adminExec(database(), QStringLiteral("update asn_moving set n = 1 where n = 6000"));
        transaction_test::adminExec(database(), QStringLiteral("insert into asn_moving select * from asn_rows where n = 4000"));
        transaction_test::adminExec(database(), QStringLiteral("delete from asn_moving where n = 7000"));
    }
    transaction_test::adminExec(database(), QStringLiteral("drop table asn_moving"));
}

INSTANTIATE_TEST_SUITE_P(Paths, RetrieveAsNeeded, ::testing::Values(Path::Odbc, Path::Native), transaction_test::pathName);

} // namespace
