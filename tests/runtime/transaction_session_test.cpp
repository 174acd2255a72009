// The shared session under trouble: locks held by other sessions, a server that ends the session
// or stops answering, reading that must not keep a transaction open, stored values the program
// cannot hold.
#include "runtime/sql/transaction.h"
#include "support/server_sessions.h"
#include "transaction_paths.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

using rt::Transaction;
using rt::Value;
using rt::ValueType;
using transaction_test::Path;

namespace {

// Turns a QString into a std::string, which gtest's message streams can print.
std::string text(const QString &s)
{
    return s.toStdString();
}

// A TCP relay to the test server that can be frozen: while frozen it passes nothing either way
// and takes no new connection, as a server that stopped answering.
class FreezableRelay
{
public:
    // Sets up the listener on the loopback interface and then starts the relay thread. Any failed
    // step returns early and leaves port() at 0, which is how a test learns that the relay is not
    // usable. The thread is needed because a Transaction call blocks the test's own thread while
    // its bytes must still be moved.
    FreezableRelay(const QString &host, int port)
    {
        addrinfo hints{};
        // Only an IPv4 address will do, since the result is copied into a sockaddr_in.
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo *found = nullptr;
        if (getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found) != 0 || !found)
            return;
        // Copied before freeaddrinfo() releases the list it points into. accept() uses it for each
        // new connection.
        m_server = *reinterpret_cast<sockaddr_in *>(found->ai_addr);
        freeaddrinfo(found);
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0 here, so bind() lets the system choose a free one; getsockname() then
        // writes the chosen port back into the same structure.
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof local;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&local), length) != 0 || ::listen(m_listener, 16) != 0
            || getsockname(m_listener, reinterpret_cast<sockaddr *>(&local), &length) != 0)
            return;
        m_port = ntohs(local.sin_port);
        // Started last: the thread reads m_server and m_listener without a lock, which holds
        // because both are set before it starts and stay unchanged until it has been joined.
        m_thread = std::thread([this] { relay(); });
    }
    ~FreezableRelay()
    {
        // The order matters: the thread must be stopped and joined before its sockets are closed,
        // since it uses m_pairs without a lock. The join is short, as relay() sleeps or polls for
        // at most 20 ms before it looks at m_stop again.
        m_stop = true;
        // Not joinable when the constructor returned early, before starting the thread.
        if (m_thread.joinable())
            m_thread.join();
        for (const auto &[a, b] : m_pairs) {
            ::close(a);
            ::close(b);
        }
        if (m_listener >= 0)
            ::close(m_listener);
    }
    // The thread holds `this`, and the object owns its sockets, so it must stay where it was made.
    FreezableRelay(const FreezableRelay &) = delete;
    FreezableRelay &operator=(const FreezableRelay &) = delete;

    // Zero until the listener is ready, and for good if the set-up failed.
    int port() const { return m_port; }
    // Called from the test's thread while relay() runs, hence the atomic flag. It takes effect at
    // the relay's next round.
    void freeze(bool on) { m_frozen = on; }

