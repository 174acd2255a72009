// Databases made by older builds reach this build's schema through scripts/db-build, the command
// the run command and the test clusters build their databases with: the same schema as a new
// database, the same rows, the Spanish collation, and nothing more on a second run.

#include "support/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <functional>
#include <map>

namespace {

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome run(const QString &program, const QStringList &arguments, const QString &input = {})
{
    const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGHOST"), server.host);
    environment.insert(QStringLiteral("PGPORT"), QString::number(server.port));
    environment.insert(QStringLiteral("PGUSER"), server.user);
    environment.insert(QStringLiteral("PGPASSWORD"), server.password);
    environment.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c client_min_messages=warning"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.write(input.toUtf8());
    process.closeWriteChannel();
    Outcome outcome;
    if (process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit)
        outcome.exitCode = process.exitCode();
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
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

} // namespace
