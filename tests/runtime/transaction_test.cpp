/*
 * Runs SQL statements through one rt::Transaction against a server and checks the code returned,
 * the error text, the target values and the rows left in the table. The statements under test go
 * through tx, while database() looks on from a session of its own, so it sees just what tx has
 * committed. The parameterised tests run once over Odbc and once over Native with the same
 * expectations, which holds both drivers to one behaviour, error text included. They share
 * tx_items, emptied before each test; the last test needs no server and checks a transaction that
 * was never connected.
 */
#include "runtime/sql/cursor.h"
#include "runtime/sql/transaction.h"
#include "transaction_paths.h"

#include <gtest/gtest.h>

using rt::Transaction;
using rt::Value;
using rt::ValueType;
using transaction_test::Path;

namespace {

class TransactionStatements : public transaction_test::PathSuite
{
protected:
    // Runs once for the suite, so the objects outlive the single tests and only the rows are
    // cleared between them. A test that alters a table must put it back before it ends.
    static void SetUpTestSuite()
    {
        // numeric(20,6) leaves fourteen digits before the point and six after, which
        // DecimalsAreExact fills to the last one. Every column but id accepts null, so a test can
        // insert just what it needs. p_echo is inout with a default, so a call may leave it out
        // and still get a value back; tx_add_next is a query that writes; the tx_admin schema is
        // there for qualified names.
        define({QStringLiteral("create table tx_items (id integer primary key, name varchar(100), amount numeric(20,6), "
                               "day date, stamp timestamp, flag boolean, qty smallint, ratio double precision)"),
                QStringLiteral("create procedure tx_add_item(p_id integer, p_name text, p_amount numeric, "
                               "inout p_echo text default null) language plpgsql as $$ begin "
                               "insert into tx_items(id, name, amount) values (p_id, p_name, p_amount); "
                               "p_echo := p_name || '/' || p_amount::text; end $$"),
                QStringLiteral("create function tx_add_next() returns integer language sql"
                               " as $$ insert into tx_items(id) select coalesce(max(id), 0) + 1 from tx_items returning id $$"),
                QStringLiteral("create schema tx_admin"),
                QStringLiteral("create procedure tx_admin.sp_note(id integer, note text) language sql"
                               " as $$ insert into tx_items(id, name) values (id, note) $$")});
    }

    // The table is emptied before connectAdmin, while tx has no work pending: truncate needs an
    // exclusive lock and would wait for a transaction that had touched the table. Clearing at the
    // start also removes what a test that failed halfway left behind.
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        transaction_test::adminExec(database(), QStringLiteral("truncate tx_items"));
        connectAdmin();
    }

    // Writes through database() and not through tx, so the rows are already committed when the
    // test begins and a rollback of tx does not take them away. Ids run from 1 to count and the
    // names follow them, as in "item 2" for id 2; several tests rely on both.
    void insertItems(int count)
    {
        for (int id = 1; id <= count; ++id)
            database().exec(QStringLiteral("insert into tx_items(id, name) values (?, ?)"),
                            {id, QStringLiteral("item %1").arg(id)});
    }

    // Counts from outside tx, so rows still pending there are not in the number. An insert through
    // tx followed by 0 here means the row waits for its commit; a select through tx itself would
    // count it.
    int committedCount()
    {
        return database().scalar(QStringLiteral("select count(*) from tx_items")).toInt();
    }
};

std::string text(const QString &s)
{
    return s.toStdString();
}

} // namespace

// A select into has three outcomes, and the target changes in the first alone: a row was found, no
// row matched, or the statement failed. The fourth case matches three rows and still succeeds with
// the first in its order, id 3, and a row count of 1.
TEST_P(TransactionStatements, SelectIntoReportsFoundMissingAndFailed)
{
    insertItems(3);
    const struct {
        const char *sql;
        int id;
        int sqlcode;
        const char *result; // null: the target keeps its value
    } cases[] = {
        {"select name from tx_items where id = :id", 2, Transaction::success, "item 2"},
        {"select name from tx_items where id = :id", 99, Transaction::notFound, nullptr},
        {"select name from tx_missing where id = :id", 1, Transaction::failure, nullptr},
        {"select name from tx_items where id > :id order by id desc", 0, Transaction::success, "item 3"},
        {"select name, id from tx_items where id = :id", 1, Transaction::failure, nullptr}, // two columns, one target
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        // A fresh target with a known text for each case, so a value left alone can be told from
        // one that was emptied or set to null.
        Value target(QStringLiteral("antes"));
        EXPECT_EQ(tx.selectInto(QString::fromUtf8(c.sql), {{QStringLiteral("id"), Value(c.id)}}, {&target}), c.sqlcode);
        EXPECT_EQ(tx.sqlcode(), c.sqlcode);
        EXPECT_EQ(target, Value(c.result ? QString::fromUtf8(c.result) : QStringLiteral("antes")));
        EXPECT_EQ(tx.sqlnrows(), c.sqlcode == Transaction::success ? 1 : 0);
        if (c.sqlcode == Transaction::failure) {
            EXPECT_TRUE(tx.sqlerrtext().startsWith(QStringLiteral("SQLSTATE = "))) << text(tx.sqlerrtext());
            // "SQLSTATE = " takes eleven characters and the state five, so the line break must sit
            // at position 16. That also holds for the case with two columns and one target.
            EXPECT_EQ(tx.sqlerrtext().mid(16, 2), QStringLiteral("\r\n"));
            EXPECT_EQ(tx.sqldbcode(), -1);
        } else {
            EXPECT_TRUE(tx.sqlerrtext().isEmpty());
        }
    }
}