private:
    // The thread's loop. Each round builds the poll list anew: the listener at index 0, then the
    // two sockets of each pair in the order of m_pairs, so that an index leads back to its pair.
    void relay()
    {
        while (!m_stop) {
            // Checked once a round. A round already waiting in poll() may still pass a request on,
            // but the answer to it needs a further round and so is held back. While frozen the
            // sockets stay open and unread: the client sees silence, not a closed connection, and
            // what it sent waits in the system's buffers.
            if (m_frozen) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            std::vector<pollfd> fds{{m_listener, POLLIN, 0}};
            for (const auto &[a, b] : m_pairs) {
                fds.push_back({a, POLLIN, 0});
                fds.push_back({b, POLLIN, 0});
            }
            // The 20 ms limit lets a quiet relay notice a freeze or a stop; without it the loop
            // would sit here until some socket had data.
            if (::poll(fds.data(), fds.size(), 20) <= 0)
                continue;
            // May append to m_pairs. The list built above does not hold the new sockets, so they
            // are served from the next round on, and the indexes used below stay right because
            // pairs are only added at the end.
            if (fds[0].revents & POLLIN)
                accept();
            for (std::size_t i = 1; i < fds.size(); ++i) {
                // POLLHUP can come without POLLIN, so both lead to the read, which then finds the
                // end of the stream.
                if (!(fds[i].revents & (POLLIN | POLLHUP)))
                    continue;
                // Undoes the layout of the poll list: indexes 1 and 2 give pair 0, 3 and 4 give
                // pair 1. For i = 4, (4 - 1) / 2 = 1. The reference is taken after accept() has
                // run, which may have moved the vector's contents.
                const auto &pair = m_pairs[(i - 1) / 2];
                const int to = fds[i].fd == pair.first ? pair.second : pair.first;
                char buffer[16384];
                // Takes what is there, up to the buffer's size. Anything left keeps the socket
                // readable, so the next round fetches it.
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                // At the end of the stream only the sending half of the other socket is shut, so
                // that side learns of it and can still send what it has left.
                if (n > 0)
                    (void)!::write(to, buffer, std::size_t(n));
                else
                    ::shutdown(to, SHUT_WR);
            }
        }
    }
    // Each client gets its own connection to the server, so a Transaction that connects again
    // through the relay gets a new server session.
    void accept()
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        // With no server behind it, the client is closed at once and sees a lost connection; no
        // half pair enters m_pairs.
        if (::connect(server, reinterpret_cast<const sockaddr *>(&m_server), sizeof m_server) != 0) {
            ::close(client);
            ::close(server);
            return;
        }
        m_pairs.emplace_back(client, server);
    }

    sockaddr_in m_server{};
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_frozen{false};
    std::atomic<bool> m_stop{false};
    // Client socket first, server socket second. Only the relay thread touches the list while it
    // runs; the destructor reads it after the join.
    std::vector<std::pair<int, int>> m_pairs;
    std::thread m_thread;
};

// One table serves both interfaces, and its rows are reset before each test. `tx` is new for each
// test, since gtest builds a fixture object per test.
class TransactionSession : public transaction_test::PathSuite
{
protected:
    static void SetUpTestSuite()
    {
        // The function is a read by its form, a plain select, but changes row 1 when called. The
        // tests use it to check that a transaction is kept open by what a statement does and not
        // by its first word.
        define({QStringLiteral("create table tx_session (id integer primary key, name varchar(20), day date, "
                               "stamp timestamp, amount numeric, ratio double precision, big bigint, at time)"),
                QStringLiteral("create function tx_session_touch() returns integer language sql"
                               " as $$ update tx_session set name = 'tocado' where id = 1 returning 1 $$")});
    }

    void SetUp() override
    {
        DatabaseSuite::SetUp();
        // TRUNCATE needs the table to itself, so a transaction still open on it from elsewhere
        // would hold this up. The rows are put back before `tx` connects: the tests count on 'uno'
        // in row 1 and 'dos' in row 2.
        transaction_test::adminExec(database(), QStringLiteral("truncate tx_session"));
        transaction_test::adminExec(database(), QStringLiteral("insert into tx_session(id, name) values (1, 'uno'), (2, 'dos')"));
        connectAdmin();
    }

    // The server process behind the transaction's session; a different number means a different
    // session. It asks through the transaction itself, so on a lost session it counts as the next
    // statement.
    int backend(Transaction &transaction)
    {
        Value pid = Value::null(ValueType::Long);
        EXPECT_EQ(transaction.selectInto(QStringLiteral("select pg_backend_pid()"), {}, {&pid}), 0)
            << text(transaction.sqlerrtext());
        return pid.toLong();
    }

    // Asked over the fixture's own connection, because a query through the watched session would
    // change the state it reports.
    QString sessionState(int pid)
    {
        return database().scalar(QStringLiteral("select state from pg_stat_activity where pid = ?"), {pid}).toString();
    }
};

} // namespace

