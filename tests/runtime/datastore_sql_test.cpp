// Retrieve and Update of data stores against the scratch database, through rt::Transaction.
#include "runtime/datastore/datastore.h"
#include "runtime/sql/transaction.h"
#include "support/database.h"
#include "support/dialog_script.h"
#include "support/server_sessions.h"
#include "transaction_paths.h"

#include <QObject>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using rt::Buffer;
using rt::DataStore;
using rt::Value;
using rt::ValueType;

using transaction_test::Path;

namespace {

// Declared ahead because bindItems in the fixture calls it, while its body stands after the class.
rt::DataObject items(const QString &suffix);

// Each test runs once per connection path. It works through two connections: tx carries the store
// under test, and the database's admin connection arranges the tables, plays the other user and
// checks the result. What tx writes is seen by the admin side only after a commit, so the tests
// commit before they read back.
class DataStoreDatabase : public intl::test::DatabaseSuite, public ::testing::WithParamInterface<Path>
{
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        // A new transaction for each test, so no error state or open work is carried from one test
        // into the next.
        tx = std::make_unique<rt::Transaction>();
        transaction_test::configureAdmin(*tx, GetParam(), database().name());
        // connect gives 0 on success. A fatal failure here keeps the test body from running, and
        // TearDown is still called.
        ASSERT_EQ(tx->connect(), 0) << tx->sqlerrtext().toStdString();
        // every test works on tables and data objects of its own: the suite shares one database
        static int tests = 0;
        // The counter is shared by both paths and keeps rising, so names such as n1 or o2 do not
        // meet within a run. The letter tells which path left a table behind.
        suffix = (GetParam() == Path::Native ? QStringLiteral("n") : QStringLiteral("o")) + QString::number(++tests);
    }

    void TearDown() override
    {
        if (tx)
            tx->disconnect();
    }

    // Takes its text by value because replace works in place. Each {s} is replaced, so one
    // statement may name several objects of the test.
    QString sql(QString text) const { return text.replace(QStringLiteral("{s}"), suffix); }

    // Arranges the database as the admin, outside the transaction under test ({s}: the suffix).
    void run(const QString &text)
    {
        QSqlQuery q(database().admin());
        EXPECT_TRUE(q.exec(sql(text))) << text.toStdString() << "\n" << q.lastError().text().toStdString();
    }

    // Collects every dberror and answers as told.
    void watchErrors(DataStore &ds, long answer = 1)
    {
        // The handler receives the error by reference: it stores a copy first, then writes the
        // answer the store reads when the signal returns. An answer of 1 keeps the store quiet,
        // and 0 lets it show its own message. With the store as context object, the connection
        // ends with the store.
        QObject::connect(&ds, &DataStore::dberror, &ds, [this, answer](rt::DbError &e) {
            errors.push_back(e);
            e.returnValue = answer;
        });
    }

    // The items table holding `rows` (the VALUES of an INSERT).
    void createItems(const QString &rows)
    {
        // importe keeps two places, so a plain 1 inserted here is read back by the checks as 1.00.
        // The primary key is what makes the duplicate in the failed-update test an error.
        run(QStringLiteral("CREATE TABLE ds_items_{s} (codigo integer PRIMARY KEY, descripcion text, importe numeric(10,2))"));
        run(QStringLiteral("INSERT INTO ds_items_{s} VALUES ") + rows);
    }

    // `ds` over the items table in the transaction under test, its errors collected.
    void bindItems(DataStore &ds)
    {
        // The declaration is passed directly and need not be registered. The store gets only a
        // pointer to the transaction; the fixture keeps the ownership, and tx outlives a store
        // local to a test.
        ds.setDataObject(items(suffix));
        ds.SetTransObject(tx.get());
        watchErrors(ds);
    }

    // Returns the first column of a query as texts, read through the admin connection, so it sees
    // committed work only. A null becomes an empty text, which is why some queries use coalesce;
    // rows come in a fixed order only if the query sorts them.
    QStringList column(const QString &query)
    {
        QStringList out;
        QSqlQuery q(database().admin());
        EXPECT_TRUE(q.exec(query)) << query.toStdString();
        while (q.next())
            out.append(q.value(0).toString());
        return out;
    }

    std::unique_ptr<rt::Transaction> tx;
    QString suffix;
    std::vector<rt::DbError> errors;
};

rt::DataObject waybillReport(const QString &suffix)
{
    rt::DataObjectBuilder b(QStringLiteral("ds_report_") + suffix, rt::Presentation::Report);
    // :cod stands twice in the condition and is passed once to Retrieve, so the store must bind
    // one value to both places. A code of 0 makes the first half true and switches the customer
    // test off.
    b.select(QStringLiteral("SELECT guia, clientes, fec_rec, total, obs FROM ds_guias_%1 "
                            "WHERE fec_rec BETWEEN :ini AND :fin AND (:cod = 0 OR clientes = :cod) ORDER BY guia")
                 .arg(suffix))
        .argument(QStringLiteral("ini"), QStringLiteral("date"))
        .argument(QStringLiteral("fin"), QStringLiteral("date"))
        .argument(QStringLiteral("cod"), QStringLiteral("number"));
    b.column(QStringLiteral("guia"), QStringLiteral("char(13)"));
    b.column(QStringLiteral("clientes"), QStringLiteral("decimal(0)"));
    b.column(QStringLiteral("fec_rec"), QStringLiteral("date"));
    b.column(QStringLiteral("total"), QStringLiteral("decimal(2)"));
    b.column(QStringLiteral("obs"), QStringLiteral("char(100)"));
    // The expression names the retrieval arguments ini and fin, not columns; it can therefore be
    // evaluated for the header, without a row.
    b.compute(QStringLiteral("periodo"),
              QStringLiteral("'Periodo Comprendido desde el ' + string(ini) + ' al ' + string(fin)")).band(QStringLiteral("header"));
    return b.build();
}

rt::DataObject items(const QString &suffix)
{
    rt::DataObjectBuilder b(QStringLiteral("ds_items_") + suffix, rt::Presentation::Grid);
    // Reading uses the bare table name and writing the one with its schema, so the generated
    // statements start with "INSERT INTO public.ds_items_", as the failed-update test expects.
    b.select(QStringLiteral("SELECT codigo, descripcion, importe FROM ds_items_%1 ORDER BY codigo").arg(suffix))
        .update(QStringLiteral("public.ds_items_") + suffix);
    b.column(QStringLiteral("codigo"), QStringLiteral("long")).key();
    // The initial values fill rows added by InsertRow. A new row given only a codigo is thus saved
    // with "sin nombre" and 0.00, which several tests below count on.
    b.column(QStringLiteral("descripcion"), QStringLiteral("char(50)")).initial(QStringLiteral("sin nombre"));
    b.column(QStringLiteral("importe"), QStringLiteral("decimal(2)")).initial(QStringLiteral("0"));
    return b.build();
}

} // namespace

