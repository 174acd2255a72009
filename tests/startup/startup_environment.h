#pragma once

// What the start-up tests share: a settings file, an application folder and a home of their own,
// the globals as the application object leaves them, and the connection profiles that reach the
// scratch database through each database interface.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "runtime/desktop/registry.h"
#include "globals/globals.h"
#include "startup/login_dbparm.h"
#include "startup/uo_transaction.h"
#include "support/database.h"

namespace startup_test {

inline const QString kOdbcDriver = QStringLiteral("PostgreSQL Unicode");
inline const QString kJdbcDriver = QStringLiteral("org.postgresql.Driver");

// Sets an environment variable for the object's lifetime.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_saved(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_saved;
};

// The folders, settings and globals of one test; everything is put back afterwards.
class StartupEnvironment
{
public:
    // Without a transaction of its own when the application object makes sqlca.
    explicit StartupEnvironment(bool withTransaction = true)
        : m_registry("INTL_REGISTRY", m_dir.filePath(QStringLiteral("intl.ini")).toUtf8()),
          m_home("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8()),
          m_config("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("home/.config")).toUtf8()),
          m_savedFolder(QDir::currentPath())
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("app"));
        QDir::setCurrent(appFolder());
        resetGlobals();
        globals::llave = globals::kSettingsKey;
        globals::vg_folder = appFolder() + QLatin1Char('/');
        globals::vg_producto = QStringLiteral("zemlar");
        globals::vg_build = QStringLiteral("3011");
        globals::vg_vers = QStringLiteral("Build 3011");
        globals::skinbackcolor = QStringLiteral("19081182");
        if (withTransaction)
            globals::sqlca = new uo_transaction;
    }
    ~StartupEnvironment()
    {
        delete globals::sqlca;
        resetGlobals();
        QDir::setCurrent(m_savedFolder);
    }
    StartupEnvironment(const StartupEnvironment &) = delete;
    StartupEnvironment &operator=(const StartupEnvironment &) = delete;

    QString appFolder() const { return m_dir.filePath(QStringLiteral("app")); }
    QString desktop() const { return m_dir.filePath(QStringLiteral("home/Desktop")); }

    static QString setting(const QString &name)
    {
        return rt::readRegistryValue(globals::kSettingsKey, name).value_or(QStringLiteral("<missing>"));
    }
    static void clearSettings() { QFile::remove(rt::registryFile()); }
    static void setSetting(const QString &name, const QString &value)
    {
        ASSERT_EQ(rt::registrySet(globals::kSettingsKey, name, value), 1);
    }

    // The profile the connection-profile window writes, reaching the scratch database.
    static void writeJdbcProfile(const QString &database)
    {
        const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
        setSetting(QStringLiteral("db_dbms"), QStringLiteral("JDBC"));
        setSetting(QStringLiteral("db_driver"), kJdbcDriver);
        setSetting(QStringLiteral("db_server"), server.host);
        setSetting(QStringLiteral("db_port"), QString::number(server.port));
        setSetting(QStringLiteral("db_name"), database);
    }
    // The ODBC text has no item for the port: the server carries it.
    static void writeOdbcProfile(const QString &database)
    {
        const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
        setSetting(QStringLiteral("db_dbms"), QStringLiteral("ODBC"));
        setSetting(QStringLiteral("db_driver"), kOdbcDriver);
        setSetting(QStringLiteral("db_server"), server.host + QLatin1Char(':') + QString::number(server.port));
        setSetting(QStringLiteral("db_port"), QStringLiteral("1"));   // ignored by ODBC
        setSetting(QStringLiteral("db_name"), database);
    }

    // Connects a transaction to a scratch database as the login does (JDBC profile, admin account).
    static void connectAdmin(uo_transaction &tx, const QString &database)
    {
        const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
        LoginProfile profile;
        profile.db_driver = kJdbcDriver;
        profile.db_server = server.host;
        profile.db_port = QString::number(server.port);
        profile.db_name = database;
        tx.setDbms(QStringLiteral("JDBC"));
        tx.setLogid(server.user);
        tx.setLogpass(server.password);
        tx.setDbparm(jdbcLoginDbparm(profile));
        tx.setAutocommit(false);
        ASSERT_EQ(tx.connect(), 0) << tx.sqlerrtext().toStdString();
    }

private:
    static void resetGlobals()
    {
        globals::sqlca = nullptr;
        globals::loginid.clear();
        globals::usuario_tipo.clear();
        globals::llave.clear();
        globals::vg_folder.clear();
        globals::vg_producto.clear();
        globals::vg_build.clear();
        globals::vg_vers.clear();
        globals::skinbackcolor.clear();
        globals::applyskin = false;
    }

    QTemporaryDir m_dir;
    ScopedEnv m_registry;
    ScopedEnv m_home;
    ScopedEnv m_config;
    QString m_savedFolder;
};

} // namespace startup_test
