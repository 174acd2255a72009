#pragma once

// How the transaction tests reach the scratch database through each database interface.

#include "runtime/sql/connectparams.h"
#include "runtime/sql/transaction.h"
#include "support/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>

#include <ostream>

namespace transaction_test {

enum class Path { Odbc, Native };

inline std::ostream &operator<<(std::ostream &out, Path path)
{
    return out << (path == Path::Odbc ? "Odbc" : "Native");
}

inline std::string pathName(const ::testing::TestParamInfo<Path> &info)
{
    return info.param == Path::Odbc ? "Odbc" : "Native";
}

inline const char *odbcDriver = "PostgreSQL Unicode";

// The ODBC text the login builds, its values quoted with the runtime's helpers. The server
// carries the port, since the login's text has no item for it.
inline QString loginOdbcDbparm(const QString &server, const QString &database, const QString &user,
                               const QString &password, const QString &driver = QString::fromUtf8(odbcDriver))
{
    return QStringLiteral("ConnectString='Driver=") + rt::dbparmOdbcValue(driver)
        + QStringLiteral(";ServerName=") + rt::dbparmOdbcValue(server) + QStringLiteral(";Database=")
        + rt::dbparmOdbcValue(database) + QStringLiteral(";UID=") + rt::dbparmOdbcValue(user)
        + QStringLiteral(";PWD=") + rt::dbparmOdbcValue(password)
        + QStringLiteral(";',ConnectOption ='SQL_DRIVER_CONNECT,SQL_DRIVER_NOPROMPT;'");
}

inline QString jdbcDbparm(const QString &server, const QString &port, const QString &database)
{
    return QStringLiteral("Driver='org.postgresql.Driver',URL='jdbc:postgresql://%1:%2/%3'").arg(server, port, database);
}

inline QString serverWithPort()
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    return server.host + QLatin1Char(':') + QString::number(server.port);
}

// Sets up `tx` for `database` as the login would, for the given user.
inline void configure(rt::Transaction &tx, Path path, const QString &database, const QString &user,
                      const QString &password)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    tx.setAutocommit(false);
    if (path == Path::Odbc) {
        tx.setDbms(QStringLiteral("ODBC"));
        tx.setDbparm(loginOdbcDbparm(serverWithPort(), database, user, password));
    } else {
        tx.setDbms(QStringLiteral("JDBC"));
        tx.setLogid(user);
        tx.setLogpass(password);
        tx.setDbparm(jdbcDbparm(server.host, QString::number(server.port), database));
    }
}

// As the server's admin.
inline void configureAdmin(rt::Transaction &tx, Path path, const QString &database)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    configure(tx, path, database, server.user, server.password);
}

// As the office staff's login, with the rights the demo set-up gives the staff.
inline void configureStaff(rt::Transaction &tx, Path path, const QString &database)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    configure(tx, path, database, server.staffUser, server.loginPassword);
}

// Runs SQL without binds as the admin. The fixture's exec() prepares every statement, and the
// native driver cannot prepare definitions (CREATE, TRUNCATE, ...).
inline void adminExec(intl::test::ScratchDatabase &db, const QString &sql)
{
    QSqlQuery query(db.admin());
    if (!query.exec(sql))
        ADD_FAILURE() << "SQL failed: " << sql.toStdString() << "\n" << query.lastError().text().toStdString();
}

// A login role that lives as long as the object, with the given password.
class ScratchRole
{
public:
    ScratchRole(intl::test::ScratchDatabase &db, const QString &password)
        : m_db(db), m_name(QStringLiteral("tx_role_") + QUuid::createUuid().toString(QUuid::Id128).left(10))
    {
        // Role passwords cannot be bound; the test's own literal is quoted here.
        QString literal = password;
        literal.replace(QLatin1Char('\''), QStringLiteral("''"));
        adminExec(m_db, QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(m_name, literal));
    }
    ~ScratchRole()
    {
        adminExec(m_db, QStringLiteral("DROP ROLE %1").arg(m_name));
    }
    ScratchRole(const ScratchRole &) = delete;
    ScratchRole &operator=(const ScratchRole &) = delete;

    QString name() const { return m_name; }

private:
    intl::test::ScratchDatabase &m_db;
    QString m_name;
};

// A suite run once through each database interface (its parameter), over one scratch database.
class PathSuite : public intl::test::DatabaseSuite, public ::testing::WithParamInterface<Path>
{
protected:
    // The suite's tables and routines, made once as the admin.
    static void define(const QStringList &statements)
    {
        DatabaseSuite::SetUpTestSuite();
        if (!database().isValid())
            return;
        for (const QString &statement : statements)
            adminExec(database(), statement);
    }

    // `tx` configured as the login configures it for the parameter's interface, as the admin,
    // and connected.
    void connectAdmin()
    {
        configureAdmin(tx, GetParam(), database().name());
        ASSERT_EQ(tx.connect(), rt::Transaction::success) << tx.sqlerrtext().toStdString();
    }

    rt::Transaction tx;
};

} // namespace transaction_test