TEST_P(DataStoreDatabase, RetrieveBindsARepeatedAndANullArgument)
{
    // guia is char(13), so the server pads it with blanks and the test trims it before comparing.
    // The other columns cover a whole number, a date, a decimal with places and a text that may be
    // null.
    run(QStringLiteral("CREATE TABLE ds_guias_{s} (guia char(13) PRIMARY KEY, clientes numeric(10,0), fec_rec date, "
                        "total numeric(12,2), obs text)"));
    run(QStringLiteral("INSERT INTO ds_guias_{s} VALUES ('1', 7, '2024-03-01', 10.50, 'a'), ('2', 8, '2024-03-02', 20, NULL), "
                        "('3', 7, '2024-03-10', 0.10, 'c'), ('4', 9, '2024-03-02', 1234567.89, 'd')"));
    DataStore ds;
    ds.setDataObject(waybillReport(suffix));
    ASSERT_EQ(ds.SetTransObject(tx.get()), 1);
    // Starts at a number no check expects, so a signal that never fires cannot pass for a row
    // count.
    long ended = -2;
    QObject::connect(&ds, &DataStore::retrieveend, &ds, [&ended](long rows) { ended = rows; });
    watchErrors(ds);

    const QDate ini(2024, 3, 1), fin(2024, 3, 2);
    EXPECT_EQ(ds.Retrieve(ini, fin, 0), 3);                 // a customer code of 0: every customer
    EXPECT_EQ(ended, 3);
    // Customer 7 has waybills 1 and 3, but 3 is dated 10 March and lies outside the range, so one
    // row remains.
    EXPECT_EQ(ds.Retrieve(ini, fin, 7), 1);
    EXPECT_EQ(ds.GetItemString(1, "guia").toString().trimmed(), QStringLiteral("1"));
    // With a null code both ":cod = 0" and "clientes = :cod" are unknown in SQL, so no row
    // qualifies. The result is 0 rows and not -1, for the query itself succeeds.
    EXPECT_EQ(ds.Retrieve(ini, fin, Value::null(ValueType::Decimal)), 0);   // a null code matches nothing
    EXPECT_EQ(ended, 0);

    // Reads the three rows again, because the previous call left the store empty. They are
    // waybills 1, 2 and 4, so row 3 below is waybill 4.
    ASSERT_EQ(ds.Retrieve(ini, fin, 0), 3);
    EXPECT_EQ(ds.GetItemDecimal(3, "total").toDecimal(), rt::Decimal("1234567.89"));
    EXPECT_EQ(ds.GetItem(1, "total").type(), ValueType::Decimal);
    EXPECT_EQ(ds.GetItemDate(2, "fec_rec").toDate(), QDate(2024, 3, 2));
    EXPECT_TRUE(ds.GetItem(2, "obs").isNull());
    // A null keeps the type of its column, so code that looks at the type of an empty cell still
    // finds a text.
    EXPECT_EQ(ds.GetItem(2, "obs").type(), ValueType::String);
    // Freshly read rows count as unchanged, and the first of them becomes the current row without
    // a call to select it.
    EXPECT_EQ(ds.GetRowStatus(1), rt::ItemStatus::NotModified);
    EXPECT_EQ(ds.GetRow(), 1);
    // a header field reads the retrieval arguments
    EXPECT_EQ(ds.computedValue(QStringLiteral("periodo"), 0).toString(),
              QStringLiteral("Periodo Comprendido desde el 01/03/2024 al 02/03/2024"));
    // Neither the empty result nor the null argument may have raised a dberror along the way.
    EXPECT_TRUE(errors.empty());
}

