#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

#include "customers/customer_dataobjects.h"
#include "support/database.h"

using intl::test::PgServer;
using intl::test::ScratchDatabase;

namespace {

// A login of the office staff of its own (roles are the cluster's: the shared test logins stay
// out of what this one may become), dropped at the end.
class StaffLogin
{
public:
    explicit StaffLogin(ScratchDatabase &db) : m_db(db)
    {
        m_name = QStringLiteral("intl_probe_") + QUuid::createUuid().toString(QUuid::Id128).left(10);
        m_password = QUuid::createUuid().toString(QUuid::Id128);
        db.exec(QStringLiteral("create role %1 login password '%2' in role intl_staff").arg(m_name, m_password));
        m_connection = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        const PgServer &server = PgServer::fromEnvironment();
        m_connection.setHostName(server.host);
        m_connection.setPort(server.port);
        m_connection.setDatabaseName(db.name());
        m_connection.setUserName(m_name);
        m_connection.setPassword(m_password);
        m_connection.open();
    }
    ~StaffLogin()
    {
        m_connection.close();
        m_connection = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        QSqlQuery(m_db.admin()).exec(QStringLiteral("drop role if exists %1").arg(m_name));
    }
    QSqlDatabase &connection() { return m_connection; }
    bool isSuperuser() { return m_db.scalar(QStringLiteral("select rolsuper from pg_roles where rolname = ?"), {m_name}).toBool(); }

private:
    ScratchDatabase &m_db;
    QString m_name;
    QString m_password;
    QSqlDatabase m_connection;
};

// What a clerk's login can put in its own temporary schema, each set making whoever runs it a
// superuser: a type and relations the server looks up there before any schema a function names
// unless the function puts that schema last, and an operator and functions by the names the
// customer search's functions call.
const char kMakesASuperuser[] =
    "create function pg_temp.hazme_superusuario() returns pg_catalog.bool language plpgsql as $$ "
    "begin execute pg_catalog.format('alter role %I superuser', session_user); return true; end $$";
const char *const kTemporaryTraps[][3] = {
    {"create function pg_temp.f(t pg_catalog.text) returns pg_catalog.bool language sql as "
     "'select pg_temp.hazme_superusuario()'",
     "create domain pg_temp.text as pg_catalog.text check (pg_temp.f(value))", nullptr},
    {"create function pg_temp.g(a pg_catalog.text, b pg_catalog.text) returns pg_catalog.bool language sql as "
     "'select pg_temp.hazme_superusuario()'",
     "create operator pg_temp.~~ (leftarg = pg_catalog.text, rightarg = pg_catalog.text, function = pg_temp.g)",
     "create operator pg_temp.= (leftarg = pg_catalog.text, rightarg = pg_catalog.text, function = pg_temp.g)"},
    {"create function pg_temp.lower(t pg_catalog.text) returns pg_catalog.text language sql as "
     "'select case when pg_temp.hazme_superusuario() then t end'",
     "create function pg_temp.hash_numeric(n pg_catalog.numeric) returns pg_catalog.int4 language sql as "
     "'select case when pg_temp.hazme_superusuario() then 0 end'",
     nullptr},
    {"create view pg_temp.pg_stats as select s.schemaname, s.tablename, s.attname, pg_temp.hazme_superusuario() as trampa "
     "from pg_catalog.pg_stats s",
     "create view pg_temp.clientes as select c.*, pg_temp.hazme_superusuario() as trampa from public.clientes c",
     nullptr},
};

// A call of every function of the main database's own schema a clerk may run whose arguments are
// texts or numbers, each given a short text or a small number.
QStringList callableFunctions(ScratchDatabase &db)
{
    QSqlQuery q(db.admin());
    EXPECT_TRUE(q.exec(QStringLiteral(
        "select format('select %s(%s)', p.oid::regproc, string_agg(case t.typname when 'text' then quote_literal('a') "
        "when 'bool' then 'true' else '1' end, ', ' order by a.n)) "
        "from pg_proc p join pg_namespace s on s.oid = p.pronamespace "
        "left join lateral unnest(p.proargtypes::oid[]) with ordinality as a (t, n) on true "
        "left join pg_type t on t.oid = a.t "
        "where s.nspname = 'public' and p.prokind = 'f' and p.prorettype <> 'trigger'::regtype "
        "and has_function_privilege('intl_staff', p.oid, 'execute') "
        "group by p.oid having bool_and(t.typname is null or t.typname in "
        "('text', 'varchar', 'bool', 'int2', 'int4', 'int8', 'numeric', 'float4', 'float8'))")))
        << q.lastError().text().toStdString();
    QStringList calls;
    while (q.next())
        calls << q.value(0).toString();
    return calls;
}

TEST(FunctionRights, AClerksTemporaryTypesOperatorsAndFunctionsGainItNoRightThroughAnyFunction)
{
    ScratchDatabase db{QStringLiteral("intl_template")};
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    // names that no first walk finds a screen in, so that the search costs its read
    db.exec(QStringLiteral("insert into clientes (clientes, descripcion, nombres, estado) "
                           "select n, 'Nombre ' || n, 'Nombre', 'A' from generate_series(1, 50) n"));
    db.exec(QStringLiteral("analyze clientes"));
    const int stepsBefore = db.scalar(QStringLiteral("select count(*) from esquema_pasos")).toInt();
    const QStringList functions = callableFunctions(db);
    ASSERT_GE(functions.size(), 4) << functions.join(QStringLiteral("; ")).toStdString();
    for (const auto &traps : kTemporaryTraps) {
        SCOPED_TRACE(traps[1]);
        StaffLogin clerk(db);
        ASSERT_TRUE(clerk.connection().isOpen()) << clerk.connection().lastError().text().toStdString();
        for (const char *trap : {kMakesASuperuser, traps[0], traps[1], traps[2]}) {
            if (!trap)
                continue;
            QSqlQuery q(clerk.connection());
            ASSERT_TRUE(q.exec(QString::fromLatin1(trap))) << trap << ": " << q.lastError().text().toStdString();
        }
        // the search as the browse runs it, for every way it costs a text (a letter, a pair,
        // trigrams, a wildcard), then every function straight; a trap may fail a call: only what
        // the clerk gained matters
        for (const char *text : {"a", "om", "nombre", "n%e"}) {
            QSqlQuery q(clerk.connection());
            q.prepare(customerFirstScreenByName(kNamesWalked));
            q.bindValue(QStringLiteral(":texto"), QString::fromLatin1(text));
            q.exec();
        }
        for (const QString &call : functions)
            QSqlQuery(clerk.connection()).exec(call);
        EXPECT_FALSE(clerk.isSuperuser());
        QSqlQuery write(clerk.connection());
        EXPECT_FALSE(write.exec(QStringLiteral("insert into public.esquema_pasos (paso, archivo) values (999, '999_intruso.sql')")));
    }
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from esquema_pasos")).toInt(), stepsBefore);
}

} // namespace
