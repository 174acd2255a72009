// Databases made by older builds reach this build's schema through scripts/db-build, the command
// the run command and the test clusters build their databases with: the same schema as a new
// database, the same rows, the Spanish collation, and nothing more on a second run.

#include "support/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>
#include <map>

#include "runtime/sql/sqlconnection.h"

namespace {

struct Outcome
{
    int exitCode = -1;   // also when it had not ended in the time given, and was killed
    QString out;
    QString err;
};

// Starts a program with the server administrator's connection variables, as scripts/pg sets them.
void start(QProcess &process, const QString &program, const QStringList &arguments)
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGHOST"), server.host);
    environment.insert(QStringLiteral("PGPORT"), QString::number(server.port));
    environment.insert(QStringLiteral("PGUSER"), server.user);
    environment.insert(QStringLiteral("PGPASSWORD"), server.password);
    environment.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c client_min_messages=warning"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
}

// What a started program said once it ended, within `msecs` (-1: however long it takes).
Outcome finish(QProcess &process, int msecs = -1)
{
    Outcome outcome;
    if (process.waitForFinished(msecs) && process.exitStatus() == QProcess::NormalExit)
        outcome.exitCode = process.exitCode();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(-1);
    }
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

Outcome run(const QString &program, const QStringList &arguments, const QString &input = {})
{
    QProcess process;
    start(process, program, arguments);
    process.write(input.toUtf8());
    process.closeWriteChannel();
    return finish(process);
}

QString source(const QString &relative)
{
    return QStringLiteral(INTL_SOURCE_DIR "/") + relative;
}

// The unaligned output of a psql script run on a database; fails the test on an error.
QString psql(const QString &database, const QString &script)
{
    const Outcome o = run(QStringLiteral("psql"), {QStringLiteral("-XqAt"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                                                   QStringLiteral("-d"), database},
                          script);
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    return o.out;
}

// The files of a folder applied as they stand, in name order, as builds before the steps did.
void applyFiles(const QString &database, const QString &folder)
{
    const QDir dir(source(folder));
    for (const QString &file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        psql(database, QStringLiteral("\\i '%1'\n").arg(dir.filePath(file)));
}

// What scripts/db-build said, building or upgrading the database; fails the test on an error.
Outcome buildSaying(const QString &database, const QStringList &folders)
{
    // the folders from the source tree, wherever the test runs from (ctest runs it in the build tree)
    QStringList arguments{database};
    for (const QString &folder : folders)
        arguments << source(folder);
    const Outcome o = run(source(QStringLiteral("scripts/db-build")), arguments);
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    return o;
}

bool build(const QString &database, const QStringList &folders)
{
    return buildSaying(database, folders).exitCode == 0;
}

void drop(const QString &database)
{
    psql(QStringLiteral("postgres"), QStringLiteral("drop database if exists \"%1\" with (force)").arg(database));
}

QString schemaOf(const QString &database)
{
    const Outcome o = run(QStringLiteral("pg_dump"), {QStringLiteral("--schema-only"), QStringLiteral("--restrict-key=same"), database});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    return o.out;
}

// Every table's row count and a digest of its rows, but the step record's, which names when
// each step ran. Generated columns are left out: the database computes them from the rest (a
// customer's name letters as the collation lower-cases them, which the upgrade may change), and a
// step may add one.
QString rowsOf(const QString &database)
{
    return psql(database, QStringLiteral(
        "select format('select %L, count(*), md5(coalesce(string_agg(t::text, E''\\n'' order by t::text collate \"C\"), ''''))"
        " from (select %s from %I.%I) t', schemaname || '.' || tablename,"
        " (select string_agg(quote_ident(attname), ', ' order by attnum) from pg_attribute"
        "   where attrelid = format('%I.%I', schemaname, tablename)::regclass and attnum > 0 and not attisdropped"
        "     and attgenerated = ''),"
        " schemaname, tablename)"
        "  from pg_tables where schemaname not in ('pg_catalog', 'information_schema') and tablename <> 'esquema_pasos'"
        " order by 1 \\gexec\n"));
}

// What a database is besides its schema and rows: its collation, its own settings and its steps.
QString settingsOf(const QString &database, bool withTimes)
{
    return psql(QStringLiteral("postgres"), QStringLiteral(
        "select datlocprovider, daticulocale, (select setconfig from pg_db_role_setting where setdatabase = d.oid and setrole = 0)"
        "  from pg_database d where datname = '%1';\n").arg(database))
        + psql(database, QStringLiteral("select paso, archivo%1 from public.esquema_pasos order by paso;\n")
                             .arg(withTimes ? QStringLiteral(", aplicado") : QString()));
}

// A session of the program at an office: a clerk's login (the office staff's rights) with the
// program's own session settings, a lock waited for rt::kLockWaitSeconds at most.
class ClerkSession
{
public:
    ClerkSession(const QString &connection, const QString &database) : m_connection(connection)
    {
        const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setUserName(server.staffUser);
        db.setPassword(server.loginPassword);
        db.setDatabaseName(database);
        if (db.open())
            run(rt::sessionSettings());
        else
            m_error = db.lastError().text();
    }
    ~ClerkSession()
    {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
    ClerkSession(const ClerkSession &) = delete;
    ClerkSession &operator=(const ClerkSession &) = delete;

    // Runs a statement: the rows it read or changed, or -1 with the server's message in error().
    int run(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        if (!query.exec(sql)) {
            m_error = query.lastError().text();
            return -1;
        }
        return query.isSelect() ? query.size() : query.numRowsAffected();
    }
    QString error() const { return m_error; }

private:
    QString m_connection;
    QString m_error;
};

QString scratchName(const QString &label)
{
    return QStringLiteral("upgrade_%1_%2").arg(label).arg(QCoreApplication::applicationPid());
}

class SchemaUpgrade : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!intl::test::PgServer::fromEnvironment().available())
            GTEST_SKIP() << "no database server";
    }

    // Schema and settings of a database new from this build, made once per schema folder.
    static const std::pair<QString, QString> &fresh(const QString &schema)
    {
        static std::map<QString, std::pair<QString, QString>> made;
        const auto found = made.find(schema);
        if (found != made.end())
            return found->second;
        const QString name = scratchName(QStringLiteral("fresh"));
        drop(name);
        build(name, {schema});
        std::pair<QString, QString> &entry = made[schema];
        entry = {schemaOf(name), settingsOf(name, false)};
        drop(name);
        return entry;
    }
};