TEST_P(TransactionSession, ReadingAloneLeavesNoTransactionOpen)
{
    const struct
    {
        const char *sql;
        const char *state;   // of the session afterwards
    } cases[] = {
        {"select count(*) from tx_session", "idle"},
        {"select name from tx_session where id = 99", "idle"},                      // no row
        {"select nope from tx_session", "idle"},                                    // failed
        {"update tx_session set name = 'x' where id = 2", "idle in transaction"},   // a change waits for commit
        {"select id from tx_session where id = 1 for update", "idle in transaction"},
        {"lock table tx_session in share row exclusive mode", "idle in transaction"},
        {"select tx_session_touch()", "idle in transaction"},                       // a read that writes
        {"select pg_advisory_xact_lock(4242)", "idle in transaction"},              // a lock guards what follows
    };
    // The process number is read first, as a plain read that leaves the session idle. The result
    // of execute() is not checked, since one case fails on purpose: after it the state must be
    // plain "idle", not that of an aborted transaction. The rollback gives the next case a clean
    // start.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        const int pid = backend(tx);
        tx.execute(QString::fromUtf8(c.sql));
        EXPECT_EQ(sessionState(pid), QString::fromUtf8(c.state));
        ASSERT_EQ(tx.rollback(), 0);
    }
    // a change made after reading is kept until commit, as before
    Value count;
    EXPECT_EQ(tx.selectInto(QStringLiteral("select count(*) from tx_session"), {}, {&count}), 0);
    EXPECT_EQ(tx.execute(QStringLiteral("update tx_session set name = 'nuevo' where id = 1")), 0);
    // A read with a change pending must not end the transaction. The other connection still sees
    // 'uno' afterwards, and 'nuevo' only after the commit.
    EXPECT_EQ(tx.selectInto(QStringLiteral("select count(*) from tx_session"), {}, {&count}), 0);
    EXPECT_EQ(database().scalar(QStringLiteral("select name from tx_session where id = 1")).toString(), QStringLiteral("uno"));
    ASSERT_EQ(tx.commit(), 0);
    EXPECT_EQ(database().scalar(QStringLiteral("select name from tx_session where id = 1")).toString(), QStringLiteral("nuevo"));
}