// PostgreSQL refuses further statements in a transaction after an error until something is rolled
// back. Here each failure is undone alone, so the good inserts before and after it live on in the
// same transaction and are committed together.
TEST_P(TransactionStatements, FailedStatementIsUndoneAloneAndEarlierWorkIsCommitted)
{
    const QString insert = QStringLiteral("insert into tx_items(id, name) values (:id, :name);");
    // the first statement of the transaction fails, with and without values
    EXPECT_EQ(tx.execute(QStringLiteral("insert into tx_missing values (1)")), Transaction::failure);
    // The value is text that the integer column cannot take, so this failure comes from a bind and
    // not from the statement's own text, as the one before does.
    EXPECT_EQ(tx.execute(insert, {{QStringLiteral("id"), Value("not a number")}, {QStringLiteral("name"), Value("a")}}),
              Transaction::failure);
    EXPECT_EQ(tx.execute(insert, {{QStringLiteral("id"), Value(1)}, {QStringLiteral("name"), Value("a")}}), 0)
        << text(tx.sqlerrtext());
    EXPECT_EQ(tx.execute(insert, {{QStringLiteral("id"), Value(1)}, {QStringLiteral("name"), Value("dup")}}),
              Transaction::failure);
    // the same text from either driver
    EXPECT_EQ(tx.sqlerrtext(),
              QStringLiteral("SQLSTATE = 23505\r\nERROR: duplicate key value violates unique constraint "
                             "\"tx_items_pkey\"\nDETAIL: Key (id)=(1) already exists."));
    EXPECT_EQ(tx.sqlstate(), QStringLiteral("23505"));
    EXPECT_EQ(tx.execute(insert, {{QStringLiteral("id"), Value(2)}, {QStringLiteral("name"), Value("b")}}), 0)
        << text(tx.sqlerrtext());
    EXPECT_EQ(committedCount(), 0) << "nothing is visible before the commit";

    // The result "1a,2b" shows both halves of the rule: id 1 kept the name of the insert that
    // worked, not "dup", and id 2, inserted after the failure, is there as well.
    EXPECT_EQ(tx.commit(), 0) << text(tx.sqlerrtext());
    EXPECT_EQ(database().scalar(QStringLiteral("select string_agg(id || name, ',' order by id) from tx_items")).toString(),
              QStringLiteral("1a,2b"));
}

TEST_P(TransactionStatements, RollbackAndDisconnectDiscardTheWork)
{
    // The rollback goes first because the disconnect leaves tx closed, which the checks after the
    // loop need.
    for (const bool byDisconnect : {false, true}) {
        SCOPED_TRACE(byDisconnect ? "disconnect" : "rollback");
        if (!tx.isConnected()) {
            ASSERT_EQ(tx.connect(), 0) << text(tx.sqlerrtext());
        }
        ASSERT_EQ(tx.execute(QStringLiteral("insert into tx_items(id) values (:id)"), {{QStringLiteral("id"), Value(7)}}), 0);
        EXPECT_EQ(byDisconnect ? tx.disconnect() : tx.rollback(), 0);
        EXPECT_EQ(committedCount(), 0);
        // the work is gone and the next statement starts afresh
        if (!byDisconnect) {
            // The same id 7 again: the primary key would reject it if the first insert had
            // survived the rollback.
            EXPECT_EQ(tx.execute(QStringLiteral("insert into tx_items(id) values (:id)"), {{QStringLiteral("id"), Value(7)}}), 0);
        }
        // After the rollback pass this discards the second insert of 7, leaving the table empty
        // for the next pass. After the disconnect there is no connection to roll back on, so it
        // must report a failure.
        EXPECT_EQ(tx.rollback(), byDisconnect ? Transaction::failure : 0);
    }
    EXPECT_FALSE(tx.isConnected());
    EXPECT_EQ(tx.execute(QStringLiteral("select 1")), Transaction::failure);
    EXPECT_TRUE(tx.sqlerrtext().startsWith(QStringLiteral("SQLSTATE = 08003\r\n")));
}