TEST_F(SchemaUpgrade, AnOlderDatabaseGetsTheNewSchemaKeepsItsRowsAndASecondRunChangesNothing)
{
    const auto madeBeforeTheSteps = [](const QString &schema, const QStringList &more) {
        return [schema, more](const QString &name) {
            // as older builds made it: the server's default collation, the files as they were
            psql(QStringLiteral("postgres"), QStringLiteral("create database \"%1\"").arg(name));
            applyFiles(name, schema);
            for (const QString &folder : more)
                applyFiles(name, folder);
        };
    };
    const struct
    {
        const char *label;
        QString schema;
        std::function<void(const QString &)> make;
        // a copy into the new collation stopped after the old database gave up its name
        bool copyCutShort = false;
    } cases[] = {
        {"main, before the steps", QStringLiteral("db/main"),
         madeBeforeTheSteps(QStringLiteral("db/main"), {QStringLiteral("tests/db/fixtures"), QStringLiteral("db/demo/main")})},
        {"back office, before the steps", QStringLiteral("db/backoffice"),
         madeBeforeTheSteps(QStringLiteral("db/backoffice"), {QStringLiteral("db/demo/backoffice")})},
        {"main, before the steps, its copy cut short", QStringLiteral("db/main"),
         madeBeforeTheSteps(QStringLiteral("db/main"), {QStringLiteral("tests/db/fixtures"), QStringLiteral("db/demo/main")}), true},
        {"main, its steps not yet applied",
         QStringLiteral("db/main"),
         [](const QString &name) {
             build(name, {QStringLiteral("db/main"), QStringLiteral("db/demo/main")});
             applyFiles(name, QStringLiteral("tests/db/fixtures"));
             psql(name, QStringLiteral("delete from public.esquema_pasos"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const auto &[freshSchema, freshSettings] = fresh(c.schema);
        const QString name = scratchName(QStringLiteral("older"));
        drop(name);
        drop(name + QStringLiteral("_anterior"));
        c.make(name);
        const QString rows = rowsOf(name);
        ASSERT_TRUE(rows.contains(QLatin1Char('|'))) << "the older database has tables";
        if (c.copyCutShort)
            psql(QStringLiteral("postgres"), QStringLiteral("alter database \"%1\" rename to \"%1_anterior\"").arg(name));

        ASSERT_TRUE(build(name, {c.schema}));
        EXPECT_EQ(psql(QStringLiteral("postgres"),
                       QStringLiteral("select count(*) from pg_database where datname in ('%1_anterior', '%1_copia')").arg(name))
                      .trimmed(),
                  QStringLiteral("0"))
            << "no copy left behind";
        EXPECT_EQ(schemaOf(name), freshSchema);
        EXPECT_EQ(settingsOf(name, false), freshSettings);
        EXPECT_EQ(rowsOf(name), rows);

        const QString upgraded = schemaOf(name);
        const QString steps = settingsOf(name, true);
        ASSERT_TRUE(build(name, {c.schema}));
        EXPECT_EQ(schemaOf(name), upgraded);
        EXPECT_EQ(settingsOf(name, true), steps);
        EXPECT_EQ(rowsOf(name), rows);
        drop(name);
    }
}

// An office's database one step behind the program: the command that brings it up names the step
// it applies, and no step once the database is up to date (nor those a new database records).
TEST_F(SchemaUpgrade, TheStepsAppliedAreNamedAndNoneOnceUpToDate)
{
    const QStringList steps =
        QDir(source(QStringLiteral("db/main/upgrades"))).entryList({QStringLiteral("[0-9]*.sql")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(steps.isEmpty());
    const QString last = steps.last();
    const QStringList folders = {QStringLiteral("db/main"), QStringLiteral("db/rights/main")};
    const QString name = scratchName(QStringLiteral("behind"));
    drop(name);
    EXPECT_EQ(buildSaying(name, folders).out, QString());

    psql(name, QStringLiteral("delete from public.esquema_pasos where archivo = '%1';\n").arg(last));
    EXPECT_EQ(buildSaying(name, folders).out, QStringLiteral("paso %1 aplicado\n").arg(last));
    EXPECT_EQ(psql(name, QStringLiteral("select count(*) from public.esquema_pasos;\n")).trimmed(),
              QString::number(steps.size()));
    EXPECT_EQ(buildSaying(name, folders).out, QString());
    drop(name);
}

// A database whose localities were not yet tied to their cities may hold localities of a city no
// longer on file: the upgrade deletes them rather than stop, keeps every other locality, and then
// has the key a new database has.
TEST_F(SchemaUpgrade, LocalitiesOfACityNoLongerOnFileDoNotStopTheUpgrade)
{
    const auto &[freshSchema, freshSettings] = fresh(QStringLiteral("db/main"));
    const QString name = scratchName(QStringLiteral("localities"));
    drop(name);
    ASSERT_TRUE(build(name, {QStringLiteral("db/main")}));
    psql(name, QStringLiteral(
                   "alter table localidades_int drop constraint localidades_int_ciudad_fkey;\n"
                   "delete from public.esquema_pasos where archivo like '007%';\n"
                   "insert into paises values ('Q01', 'Quimeria');\n"
                   "insert into ciudades_int values ('Q01', 1, 'Beta');\n"
                   "insert into localidades_int values ('Q01', 1, 1, 'Centro'), ('Q01', 2, 1, 'De una ciudad borrada'), "
                   "('Q02', 1, 1, 'De un pais borrado');\n"));

    ASSERT_TRUE(build(name, {QStringLiteral("db/main")}));
    EXPECT_EQ(psql(name, QStringLiteral("select string_agg(descripcion, ',') from localidades_int;\n")).trimmed(),
              QStringLiteral("Centro"));
    EXPECT_EQ(schemaOf(name), freshSchema);
    EXPECT_EQ(settingsOf(name, false), freshSettings);
    drop(name);
}

// A clerk's customer list left open (its rows read a screen at a time, in a read-only transaction
// of its own) holds the customers' table against a step that drops one of its indexes. The update
// neither waits for that clerk nor keeps the other clerks waiting past their own time-out: it gives
// the step up within seconds, leaves it undone, says in one line why and what to do, and applies
// it on the next run, once the list is closed.
TEST_F(SchemaUpgrade, AStepAnOpenCustomerListHoldsIsLeftForTheNextRunAndNoClerkWaitsForIt)
{
    const QString step = QStringLiteral("017_clientes_lectura_costeada_en_la_muestra.sql");
    ASSERT_TRUE(QFile::exists(source(QStringLiteral("db/main/upgrades/") + step)));
    intl::test::ScratchDatabase office(QStringLiteral("intl_demo_template"));
    ASSERT_TRUE(office.isValid()) << office.error().toStdString();
    // the database one step behind: the index that step drops, as the step before it made it
    office.exec(QStringLiteral("CREATE INDEX clientes_muestra_del_listado ON clientes (descripcion, clientes, "
                               "lower(descripcion)) WHERE (hash_numeric(clientes) & 15) = 0"));
    office.exec(QStringLiteral("delete from public.esquema_pasos where archivo = ?"), {step});
    const auto stepDone = [&office, &step] {
        return office.scalar(QStringLiteral("select exists (select from public.esquema_pasos where archivo = ?)"), {step})
            .toBool();
    };
    const auto indexDropped = [&office] {
        return office.scalar(QStringLiteral("select to_regclass('public.clientes_muestra_del_listado') is null")).toBool();
    };
    const QStringList folders = {office.name(), source(QStringLiteral("db/main")), source(QStringLiteral("db/rights/main"))};

    ClerkSession list(QStringLiteral("clerk_list"), office.name());
    ASSERT_EQ(list.run(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY")), 0) << list.error().toStdString();
    list.run(QStringLiteral("DECLARE lista CURSOR FOR SELECT clientes, descripcion FROM clientes ORDER BY descripcion"));
    ASSERT_EQ(list.run(QStringLiteral("FETCH 16 FROM lista")), 16) << list.error().toStdString();
    ASSERT_GT(office.scalar(QStringLiteral("select count(*) from clientes")).toInt(), 16) << "rows left in the list";

    QProcess update;
    start(update, source(QStringLiteral("scripts/db-build")), folders);
    // until the update is queued for the table behind the list (or has ended without)
    const auto updateWaits = [&office] {
        return office.scalar(QStringLiteral("select exists (select from pg_locks where not granted and database = "
                                            "(select oid from pg_database where datname = current_database()) "
                                            "and relation = 'public.clientes'::regclass)"))
            .toBool();
    };
    const QDeadlineTimer deadline(30000);
    bool waits = false;
    while (!(waits = updateWaits()) && update.state() != QProcess::NotRunning && !deadline.hasExpired())
        update.waitForFinished(10);
    ASSERT_TRUE(waits) << "the update never waited for the customers' table: " << finish(update).err.toStdString();

    // the other clerks read and write the customers all the while the update tries, its waits
    // and its pauses alike, each within their own time-out
    ClerkSession other(QStringLiteral("clerk_other"), office.name());
    int rounds = 0;
    do {
        ASSERT_EQ(other.run(QStringLiteral("SELECT clientes, descripcion FROM clientes WHERE clientes = "
                                           "(SELECT min(clientes) FROM clientes)")),
                  1)
            << other.error().toStdString();
        ASSERT_EQ(other.run(QStringLiteral("UPDATE clientes SET descripcion = descripcion WHERE clientes = "
                                           "(SELECT min(clientes) FROM clientes)")),
                  1)
            << other.error().toStdString();
        ++rounds;
    } while (update.state() != QProcess::NotRunning && !deadline.hasExpired());
    EXPECT_GE(rounds, 1);

    const Outcome refused = finish(update, 20000);
    EXPECT_EQ(refused.exitCode, 1) << refused.err.toStdString();
    EXPECT_EQ(refused.out, QString());
    EXPECT_EQ(refused.err, QStringLiteral("No se aplicó el paso %1: la base de datos %2 está en uso por el programa. Cierre "
                                          "el programa en todos los puestos y ejecute de nuevo la misma orden.\n")
                               .arg(step, office.name()));
    EXPECT_FALSE(stepDone());
    EXPECT_FALSE(indexDropped());

    // the clerk closes the list: the same command applies the step
    list.run(QStringLiteral("COMMIT"));
    EXPECT_EQ(buildSaying(office.name(), {QStringLiteral("db/main"), QStringLiteral("db/rights/main")}).out,
              QStringLiteral("paso %1 aplicado\n").arg(step));
    EXPECT_TRUE(stepDone());
    EXPECT_TRUE(indexDropped());
}

// A step that fails for any reason but a lock is shown as the server gave it, tried once, and left
// undone. (A database with its record of steps is given its steps alone, not the schema's files.)
TEST_F(SchemaUpgrade, AStepThatFailsOtherwiseIsShownAsTheServerSaidAndTriedOnce)
{
    intl::test::ScratchDatabase office(QStringLiteral("intl_template"));
    ASSERT_TRUE(office.isValid()) << office.error().toStdString();
    office.exec(QStringLiteral("create sequence public.intentos"));
    QTemporaryDir schema;
    QDir(schema.path()).mkdir(QStringLiteral("upgrades"));
    const QString failing = schema.filePath(QStringLiteral("upgrades/900_falla.sql"));
    for (const auto &[file, text] : {std::pair{schema.filePath(QStringLiteral("00_esquema.sql")), QByteArray("select 1;\n")},
                                     std::pair{failing, QByteArray("select nextval('public.intentos');\nselect 1 / 0;\n")}}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }

    const Outcome failed = run(source(QStringLiteral("scripts/db-build")), {office.name(), schema.path()});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.out, QString());
    EXPECT_TRUE(failed.err.contains(QLatin1String("division by zero"))) << failed.err.toStdString();
    EXPECT_TRUE(failed.err.endsWith(QStringLiteral("Error al aplicar %1 a %2\n").arg(failing, office.name())))
        << failed.err.toStdString();
    EXPECT_EQ(office.scalar(QStringLiteral("select last_value * is_called::int from public.intentos")).toInt(), 1);
    EXPECT_EQ(office.scalar(QStringLiteral("select count(*) from public.esquema_pasos where paso = 900")).toInt(), 0);
}

} // namespace
