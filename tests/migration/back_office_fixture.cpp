#include "back_office_fixture.h"

#include "migration/register.h"
#include "runtime/transaction_paths.h"
#include "support/odbc_data_source.h"
#include "support/window_driver.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace migration_test {

namespace {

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
    s_triggers = std::make_unique<intl::test::RowTriggers>(*s_ravo);
    if (s_ravo->isValid()) {
        EXPECT_TRUE(intl::test::writeOdbcDataSource(QStringLiteral("ravo"), s_ravo->name()));
    }
    ::testing::AddGlobalTestEnvironment(new BackOfficeDatabase);
}

void BackOfficeSuite::TearDownTestSuite()
{
    closeDatabase();
}

void BackOfficeSuite::dropBackOffice()
{
    s_triggers.reset();
    s_ravo.reset();
}

void BackOfficeSuite::SetUp()
{
    WindowSuite::SetUp();
    ASSERT_TRUE(s_ravo && s_ravo->isValid()) << (s_ravo ? s_ravo->error().toStdString() : "not opened");
    // The server ends a closed session's backend a moment after the client leaves: a test that
    // counts sessions must not see the previous test's last one.
    ASSERT_TRUE(intl::test::WindowDriver::waitFor([] { return ravoSessions() == 0; }))
        << ravoSessions() << " back-office sessions still open from an earlier test";
    registerMigration();
    storeRavoParam(QStringLiteral("ravo"), officeUser(), officePassword());
}

void BackOfficeSuite::TearDown()
{
    WindowSuite::TearDown();
    // each test starts from empty tables on both sides
    for (const char *table : {"guias_internacionales", "clientes", "ciudades_int", "paises"})
        database().exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    database().exec(QStringLiteral("update ravo_param set dsn = 'ravo' where cod = 1"));
    s_triggers->dropAll();
    ravoExec(QStringLiteral("delete from admin.guias; delete from admin.facturas; delete from admin.clientes"));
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

// Client sessions only: an autovacuum worker also shows the database's name while it works, and
// would make a count taken at the start differ from one taken after the program let go.
int BackOfficeSuite::ravoSessions()
{
    return ravoScalar(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database()"
                                     " and backend_type = 'client backend' and pid <> pg_backend_pid()"))
        .toInt();
}

void BackOfficeSuite::storeRavoParam(const QString &dsn, const QString &usuario, const QString &clave)
{
    database().exec(QStringLiteral("update ravo_param set dsn = ?, usuario = ?, clave = ? where cod = 1"),
                    {dsn, usuario, clave});
}

QString BackOfficeSuite::officeUser()
{
    return intl::test::PgServer::fromEnvironment().officeUser;
}

QString BackOfficeSuite::officePassword()
{
    return intl::test::PgServer::fromEnvironment().loginPassword;
}

void BackOfficeSuite::refuseProduct(const QString &producto)
{
    QString literal = producto;
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    triggers().add(QStringLiteral("refuse_line"), QStringLiteral("admin.guias"), QStringLiteral("new.producto = '%1'").arg(literal),
                   QStringLiteral("raise exception 'linea rechazada: %', new.item"));
}

void BackOfficeSuite::refuseCustomer(int cliente)
{
    triggers().add(QStringLiteral("refuse_customer"), QStringLiteral("admin.clientes"),
                   QStringLiteral("new.cliente = %1").arg(cliente), QStringLiteral("raise exception 'cliente rechazado'"));
}

} // namespace migration_test