// These texts would come back changed, or break the statement, if values were pasted into the SQL
// or if the search for host variables also looked inside them. They hold quotes, backslashes,
// braces, marks that look like placeholders, letters outside ASCII and an empty text.
TEST_P(TransactionStatements, TextRoundTripsUnchanged)
{
    const QString texts[] = {
        QStringLiteral("O'Brien'; DROP TABLE tx_items; --"),
        QStringLiteral("C:\\ruta\\nueva\\"),
        QStringLiteral("}{;= ' \" `"),
        QStringLiteral(":name ? $1 %s"),
        QStringLiteral("' OR '1'='1"),
        QStringLiteral("ñandú € 漢字"),
        QStringLiteral(""),
    };
    int id = 0;
    for (const QString &t : texts) {
        SCOPED_TRACE(text(t));
        ++id;
        ASSERT_EQ(tx.execute(QStringLiteral("insert into tx_items(id, name) values (:id, :name)"),
                             {{QStringLiteral("id"), Value(id)}, {QStringLiteral("name"), Value(t)}}),
                  0)
            << text(tx.sqlerrtext());
        Value found = Value::null(ValueType::Long);
        // The name appears twice with a single bind, so one value has to serve both places.
        // Comparing on the server also proves that the stored text equals the one sent, which
        // reading it back alone would not.
        EXPECT_EQ(tx.selectInto(QStringLiteral("select id from tx_items where name = :name and :name = name"),
                                {{QStringLiteral("name"), Value(t)}}, {&found}),
                  0);
        EXPECT_EQ(found, Value(id));
        Value back(QStringLiteral("?"));
        EXPECT_EQ(tx.selectInto(QStringLiteral("select name from tx_items where id = :id"), {{QStringLiteral("id"), Value(id)}},
                                {&back}),
                  0);
        EXPECT_EQ(back.toString(), t);
        // Matters for the last text: an empty string has to come back empty, not as null.
        EXPECT_FALSE(back.isNull());
    }
    ASSERT_EQ(tx.commit(), 0);
    EXPECT_EQ(database().scalar(QStringLiteral("select name from tx_items where id = 1")).toString(), texts[0]);
}

TEST_P(TransactionStatements, NullBindsKeepTheirTypes)
{
    // Eight columns of different types in one insert, so a null sent with the wrong type would be
    // refused by the server for at least one of them.
    const QString insert = QStringLiteral(
        "insert into tx_items(id, name, amount, day, stamp, flag, qty, ratio)"
        " values (:id, :name, :amount, :day, :stamp, :flag, :qty, :ratio)");
    // The id is left out because two inserts share this list and each adds its own. It is appended
    // last although the statement names it first, which works because binds are matched by name.
    const rt::Binds nulls = {
        {QStringLiteral("name"), Value::null(ValueType::String)},
        {QStringLiteral("amount"), Value::null(ValueType::Decimal)},
        {QStringLiteral("day"), Value::null(ValueType::Date)},
        {QStringLiteral("stamp"), Value::null(ValueType::DateTime)},
        {QStringLiteral("flag"), Value::null(ValueType::Boolean)},
        {QStringLiteral("qty"), Value::null(ValueType::Integer)},
        {QStringLiteral("ratio"), Value::null(ValueType::Double)},
    };
    rt::Binds first = nulls;
    first.append({QStringLiteral("id"), Value(1)});
    ASSERT_EQ(tx.execute(insert, first), 0) << text(tx.sqlerrtext());
    // a null without a type binds too
    rt::Binds untyped;
    for (const rt::Bind &b : nulls)
        untyped.append({b.name, Value()});
    untyped.append({QStringLiteral("id"), Value(2)});
    ASSERT_EQ(tx.execute(insert, untyped), 0) << text(tx.sqlerrtext());
    ASSERT_EQ(tx.commit(), 0);
    // Counts the rows in which all seven columns are null, so 2 means that neither the typed nor
    // the untyped nulls turned into zero, false or an empty text.
    EXPECT_EQ(database().scalar(QStringLiteral(
                  "select count(*) from tx_items where name is null and amount is null and day is null"
                  " and stamp is null and flag is null and qty is null and ratio is null")).toInt(),
              2);

    // null columns come back null, in the target's type
    Value name("x"), amount(rt::Decimal(1)), day(QDate(2000, 1, 1)), flag(true), qty(std::int16_t(3));
    // The targets start with real values, so a read that skipped null columns would leave them
    // standing and fail the check. Afterwards each is null but keeps the type it began with, so
    // later code can still tell a null decimal from a null date.
    ASSERT_EQ(tx.selectInto(QStringLiteral("select name, amount, day, flag, qty from tx_items where id = 1"), {},
                            {&name, &amount, &day, &flag, &qty}),
              0);
    for (const Value *v : {&name, &amount, &day, &flag, &qty})
        EXPECT_TRUE(v->isNull());
    EXPECT_EQ(amount.type(), ValueType::Decimal);
    EXPECT_EQ(day.type(), ValueType::Date);
    EXPECT_EQ(qty.type(), ValueType::Integer);
}

