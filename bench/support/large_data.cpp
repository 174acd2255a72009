/*
 * Looks for the large template in pg_database and, when it is absent, has an external generator
 * fill a database that gets its final name as the last step. The maintenance connection stays on
 * the postgres database, because the server refuses to rename a database its own session is using.
 * Failures travel upwards as text and an empty string means success, so a step that fails ends the
 * build with its own message.
 */
#include "bench/support/large_data.h"

#include "support/database.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace bench {

namespace {

const QString kMaintenance = QStringLiteral("bench_large_data_maintenance");
// Built under another name and renamed when complete, so a half-built set is never copied.
const QString kBuilding = QStringLiteral("intl_bench_template_building");

QString runGenerator(const QString &database)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGHOST"), server.host);
    environment.insert(QStringLiteral("PGPORT"), QString::number(server.port));
    environment.insert(QStringLiteral("PGUSER"), server.user);
    environment.insert(QStringLiteral("PGPASSWORD"), server.password);
    QProcess generator;
    generator.setProcessEnvironment(environment);
    generator.setProcessChannelMode(QProcess::ForwardedChannels);
    generator.start(QStringLiteral(INTL_SOURCE_DIR "/bench/data/generate"), {database});
    // An argument of -1 waits without limit; the default of 30 seconds would cut off a build of
    // minutes. A generator that could not be started also ends here, since the wait then returns
    // false.
    if (!generator.waitForFinished(-1) || generator.exitStatus() != QProcess::NormalExit || generator.exitCode() != 0)
        return QStringLiteral("bench/data/generate failed (%1)").arg(generator.exitCode());
    return {};
}

QString build(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select count(*) from pg_database where datname = ?"));
    q.addBindValue(kLargeDataTemplate);
    if (!q.exec() || !q.next())
        return q.lastError().text();
    // The name appears only with the rename, so its presence is enough to tell that the set is
    // complete.
    if (q.value(0).toInt() > 0)
        return {};
    std::fprintf(stderr, "Building the large data set once for this server (a few minutes)...\n");
    // An interrupted build may have left the working database behind, and FORCE ends sessions
    // still connected to it.
    if (!q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(kBuilding))
        || !q.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE intl_template").arg(kBuilding)))
        return q.lastError().text();
    QString error;
    // CREATE DATABASE copies a template's contents but not the settings attached to it by ALTER
    // DATABASE, so they are carried over separately.
    if (!intl::test::copyDatabaseSettings(db, QStringLiteral("intl_template"), kBuilding, error))
        return error;
    const QString failure = runGenerator(kBuilding);
    if (!failure.isEmpty()) {
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(kBuilding));
        return failure;
    }
    // the template's own settings stay with it through the rename
    if (!q.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(kBuilding, kLargeDataTemplate)))
        return q.lastError().text();
    return {};
}

} // namespace

QString ensureLargeDataTemplate()
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    if (!server.available())
        return QStringLiteral("no database server: run ./scripts/bench");
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kMaintenance);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setUserName(server.user);
        db.setPassword(server.password);
        db.setDatabaseName(QStringLiteral("postgres"));
        failure = db.open() ? build(db) : db.lastError().text();
        db.close();
    }
    // Has to come after the block above: Qt expects no QSqlDatabase object to hold the connection
    // when its name is removed.
    QSqlDatabase::removeDatabase(kMaintenance);
    return failure;
}

} // namespace bench