TEST_P(TransactionSession, ASingletonSelectThatLocksOpensTheTransactionWithoutAnErrorOnTheServer)
{
    // The locking clauses vary in case, spacing and line breaks, and some locks sit inside a
    // subquery or a WITH, so looking only at the start or the end of the text would miss them.
    // Each query yields 1, so one expected value serves them all.
    const struct
    {
        const char *sql;
        const char *state;   // of the session afterwards
    } cases[] = {
        {"select id from tx_session where id = 1 for update", "idle in transaction"},
        {"select id from tx_session where id = 1 for no key update", "idle in transaction"},
        {"select id from tx_session where id = 1 FOR  SHARE", "idle in transaction"},
        {"select id from tx_session where id = :id\n for key share", "idle in transaction"},
        {"select id from tx_session where id = 1 for update of tx_session nowait", "idle in transaction"},
        {"with t as (select id from tx_session where id = 1 for update) select id from t", "idle in transaction"},
        {"select 1 from (select pg_advisory_xact_lock(4242)) l", "idle in transaction"},
        {"select 1 from (select PG_TRY_ADVISORY_XACT_LOCK(4242)) l", "idle in transaction"},
        // the words of a quoted text, a quoted name or a comment take no lock: these only read
        {"select id from tx_session where name <> 'for update' and id = 1", "idle"},
        {"select id as \"for\" from tx_session where id = 1 -- for update", "idle"},
        {"select id from tx_session where id = 1 /* for key share */", "idle"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        const int pid = backend(tx);
        // Made before the statement runs, and later asked only about this session's process, so
        // errors of other sessions do not count.
        const intl::test::ServerLog log;
        Value id = Value::null(ValueType::Long);
        // The bind goes along with every case, though only one query names :id.
        EXPECT_EQ(tx.selectInto(QString::fromUtf8(c.sql), {{QStringLiteral("id"), Value(1)}}, {&id}), 0)
            << text(tx.sqlerrtext());
        EXPECT_EQ(id.toLong(), 1);
        EXPECT_EQ(sessionState(pid), QString::fromUtf8(c.state));
        // not first refused in a read-only transaction and run again
        EXPECT_EQ(log.errorsOf(pid), QStringList());
        ASSERT_EQ(tx.rollback(), 0);
    }
}

TEST_P(TransactionSession, ALockTakenBeforeASaveHoldsAgainstAnotherSessionUntilTheCommit)
{
    Transaction other;
    transaction_test::configureAdmin(other, GetParam(), database().name());
    ASSERT_EQ(other.connect(), 0);
    // Tries the lock without waiting: the function answers false at once if another session holds
    // it. The rollback gives back a lock it did get, which lasts until the end of the transaction;
    // otherwise the next round of the loop would find it taken.
    const auto otherGetsTheLock = [&other] {
        Value got = Value::null(ValueType::Boolean);
        EXPECT_EQ(other.selectInto(QStringLiteral("select pg_try_advisory_xact_lock(4242)"), {}, {&got}), 0)
            << text(other.sqlerrtext());
        EXPECT_EQ(other.rollback(), 0);
        return got.toBool();
    };
    // taken as the first statement of the work, by execute() and by a singleton select
    const QString takes[] = {QStringLiteral("execute"), QStringLiteral("selectInto")};
    for (const QString &how : takes) {
        SCOPED_TRACE(text(how));
        Value got = Value::null(ValueType::Boolean);
        if (how == QLatin1String("execute"))
            ASSERT_EQ(tx.execute(QStringLiteral("select pg_advisory_xact_lock(4242)")), 0) << text(tx.sqlerrtext());
        else
            ASSERT_EQ(tx.selectInto(QStringLiteral("select pg_try_advisory_xact_lock(4242)"), {}, {&got}), 0)
                << text(tx.sqlerrtext());
        // Shows that the lock is really held: had the taking statement's transaction been closed
        // after it, the lock would be gone and the other session would get it here.
        EXPECT_FALSE(otherGetsTheLock());
        ASSERT_EQ(tx.commit(), 0);
        EXPECT_TRUE(otherGetsTheLock());
    }
}

TEST_P(TransactionSession, ARowLockedByAnotherSessionIsReportedWithinSeconds)
{
    Transaction other;
    transaction_test::configureAdmin(other, GetParam(), database().name());
    ASSERT_EQ(other.connect(), 0);
    // Left uncommitted, so the row stays locked until the rollback further down.
    ASSERT_EQ(other.execute(QStringLiteral("update tx_session set name = 'otro' where id = 1")), 0);

    QElapsedTimer waited;
    waited.start();
    // Both sessions are driven from this one thread, so the lock cannot be released while this
    // call waits. Without a limit on the wait the test would hang here.
    EXPECT_EQ(tx.execute(QStringLiteral("update tx_session set name = 'mio' where id = 1")), Transaction::failure);
    EXPECT_LT(waited.elapsed(), 15000);
    // PostgreSQL's code for a lock that could not be had.
    EXPECT_EQ(tx.sqlstate(), QStringLiteral("55P03"));
    EXPECT_TRUE(tx.sqlerrtext().contains(QStringLiteral("Otro usuario tiene en uso estos datos"))) << text(tx.sqlerrtext());
    // other rows are free, and the locked one once the other session ends
    EXPECT_EQ(tx.execute(QStringLiteral("update tx_session set name = 'mio' where id = 2")), 0);
    ASSERT_EQ(other.rollback(), 0);
    EXPECT_EQ(tx.execute(QStringLiteral("update tx_session set name = 'mio' where id = 1")), 0);
    ASSERT_EQ(tx.commit(), 0);
    // Both rows carry 'mio': row 2 from the update after the failure, row 1 from the one after the
    // other session's rollback, which also dropped 'otro'.
    EXPECT_EQ(database().scalar(QStringLiteral("select count(*) from tx_session where name = 'mio'")).toInt(), 2);
}

TEST_P(TransactionSession, ASessionTheServerEndedIsOpenedAgainByTheNextStatement)
{
    // Ends the session from another connection, so `tx` is not told and finds out only at its next
    // call.
    const auto endSession = [this](int pid) {
        EXPECT_TRUE(database().scalar(QStringLiteral("select pg_terminate_backend(?)"), {pid}).toBool());
    };
    // nothing pending: the next statement simply works, on a new session
    const int first = backend(tx);
    endSession(first);
    Value name;
    EXPECT_EQ(tx.selectInto(QStringLiteral("select name from tx_session where id = 2"), {}, {&name}), 0)
        << text(tx.sqlerrtext());
    EXPECT_EQ(name, Value(QStringLiteral("dos")));
    EXPECT_NE(backend(tx), first);

    // pending work is lost with the session and that is reported; the next save goes through
    EXPECT_EQ(tx.execute(QStringLiteral("update tx_session set name = 'perdido' where id = 1")), 0);
    endSession(backend(tx));
    // Running this on a new session would hide that the change to row 1 is gone; a later commit
    // would then save half the work. So it fails, and only the statement after it runs on the new
    // session.
    EXPECT_EQ(tx.execute(QStringLiteral("update tx_session set name = 'perdido' where id = 2")), Transaction::failure);
    EXPECT_EQ(tx.execute(QStringLiteral("update tx_session set name = 'guardado' where id = 2")), 0)
        << text(tx.sqlerrtext());
    EXPECT_EQ(tx.commit(), 0);
    // Row 1 is back at 'uno', as its change died with the session. Row 2 has the value written
    // after the failure, so neither 'perdido' was kept.
    EXPECT_EQ(database().scalar(QStringLiteral("select string_agg(name, ',' order by id) from tx_session")).toString(),
              QStringLiteral("uno,guardado"));

    // a commit that finds the session gone fails, and the next statement works
    EXPECT_EQ(tx.execute(QStringLiteral("update tx_session set name = 'x' where id = 1")), 0);
    endSession(backend(tx));
    // Success here would tell the caller that the change to row 1 was saved; the select that
    // follows finds 'uno'.
    EXPECT_EQ(tx.commit(), Transaction::failure);
    EXPECT_EQ(tx.selectInto(QStringLiteral("select name from tx_session where id = 1"), {}, {&name}), 0)
        << text(tx.sqlerrtext());
    EXPECT_EQ(name, Value(QStringLiteral("uno")));

    // a read that writes, as the first statement on the new session, still waits for the commit
    endSession(backend(tx));
    EXPECT_EQ(tx.execute(QStringLiteral("select tx_session_touch()")), 0) << text(tx.sqlerrtext());
    EXPECT_EQ(database().scalar(QStringLiteral("select name from tx_session where id = 1")).toString(), QStringLiteral("uno"));
    ASSERT_EQ(tx.rollback(), 0);
    EXPECT_EQ(database().scalar(QStringLiteral("select name from tx_session where id = 1")).toString(), QStringLiteral("uno"));
}

INSTANTIATE_TEST_SUITE_P(Paths, TransactionSession, ::testing::Values(Path::Odbc, Path::Native),
                         transaction_test::pathName);

// A suite of its own for tests that hold on one interface only. gtest ties each TEST_P to the
// class it names, so the tests of TransactionSession are not run again here, while its table and
// SetUp() are inherited.
class NativeSession : public TransactionSession
{
};

TEST_P(NativeSession, AServerThatStopsAnsweringIsReportedWithinSecondsAndTheSessionComesBack)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    // Declared before `relayed`, so it is destroyed after it and the transaction can still close
    // its connection through a running relay.
    FreezableRelay relay(server.host, server.port);
    ASSERT_NE(relay.port(), 0);
    Transaction relayed;
    transaction_test::configureAdmin(relayed, Path::Native, database().name());
    // Replaces the parameters set just above, so the connection goes to the relay's port; user and
    // password stay as configured.
    relayed.setDbparm(transaction_test::jdbcDbparm(QStringLiteral("127.0.0.1"), QString::number(relay.port()),
                                                   database().name()));
    ASSERT_EQ(relayed.connect(), 0) << text(relayed.sqlerrtext());
    Value name;
    // Proves that the relay passes data before it is frozen, and leaves 'uno' in `name` for the
    // check after the timeout.
    ASSERT_EQ(relayed.selectInto(QStringLiteral("select name from tx_session where id = 1"), {}, {&name}), 0);

    relay.freeze(true);
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(relayed.selectInto(QStringLiteral("select name from tx_session where id = 2"), {}, {&name}),
              Transaction::failure);
    EXPECT_LT(waited.elapsed(), 15000);
    // The standard state for an expired timeout, which tells a silent server from a refused
    // statement.
    EXPECT_EQ(relayed.sqlstate(), QStringLiteral("HYT00"));
    // The failed select leaves its target as it was.
    EXPECT_EQ(name, Value(QStringLiteral("uno")));

    relay.freeze(false);
    EXPECT_EQ(relayed.selectInto(QStringLiteral("select name from tx_session where id = 2"), {}, {&name}), 0)
        << text(relayed.sqlerrtext());
    // The row asked for now, not a late or leftover answer.
    EXPECT_EQ(name, Value(QStringLiteral("dos")));
}