TEST_P(TransactionStatements, TypedValuesRoundTrip)
{
    // A leap day with milliseconds: a conversion that cuts the time to whole seconds or mistakes
    // the calendar shows up in the comparison.
    const QDateTime stamp(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    ASSERT_EQ(tx.execute(QStringLiteral("insert into tx_items(id, day, stamp, flag, qty, ratio)"
                                        " values (:id, :day, :stamp, :flag, :qty, :ratio)"),
                         {{QStringLiteral("id"), Value(1)},
                          {QStringLiteral("day"), Value(QDate(2024, 2, 29))},
                          {QStringLiteral("stamp"), Value(stamp)},
                          {QStringLiteral("flag"), Value(true)},
                          {QStringLiteral("qty"), Value(std::int16_t(-12))},
                          {QStringLiteral("ratio"), Value(0.25)}}),
              0)
        << text(tx.sqlerrtext());
    Value day, when, flag, qty, ratio; // untyped targets take the column's type
    ASSERT_EQ(tx.selectInto(QStringLiteral("select day, stamp, flag, qty, ratio from tx_items where id = 1"), {},
                            {&day, &when, &flag, &qty, &ratio}),
              0);
    EXPECT_EQ(day, Value(QDate(2024, 2, 29)));
    EXPECT_EQ(when, Value(stamp));
    EXPECT_EQ(flag, Value(true));
    EXPECT_EQ(flag.type(), ValueType::Boolean);
    EXPECT_EQ(qty, Value(std::int16_t(-12)));
    // An exact comparison is fine for this double, since 0.25 has an exact binary form.
    EXPECT_EQ(ratio, Value(0.25));
    EXPECT_EQ(ratio.type(), ValueType::Double);

    // targets of another type get the value converted
    Value dayAsText{QString()};
    Value qtyAsDecimal{rt::Decimal(0)};
    // Here the targets already have a type, so they keep it and the column is converted: the date
    // becomes day/month/year text and the smallint -12 becomes a decimal.
    ASSERT_EQ(tx.selectInto(QStringLiteral("select day, qty from tx_items where id = 1"), {}, {&dayAsText, &qtyAsDecimal}), 0);
    EXPECT_EQ(dayAsText, Value(QStringLiteral("29/02/2024")));
    EXPECT_EQ(qtyAsDecimal, Value(rt::Decimal(-12)));
    EXPECT_EQ(qtyAsDecimal.type(), ValueType::Decimal);
}

// Twenty significant digits are more than a double can hold, so an amount that passed through
// floating point anywhere on the way would differ in its last places.
TEST_P(TransactionStatements, DecimalsAreExact)
{
    const char *amounts[] = {"12345678901234.123456", "0.000001", "-99999999999999.999999", "0.1"};
    int id = 0;
    for (const char *a : amounts) {
        SCOPED_TRACE(a);
        const rt::Decimal amount(a);
        ++id;
        ASSERT_EQ(tx.execute(QStringLiteral("insert into tx_items(id, amount) values (:id, :amount)"),
                             {{QStringLiteral("id"), Value(id)}, {QStringLiteral("amount"), Value(amount)}}),
                  0)
            << text(tx.sqlerrtext());
        Value back = Value::null(ValueType::Decimal);
        Value found;
        // Searching by the amount checks the way in: a rounded bind would match no row. The value
        // read back then checks the way out.
        ASSERT_EQ(tx.selectInto(QStringLiteral("select amount, id from tx_items where amount = :amount"),
                                {{QStringLiteral("amount"), Value(amount)}}, {&back, &found}),
                  0);
        EXPECT_EQ(back.toDecimal(), amount);
        EXPECT_EQ(found, Value(id));
    }
    Value tripled = Value::null(ValueType::Decimal);
    // Three times 12345678901234.123456 is 37037036703702.370368, and the bound 0.1 makes it
    // 37037036703702.470368. The sum is done by the server, so the bind must arrive there as an
    // exact number too.
    ASSERT_EQ(tx.selectInto(QStringLiteral("select amount * 3 + :tenth from tx_items where id = 1"),
                            {{QStringLiteral("tenth"), Value(rt::Decimal("0.1"))}}, {&tripled}),
              0);
    EXPECT_EQ(rt::decimalToPlainString(tripled.toDecimal()), QStringLiteral("37037036703702.470368"));
    ASSERT_EQ(tx.commit(), 0);
    EXPECT_EQ(database().scalar(QStringLiteral("select amount::text from tx_items where id = 1")).toString(),
              QStringLiteral("12345678901234.123456"));
}

TEST_P(TransactionStatements, CallsProceduresWithNamedParameters)
{
    // the arguments in another order than the procedure declares them
    Value echo(QStringLiteral("antes"));
    // p_echo is not among the binds, so its default applies, and its value after the call goes to
    // the single target.
    ASSERT_EQ(tx.call(QStringLiteral("tx_add_item"),
                      {{QStringLiteral("p_amount"), Value(rt::Decimal("12.5"))},
                       {QStringLiteral("p_name"), Value("it's; ok")},
                       {QStringLiteral("p_id"), Value(5)}},
                      {&echo}),
              0)
        << text(tx.sqlerrtext());
    // The amount reads 12.5 here because the parameter has no scale of its own; the column's six
    // decimals turn the same amount into 12.500000 in the final check.
    EXPECT_EQ(echo, Value(QStringLiteral("it's; ok/12.5")));

    // A quoted name with its schema must be accepted as an identifier, and a call may go without
    // targets. The null note is stored as null.
    EXPECT_EQ(tx.call(QStringLiteral("\"tx_admin\".\"sp_note\""),
                      {{QStringLiteral("id"), Value(6)}, {QStringLiteral("note"), Value::null(ValueType::String)}}),
              0)
        << text(tx.sqlerrtext());

    // a failing call is undone alone
    EXPECT_EQ(tx.call(QStringLiteral("tx_admin.sp_note"), {{QStringLiteral("id"), Value(6)}, {QStringLiteral("note"), Value("x")}}),
              Transaction::failure);
    EXPECT_EQ(tx.sqlstate(), QStringLiteral("23505")) << text(tx.sqlerrtext());

    // names that are not identifiers never reach the server
    EXPECT_EQ(tx.call(QStringLiteral("tx_add_item(); drop table tx_items; --"), {}), Transaction::failure);
    EXPECT_EQ(tx.sqlstate(), QStringLiteral("42602"));
    // Parameter names pass the same check as the procedure's name. Both failures leave the pending
    // rows 5 and 6 alone, as the commit below shows.
    EXPECT_EQ(tx.call(QStringLiteral("tx_add_item"), {{QStringLiteral("p_id => 1); --"), Value(1)}}), Transaction::failure);
    EXPECT_EQ(tx.sqlstate(), QStringLiteral("42602"));

    ASSERT_EQ(tx.commit(), 0);
    EXPECT_EQ(database().scalar(QStringLiteral("select string_agg(id || ':' || coalesce(name, 'null') || ':' ||"
                                               " coalesce(amount::text, '-'), ',' order by id) from tx_items")).toString(),
              QStringLiteral("5:it's; ok:12.500000,6:null:-"));
}

// While the cursor is open, each round runs a count, an update and a failing insert on the same
// transaction. Undoing that insert must neither close the cursor nor lose its place.
TEST_P(TransactionStatements, CursorFetchesEveryRowWhileOtherStatementsRun)
{
    insertItems(5);
    rt::Cursor cursor(tx, QStringLiteral("select id, name from tx_items where id >= :from order by id"),
                      {{QStringLiteral("from"), Value(1)}});
    ASSERT_EQ(cursor.open(), 0) << text(tx.sqlerrtext());
    QList<int> seen;
    Value id, name;
    // Any result but 0 ends the loop, so a failed fetch would end it as well; the check of sqlcode
    // right after it tells the two apart. It must come before another statement, which would set
    // its own code.
    while (cursor.fetch({&id, &name}) == 0) {
        seen.append(id.toLong());
        EXPECT_EQ(name, Value(QStringLiteral("item %1").arg(id.toLong())));
        Value count;
        EXPECT_EQ(tx.selectInto(QStringLiteral("select count(*) from tx_items"), {}, {&count}), 0);
        // Changes just the row already fetched, so the rows still to come keep their "item" names
        // for the check above.
        EXPECT_EQ(tx.execute(QStringLiteral("update tx_items set name = 'seen' where id = :id"), {{QStringLiteral("id"), id}}), 0);
        EXPECT_EQ(tx.execute(QStringLiteral("insert into tx_items(id) values (1)")), Transaction::failure); // undone alone
    }
    EXPECT_EQ(tx.sqlcode(), Transaction::notFound);
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(cursor.close(), 0);
    EXPECT_EQ(cursor.fetch({&id, &name}), Transaction::failure);
    ASSERT_EQ(tx.commit(), 0);
    // Five rows say "seen", so undoing the failed insert of each round did not take back the
    // update made just before it.
    EXPECT_EQ(database().scalar(QStringLiteral("select count(*) from tx_items where name = 'seen'")).toInt(), 5);
}

// A statement that could touch or return rows but finds none reports notFound, for a delete and a
// select alike. A create table has no rows to count and is still a success, with 0 rows.
TEST_P(TransactionStatements, ExecuteCountsRowsAndReportsNoRow)
{
    insertItems(3);
    const struct {
        const char *sql;
        int sqlcode;
        int rows;
    } cases[] = {
        {"update tx_items set name = 'x' where id <= 2", Transaction::success, 2},
        {"delete from tx_items where id = 99", Transaction::notFound, 0},
        {"select id from tx_items", Transaction::success, 3},
        {"create temporary table tx_scratch (a int)", Transaction::success, 0},
        {"select * from tx_items where false", Transaction::notFound, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(tx.execute(QString::fromUtf8(c.sql)), c.sqlcode) << text(tx.sqlerrtext());
        EXPECT_EQ(tx.sqlnrows(), c.rows);
    }
    EXPECT_EQ(tx.execute(QStringLiteral("delete from tx_items where id = :id")), Transaction::failure);
    EXPECT_EQ(tx.sqlstate(), QStringLiteral("07002")) << "a host variable without a bind";
}

// COMMIT and ROLLBACK sent as plain text must count just like commit() and rollback(), with
// capitals, a semicolon or the word "work". The next statement needs a new transaction, since a
// savepoint can be set only inside one.
TEST_P(TransactionStatements, ExplicitTransactionCommandsKeepTheSavepointRule)
{
    EXPECT_EQ(tx.execute(QStringLiteral("insert into tx_items(id) values (1)")), 0);
    EXPECT_EQ(tx.execute(QStringLiteral("COMMIT;")), 0);
    EXPECT_EQ(committedCount(), 1);
    EXPECT_EQ(tx.execute(QStringLiteral("insert into tx_items(id) values (2)")), 0);
    EXPECT_EQ(tx.execute(QStringLiteral("insert into tx_items(id) values (2)")), Transaction::failure);
    // Drops the pending row 2, which had outlived its failed duplicate. Row 1 stays, having been
    // committed by the text before.
    EXPECT_EQ(tx.execute(QStringLiteral("rollback work")), 0);
    EXPECT_EQ(committedCount(), 1);
}

TEST_P(TransactionStatements, AutocommitCommitsEachStatement)
{
    // Connects afresh so that the mode is set before the connection is opened;
    // WritesFollowReadsInEveryMode switches it on an open one.
    ASSERT_EQ(tx.disconnect(), 0);
    tx.setAutocommit(true);
    ASSERT_EQ(tx.connect(), 0);
    EXPECT_EQ(tx.execute(QStringLiteral("insert into tx_items(id) values (1)")), 0);
    EXPECT_EQ(committedCount(), 1);
    // Nothing is pending in this mode, so the failure has only itself to undo and the row 1
    // committed before it stays.
    EXPECT_EQ(tx.execute(QStringLiteral("insert into tx_items(id) values (1)")), Transaction::failure);
    EXPECT_EQ(tx.execute(QStringLiteral("insert into tx_items(id) values (2)")), 0);
    EXPECT_EQ(committedCount(), 2);

    // BEGIN opens a transaction that holds until COMMIT or ROLLBACK, failures undone alone
    EXPECT_EQ(tx.execute(QStringLiteral("begin")), 0);
    EXPECT_EQ(tx.execute(QStringLiteral("insert into tx_items(id) values (3)")), 0);
    EXPECT_EQ(tx.execute(QStringLiteral("insert into tx_items(id) values (3)")), Transaction::failure);
    // Still 2, since row 3 waits for the commit although autocommit is on; the commit below makes
    // it 3.
    EXPECT_EQ(committedCount(), 2);
    EXPECT_EQ(tx.commit(), 0);
    EXPECT_EQ(committedCount(), 3);
}

// Reads outside a transaction may leave the session reading by default: whatever runs after
// them, autocommitted statements or a transaction opened by text, still writes.
TEST_P(TransactionStatements, WritesFollowReadsInEveryMode)
{
    Value count = Value::null(ValueType::Long);
    const QString read = QStringLiteral("select count(*) from tx_items");
    ASSERT_EQ(tx.selectInto(read, {}, {&count}), 0) << text(tx.sqlerrtext());
    // Switched on an open connection straight after a read, with no commit between them. The
    // insert that follows must still write and be committed at once.
    tx.setAutocommit(true);
    EXPECT_EQ(tx.execute(QStringLiteral("insert into tx_items(id) values (1)")), 0) << text(tx.sqlerrtext());
    EXPECT_EQ(committedCount(), 1);
    tx.setAutocommit(false);
    ASSERT_EQ(tx.selectInto(read, {}, {&count}), 0) << text(tx.sqlerrtext());
    EXPECT_EQ(tx.execute(QStringLiteral("begin")), 0) << text(tx.sqlerrtext());
    EXPECT_EQ(tx.execute(QStringLiteral("insert into tx_items(id) values (2)")), 0) << text(tx.sqlerrtext());
    ASSERT_EQ(tx.selectInto(read, {}, {&count}), 0) << text(tx.sqlerrtext());
    EXPECT_EQ(count, Value(2));   // the pending insert is seen inside its transaction
    EXPECT_EQ(tx.commit(), 0);
    EXPECT_EQ(committedCount(), 2);
    ASSERT_EQ(tx.selectInto(read, {}, {&count}), 0) << text(tx.sqlerrtext());
    // The last read is followed by a write without BEGIN. The rollback removes row 3, so the count
    // stays at 2 and the insert did not run as if autocommit were still on.
    EXPECT_EQ(tx.execute(QStringLiteral("insert into tx_items(id) values (3)")), 0) << text(tx.sqlerrtext());
    EXPECT_EQ(tx.rollback(), 0);
    EXPECT_EQ(committedCount(), 2);
}

TEST_P(TransactionStatements, RunHandsBackTypedRows)
{
    // Row 2 has null in both name and amount, so the result must report a null and still know the
    // column's type.
    transaction_test::adminExec(database(), QStringLiteral("insert into tx_items(id, name, amount) values (1, 'a', 1.5), (2, null, null)"));
    std::optional<rt::QueryResult> result =
        tx.run(QStringLiteral("select id, name, amount from tx_items where id >= :id order by id"), {{QStringLiteral("id"), Value(1)}});
    ASSERT_TRUE(result.has_value()) << text(tx.sqlerrtext());
    ASSERT_EQ(result->columnCount(), 3);
    // Columns are counted from 0, so 2 is the third one.
    EXPECT_EQ(result->columnName(2), QStringLiteral("amount"));
    // another statement between reads leaves the rows intact
    EXPECT_EQ(tx.execute(QStringLiteral("update tx_items set name = 'b' where id = 2")), 0);
    ASSERT_TRUE(result->next());
    EXPECT_EQ(result->value(0), Value(1));
    EXPECT_EQ(result->value(0).type(), ValueType::Long);
    EXPECT_EQ(result->value(2), Value(rt::Decimal("1.5")));
    ASSERT_TRUE(result->next());
    // The update in between gave row 2 the name "b", yet the result shows the null that was there
    // when the query ran.
    EXPECT_TRUE(result->value(1).isNull());
    EXPECT_EQ(result->value(2).type(), ValueType::Decimal);
    EXPECT_FALSE(result->next());

    // A failed run hands back no result at all, so callers must test the optional before reading
    // and then ask tx for the reason. The insert afterwards works because the failure was undone
    // alone.
    EXPECT_FALSE(tx.run(QStringLiteral("select nope from tx_items")).has_value());
    EXPECT_EQ(tx.sqlcode(), Transaction::failure);
    EXPECT_EQ(tx.execute(QStringLiteral("insert into tx_items(id) values (3)")), 0) << "still usable";
}

// PostgreSQL refuses to run a prepared statement whose result columns have changed, and "select *"
// changes as soon as the table gains one. The same text and binds run through both execute and run
// before and after the change, so a statement kept from the first round must not make the second
// fail.
TEST_P(TransactionStatements, PreparedStatementsFollowTableChanges)
{
    insertItems(1);
    const QString select = QStringLiteral("select * from tx_items where id >= :id");
    const rt::Binds binds = {{QStringLiteral("id"), Value(1)}};
    ASSERT_EQ(tx.execute(select, binds), 0) << text(tx.sqlerrtext());
    ASSERT_TRUE(tx.run(select, binds).has_value()) << text(tx.sqlerrtext());
    ASSERT_EQ(tx.commit(), 0); // the open transaction would hold the table against the change
    transaction_test::adminExec(database(), QStringLiteral("alter table tx_items add column extra integer"));
    EXPECT_EQ(tx.execute(select, binds), 0) << text(tx.sqlerrtext());
    std::optional<rt::QueryResult> result = tx.run(select, binds);
    // Ends the transaction before the column is dropped, since its lock on the table would make
    // that change wait. The checks on the result come after the drop, so a failed one does not
    // leave the extra column to later tests.
    EXPECT_EQ(tx.commit(), 0);
    transaction_test::adminExec(database(), QStringLiteral("alter table tx_items drop column extra"));
    ASSERT_TRUE(result.has_value()) << text(tx.sqlerrtext());
    // The eight columns of tx_items plus the added one; 8 would mean the old shape was still in
    // use.
    EXPECT_EQ(result->columnCount(), 9);
}

// The cases vary the form of the statement: a closing semicolon, a trailing comment, a union, a
// lock clause, an aggregate. Whatever the form, the order is that of the whole statement, so the
// union of 2 and 7 sorted downwards gives 7.
TEST_P(TransactionStatements, SingletonSelectGivesTheFirstRowOfItsStatement)
{
    insertItems(3);
    const struct
    {
        const char *sql;
        int code;
        int id;   // of the row read
    } cases[] = {
        {"select id from tx_items order by id desc", 0, 3},
        {"select id from tx_items where id > :low order by id;", 0, 2},
        {"select id from tx_items order by id -- the lowest\n", 0, 1},
        {"select id from tx_items where id = 2 union all select 7 order by 1 desc", 0, 7},
        {"select id from tx_items where id > 9", Transaction::notFound, 0},
        {"select id from tx_items where id >= :low order by id for update", 0, 1},
        {"SELECT max(id) FROM tx_items", 0, 3},
        // only the first row is computed: the second would divide by zero
        {"select case when id = 1 then id else 1 / (id - id) end from tx_items where id in (1, 2)", 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        Value id = Value::null(ValueType::Long);
        const QString sql = QString::fromUtf8(c.sql);
        // Only the statements that name :low get a bind for it. With 1 as its value, "id > :low"
        // starts at 2 and "id >= :low" at 1.
        const rt::Binds binds = sql.contains(QLatin1String(":low")) ? rt::Binds{{QStringLiteral("low"), Value(1)}} : rt::Binds{};
        EXPECT_EQ(tx.selectInto(sql, binds, {&id}), c.code) << text(tx.sqlerrtext());
        if (c.code == 0) {
            EXPECT_EQ(id, Value(c.id));
        }
        // Ends the transaction after each case, so the row lock taken by "for update" does not
        // last into the next one.
        ASSERT_EQ(tx.rollback(), 0);
    }
}

// tx_add_next inserts the highest id plus one, so on an empty table it gives 1. A second run, for
// instance to fetch the value again, would show as 2 or as an extra row, and treating the select
// as a mere read could commit it early or lose it.
TEST_P(TransactionStatements, AQueryThatWritesRunsOnceAndWaitsForTheCommit)
{
    Value added = Value::null(ValueType::Long);
    ASSERT_EQ(tx.selectInto(QStringLiteral("select tx_add_next()"), {}, {&added}), 0) << text(tx.sqlerrtext());
    EXPECT_EQ(added, Value(1));
    EXPECT_EQ(committedCount(), 0);
    ASSERT_EQ(tx.commit(), 0);
    EXPECT_EQ(database().scalar(QStringLiteral("select string_agg(id::text, ',') from tx_items")).toString(),
              QStringLiteral("1"));
}

TEST_P(TransactionStatements, AFailedStatementNeverCommitsThePendingWork)
{
    // The failures arise in different places: a write the server rejects, a read it rejects, a
    // value it sends without error but that cannot be read here, and a missing table. None of them
    // may commit the insert made just before.
    const char *const failing[] = {
        "insert into tx_items(id) values (1)",    // duplicate key
        "select nope from tx_items",             // a reading statement
        "select 'NaN'::numeric",                 // a value the program cannot read
        "update tx_missing set id = 2",
    };
    for (const char *sql : failing) {
        SCOPED_TRACE(sql);
        // The same id can be inserted in every round because the rollback of the round before
        // removed it.
        ASSERT_EQ(tx.execute(QStringLiteral("insert into tx_items(id) values (1)")), 0) << text(tx.sqlerrtext());
        EXPECT_EQ(tx.execute(QString::fromUtf8(sql)), Transaction::failure);
        EXPECT_EQ(committedCount(), 0);
        ASSERT_EQ(tx.rollback(), 0);
        // Zero again after the rollback: had the failure committed the insert, the row would still
        // be here.
        EXPECT_EQ(committedCount(), 0);
    }
}

// With the savepoints off there is no mark to go back to, so one failure costs the whole
// transaction: rows 1 and 2 are gone although their own inserts succeeded. Callers in this mode
// must repeat the earlier work after a failure.
TEST_P(TransactionStatements, WithoutStatementSavepointsAFailureRollsBackTheWholeTransaction)
{
    tx.setStatementSavepoints(false);
    const QString insert = QStringLiteral("insert into tx_items(id) values (:id)");
    EXPECT_EQ(tx.execute(insert, {{QStringLiteral("id"), Value(1)}}), 0) << text(tx.sqlerrtext());
    EXPECT_EQ(tx.execute(insert, {{QStringLiteral("id"), Value(2)}}), 0) << text(tx.sqlerrtext());
    EXPECT_EQ(tx.execute(insert, {{QStringLiteral("id"), Value(1)}}), Transaction::failure);
    EXPECT_EQ(tx.sqlstate(), QStringLiteral("23505"));
    // the next statement opens a new transaction, and a commit keeps only it
    EXPECT_EQ(tx.execute(insert, {{QStringLiteral("id"), Value(3)}}), 0) << text(tx.sqlerrtext());
    Value count;
    EXPECT_EQ(tx.selectInto(QStringLiteral("select count(*) from tx_items"), {}, {&count}), 0);
    // Just row 3 is counted, seen from inside the new transaction, so the loss of 1 and 2 shows
    // even before the commit.
    EXPECT_EQ(count, Value(1));
    EXPECT_EQ(tx.commit(), 0) << text(tx.sqlerrtext());
    EXPECT_EQ(database().scalar(QStringLiteral("select string_agg(id::text, ',') from tx_items")).toString(),
              QStringLiteral("3"));
}

// Runs every test of the suite once per Path; pathName supplies the ending of the test names, so a
// report shows which driver failed.
INSTANTIATE_TEST_SUITE_P(Paths, TransactionStatements, ::testing::Values(Path::Odbc, Path::Native),
                         transaction_test::pathName);

// Uses a Transaction of its own and no fixture, so it runs without a server. Each operation must
// return a failure, and the target of the select keeps its value. The text checked at the end is
// the one left by disconnect, the last call.
TEST(Transaction, StatementsWithoutConnectionFail)
{
    Transaction tx;
    Value target("x");
    EXPECT_EQ(tx.selectInto(QStringLiteral("select 1"), {}, {&target}), Transaction::failure);
    EXPECT_EQ(target, Value("x"));
    EXPECT_EQ(tx.execute(QStringLiteral("delete from t")), Transaction::failure);
    EXPECT_EQ(tx.commit(), Transaction::failure);
    EXPECT_EQ(tx.disconnect(), Transaction::failure);
    EXPECT_EQ(tx.sqlerrtext(), QStringLiteral("SQLSTATE = 08003\r\nLa transacción no está conectada a la base de datos"));
}
