/*
 * Gives a test suite a PostgreSQL database of its own, copied from a template and dropped when the
 * suite ends. DatabaseSuite holds one ScratchDatabase in a static holder: openDatabase fills it,
 * each test's SetUp checks that it is usable, and closeDatabase empties it. Creating and dropping
 * go through short-lived connections to the postgres database, while exec and scalar share one
 * admin connection opened on first use. Failures to create the copy are kept in the object for
 * SetUp to report; failed statements mark the running test as failed.
 */
#include "support/database.h"
#include "support/native_connection.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <memory>

namespace intl::test {

namespace {

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

// A function-local static, so the one holder is made on first use and shared by every suite in the
// program.
std::unique_ptr<ScratchDatabase> &suiteDatabase()
{
    static std::unique_ptr<ScratchDatabase> db;
    return db;
}

// Without binds the text runs as it is, so DDL and several statements work too (the native
// driver cannot prepare those).
bool runQuery(QSqlQuery &q, const QString &sql, const QVariantList &binds)
{
    if (binds.isEmpty())
        return q.exec(sql);
    q.prepare(sql);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    return q.exec();
}

} // namespace

QSqlDatabase openNative(const QString &connectionName, const QString &database)
{
    const PgServer &server = PgServer::fromEnvironment();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setUserName(server.user);
    db.setPassword(server.password);
    db.setDatabaseName(database);
    // A failed open is not reported here: the handle comes back closed and still carries the error
    // for the caller to read.
    db.open();
    return db;
}

bool copyDatabaseSettings(QSqlDatabase &db, const QString &from, const QString &to, QString &error)
{
    QSqlQuery settings(db);
    // setrole = 0 keeps the settings made for the database as a whole and leaves out those tied to
    // a single role. unnest gives one row for each "name=value" entry.
    settings.prepare(QStringLiteral(
        "select unnest(s.setconfig) from pg_db_role_setting s join pg_database d on d.oid = s.setdatabase"
        " where d.datname = ? and s.setrole = 0"));
    settings.addBindValue(from);
    if (!settings.exec()) {
        error = settings.lastError().text();
        return false;
    }
    while (settings.next()) {
        const QString assignment = settings.value(0).toString();
        // Splits at the first equals sign, so the value may hold others. "search_path=a, b"
        // becomes SET "search_path" = a, b.
        const int eq = assignment.indexOf(QLatin1Char('='));
        QSqlQuery alter(db);
        // the value as the server lists it (a search_path is a list, not one quoted name); it
        // comes from our own template, never from a test's data
        const QString sql = QStringLiteral("ALTER DATABASE \"%1\" SET \"%2\" = %3")
                                .arg(to, assignment.left(eq), assignment.mid(eq + 1));
        if (!alter.exec(sql)) {
            error = alter.lastError().text();
            return false;
        }
    }
    return true;
}

const PgServer &PgServer::fromEnvironment()
{
    // The environment is read once, on first use, so later changes to it are not seen. An unset
    // port converts to 0, which makes available() false.
    static const PgServer server = [] {
        PgServer s;
        s.host = env("INTL_TEST_PGHOST");
        s.port = env("INTL_TEST_PGPORT").toInt();
        s.user = env("INTL_TEST_PGUSER");
        s.password = env("INTL_TEST_PGPASSWORD");
        s.staffUser = env("INTL_TEST_STAFF_USER");
        s.officeUser = env("INTL_TEST_OFFICE_USER");
        s.loginPassword = env("INTL_TEST_LOGIN_PASSWORD");
        return s;
    }();
    return server;
}

ScratchDatabase::ScratchDatabase(const QString &templateName)
{
    if (!PgServer::fromEnvironment().available()) {
        m_error = QStringLiteral("no test database server: run the tests through scripts/test");
        return;
    }
    // Id128 is 32 hex digits with no braces or hyphens, and 12 of them are kept. For intl_template
    // the name has 2 + 13 + 1 + 12 = 28 characters, well under PostgreSQL's limit of 63.
    const QString id = QUuid::createUuid().toString(QUuid::Id128).left(12);
    m_name = QStringLiteral("t_%1_%2").arg(templateName, id);
    m_connectionName = QStringLiteral("scratch_admin_") + id;

    const QString maintenance = QStringLiteral("scratch_maint_") + id;
    {
        // The inner block makes the handle and the query go out of scope before removeDatabase,
        // since Qt warns when a connection is removed while still in use.
        QSqlDatabase db = openNative(maintenance, QStringLiteral("postgres"));
        if (!db.isOpen()) {
            m_error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\"").arg(m_name, templateName)))
                m_error = q.lastError().text();
            else
                m_valid = copyDatabaseSettings(db, templateName, m_name, m_error);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(maintenance);
}

ScratchDatabase::~ScratchDatabase()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        // The false stops Qt from opening the connection merely to close it again.
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    if (!m_valid)
        return;
    const QString maintenance = m_connectionName + QStringLiteral("_drop");
    {
        QSqlDatabase db = openNative(maintenance, QStringLiteral("postgres"));
        QSqlQuery q(db);
        // FORCE ends sessions still connected to the copy, which would otherwise make the drop
        // fail.
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(m_name));
        db.close();
    }
    QSqlDatabase::removeDatabase(maintenance);
}

QSqlDatabase ScratchDatabase::admin()
{
    if (QSqlDatabase::contains(m_connectionName))
        return QSqlDatabase::database(m_connectionName);
    return openNative(m_connectionName, m_name);
}

void ScratchDatabase::exec(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(admin());
    if (!runQuery(q, sql, binds))
        ADD_FAILURE() << "SQL failed: " << sql.toStdString() << "\n" << q.lastError().text().toStdString();
}

QVariant ScratchDatabase::scalar(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(admin());
    if (!runQuery(q, sql, binds)) {
        // An error and an empty result both give an invalid QVariant, but only the error fails the
        // test.
        ADD_FAILURE() << "SQL failed: " << sql.toStdString() << "\n" << q.lastError().text().toStdString();
        return QVariant();
    }
    return q.next() ? q.value(0) : QVariant();
}

void DatabaseSuite::openDatabase(const QString &templateName)
{
    // The new copy is built before one still held is dropped; their random names keep them apart.
    suiteDatabase() = std::make_unique<ScratchDatabase>(templateName);
}

void DatabaseSuite::closeDatabase()
{
    suiteDatabase().reset();
}

ScratchDatabase &DatabaseSuite::database()
{
    // Valid only between openDatabase and closeDatabase, since the holder is empty outside that
    // span.
    return *suiteDatabase();
}

void DatabaseSuite::SetUp()
{
    ASSERT_TRUE(suiteDatabase() && suiteDatabase()->isValid())
        << "scratch database: " << (suiteDatabase() ? suiteDatabase()->error().toStdString() : "not opened");
}

} // namespace intl::test
