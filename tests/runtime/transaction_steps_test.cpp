// A step on the shared transaction (a window's save or delete) that fails is undone whole: a
// ROLLBACK when it opened the transaction, so nothing it did stays locked, or back to its mark
// when another window's work was already pending, which stays for that window to end.
#include "runtime/sql/transaction.h"
#include "support/server_sessions.h"
#include "transaction_paths.h"

#include <gtest/gtest.h>

#include <functional>

using rt::Transaction;
using transaction_test::Path;

namespace {

class TransactionSteps : public transaction_test::PathSuite
{
protected:
    static void SetUpTestSuite()
    {
        define({QStringLiteral("create table tx_step (id integer primary key, name varchar(20))")});
    }

    void SetUp() override
    {
        DatabaseSuite::SetUp();
        transaction_test::adminExec(database(), QStringLiteral("truncate tx_step"));
        transaction_test::adminExec(database(), QStringLiteral("insert into tx_step (id, name) values (1, 'uno')"));
        connectAdmin();
    }

    int stored(const char *where)
    {
        return database().scalar(QStringLiteral("select count(*) from tx_step where ") + QString::fromLatin1(where)).toInt();
    }
    bool tableFree()
    {
        QString why;
        const bool free = intl::test::exclusiveLockTakenAtOnce(database(), QStringLiteral("tx_step"), &why);
        EXPECT_TRUE(free) << why.toStdString();
        return free;
    }
    void run(const char *sql) { ASSERT_NE(tx.execute(QString::fromLatin1(sql)), Transaction::failure) << tx.sqlerrtext().toStdString(); }
};

} // namespace

TEST_P(TransactionSteps, AFailedStepIsUndoneWholeAndAnotherWindowsPendingWorkStays)
{
    const struct
    {
        const char *label;
        bool pendingBefore;                  // another window's insert of row 9, not committed
        std::function<void()> step;
        bool pendingAfter;                   // row 9 still pending once the step is undone
    } cases[] = {
        {"an update that found no row, alone", false, [this] { run("update tx_step set name = 'x' where id = 5"); }, false},
        {"an update that found no row, work pending", true, [this] { run("update tx_step set name = 'x' where id = 5"); }, true},
        {"rows written, work pending", true, [this] {
             run("insert into tx_step (id, name) values (2, 'dos')");
             run("update tx_step set name = 'cambiado' where id = 1");
         }, true},
        {"a commit within the step, then more", true, [this] {
             ASSERT_EQ(tx.commit(), 0);
             run("insert into tx_step (id, name) values (3, 'tres')");
         }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        if (c.pendingBefore)
            run("insert into tx_step (id, name) values (9, 'pendiente')");
        tx.beginStep();
        c.step();
        ASSERT_EQ(tx.undoStep(), 0) << tx.sqlerrtext().toStdString();
        EXPECT_EQ(tx.endStep(), 0);
        if (!c.pendingAfter) {
            EXPECT_EQ(intl::test::sessionsIdleInTransaction(database()), 0);
            EXPECT_TRUE(tableFree());
        }
        ASSERT_EQ(tx.commit(), 0);
        EXPECT_EQ(stored("id in (2, 3)"), 0);
        EXPECT_EQ(stored("name = 'cambiado'"), 0);
        EXPECT_EQ(stored("id = 9"), c.pendingBefore ? 1 : 0);
        transaction_test::adminExec(database(), QStringLiteral("delete from tx_step where id <> 1"));
    }
}

TEST_P(TransactionSteps, StepsNestAndAStepThatCommittedLeavesNothingToUndo)
{
    tx.beginStep();
    run("insert into tx_step (id, name) values (2, 'fuera')");
    tx.beginStep();
    run("insert into tx_step (id, name) values (3, 'dentro')");
    ASSERT_EQ(tx.endStep(), 0);   // the inner step did not commit: undone alone
    ASSERT_EQ(tx.commit(), 0);
    ASSERT_EQ(tx.endStep(), 0);
    EXPECT_EQ(stored("id = 2"), 1);
    EXPECT_EQ(stored("id = 3"), 0);
    EXPECT_EQ(intl::test::sessionsIdleInTransaction(database()), 0);
    // without a step, undoing is a ROLLBACK
    run("insert into tx_step (id, name) values (4, 'suelto')");
    ASSERT_EQ(tx.undoStep(), 0);
    EXPECT_EQ(intl::test::sessionsIdleInTransaction(database()), 0);
    EXPECT_EQ(stored("id = 4"), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, TransactionSteps, ::testing::Values(Path::Odbc, Path::Native), transaction_test::pathName);
