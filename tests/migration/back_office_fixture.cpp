#include "back_office_fixture.h"

#include "migration/register.h"
#include "runtime/transaction_paths.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "support/window_driver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace migration_test {

namespace {

// Test programs run side by side, each suite with a back office of its own: each process writes
// the data source "ravo" into a file of its own.
void writeDataSource(const QString &database)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    const QString path = QDir::temp().filePath(QStringLiteral("intl-migration-odbc-%1.ini")
                                                   .arg(QCoreApplication::applicationPid()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("[ravo]\nDriver=PostgreSQL Unicode\nServername=%1\nPort=%2\nDatabase=%3\n")
                   .arg(server.host)
                   .arg(server.port)
                   .arg(database)
                   .toUtf8());
    file.close();
    qputenv("ODBCINI", QFile::encodeName(path));
}

// Drops the back-office database once every suite of the program has run.
class BackOfficeDatabase : public ::testing::Environment
{
public:
    void TearDown() override { BackOfficeSuite::dropBackOffice(); }
};

} // namespace

void BackOfficeSuite::SetUpTestSuite()
{
    openDatabase(QStringLiteral("intl_template"));
    // The driver manager reads the data-source file once per process: every suite of the program
    // shares the one back-office database it names (each test empties its tables).
    if (s_ravo)
        return;
    s_ravo = std::make_unique<intl::test::ScratchDatabase>(QStringLiteral("ravo_template"));
    if (s_ravo->isValid())
        writeDataSource(s_ravo->name());
    ::testing::AddGlobalTestEnvironment(new BackOfficeDatabase);
}

void BackOfficeSuite::TearDownTestSuite()
{
    closeDatabase();
}

void BackOfficeSuite::dropBackOffice()
{
    s_ravo.reset();
}

void BackOfficeSuite::SetUp()
{
    intl::test::DatabaseSuite::SetUp();
    ASSERT_TRUE(s_ravo && s_ravo->isValid()) << (s_ravo ? s_ravo->error().toStdString() : "not opened");
    // The server ends a closed session's backend a moment after the client leaves: a test that
    // counts sessions must not see the previous test's last one.
    ASSERT_TRUE(intl::test::WindowDriver::waitFor([] { return ravoSessions() == 0; }))
        << ravoSessions() << " back-office sessions still open from an earlier test";
    registerMigration();
    globals::applyskin = false;
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    storeRavoParam(QStringLiteral("ravo"), server.user, server.password);
    m_sqlca = std::make_unique<uo_transaction>();
    transaction_test::configureAdmin(*m_sqlca, transaction_test::Path::Native, database().name());
    ASSERT_EQ(m_sqlca->connect(), 0) << m_sqlca->sqlerrtext().toStdString();
    globals::sqlca = m_sqlca.get();
}

void BackOfficeSuite::TearDown()
{
    rt::WindowRegistry::closeAll();
    intl::test::WindowDriver::settle();
    globals::sqlca = nullptr;
    if (m_sqlca)
        m_sqlca->disconnect();
    m_sqlca.reset();
    // each test starts from empty tables on both sides
    for (const char *table : {"guias_internacionales", "clientes", "ciudades_int", "paises"})
        database().exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    database().exec(QStringLiteral("update ravo_param set dsn = 'ravo' where cod = 1"));
    ravoExec(QStringLiteral("drop trigger if exists refuse_line on admin.guias;"
                            "drop trigger if exists refuse_customer on admin.clientes;"
                            "delete from admin.guias; delete from admin.facturas; delete from admin.clientes"));
}

void BackOfficeSuite::ravoExec(const QString &sql)
{
    transaction_test::adminExec(ravo(), sql);
}

QVariant BackOfficeSuite::ravoScalar(const QString &sql, const QVariantList &binds)
{
    return ravo().scalar(sql, binds);
}

QStringList BackOfficeSuite::ravoRows(const QString &sql, const QVariantList &binds)
{
    QSqlQuery query(ravo().admin());
    query.prepare(sql);
    for (const QVariant &bind : binds)
        query.addBindValue(bind);
    if (!query.exec()) {
        ADD_FAILURE() << sql.toStdString() << "\n" << query.lastError().text().toStdString();
        return {};
    }
    QStringList rows;
    while (query.next()) {
        QStringList columns;
        for (int i = 0; i < query.record().count(); ++i)
            columns << (query.value(i).isNull() ? QString() : query.value(i).toString());
        rows << columns.join(QLatin1Char('|'));
    }
    return rows;
}

int BackOfficeSuite::ravoSessions()
{
    return ravoScalar(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database()"
                                     " and pid <> pg_backend_pid()"))
        .toInt();
}

void BackOfficeSuite::storeRavoParam(const QString &dsn, const QString &usuario, const QString &clave)
{
    database().exec(QStringLiteral("update ravo_param set dsn = ?, usuario = ?, clave = ? where cod = 1"),
                    {dsn, usuario, clave});
}

QString BackOfficeSuite::serverPassword()
{
    return intl::test::PgServer::fromEnvironment().password;
}

void BackOfficeSuite::refuseProduct(const QString &producto)
{
    QString literal = producto;
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    ravoExec(QStringLiteral("create or replace function admin.refuse_line() returns trigger language plpgsql as $$"
                            " begin if new.producto = '%1' then raise exception 'linea rechazada: %', new.item; end if;"
                            " return new; end $$;"
                            "create trigger refuse_line before insert on admin.guias"
                            " for each row execute function admin.refuse_line()")
                 .arg(literal));
}

void BackOfficeSuite::refuseCustomer(int cliente)
{
    ravoExec(QStringLiteral("create or replace function admin.refuse_customer() returns trigger language plpgsql as $$"
                            " begin if new.cliente = %1 then raise exception 'cliente rechazado'; end if;"
                            " return new; end $$;"
                            "create trigger refuse_customer before insert on admin.clientes"
                            " for each row execute function admin.refuse_customer()")
                 .arg(cliente));
}

} // namespace migration_test