// Triggers on the table log each write, so the test sees the order of the statements as well as
// the final rows. The sequence matters because a key is deleted and inserted again within one
// update.
TEST_P(DataStoreDatabase, UpdateDeletesFirstThenWritesRowsInOrderByTheirOriginalKeys)
{
    createItems(QStringLiteral("(1, 'uno', 1), (2, 'dos', 2), (3, 'tres', 3)"));
    // The serial n numbers the entries as they arrive; sorting by it later gives the order of the
    // writes.
    run(QStringLiteral("CREATE TABLE ds_log_{s} (n serial, op text, codigo integer)"));
    // A deleted row has only OLD and an inserted one only NEW, hence the CASE. The function
    // returns NULL because the result of an AFTER row trigger is ignored.
    run(QStringLiteral("CREATE FUNCTION ds_log_{s}() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                        "INSERT INTO ds_log_{s} (op, codigo) VALUES (TG_OP, CASE WHEN TG_OP = 'DELETE' THEN OLD.codigo "
                        "ELSE NEW.codigo END); RETURN NULL; END $$"));
    run(QStringLiteral("CREATE TRIGGER ds_log_{s} AFTER INSERT OR UPDATE OR DELETE ON ds_items_{s} "
                        "FOR EACH ROW EXECUTE FUNCTION ds_log_{s}()"));

    DataStore ds;
    bindItems(ds);
    ASSERT_EQ(ds.Retrieve(), 3);
    // The row must be found on the server by its old key 1 while 10 is written. The log shows the
    // new key, so this appears there as UPDATE 10.
    ds.SetItem(1, "codigo", 10);                               // an edited key
    ds.SetItem(1, "descripcion", QStringLiteral("diez"));
    ds.SetItem(2, "importe", Value(rt::Decimal("2.75")));
    ds.DeleteRow(3);
    const long again = ds.InsertRow(0);                       // the deleted key comes back as a new row
    // Key 3 is still on file until the deletion is sent. If the insert went first, the primary key
    // would reject it.
    ds.SetItem(again, "codigo", 3);
    ds.SetItem(again, "descripcion", QStringLiteral("tres bis"));
    ds.InsertRow(0);                                           // untouched: never written
    ds.InsertRow(0);
    // Column 0 addresses the status of the whole row. The last row, number 5, is set to New
    // explicitly and must still be skipped by the update.
    ds.SetItemStatus(ds.RowCount(), 0, Buffer::Primary, rt::ItemStatus::New);

    // The second argument tells Update to clear the change marks once it succeeds. The pending
    // counts are therefore 0 below without a call to ResetUpdate.
    ASSERT_EQ(ds.Update(true, true), 1) << (errors.empty() ? std::string() : errors.front().sqlerrtext.toStdString());
    ASSERT_EQ(tx->commit(), 0);
    // The deletion leads, then the remaining rows follow in the store's order, updates and inserts
    // mixed. The two untouched new rows leave no entry.
    EXPECT_EQ(column(sql("SELECT op || ' ' || codigo FROM ds_log_{s} ORDER BY n")),
              (QStringList{"DELETE 3", "UPDATE 10", "UPDATE 2", "INSERT 3"}));
    // Sorted by the integer key, 10 comes after 3. The new row 3 shows 0.00 because importe was
    // left at its initial value.
    EXPECT_EQ(column(sql("SELECT codigo || ' ' || descripcion || ' ' || importe FROM ds_items_{s} ORDER BY codigo")),
              (QStringList{"2 dos 2.75", "3 tres bis 0.00", "10 diez 1.00"}));
    EXPECT_EQ(ds.ModifiedCount() + ds.DeletedCount(), 0);
    EXPECT_EQ(ds.GetRowStatus(5), rt::ItemStatus::New);          // still new, still unwritten
    // nothing pending: a second update writes nothing
    EXPECT_EQ(ds.Update(true, true), 1);
    // The four entries are one deletion, two updates and one insert, all from the first update.
    EXPECT_EQ(database().scalar(sql("SELECT count(*) FROM ds_log_{s}")).toInt(), 4);
    EXPECT_TRUE(errors.empty());
}

// Covers the path a window takes after an error: failed update, rollback, correction by the user,
// and the same changes sent again. For that to work the store must still hold each change as
// pending, those included whose statements had gone through before the failure.
TEST_P(DataStoreDatabase, AFailedUpdateReportsKeepsItsChangesAndSucceedsOnRetry)
{
    createItems(QStringLiteral("(1, 'uno', 1)"));
    DataStore ds;
    bindItems(ds);
    ASSERT_EQ(ds.Retrieve(), 1);
    // A change to an existing row comes first, so the failure strikes when part of the work has
    // already been sent.
    ds.SetItem(1, "descripcion", QStringLiteral("primero"));
    for (int codigo : {2, 1, 3})   // 1 is on file: the second insert fails
        ds.SetItem(ds.InsertRow(0), "codigo", codigo);

    // Passing false leaves the change marks alone even on success, so the caller can clear them
    // after its commit.
    EXPECT_EQ(ds.Update(true, false), -1);
    ASSERT_EQ(errors.size(), 1U);
    const rt::DbError &e = errors.front();
    // 23505 is the state PostgreSQL gives for a violated unique constraint. The message opens with
    // the state on a line of its own and closes with a fixed sentence, and both ends are checked
    // because the server's wording lies in between.
    EXPECT_TRUE(e.sqlerrtext.startsWith(QStringLiteral("SQLSTATE = 23505\r\n"))) << e.sqlerrtext.toStdString();
    EXPECT_TRUE(e.sqlerrtext.endsWith(QStringLiteral("\r\nNo changes made to database.")));
    EXPECT_TRUE(e.sqlsyntax.startsWith(QStringLiteral("INSERT INTO public.ds_items_"))) << e.sqlsyntax.toStdString();
    EXPECT_EQ(e.buffer, Buffer::Primary);
    // The new rows took positions 2, 3 and 4 with the keys 2, 1 and 3, so the duplicate key 1 sits
    // in row 3.
    EXPECT_EQ(e.row, 3);
    EXPECT_EQ(tx->sqlcode(), -1);
    // The transaction and the error event must tell the same story, as a caller may look at
    // either.
    EXPECT_EQ(tx->sqlerrtext(), e.sqlerrtext);
    EXPECT_EQ(e.sqldbcode, tx->sqldbcode());
    // One edited row and three new ones, although the statements for rows 1 and 2 had already
    // succeeded inside the transaction.
    EXPECT_EQ(ds.ModifiedCount(), 4);   // every change still pending

    // the window rolls back, the user fixes the key, the same changes go again
    ASSERT_EQ(tx->rollback(), 0);
    // The server is back to the text from before the first attempt, so the retry has to send the
    // change to row 1 again.
    EXPECT_EQ(column(sql("SELECT descripcion FROM ds_items_{s}")), QStringList{"uno"});
    // Only the offending key is corrected; the other changes are not entered again.
    ds.SetItem(3, "codigo", 4);
    ASSERT_EQ(ds.Update(true, false), 1);
    ASSERT_EQ(tx->commit(), 0);
    // Needed because Update was told to keep the marks. It comes after the commit, so a failed
    // commit would have left the changes pending.
    ds.ResetUpdate();
    EXPECT_EQ(column(sql("SELECT codigo || ' ' || descripcion FROM ds_items_{s} ORDER BY codigo")),
              (QStringList{"1 primero", "2 sin nombre", "3 sin nombre", "4 sin nombre"}));
    EXPECT_EQ(ds.ModifiedCount(), 0);
}

// When the dberror handler answers 0, the store shows its message box itself. The dialog script
// stands in for the user and checks what the box says.
TEST_P(DataStoreDatabase, AnUnansweredErrorShowsTheStoresOwnMessage)
{
    rt::DataObjectBuilder b(QStringLiteral("ds_missing_") + suffix);
    // No table of this name is created, so the server refuses the statement with 42P01, its state
    // for an undefined table.
    b.select(sql("SELECT codigo FROM ds_missing_{s}"));
    b.column(QStringLiteral("codigo"), QStringLiteral("long"));
    DataStore ds;
    ds.setDataObject(b.build());
    ds.SetTransObject(tx.get());
    watchErrors(ds, 0);
    intl::test::DialogScript script;
    // The expectation is set before Retrieve, because the box opens inside that call. Title, start
    // of the text and icon must agree for the box to count as the expected one.
    script.expectMessageWhere(QStringLiteral("the store's database error box"), [](const rt::MessageBoxRequest &r) {
        return r.title == QStringLiteral("Error de base de datos") && r.text.startsWith(QStringLiteral("SQLSTATE = 42P01"))
            && r.icon == rt::MessageIcon::StopSign;
    });
    EXPECT_EQ(ds.Retrieve(), -1);
    EXPECT_EQ(ds.RowCount(), 0);
    ASSERT_EQ(errors.size(), 1U);
    // The error carries the statement that failed, here the store's own SELECT.
    EXPECT_EQ(errors.front().sqlsyntax, ds.GetSQLSelect());
    EXPECT_EQ(tx->sqlcode(), -1);
    // Fails the test if the expected box never came, which the checks above would not notice.
    script.verify();
}

TEST_P(DataStoreDatabase, ARetrieveThatLocksItsRowsHoldsThemUntilTheCommitWithoutAnErrorOnTheServer)
{
    createItems(QStringLiteral("(1, 'uno', 1), (2, 'dos', 2)"));
    rt::DataObjectBuilder b(QStringLiteral("ds_locked_") + suffix, rt::Presentation::Grid);
    b.select(sql(QStringLiteral("SELECT codigo, descripcion FROM ds_items_{s} ORDER BY codigo FOR UPDATE")));
    b.column(QStringLiteral("codigo"), QStringLiteral("long")).key();
    b.column(QStringLiteral("descripcion"), QStringLiteral("char(50)"));
    // The id of the server process behind tx, used to pick this session's locks and log entries
    // from those of other connections.
    const qint64 session = intl::test::ServerLog::backendOf(*tx);
    const intl::test::ServerLog log;
    DataStore ds;
    ds.setDataObject(b.build());
    ds.SetTransObject(tx.get());
    watchErrors(ds);
    ASSERT_EQ(ds.Retrieve(), 2);
    // SELECT ... FOR UPDATE takes a RowShareLock on the table and holds it until the transaction
    // ends, and pg_locks shows it to any session. The suffix is put in first, then %1 takes the
    // process id.
    const QString lockedRows = sql(QStringLiteral(
        "select count(*) from pg_locks l join pg_class c on c.oid = l.relation "
        "where l.pid = %1 and c.relname = 'ds_items_{s}' and l.mode = 'RowShareLock'")).arg(session);
    // Asked through the admin connection, while tx still has its transaction open after the
    // retrieve.
    EXPECT_EQ(column(lockedRows), QStringList{QStringLiteral("1")});
    EXPECT_EQ(log.errorsOf(session), QStringList());
    ASSERT_EQ(tx->commit(), 0);
    // The same query after the commit: the lock went with the transaction, so the rows are free
    // for others.
    EXPECT_EQ(column(lockedRows), QStringList{QStringLiteral("0")});
}

TEST_P(DataStoreDatabase, ARowChangedByAnotherUserIsNotOverwritten)
{
    createItems(QStringLiteral("(1, 'uno', 1), (2, 'dos', 2)"));
    DataStore ds;
    bindItems(ds);
    ASSERT_EQ(ds.Retrieve(), 2);
    // Runs on the admin connection, after the store has read the row and before it saves, as
    // another user would.
    run(QStringLiteral("DELETE FROM ds_items_{s} WHERE codigo = 2"));
    ds.SetItem(2, "descripcion", QStringLiteral("cambio"));
    // The UPDATE finds no row to change. The server does not treat that as an error, so the store
    // has to notice the count of 0 and report it itself.
    EXPECT_EQ(ds.Update(true, false), -1);
    ASSERT_EQ(errors.size(), 1U);
    // 02000 is the standard SQL state for "no data". The store uses the same message layout as for
    // errors of the server, with its own Spanish explanation.
    EXPECT_TRUE(errors.front().sqlerrtext.startsWith(QStringLiteral("SQLSTATE = 02000\r\nLa fila cambió")));
    EXPECT_TRUE(errors.front().sqlerrtext.endsWith(QStringLiteral("No changes made to database.")));
    // The row number is the one in the store, so a window can take the user to the row concerned.
    EXPECT_EQ(errors.front().row, 2);
    tx->rollback();
}

// An update must compare the old value of each column it writes with what the server holds, and
// this has to work for types whose stored and read forms differ: padded texts, single-precision
// numbers, rounded decimals and times finer than a millisecond. Each case runs on a fresh copy of
// one row.
TEST_P(DataStoreDatabase, AnUpdateRefusesAColumnItWritesThatAnotherUserChangedMeanwhile)
{
    // Apart from the key there is one column for each kind of comparison. The two time columns
    // keep microseconds, more than the millisecond a store value has.
    run(QStringLiteral("CREATE TABLE ds_mixed_{s} (codigo integer PRIMARY KEY, texto text, fijo char(5), real4 real, "
                        "doble double precision, importe numeric(10,2), fecha date, cifra numeric(10,2), marca text, "
                        "momento timestamp, hora time)"));
    // a trigger that rewrites what is written, as the server's own rules may
    run(QStringLiteral("CREATE FUNCTION ds_mixed_upper_{s}() RETURNS trigger LANGUAGE plpgsql AS "
                        "$$ BEGIN NEW.marca := upper(NEW.marca); RETURN NEW; END $$"));
    // Runs before the row is written, so the changed text is what gets stored. The trigger needs
    // no suffix in its name, because PostgreSQL keeps trigger names per table.
    run(QStringLiteral("CREATE TRIGGER ds_mixed_upper BEFORE INSERT OR UPDATE ON ds_mixed_{s} "
                        "FOR EACH ROW EXECUTE FUNCTION ds_mixed_upper_{s}()"));
    rt::DataObjectBuilder b(QStringLiteral("ds_mixed_") + suffix, rt::Presentation::Grid);
    b.select(sql(QStringLiteral("SELECT codigo, texto, fijo, real4, doble, importe, fecha, cifra, marca, momento, hora "
                                "FROM ds_mixed_{s} ORDER BY codigo")))
        .update(sql(QStringLiteral("public.ds_mixed_{s}")));
    b.column(QStringLiteral("codigo"), QStringLiteral("long")).key();
    b.column(QStringLiteral("texto"), QStringLiteral("char(50)"));
    b.column(QStringLiteral("fijo"), QStringLiteral("char(5)"));
    b.column(QStringLiteral("real4"), QStringLiteral("real"));
    b.column(QStringLiteral("doble"), QStringLiteral("number"));
    b.column(QStringLiteral("importe"), QStringLiteral("decimal(3)"));   // more places than the column keeps
    b.column(QStringLiteral("fecha"), QStringLiteral("date"));
    b.column(QStringLiteral("cifra"), QStringLiteral("number"));         // a double over an exact column
    b.column(QStringLiteral("marca"), QStringLiteral("char(20)"));
    b.column(QStringLiteral("momento"), QStringLiteral("datetime"));
    b.column(QStringLiteral("hora"), QStringLiteral("time"));
    // Built once and given to a new store in each case, so the cases differ only in their data.
    const rt::DataObject mixed = b.build();
    // The row each case starts from. fijo is stored as "ab" plus three blanks, and both times
    // carry digits beyond the millisecond, so they cannot be matched by simple equality with the
    // value that was read.
    const QString stored = QStringLiteral("(1, 'uno', 'ab', 0.1, 0.3, 12.50, '2026-01-02', 65.63, 'UNO', "
                                          "'2026-01-02 10:00:00.123456', '10:00:00.1235')");
    // Ends in 10 milliseconds, which the server prints as 07:08:09.01 and the store's format as
    // 07:08:09.010; the expected texts below use both forms.
    const QDateTime moment(QDate(2026, 5, 6), QTime(7, 8, 9, 10));
    // The fields are not listed in the order they act. A case runs like this: storedAs changes the
    // stored row, the store reads it, first is saved if given, otherUser changes the row, and then
    // value is written to column. Of these steps only the last save may be refused, and saved
    // tells whether it goes through.
    const struct
    {
        const char *otherUser;   // what the other session changes after the read ("": nothing)
        const char *column;      // the column this store then changes
        Value value;
        bool saved;
        // Lists the columns after codigo in table order, separated by bars. In a refused case this
        // is the other user's version of the row, which shows that nothing of this store's value
        // got in.
        const char *row;         // as stored afterwards
        std::optional<Value> first = std::nullopt;   // saved into the column first, the row kept
        const char *shown = "";                      // what the row then holds
        const char *storedAs = "";                   // the stored row changed before the read ("": none)
    } cases[] = {
        {"", "texto", Value(QStringLiteral("dos")), true,
         "dos|ab   |0.1|0.3|12.50|2026-01-02|65.63|UNO|2026-01-02 10:00:00.123456|10:00:00.1235"},
        {"", "real4", Value(0.25), true,
         "uno|ab   |0.25|0.3|12.50|2026-01-02|65.63|UNO|2026-01-02 10:00:00.123456|10:00:00.1235"},
        {"", "fijo", Value(QStringLiteral("cd")), true,
         "uno|cd   |0.1|0.3|12.50|2026-01-02|65.63|UNO|2026-01-02 10:00:00.123456|10:00:00.1235"},
        {"", "fecha", Value(QDate(2026, 3, 4)), true,
         "uno|ab   |0.1|0.3|12.50|2026-03-04|65.63|UNO|2026-01-02 10:00:00.123456|10:00:00.1235"},
        {"texto = NULL", "texto", Value(QStringLiteral("dos")), false,
         "|ab   |0.1|0.3|12.50|2026-01-02|65.63|UNO|2026-01-02 10:00:00.123456|10:00:00.1235"},
        {"importe = 20", "importe", Value(rt::Decimal("13")), false,
         "uno|ab   |0.1|0.3|20.00|2026-01-02|65.63|UNO|2026-01-02 10:00:00.123456|10:00:00.1235"},
        {"doble = 0.4", "doble", Value(0.5), false,
         "uno|ab   |0.1|0.4|12.50|2026-01-02|65.63|UNO|2026-01-02 10:00:00.123456|10:00:00.1235"},
        {"fijo = 'xy'", "fijo", Value(QStringLiteral("cd")), false,
         "uno|xy   |0.1|0.3|12.50|2026-01-02|65.63|UNO|2026-01-02 10:00:00.123456|10:00:00.1235"},
        // a column this store does not write may change: nothing of it is overwritten
        {"importe = 20", "texto", Value(QStringLiteral("dos")), true,
         "dos|ab   |0.1|0.3|20.00|2026-01-02|65.63|UNO|2026-01-02 10:00:00.123456|10:00:00.1235"},
        // a double read from an exact column is compared as the number it is
        {"", "cifra", Value(66.5), true,
         "uno|ab   |0.1|0.3|12.50|2026-01-02|66.50|UNO|2026-01-02 10:00:00.123456|10:00:00.1235"},
        {"cifra = 65.64", "cifra", Value(66.5), false,
         "uno|ab   |0.1|0.3|12.50|2026-01-02|65.64|UNO|2026-01-02 10:00:00.123456|10:00:00.1235"},
        // times are read to the millisecond and compared so: they match what the server keeps,
        // and another user's change is seen
        {"", "momento", Value(moment), true,
         "uno|ab   |0.1|0.3|12.50|2026-01-02|65.63|UNO|2026-05-06 07:08:09.01|10:00:00.1235"},
        {"", "hora", Value(QTime(11, 0)), true,
         "uno|ab   |0.1|0.3|12.50|2026-01-02|65.63|UNO|2026-01-02 10:00:00.123456|11:00:00"},
        {"momento = momento + interval '1 second'", "momento", Value(moment), false,
         "uno|ab   |0.1|0.3|12.50|2026-01-02|65.63|UNO|2026-01-02 10:00:01.123456|10:00:00.1235"},
        {"hora = '10:00:01'", "hora", Value(QTime(11, 0)), false,
         "uno|ab   |0.1|0.3|12.50|2026-01-02|65.63|UNO|2026-01-02 10:00:00.123456|10:00:01"},
        // after a save the row holds what the server stored (rounded to the column's places,
        // rewritten by a trigger), and the next save is checked against that
        {"", "importe", Value(rt::Decimal("70")), true,
         "uno|ab   |0.1|0.3|70.00|2026-01-02|65.63|UNO|2026-01-02 10:00:00.123456|10:00:00.1235",
         Value(rt::Decimal("65.625")), "65,63"},
        {"", "marca", Value(QStringLiteral("tres")), true,
         "uno|ab   |0.1|0.3|12.50|2026-01-02|65.63|TRES|2026-01-02 10:00:00.123456|10:00:00.1235",
         Value(QStringLiteral("dos")), "DOS"},
        {"momento = momento + interval '1 minute'", "momento", Value(moment.addDays(1)), false,
         "uno|ab   |0.1|0.3|12.50|2026-01-02|65.63|UNO|2026-05-06 07:09:09.01|10:00:00.1235", Value(moment),
         "2026-05-06 07:08:09.010"},
        // a time stored within half a millisecond of the next second, day or midnight is read
        // rounded up, and checked so; before 2000 an exact half too
        {"", "momento", Value(moment), true,
         "uno|ab   |0.1|0.3|12.50|2026-01-02|65.63|UNO|2026-05-06 07:08:09.01|10:00:00.1235", std::nullopt, "",
         "momento = '2026-01-02 23:59:59.9996'"},
        {"", "momento", Value(moment), true,
         "uno|ab   |0.1|0.3|12.50|2026-01-02|65.63|UNO|2026-05-06 07:08:09.01|10:00:00.1235", std::nullopt, "",
         "momento = '2026-01-02 10:00:00.9995'"},
        {"", "momento", Value(moment), true,
         "uno|ab   |0.1|0.3|12.50|2026-01-02|65.63|UNO|2026-05-06 07:08:09.01|10:00:00.1235", std::nullopt, "",
         "momento = '1999-03-04 10:00:00.0005'"},
        {"", "hora", Value(QTime(11, 0)), true,
         "uno|ab   |0.1|0.3|12.50|2026-01-02|65.63|UNO|2026-01-02 10:00:00.123456|11:00:00", std::nullopt, "",
         "hora = '23:59:59.9996'"},
        {"", "hora", Value(QTime(11, 0)), true,
         "uno|ab   |0.1|0.3|12.50|2026-01-02|65.63|UNO|2026-01-02 10:00:00.123456|11:00:00", std::nullopt, "",
         "hora = '10:00:00.9995'"},
        // and another user's change to such a time is still seen
        {"momento = '2026-01-02 23:59:59.9994'", "momento", Value(moment), false,
         "uno|ab   |0.1|0.3|12.50|2026-01-02|65.63|UNO|2026-01-02 23:59:59.9994|10:00:00.1235", std::nullopt, "",
         "momento = '2026-01-02 23:59:59.9996'"},
        {"hora = '23:59:59.9994'", "hora", Value(QTime(11, 0)), false,
         "uno|ab   |0.1|0.3|12.50|2026-01-02|65.63|UNO|2026-01-02 10:00:00.123456|23:59:59.9994", std::nullopt, "",
         "hora = '23:59:59.9996'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.storedAs) + " / " + c.otherUser + " / " + c.column);
        // Both statements go in one call and give each case the same starting row, whatever the
        // previous one saved.
        run(QStringLiteral("DELETE FROM ds_mixed_{s}; INSERT INTO ds_mixed_{s} VALUES ") + stored);
        if (*c.storedAs)
            run(QStringLiteral("UPDATE ds_mixed_{s} SET ") + QString::fromUtf8(c.storedAs));
        // The list belongs to the fixture and would otherwise still hold the errors of earlier
        // cases, which the size check below counts.
        errors.clear();
        DataStore ds;
        ds.setDataObject(mixed);
        ds.SetTransObject(tx.get());
        watchErrors(ds);
        ASSERT_EQ(ds.Retrieve(), 1);
        const QString name = QString::fromUtf8(c.column);
        // Saves once and keeps the same row without another Retrieve, so the second save depends
        // on what the store took over from the first.
        if (c.first) {
            ds.SetItem(1, name, *c.first);
            ASSERT_EQ(ds.Update(), 1);
            ASSERT_EQ(tx->commit(), 0);
            // The row must now hold the server's version. 65.625 goes into a column of two places,
            // comes back as 65.63 and is shown as "65,63"; "dos" comes back as "DOS" from the
            // trigger.
            const Value shown = ds.GetItem(1, name);
            // Date-times are printed in a fixed format down to the millisecond so that no digit is
            // hidden; other values use their own text, without the padding.
            EXPECT_EQ(shown.type() == ValueType::DateTime ? shown.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                                                          : shown.toString().trimmed(),
                      QString::fromUtf8(c.shown));
        }
        // Comes after the read, and after the first save if there is one, so the store's idea of
        // the old value is out of date when it saves.
        if (*c.otherUser)
            run(QStringLiteral("UPDATE ds_mixed_{s} SET ") + QString::fromUtf8(c.otherUser));
        ds.SetItem(1, name, c.value);
        // With false the marks stay, and the store is dropped at the end of the case anyway; only
        // the result and the server's row matter.
        EXPECT_EQ(ds.Update(true, false), c.saved ? 1 : -1);
        if (c.saved) {
            EXPECT_TRUE(errors.empty());
            ASSERT_EQ(tx->commit(), 0);
        } else {
            ASSERT_EQ(errors.size(), 1U);
            EXPECT_TRUE(errors.front().sqlerrtext.startsWith(QStringLiteral("SQLSTATE = 02000\r\nLa fila cambió")));
            // Ends the transaction, so the next case reads the new starting row in a transaction
            // of its own.
            tx->rollback();
        }
        // concat_ws leaves out nulls together with their separator. The coalesce keeps an empty
        // first field when texto is null, so that the row starts with a bar and the others stay in
        // place.
        EXPECT_EQ(column(sql(QStringLiteral("SELECT concat_ws('|', coalesce(texto, ''), fijo, real4, doble, importe, fecha, "
                                            "cifra, marca, momento, hora) FROM ds_mixed_{s}")))
                      .join(QLatin1Char('\n'))
                      .toStdString(),
                  c.row);
    }
}

// A write counts as a change only if the value differs from the one held, with numbers compared by
// value whatever their type. Rows in the New states are the exception: there the write itself
// counts.
TEST_P(DataStoreDatabase, WritingTheValueARowAlreadyHoldsChangesNothingToSave)
{
    createItems(QStringLiteral("(1, 'uno', 1), (2, NULL, 2)"));
    DataStore ds;
    bindItems(ds);
    ASSERT_EQ(ds.Retrieve(), 2);
    ds.SetItem(1, "importe", Value(1.0));   // a double equal to the stored decimal
    ds.SetItem(1, "descripcion", QStringLiteral("uno"));
    // Null over null is no change either, which is why the second row starts without a
    // description.
    ds.SetItem(2, "descripcion", Value::null(rt::ValueType::String));
    EXPECT_EQ(ds.GetItemStatus(1, "importe"), rt::ItemStatus::NotModified);
    EXPECT_EQ(ds.GetRowStatus(1), rt::ItemStatus::NotModified);
    EXPECT_EQ(ds.GetRowStatus(2), rt::ItemStatus::NotModified);
    EXPECT_EQ(ds.ModifiedCount(), 0);
    // a real change still counts, and a new row given a value is still to be inserted
    ds.SetItem(2, "importe", Value(rt::Decimal("2.5")));
    // The counterpart to the checks above: 2 becoming 2.5 marks this column, so the comparison
    // does not swallow real changes.
    EXPECT_EQ(ds.GetItemStatus(2, "importe"), rt::ItemStatus::DataModified);
    const long fresh = ds.InsertRow(0);
    ds.SetItem(fresh, "codigo", Value(std::int32_t(3)));
    EXPECT_EQ(ds.GetRowStatus(fresh), rt::ItemStatus::NewModified);
    // Writing 3 again must not take the new row back to New, for it would then be left out of the
    // update.
    ds.SetItem(fresh, "codigo", Value(std::int32_t(3)));
    EXPECT_EQ(ds.GetRowStatus(fresh), rt::ItemStatus::NewModified);
    ASSERT_EQ(ds.Update(), 1);
    ASSERT_EQ(tx->commit(), 0);
    // Row 1 is as it was, row 2 has the new amount and still no description, shown as "-", and row
    // 3 carries the initial values.
    EXPECT_EQ(column(sql(QStringLiteral("SELECT codigo || ' ' || coalesce(descripcion, '-') || ' ' || importe "
                                        "FROM ds_items_{s} ORDER BY codigo"))),
              (QStringList{"1 uno 1.00", "2 - 2.50", "3 sin nombre 0.00"}));
}

// A column changed and then set back to what was read would be written over itself, and
// checked: another user's change to it meanwhile would refuse a save that changes nothing there.
TEST_P(DataStoreDatabase, AColumnSetBackToWhatWasReadIsNoChangeToSave)
{
    createItems(QStringLiteral("(1, 'uno', 1), (2, 'dos', 2)"));
    DataStore ds;
    bindItems(ds);
    ASSERT_EQ(ds.Retrieve(), 2);
    ds.SetItem(1, "descripcion", QStringLiteral("otro"));
    // The second write matches the value read from the server, not the one held just before. The
    // store must therefore remember the original to see that nothing is left to save.
    ds.SetItem(1, "descripcion", QStringLiteral("uno"));
    EXPECT_EQ(ds.GetItemStatus(1, "descripcion"), rt::ItemStatus::NotModified);
    EXPECT_EQ(ds.GetRowStatus(1), rt::ItemStatus::NotModified);
    // in a row with another change, that change alone is written
    ds.SetItem(2, "importe", Value(rt::Decimal("9")));
    ds.SetItem(2, "importe", Value(2.0));   // a double equal to the decimal read
    ds.SetItem(2, "descripcion", QStringLiteral("dos bis"));
    // The two levels are kept apart: the column is clean again, while the row stays modified
    // because of its description.
    EXPECT_EQ(ds.GetItemStatus(2, "importe"), rt::ItemStatus::NotModified);
    EXPECT_EQ(ds.GetRowStatus(2), rt::ItemStatus::DataModified);
    // another user changes what this store set back
    run(QStringLiteral("UPDATE ds_items_{s} SET descripcion = 'cambiada' WHERE codigo = 1; "
                       "UPDATE ds_items_{s} SET importe = 20 WHERE codigo = 2"));
    // Succeeds although both rows were changed elsewhere. Row 1 has nothing to write, and row 2
    // writes and checks only its description, which nobody else touched.
    ASSERT_EQ(ds.Update(), 1);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(tx->commit(), 0);
    // The other user's text in row 1 and amount in row 2 both survive, next to this store's new
    // description.
    EXPECT_EQ(column(sql(QStringLiteral("SELECT codigo || ' ' || descripcion || ' ' || importe "
                                        "FROM ds_items_{s} ORDER BY codigo"))),
              (QStringList{"1 cambiada 1.00", "2 dos bis 20.00"}));
}

// Texts come back as they were stored, a U+FEFF that opens one included (QString::fromUtf8 would
// drop it): a save that writes such a column finds the row as it read it, not as changed by
// another user.
TEST_P(DataStoreDatabase, TextsOpeningWithAByteOrderMarkAreReadAsStoredAndSaved)
{
    // long ones too, read in parts over ODBC, a part's end falling inside a character beyond the basic plane
    createItems(QStringLiteral("(1, U&'\\FEFFAna', 1), (2, 'Peña', 2), (3, U&'\\FEFF\\FEFFEva \\FEFF', 3), "
                               "(4, U&'\\FEFFNúñez \\+01F600', 4), (5, U&'Ana\\FEFF', 5), "
                               "(6, U&'\\FEFF' || repeat('Ñandú ', 500), 6), (7, repeat(U&'\\+01F600', 1500), 7)"));
    const QChar mark(0xFEFF);
    // Entry n belongs to the row with codigo n + 1. The marks stand at the start, doubled, in the
    // middle of a sentence's end and alone at the end; the two long texts come to about 3000
    // UTF-16 units each.
    const QStringList stored = {mark + QStringLiteral("Ana"), QStringLiteral("Peña"),
                                mark + (mark + QStringLiteral("Eva ")) + mark, mark + QStringLiteral("Núñez 😀"),
                                QStringLiteral("Ana") + mark, mark + QStringLiteral("Ñandú ").repeated(500),
                                QStringLiteral("😀").repeated(1500)};
    DataStore ds;
    bindItems(ds);
    ASSERT_EQ(ds.Retrieve(), 7);
    for (long row = 1; row <= 7; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(ds.GetItemString(row, "descripcion").toString(), stored.at(row - 1));
        // Starts as a typed null, and selectInto writes the result through the pointer. The same
        // text is thus read a second way, outside the data store.
        Value single = Value::null(ValueType::String);
        ASSERT_EQ(tx->selectInto(sql(QStringLiteral("SELECT descripcion FROM ds_items_{s} WHERE codigo = :codigo")),
                                 {{QStringLiteral("codigo"), Value(std::int32_t(row))}}, {&single}),
                  0);
        EXPECT_EQ(single.toString(), stored.at(row - 1));
        // Changing the column makes the update compare its old text with the server's. A mark lost
        // in reading would make that comparison fail and the save be refused.
        ds.SetItem(row, "descripcion", QStringLiteral("nuevo %1").arg(row));
    }
    ASSERT_EQ(ds.Update(), 1);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(tx->commit(), 0);
    EXPECT_EQ(column(sql(QStringLiteral("SELECT descripcion FROM ds_items_{s} ORDER BY codigo"))),
              (QStringList{"nuevo 1", "nuevo 2", "nuevo 3", "nuevo 4", "nuevo 5", "nuevo 6", "nuevo 7"}));
}

// Filter and sort belong to the store and not to one result: set before the first Retrieve, they
// apply to each later one. Rows set aside by the filter still take part in Update.
TEST_P(DataStoreDatabase, TheFilterStaysAcrossRetrievesAndFilteredRowsAreSaved)
{
    createItems(QStringLiteral("(1, 'uno', 1), (2, 'dos', 20), (3, 'tres', 30), (4, 'cuatro', 4)"));
    DataStore ds;
    bindItems(ds);
    ASSERT_EQ(ds.SetFilter(QStringLiteral("importe > 10")), 1);
    ASSERT_EQ(ds.SetSort(QStringLiteral("importe D")), 1);
    // The result counts the rows that pass the filter, here those with 20 and 30, and not the four
    // the server sent.
    EXPECT_EQ(ds.Retrieve(), 2);
    EXPECT_EQ(ds.FilteredCount(), 2);
    EXPECT_EQ(ds.GetItemNumber(1, "codigo").toDouble(), 3.0);   // the sort in force applies too
    // a row changed and then filtered out is still saved
    ds.SetItem(2, "importe", Value(rt::Decimal("5")));
    // The filter is not applied by SetItem itself; only this call moves the row, now at 5, out of
    // the visible ones.
    ds.Filter();
    EXPECT_EQ(ds.RowCount(), 1);
    ASSERT_EQ(ds.Update(), 1);
    tx->commit();
    // Row 2 was hidden when Update ran, so the new amount can only have come from the filtered
    // rows.
    EXPECT_EQ(database().scalar(sql("SELECT importe::text FROM ds_items_{s} WHERE codigo = 2")).toString(), QStringLiteral("5.00"));
    // The saved 5 no longer passes, so one row is visible and three are set aside.
    EXPECT_EQ(ds.Retrieve(), 1);
    EXPECT_EQ(ds.FilteredCount(), 3);
    EXPECT_EQ(ds.Describe(QStringLiteral("datagrid.table.filter")), QStringLiteral("importe > 10"));
}

TEST_P(DataStoreDatabase, DeletedRowsWaitForUpdateAndARetrieveDropsThem)
{
    createItems(QStringLiteral("(1, 'uno', 1), (2, 'dos', 2), (3, 'tres', 3)"));
    DataStore ds;
    bindItems(ds);
    ASSERT_EQ(ds.Retrieve(), 3);
    ds.SetItem(1, "codigo", 100);      // the delete goes by the key the row was read with
    // The rows move up after a deletion, so deleting row 1 twice removes codigo 1 and then codigo
    // 2.
    ds.DeleteRow(1);
    ds.DeleteRow(1);
    EXPECT_EQ(ds.DeletedCount(), 2);
    // The deleted rows stay readable in their own buffer, in the order they were deleted.
    EXPECT_EQ(ds.GetItemNumber(2, "codigo", Buffer::Delete).toDouble(), 2.0);
    EXPECT_EQ(ds.Retrieve(), 3);       // nothing written: the rows are all back
    EXPECT_EQ(ds.DeletedCount(), 0);
    // The same steps once more, since the Retrieve has discarded them; this time they are saved.
    ds.SetItem(1, "codigo", 100);
    ds.DeleteRow(1);
    ds.DeleteRow(1);
    ASSERT_EQ(ds.Update(), 1);
    tx->commit();
    // Only 3 is left, so the row whose key had been edited to 100 was deleted by its original key
    // 1.
    EXPECT_EQ(column(sql("SELECT codigo FROM ds_items_{s}")), QStringList{"3"});
    EXPECT_EQ(ds.DeletedCount(), 0);
}

// Follows two drop-down lists: one without arguments, which fills itself, and one that waits for a
// country. The city is a number in the list and a padded text in the main table, so the lookup has
// to match across types.
TEST_P(DataStoreDatabase, DropDownListsFillThemselvesOrByArgumentAndShowMissingValuesAsStored)
{
    run(QStringLiteral("CREATE TABLE ds_paises_{s} (pais char(3) PRIMARY KEY, descripcion text)"));
    run(QStringLiteral("CREATE TABLE ds_ciudades_{s} (pais char(3), ciudad numeric(6,0), descripcion text)"));
    // ciudad is char(3) here and numeric in the list, so city 1 is stored as "1" and two blanks.
    // Destination 3 points to a city 99 that no list has.
    run(QStringLiteral("CREATE TABLE ds_destinos_{s} (destinatario integer PRIMARY KEY, pais char(3), ciudad char(3))"));
    run(QStringLiteral("INSERT INTO ds_paises_{s} VALUES ('ARG', 'Argentina'), ('URY', 'Uruguay')"));
    run(QStringLiteral("INSERT INTO ds_ciudades_{s} VALUES ('ARG', 1, 'Rosario'), ('ARG', 2, 'Cordoba'), ('URY', 1, 'Salto')"));
    run(QStringLiteral("INSERT INTO ds_destinos_{s} VALUES (1, 'ARG', '1'), (2, 'ARG', '2'), (3, 'ARG', '99'), (4, 'URY', '1')"));

    rt::DataObjectBuilder paises(QStringLiteral("ds_dddw_paises_") + suffix, rt::Presentation::Tabular);
    paises.select(sql("SELECT descripcion, pais FROM ds_paises_{s} ORDER BY descripcion"));
    paises.column(QStringLiteral("descripcion"), QStringLiteral("char(75)"));
    paises.column(QStringLiteral("pais"), QStringLiteral("char(3)"));
    // The grid's columns refer to their lists by name, so the list declarations must be in the
    // registry before the grid is set on a store.
    rt::registerDataObject(paises.build());
    rt::DataObjectBuilder ciudades(QStringLiteral("ds_dddw_ciudades_") + suffix, rt::Presentation::Tabular);
    ciudades.select(sql("SELECT descripcion, ciudad FROM ds_ciudades_{s} WHERE pais = :pais ORDER BY descripcion"))
        .argument(QStringLiteral("pais"), QStringLiteral("string"));
    ciudades.column(QStringLiteral("descripcion"), QStringLiteral("char(150)"));
    ciudades.column(QStringLiteral("ciudad"), QStringLiteral("decimal(0)"));
    rt::registerDataObject(ciudades.build());
    rt::DataObjectBuilder destinos(QStringLiteral("ds_destinos_") + suffix, rt::Presentation::Grid);
    destinos.select(sql("SELECT destinatario, pais, ciudad FROM ds_destinos_{s} ORDER BY destinatario"));
    destinos.column(QStringLiteral("destinatario"), QStringLiteral("decimal(0)"));
    // After the name of the list, dddw takes the list's column that holds the value, then the one
    // whose text is shown.
    destinos.column(QStringLiteral("pais"), QStringLiteral("char(3)"))
        .dddw(QStringLiteral("ds_dddw_paises_") + suffix, QStringLiteral("pais"), QStringLiteral("descripcion"));
    destinos.column(QStringLiteral("ciudad"), QStringLiteral("char(3)"))
        .dddw(QStringLiteral("ds_dddw_ciudades_") + suffix, QStringLiteral("ciudad"), QStringLiteral("descripcion"));

    DataStore ds;
    ds.setDataObject(destinos.build());
    watchErrors(ds);
    // The lists exist as soon as the declaration is set, before any connection. The pointers stay
    // valid through the calls below, which bind and fill the lists.
    DataStore *countryList = ds.GetChild(QStringLiteral("pais"));
    DataStore *cityList = ds.GetChild(QStringLiteral("CIUDAD"));
    ASSERT_NE(countryList, nullptr);
    ASSERT_NE(cityList, nullptr);
    // A column without a list gives a null pointer, so callers have to check the result before
    // using it.
    EXPECT_EQ(ds.GetChild(QStringLiteral("destinatario")), nullptr);

    // Binding the grid binds its lists as well: neither child is given a transaction of its own
    // here, and the city list can be retrieved later.
    ds.SetTransObject(tx.get());
    EXPECT_EQ(countryList->RowCount(), 2);   // no argument: filled as soon as the grid is bound
    EXPECT_EQ(cityList->RowCount(), 0);      // an argument: the window retrieves it
    ASSERT_EQ(ds.Retrieve(), 4);
    EXPECT_EQ(ds.LookUpDisplay("pais", 1), QStringLiteral("Argentina"));
    EXPECT_EQ(ds.LookUpDisplay("ciudad", 1), QStringLiteral("1  "));   // the list is still empty: char(3) as stored
    // The list is filled after the grid, and the shown names follow at once, without retrieving
    // the grid again.
    ASSERT_EQ(cityList->Retrieve(QStringLiteral("ARG")), 2);
    EXPECT_EQ(ds.LookUpDisplay("ciudad", 1), QStringLiteral("Rosario"));   // text "1  " finds the number 1
    EXPECT_EQ(ds.LookUpDisplay("ciudad", 3), QStringLiteral("99 "));       // not in the list: as stored
    // Sorts by what the user sees and not by the stored code. Destinations 1 and 4 both hold city
    // 1 and show the same name, so the second key settles their order.
    ASSERT_EQ(ds.SetSort(QStringLiteral("LookUpDisplay(ciudad) A, destinatario A")), 1);
    ds.Sort();
    EXPECT_EQ(ds.GetItemNumber(1, "destinatario").toDouble(), 3.0);   // "99" sorts before the names
    EXPECT_EQ(ds.LookUpDisplay("ciudad", 2), QStringLiteral("Cordoba"));
    EXPECT_TRUE(errors.empty());
}

// The text typed by a user is passed as an argument of the new SELECT, so quotes in it are data
// and cannot change the statement. Two rows hold such quotes to prove it.
TEST_P(DataStoreDatabase, ANewSelectTakesItsSearchTextAsABoundArgument)
{
    // A doubled quote in SQL stands for one, so the stored texts are O'Brien and x' OR '1'='1.
    createItems(QStringLiteral("(1, 'O''Brien', 1), (2, 'Obra', 2), (3, 'x'' OR ''1''=''1', 3)"));
    DataStore ds;
    bindItems(ds);
    // the customer browse's search: the typed text reaches the server as a value, quotes and all
    ASSERT_EQ(ds.SetSQLSelect(sql("SELECT codigo, descripcion, importe FROM ds_items_{s} "
                                  "WHERE descripcion LIKE :patron ORDER BY descripcion"),
                              {rt::ArgumentDef{QStringLiteral("patron"), ValueType::String}}),
              1);
    // Only O'Brien contains O'B; "Obra" lacks the quote and does not match.
    EXPECT_EQ(ds.Retrieve(QStringLiteral("%O'B%")), 1);
    EXPECT_EQ(ds.GetItemNumber(1, "codigo").toDouble(), 1.0);
    // Taken as a pattern without wildcards, this finds the one row holding exactly that text.
    // Pasted into the statement, it would have made the condition true for the other rows too.
    EXPECT_EQ(ds.Retrieve(QStringLiteral("x' OR '1'='1")), 1);
    EXPECT_EQ(ds.GetItemNumber(1, "codigo").toDouble(), 3.0);
    // The arguments given to SetSQLSelect replace those of the declaration and are reported by
    // name.
    EXPECT_EQ(ds.Describe(QStringLiteral("datagrid.table.arguments")), QStringLiteral("patron"));
    EXPECT_TRUE(errors.empty());
}

// Runs each test of the suite once per path, with pathName supplying the ending that tells the two
// runs apart in the results.
INSTANTIATE_TEST_SUITE_P(Paths, DataStoreDatabase, ::testing::Values(Path::Native, Path::Odbc),
                         transaction_test::pathName);
