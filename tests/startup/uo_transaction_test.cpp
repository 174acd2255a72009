/*
 * Tests database routines called through uo_transaction, and a server-date read, against a real
 * PostgreSQL server. A test connects a transaction as admin, calls a routine and checks its result
 * and sqlcode; where data matters, it then looks through database(), which reads in a different
 * session. The date tests connect the shared globals::sqlca instead, because fn_fec_womask takes
 * no transaction argument. The tests of a fixture share the database their suite opened, so a
 * schema change that would disturb another test is undone before the test ends.
 */
#include <QSqlQuery>

#include "startup/fn_fec_womask.h"
#include "support/server_sessions.h"
#include "startup/standalone_read.h"
#include "startup_environment.h"

using intl::test::DatabaseSuite;
using startup_test::StartupEnvironment;

namespace {

// Runs a definition as the admin (definitions cannot be prepared with binds).
void define(intl::test::ScratchDatabase &db, const QString &sql)
{
    // A failed ASSERT_TRUE marks the test as failed but returns from this helper alone, so the
    // caller carries on.
    QSqlQuery query(db.admin());
    ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
}

class MainDatabaseRoutines : public DatabaseSuite
{
protected:
    StartupEnvironment env;
};

class BackOfficeRoutines : public DatabaseSuite
{
protected:
    // This hides the base class's SetUpTestSuite, so these tests run on a database opened from
    // ravo_template instead of the default one.
    static void SetUpTestSuite() { openDatabase(QStringLiteral("ravo_template")); }
};

} // namespace

TEST_F(MainDatabaseRoutines, DeclaredFunctionsRunTheRoutinesOfThePublicSchema)
{
    define(database(), QStringLiteral("create function public.fn_execdyn(query text) returns integer "
                                      "language sql as $$ select length(query) $$"));
    define(database(), QStringLiteral("create function public.sp_impresion() returns text "
                                      "language sql as $$ select 'impresora' $$"));
    define(database(), QStringLiteral("create function public.fn_password(usuario text, new_pass text) "
                                      "returns integer language sql as $$ select length(usuario || new_pass) $$"));
    uo_transaction tx;
    StartupEnvironment::connectAdmin(tx, database().name());

    QString query = QStringLiteral("select 1; drop table x");
    // length must count 22 characters, the size of the QString; the text pasted bare into the SQL
    // would not give that.
    EXPECT_EQ(tx.fn_execdyn(query), query.size());   // the text is a value, never run
    EXPECT_EQ(query, QStringLiteral("select 1; drop table x"));
    EXPECT_EQ(tx.sp_impresion(), QStringLiteral("impresora"));
    QString user = QStringLiteral("ana");
    QString newPass = QStringLiteral("o'clave");
    // 3 characters of ana plus 7 of o'clave: the apostrophe must arrive as one ordinary character.
    EXPECT_EQ(tx.fn_password(user, newPass), 10);
    EXPECT_EQ(tx.sqlcode(), 0);
    tx.rollback();
    // The test of missing routines would find these if they stayed in the database.
    define(database(), QStringLiteral("drop function public.fn_execdyn, public.sp_impresion, public.fn_password"));
}

TEST_F(MainDatabaseRoutines, AMissingRoutineFailsWithoutAResult)
{
    uo_transaction tx;
    StartupEnvironment::connectAdmin(tx, database().name());
    EXPECT_EQ(tx.sp_impresion(), QString());
    EXPECT_EQ(tx.sqlcode(), -1);
    // the failure is undone alone: the connection goes on
    QString user = QStringLiteral("ana");
    QString pass = QStringLiteral("x");
    EXPECT_EQ(tx.fn_password(user, pass), 0);
    EXPECT_EQ(tx.sqlcode(), -1);
    tx.rollback();
}

TEST_F(BackOfficeRoutines, CustomerRoutineWritesTheDeclaredArgumentsByName)
{
    uo_transaction tx;
    StartupEnvironment::connectAdmin(tx, database().name());
    uo_transaction::ClienteBackOffice c;
    c.cliente = 77;
    c.descripcion = QStringLiteral("Cliente de prueba");
    c.documento = QStringLiteral("80012345-6");
    c.fecha_ingreso = QDate(2017, 4, 23);
    rt::Decimal limit;
    ASSERT_TRUE(rt::decimalFromPlainString(QStringLiteral("1500.50"), limit));
    c.limite_credito = rt::Value(limit);
    c.empresa = 1;
    tx.sp_mm_clientes_insertar(c);
    ASSERT_EQ(tx.sqlcode(), 0) << tx.sqlerrtext().toStdString();
    ASSERT_EQ(tx.commit(), 0);
    // The commit must come first: scalar reads in another session, which cannot see tx's pending
    // rows.
    EXPECT_EQ(database().scalar(QStringLiteral("select descripcion from admin.clientes where cliente = 77")).toString(),
              QStringLiteral("Cliente de prueba"));
    EXPECT_EQ(database().scalar(QStringLiteral("select limite_credito::text from admin.clientes where cliente = 77"))
                  .toString(),
              QStringLiteral("1500.50"));
    // latitud was not set in c, so it must be stored as null, not as zero.
    EXPECT_TRUE(database().scalar(QStringLiteral("select latitud from admin.clientes where cliente = 77")).isNull());
}

TEST_F(MainDatabaseRoutines, ServerDateWithoutSeparatorsLeavesNoTransactionOpen)
{
    StartupEnvironment::connectAdmin(*globals::sqlca, database().name());
    // The expected text comes from the server's own clock; 23 April 2017 would give 170423.
    const QString today = database().scalar(QStringLiteral("select to_char(current_date, 'YYMMDD')")).toString();
    EXPECT_EQ(fn_fec_womask(), today);
    EXPECT_EQ(intl::test::sessionsIdleInTransaction(database()), 0);
    EXPECT_FALSE(globals::sqlca->autocommit());
}

TEST_F(MainDatabaseRoutines, ServerDateFallsBackToAFreshDateWhenTheSelectFails)
{
    uo_transaction *connected = globals::sqlca;
    StartupEnvironment::connectAdmin(*connected, database().name());
    // Without this table the function's select fails; the rename at the end puts it back for other
    // tests on the same database.
    define(database(), QStringLiteral("alter table dummy rename to dummy_oculta"));
    EXPECT_EQ(fn_fec_womask(), QStringLiteral("000101"));   // 01/01/1900
    define(database(), QStringLiteral("alter table dummy_oculta rename to dummy"));
}

TEST_F(MainDatabaseRoutines, AStandaloneReadJoinsPendingWorkWithoutEndingIt)
{
    define(database(), QStringLiteral("create table pendiente (n integer)"));
    uo_transaction &tx = *globals::sqlca;
    StartupEnvironment::connectAdmin(tx, database().name());
    ASSERT_EQ(tx.execute(QStringLiteral("insert into pendiente values (1)")), 0);
    fn_fec_womask();
    EXPECT_EQ(intl::test::sessionsIdleInTransaction(database(), 1), 1);   // the insert is still pending
    EXPECT_EQ(database().scalar(QStringLiteral("select count(*) from pendiente")).toInt(), 0);
    ASSERT_EQ(tx.rollback(), 0);
    // Zero again after the rollback proves that the date read did not commit the insert: a commit
    // would leave 1 here.
    EXPECT_EQ(database().scalar(QStringLiteral("select count(*) from pendiente")).toInt(), 0);
    EXPECT_EQ(intl::test::sessionsIdleInTransaction(database()), 0);
}