TEST_P(NativeSession, StoredValuesAreReadExactlyOrRefused)
{
    // QDate has no year 0 and counts years before Christ as negative, so 44 BC is -44 and 1 BC is
    // -1. A bigint is read into 32 bits: -5 fits, 3000000000 is over 2147483647 and is refused.
    // PostgreSQL accepts 24:00:00 as a time, but a QTime ends before midnight. State 22008 stands
    // for dates and times, 22003 for numbers.
    const struct
    {
        const char *sql;
        Value read;          // null: refused
        const char *state;   // of the refusal
    } cases[] = {
        {"select '10000-01-01'::date", Value(QDate(10000, 1, 1)), nullptr},
        {"select '0044-03-15 BC'::date", Value(QDate(-44, 3, 15)), nullptr},
        {"select '12345-06-07 08:09:10'::timestamp", Value(QDateTime(QDate(12345, 6, 7), QTime(8, 9, 10))), nullptr},
        {"select '0001-02-03 04:05:06 BC'::timestamp", Value(QDateTime(QDate(-1, 2, 3), QTime(4, 5, 6))), nullptr},
        {"select 'infinity'::date", Value(), "22008"},
        {"select '-infinity'::timestamp", Value(), "22008"},
        {"select 'infinity'::timestamptz", Value(), "22008"},
        {"select '24:00:00'::time", Value(), "22008"},
        {"select 'NaN'::numeric", Value(), "22003"},
        {"select 'NaN'::float8", Value(), "22003"},
        {"select '-Infinity'::float8", Value(), "22003"},
        {"select 3000000000::bigint", Value(), "22003"},
        {"select -5::bigint", Value(std::int32_t(-5)), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        Value target = Value::null(ValueType::Any);   // takes the column's type
        const int code = tx.selectInto(QString::fromUtf8(c.sql), {}, {&target});
        if (c.state) {
            EXPECT_EQ(code, Transaction::failure);
            EXPECT_EQ(tx.sqlstate(), QString::fromUtf8(c.state));
            EXPECT_TRUE(target.isNull());
            // A refusal must not leave the column's type behind either: the target is still null
            // and still untyped.
            EXPECT_EQ(target.type(), ValueType::Any);
        } else {
            EXPECT_EQ(code, 0) << text(tx.sqlerrtext());
            EXPECT_EQ(target, c.read);
        }
    }
    // such dates are written back exactly too
    const rt::Binds binds = {{QStringLiteral("day"), Value(QDate(-44, 3, 15))},
                             {QStringLiteral("stamp"), Value(QDateTime(QDate(12345, 6, 7), QTime(8, 9, 10)))}};
    ASSERT_EQ(tx.execute(QStringLiteral("update tx_session set day = :day, stamp = :stamp where id = 1"), binds), 0)
        << text(tx.sqlerrtext());
    ASSERT_EQ(tx.commit(), 0);
    // The server turns the stored values into text itself, so an error made in both writing and
    // reading cannot cancel out here.
    EXPECT_EQ(database().scalar(QStringLiteral("select day::text || ' ' || stamp::text from tx_session where id = 1")).toString(),
              QStringLiteral("0044-03-15 BC 12345-06-07 08:09:10"));
}

TEST_P(NativeSession, AResultWithSeveralUnreadableValuesNamesTheFirstColumnAtItsFirstRow)
{
    // the date column's infinity comes in an earlier row than the number column's NaN: the
    // refusal still names the number column, the first one that holds such a value
    std::optional<rt::QueryResult> rows = tx.run(QStringLiteral(
        "select n::numeric as importe, d as dia from (values ('1.5', '2025-01-01'::date), ('2', 'infinity'),"
        " ('NaN', '2025-01-03'), ('NaN', '-infinity')) v(n, d)"));
    // No part of the result is handed over, though the first row is readable.
    EXPECT_FALSE(rows.has_value());
    // The number's state; the date column's infinity would have given 22008.
    EXPECT_EQ(tx.sqlstate(), QStringLiteral("22003"));
    // Rows count from 1, and of the two NaN rows, 3 and 4, the earlier one is named.
    EXPECT_TRUE(tx.sqlerrtext().contains(QStringLiteral("La columna importe de la fila 3 tiene el valor 'NaN'")))
        << text(tx.sqlerrtext());
}

INSTANTIATE_TEST_SUITE_P(Paths, NativeSession, ::testing::Values(Path::Native), transaction_test::pathName);

// Runs on the ODBC interface only, because its limits differ from the native ones: year 10000 is
// read there and refused here.
class OdbcSession : public TransactionSession
{
};

// The ODBC driver hands dates, times and numbers over in its own structures: what they cannot
// carry is refused as on the native path, never read as another value.
TEST_P(OdbcSession, StoredValuesAreReadExactlyOrRefused)
{
    // Fractions of a second must survive as milliseconds: .5 becomes 500 and .25 becomes 250. The
    // last day of year 9999 is still read, while the first day of year 10000 is refused.
    const struct
    {
        const char *sql;
        Value read;          // null: refused
        const char *state;   // of the refusal
    } cases[] = {
        {"select '2025-02-28'::date", Value(QDate(2025, 2, 28)), nullptr},
        {"select '9999-12-31 23:59:58'::timestamp", Value(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 58))), nullptr},
        {"select '2020-01-02 03:04:05.5'::timestamp", Value(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5, 500))), nullptr},
        {"select '0001-02-03 04:05:06 BC'::timestamp", Value(QDateTime(QDate(-1, 2, 3), QTime(4, 5, 6))), nullptr},
        {"select '13:14:15.25'::time", Value(QTime(13, 14, 15, 250)), nullptr},
        {"select 12.345::numeric(10,3)", Value(rt::Decimal("12.345")), nullptr},
        {"select -5::bigint", Value(std::int32_t(-5)), nullptr},
        {"select '10000-01-01'::date", Value(), "22008"},
        {"select 'infinity'::date", Value(), "22008"},
        {"select '-infinity'::date", Value(), "22008"},
        {"select '12345-06-07 08:09:10'::timestamp", Value(), "22008"},
        {"select 'infinity'::timestamp", Value(), "22008"},
        {"select '-infinity'::timestamptz", Value(), "22008"},
        {"select '24:00:00'::time", Value(), "22008"},
        {"select 'NaN'::numeric", Value(), "22003"},
        {"select 'Infinity'::numeric", Value(), "22003"},
        {"select 'NaN'::float8", Value(), "22003"},
        {"select '-Infinity'::float8", Value(), "22003"},
        {"select 3000000000::bigint", Value(), "22003"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        Value target = Value::null(ValueType::Any);   // takes the column's type
        const int code = tx.selectInto(QString::fromUtf8(c.sql), {}, {&target});
        if (c.state) {
            EXPECT_EQ(code, Transaction::failure) << text(target.toString());
            EXPECT_EQ(tx.sqlstate(), QString::fromUtf8(c.state));
            // The state alone could come from the server's own error; the text shows that it was
            // the reading that refused the value.
            EXPECT_TRUE(tx.sqlerrtext().contains(QStringLiteral("no puede leer exactamente"))) << text(tx.sqlerrtext());
            EXPECT_TRUE(target.isNull());
        } else {
            EXPECT_EQ(code, 0) << text(tx.sqlerrtext());
            EXPECT_EQ(target, c.read);
        }
    }
    // a refused value in a later row refuses the rows before it too
    std::optional<rt::QueryResult> rows = tx.run(QStringLiteral(
        "select d from (values (1, '2025-01-01'::date), (2, 'infinity'::date)) v(n, d) order by n"));
    EXPECT_FALSE(rows.has_value());
    EXPECT_EQ(tx.sqlstate(), QStringLiteral("22008"));
    // The query's order by fixes which row holds the infinity, so the row number in the message
    // can be checked.
    EXPECT_TRUE(tx.sqlerrtext().contains(QStringLiteral("fila 2"))) << text(tx.sqlerrtext());
}

INSTANTIATE_TEST_SUITE_P(Paths, OdbcSession, ::testing::Values(Path::Odbc), transaction_test::pathName);
