/*
 * Checks scratch databases made from templates: the keys and fixed rows of the main schema, the
 * demo data against the statements that price a waybill, and the back-office procedures through
 * the calls their users send. A fixture opens the database for its suite, and the tests query it
 * through rowsOf or scalar on the admin connection, while the procedure calls go over a second,
 * ODBC connection. The reapply tests take a fingerprint of a schema, run its files again and
 * compare the two. Expected values are written out by hand, so a deliberate change to the schema
 * or the demo data has to be made here too.
 */
#include "support/database.h"

#include <map>
#include <utility>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using intl::test::DatabaseSuite;
using intl::test::ScratchDatabase;

namespace {

using Rows = QList<QVariantList>;

// Every row of a query, each as its column values; fails the test when the query fails.
Rows rowsOf(ScratchDatabase &db, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q(db.admin());
    // Each ? takes the next value of binds, so the list must follow the order of the placeholders
    // in the statement. Table names and whole conditions cannot be bound; callers put those into
    // the text with arg() beforehand.
    q.prepare(sql);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    Rows rows;
    // A failed query is recorded without stopping the test, and the caller gets an empty list.
    // That is why the tests assert the size of a result before they index into it.
    if (!q.exec()) {
        ADD_FAILURE() << "SQL failed: " << sql.toStdString() << "\n" << q.lastError().text().toStdString();
        return rows;
    }
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        rows << row;
    }
    return rows;
}

// Quotes one identifier by the driver's own rules, for names that go into the statement text
// because they cannot be bound. Schema and table are passed separately and joined with a dot
// outside the quotes, as in "public"."guias"; a name with capitals or spaces then still reaches
// its own table.
QString quoted(ScratchDatabase &db, const QString &identifier)
{
    return db.admin().driver()->escapeIdentifier(identifier, QSqlDriver::TableName);
}

// What applying a schema file could change in one schema: the columns of its tables, its
// indexes, its routines, and every table's rows.
std::map<QString, QString> fingerprint(ScratchDatabase &db, const QString &schema)
{
    // The key is a label plus the object's name, so a table and an index of the same name stay
    // apart, and a failed comparison can say which object it concerns.
    std::map<QString, QString> parts;
    // Runs a query that takes the schema as its one bind and returns two columns: the object's
    // name, which completes the key, and the text to compare.
    const auto collect = [&](const QString &label, const QString &sql) {
        for (const QVariantList &row : rowsOf(db, sql, {schema}))
            parts[label + row[0].toString()] = row[1].toString();
    };
    // One line of text per table. The aggregate is ordered by column position because without an
    // order the server may join the columns differently on each run, and equal schemas would seem
    // to differ. concat_ws leaves out nulls, so a text column simply has no numeric precision in
    // its part.
    collect(QStringLiteral("columns of "),
            QStringLiteral("select table_name, string_agg(concat_ws(' ', column_name, data_type, character_maximum_length,"
                           " numeric_precision, numeric_scale, is_nullable, column_default), ', ' order by ordinal_position)"
                           " from information_schema.columns where table_schema = ? group by table_name"));
    // Primary key and unique constraints show up here as well, through the indexes that back them.
    collect(QStringLiteral("index "), QStringLiteral("select indexname, indexdef from pg_indexes where schemaname = ?"));
    // pg_get_functiondef returns the whole definition, body included, so one altered line in a
    // routine counts as a change. It raises an error for aggregate functions, so an aggregate
    // added to the schema would make this query fail.
    collect(QStringLiteral("routine "),
            QStringLiteral("select p.proname, pg_get_functiondef(p.oid) from pg_proc p"
                           " join pg_namespace n on n.oid = p.pronamespace where n.nspname = ?"));

    for (const QVariantList &row : rowsOf(db, QStringLiteral("select tablename from pg_tables where schemaname = ?"), {schema})) {
        const QString table = quoted(db, schema) + QLatin1Char('.') + quoted(db, row[0].toString());
        // The rows are reduced to their number and a hash of their texts. Sorting the texts first
        // matters because an update can move a row in storage without altering it, and that must
        // not count as a change. string_agg gives null for an empty table; coalesce turns that
        // into the empty text, so the table still gets a part, with a count of 0.
        const Rows content = rowsOf(db, QStringLiteral("select count(*), md5(coalesce(string_agg(t::text, E'\\n' order by t::text), ''))"
                                                       " from %1 t").arg(table));
        if (!content.isEmpty())
            parts[QStringLiteral("rows of ") + table] = content[0][0].toString() + QLatin1Char(' ') + content[0][1].toString();
    }
    return parts;
}

// Applies every .sql file of a db/ folder, in name order, through the admin connection.
void applySchemaFolder(ScratchDatabase &db, const QString &folder)
{
    // The source directory is a string macro joined to the slash at compile time, so the files are
    // found whatever directory the tests are started from.
    const QDir dir(QStringLiteral(INTL_SOURCE_DIR "/") + folder);
    const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    // A misspelled folder would yield no files, and a reapply that runs nothing changes nothing
    // and would pass. The assertion leaves only this function, though; the caller carries on with
    // its comparison after the failure is recorded.
    ASSERT_FALSE(files.isEmpty()) << folder.toStdString();
    // The files' "already exists, skipping" notices would only clutter the output.
    QSqlQuery(db.admin()).exec(QStringLiteral("set client_min_messages = warning"));
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        // A file that fails is recorded with its name and the loop goes on, so one run reports the
        // errors of the remaining files too.
        QSqlQuery q(db.admin());
        // Without binds the driver sends the text as it stands, several statements included.
        EXPECT_TRUE(q.exec(QString::fromUtf8(file.readAll()))) << name.toStdString() << ": " << q.lastError().text().toStdString();
    }
}

// Compares the schema before and after its files run a second time. Callers make their own changes
// to the data first, so that these belong to the state that has to survive.
void expectReapplyingChangesNothing(ScratchDatabase &db, const QString &folder, const QString &schema)
{
    const auto before = fingerprint(db, schema);
    // An empty fingerprint, as a wrong schema name would give, equals another empty one and would
    // prove nothing.
    ASSERT_FALSE(before.empty());
    applySchemaFolder(db, folder);
    const auto after = fingerprint(db, schema);
    // This pass finds what disappeared or changed. A missing part ends the function, since found
    // could not be read after that; a changed one is only recorded, so several changes show up in
    // one run.
    for (const auto &[part, value] : before) {
        const auto found = after.find(part);
        ASSERT_NE(found, after.end()) << "gone after reapplying: " << part.toStdString();
        EXPECT_EQ(found->second, value) << "changed by reapplying: " << part.toStdString();
    }
    // Parts that exist only afterwards cannot be met in the first pass, which walks the old keys,
    // so the new keys are walked as well. An index created under a second name would appear here.
    for (const auto &[part, value] : after)
        EXPECT_TRUE(before.count(part)) << "added by reapplying: " << part.toStdString();
}

} // namespace

// The bare main schema.
class MainSchema : public DatabaseSuite {};

// Compares the key columns PostgreSQL has on record with the list below, table by table. The list
// decides what is checked: a table added to the schema is covered once it has a line here, and a
// key that is changed on purpose must be changed here too.
TEST_F(MainSchema, EveryTableHasItsPrimaryKey)
{
    // The update keys the windows write by; column order is not part of a key's meaning.
    const std::pair<const char *, QStringList> expected[] = {
        {"versiones", {"item"}},
        {"dummy", {"id"}},
        {"usuarios", {"usuario"}},
        {"ravo_param", {"cod"}},
        {"guias_internacionales", {"guia"}},
        {"guias_detalles", {"item"}},
        {"guias", {"guia"}},
        {"zonas_exportacion", {"zona"}},
        {"destinos_pais_exportacion", {"pais", "zona"}},
        {"destinos_ciudad_exportacion", {"pais", "ciudad", "zona"}},
        {"tarifas_exportacion", {"zona", "tipo", "peso"}},
        {"excedentes_exportacion", {"zona", "tipo"}},
        {"zonas_importacion", {"zona"}},
        {"origen_pais_importacion", {"zona", "pais"}},
        {"origen_ciudad_importacion", {"zona", "pais", "ciudad"}},
        {"tarifas_importacion", {"zona", "peso"}},
        {"fuel_int", {"fuel"}},
        {"seguros_int", {"seguro"}},
        {"tipo_envio_int", {"tipo"}},
        {"monedas", {"moneda"}},
        {"paises", {"pais"}},
        {"ciudades_int", {"pais", "ciudad"}},
        {"localidades_int", {"pais", "ciudad", "localidad"}},
        {"zonas_int", {"zona"}},
        {"paises_x_zonas", {"pais", "zona"}},
        {"ciudades_x_zonas", {"zona", "pais", "ciudad"}},
        {"tarifario_x_zona", {"zona", "tipo"}},
        {"departamentos", {"departamento"}},
        {"ciudades", {"departamento", "ciudad"}},
        {"zonas", {"zona"}},
        {"clientes", {"clientes"}},
        {"contactos", {"clientes", "contacto"}},
        {"destinatarios_int", {"destinatario"}},
        {"agentes_int", {"agente"}},
        {"zonas_x_agentes", {"agente", "zona"}},
        {"funcionarios", {"funcionario"}},
    };
    for (const auto &[table, keyColumns] : expected) {
        SCOPED_TRACE(table);
        // to_regclass gives null for a table that does not exist, instead of an error. The query
        // then returns no rows, and the comparison below fails with an empty key under that
        // table's name.
        const Rows key = rowsOf(database(),
                                QStringLiteral("select a.attname from pg_index i"
                                               " join pg_attribute a on a.attrelid = i.indrelid and a.attnum = any (i.indkey)"
                                               " where i.indisprimary and i.indrelid = to_regclass('public.' || ?)"
                                               " order by a.attname"),
                                {QString::fromLatin1(table)});
        QStringList actual;
        for (const QVariantList &row : key)
            actual << row[0].toString();
        QStringList wanted = keyColumns;
        // The query returns the columns by name, so the expected ones are sorted the same way:
        // {"zona", "tipo", "peso"} becomes peso, tipo, zona. Without this, keys listed in their
        // natural order would fail although they hold the same columns.
        wanted.sort();
        EXPECT_EQ(actual, wanted) << "primary key of " << table;
    }
}

// Counts the row, tries to add another in two ways and counts again, so that both the refusal and
// its effect are seen.
TEST_F(MainSchema, DummyHoldsExactlyOneRow)
{
    EXPECT_EQ(database().scalar(QStringLiteral("select count(*) from dummy")).toInt(), 1);
    // The server-value selects rely on one row: a second one must be refused.
    QSqlQuery second(database().admin());
    // Here the refusal is the pass: exec must return false. One insert names its id and the other
    // leaves it to the column's default, as a guard against only one of them would leave the other
    // way open.
    EXPECT_FALSE(second.exec(QStringLiteral("insert into dummy (id) values (2)")));
    EXPECT_FALSE(second.exec(QStringLiteral("insert into dummy default values")));
    EXPECT_EQ(database().scalar(QStringLiteral("select count(*) from dummy")).toInt(), 1);
}

TEST_F(MainSchema, VersionesPublishesTheRunningBuild)
{
    // The version check hands over to the updater when this differs from the running build.
    const Rows published = rowsOf(database(), QStringLiteral("select build from versiones where producto = ?"),
                                  {QStringLiteral("zemlar")});
    // Stops the test when the product has no row or several, since the next line reads the first
    // one.
    ASSERT_EQ(published.size(), 1);
    EXPECT_EQ(published[0][0].toLongLong(), 3011);
}

// The main schema with the demo data: data the schema files must leave alone when reapplied.
class MainDemoDatabase : public DatabaseSuite
{
protected:
    // GoogleTest calls this through the fixture class, so it takes the place of the function
    // inherited from DatabaseSuite and the suite gets the template with the demo data.
    static void SetUpTestSuite() { openDatabase(QStringLiteral("intl_demo_template")); }
};

// The updates come before the first fingerprint, so they are part of what must survive. Build 3012
// differs from the 3011 that the bare schema publishes: a file that wrote its own value again
// would alter the hash of versiones and be reported.
TEST_F(MainDemoDatabase, ReapplyingTheSchemaChangesNothing)
{
    // Rows the program itself would have changed: the files must not put them back.
    database().exec(QStringLiteral("update versiones set build = 3012 where producto = 'zemlar'"));
    database().exec(QStringLiteral("update ravo_param set servidor = 'ravo.example', puerto = '6543' where cod = 1"));
    expectReapplyingChangesNothing(database(), QStringLiteral("db/main"), QStringLiteral("public"));
}

TEST_F(MainDemoDatabase, DemoLoginIsAFullUser)
{
    EXPECT_EQ(database().scalar(QStringLiteral("select tipo from usuarios where usuario = ?"), {QStringLiteral("demo")}).toString(),
              QStringLiteral("A"));
}

// Takes today's date through both surcharge tables. between includes both ends, so a period that
// starts on the very day the previous one ends would give two rows on that day and fail, just as a
// gap between periods gives none.
TEST_F(MainDemoDatabase, SurchargePeriodsCoverToday)
{
    // The statements with which a new waybill takes its percentages.
    for (const char *table : {"fuel_int", "seguros_int"}) {
        SCOPED_TRACE(table);
        const Rows covering = rowsOf(database(),
                                     QStringLiteral("select coalesce(valor, 0) from %1 where ? between desde and hasta")
                                         .arg(QString::fromLatin1(table)),
                                     {QDate::currentDate()});
        ASSERT_EQ(covering.size(), 1) << "exactly one period holds today";
        // A period without a value is read as 0 by the coalesce above, so this also catches a null
        // percentage.
        EXPECT_GT(covering[0][0].toDouble(), 0);
    }
}

// Follows one waybill per case through the steps of pricing: chargeable weight, zone, tariff row
// and surcharges. It checks that each look-up finds its row and a positive value, not that the
// parts add up to the stored total; the next test does that sum for one waybill.
TEST_F(MainDemoDatabase, DemoWaybillLookUpsFindTheirRows)
{
    // One demo waybill of each kind, looked up with the statements the charge computation runs.
    struct Case
    {
        const char *kind;
        // SQL text placed behind "where" to pick the waybill. The condition on 20 compares the
        // greater of real and volumetric weight, the same figure from which the chargeable weight
        // is taken.
        const char *where;
        // Chooses the origin tables and the import tariff instead of the destination tables and
        // the export tariff.
        bool isImport;
    };
    // The cases differ in the branch they take below. Type 1 is priced without a weight, other
    // exports by weight and type, and imports by weight alone. The two city cases are about the
    // zone: one place has a zone of its own, and the other carries the code 999999999 in place of
    // a listed city.
    const Case cases[] = {
        {"export of documents", "tipo_servicio = 'E' and tipo = 1", false},
        {"export of a package", "tipo_servicio = 'E' and tipo = 2 and greatest(peso, coalesce(m_peso_volumetrico, 0)) <= 20", false},
        {"export to a city with its own zone", "tipo_servicio in ('E', 'D') and pais = '840' and ciudad = 1", false},
        {"export to a city typed by name", "tipo_servicio = 'E' and ciudad = 999999999", false},
        {"import of samples", "tipo_servicio = 'I' and tipo = 3 and greatest(peso, coalesce(m_peso_volumetrico, 0)) <= 20", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // The greater of the two weights is rounded up to the next half kilogram by doubling,
        // rounding up and halving: 13.404 becomes 26.808, then 27, then 13.5. A missing volumetric
        // weight counts as 0, so the real weight wins. Ordering by guia makes each run pick the
        // same waybill for a case.
        const Rows found = rowsOf(database(),
                                  QStringLiteral("select pais, ciudad, tipo, ceil(greatest(peso, coalesce(m_peso_volumetrico, 0)) * 2) / 2,"
                                                 " fec_rec, total from guias_internacionales where %1 order by guia limit 1")
                                      .arg(QString::fromLatin1(c.where)));
        // An assertion inside the loop ends the whole test, so the cases after a missing waybill
        // are not tried.
        ASSERT_EQ(found.size(), 1) << "the demo data has such a waybill";
        // The positions follow the select list above; a column inserted there shifts these
        // indexes. peso is the rounded weight from here on, not the one stored with the waybill.
        const QVariant pais = found[0][0], ciudad = found[0][1], tipo = found[0][2], peso = found[0][3], fecha = found[0][4];
        EXPECT_GT(found[0][5].toDouble(), 0) << "stored total";

        // The city statement takes the city first and then the country, and the binds below keep
        // that order. The country statement accepts only rows with todas = 'S'.
        const QString zoneByCity = c.isImport ? QStringLiteral("select zona from origen_ciudad_importacion where ciudad = ? and pais = ?")
                                              : QStringLiteral("select zona from destinos_ciudad_exportacion where ciudad = ? and pais = ?");
        const QString zoneByCountry = c.isImport ? QStringLiteral("select zona from origen_pais_importacion where pais = ? and todas = 'S'")
                                                 : QStringLiteral("select zona from destinos_pais_exportacion where pais = ? and todas = 'S'");
        // The city is asked first and the country only when the city has no row. The other way
        // round, a city with its own zone would be given the zone of its country.
        Rows zone = rowsOf(database(), zoneByCity, {ciudad, pais});
        if (zone.isEmpty())
            zone = rowsOf(database(), zoneByCountry, {pais});
        ASSERT_EQ(zone.size(), 1) << "one zone for the place";
        const QVariant zona = zone[0][0];
        EXPECT_GT(zona.toInt(), 0);

        // Documents match on zone and type alone, because they have one flat price per zone. The
        // weighed look-ups compare the weight for equality, which works because it was rounded to
        // the half-kilogram steps of the tariff: 13.404 itself would find no row, 13.5 does.
        const Rows price = c.isImport
            ? rowsOf(database(), QStringLiteral("select precio from tarifas_importacion where zona = ? and peso = ?"), {zona, peso})
            : tipo.toInt() == 1
                ? rowsOf(database(), QStringLiteral("select precio from tarifas_exportacion where zona = ? and tipo = ?"), {zona, tipo})
                : rowsOf(database(), QStringLiteral("select precio from tarifas_exportacion where zona = ? and peso = ? and tipo = ?"),
                         {zona, peso, tipo});
        ASSERT_EQ(price.size(), 1) << "one tariff row for zone " << zona.toInt() << ", type " << tipo.toInt() << ", weight "
                                   << peso.toString().toStdString();
        EXPECT_GT(price[0][0].toDouble(), 0);

        // The surcharges are looked up for the day the waybill was received, so the periods have
        // to reach back over the age of the demo waybills and not only cover today.
        for (const char *period : {"fuel_int", "seguros_int"}) {
            const QVariant percentage = database().scalar(
                QStringLiteral("select coalesce(valor, 0) from %1 where ? between desde and hasta").arg(QString::fromLatin1(period)), {fecha});
            EXPECT_GT(percentage.toDouble(), 0) << period << " on the reception date";
        }
    }
}

// Reads the stored figures of one waybill and compares them with a calculation done by hand, so
// that an error shared by the program and its demo data would still show.
TEST_F(MainDemoDatabase, DemoWaybillTotalIsTheHandComputedCharge)
{
    // Waybill 7000000018, export of a package to Santa Cruz de la Sierra received 18 days ago:
    // real 13,404 kg beats volumetric 22 x 33 x 26 / 5000 = 3,775 kg and steps up to 13,5 kg;
    // Bolivia is export zone 1, whose package price at 13,5 kg is 28 + 26 x 4,50 = 145,00;
    // fuel 17 % of it is 24,65; no insurance or other charge.
    const Rows waybill = rowsOf(database(),
                                QStringLiteral("select fec_rec, m_peso_volumetrico::text, fuel_porc::text, fuel_total::text, seguroporc::text, total::text"
                                               " from guias_internacionales where guia = '7000000018'"));
    ASSERT_EQ(waybill.size(), 1);
    // the demo data is dated from the day its database was built: the day before today when the
    // run has crossed midnight since
    const QDate received = waybill[0][0].toDate();
    // Read once, so that both comparisons below use the same day.
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(received == today.addDays(-18) || received == today.addDays(-19))
        << received.toString(Qt::ISODate).toStdString();
    // The figures are read as text, which compares them exactly and with their decimals. The
    // volume 22 x 33 x 26 is 18876, and divided by 5000 it is 3.7752, stored as 3.775. The price
    // counts 26 half-kilogram steps from 0.5 up to 13.5.
    EXPECT_EQ(waybill[0][1].toString(), QStringLiteral("3.775"));
    EXPECT_EQ(waybill[0][2].toString(), QStringLiteral("17.00"));
    EXPECT_EQ(waybill[0][3].toString(), QStringLiteral("24.65"));
    // The insurance percentage is stored even though no insurance is charged. It takes no part in
    // the total, which is 145.00 + 24.65 = 169.65.
    EXPECT_EQ(waybill[0][4].toString(), QStringLiteral("1.75"));
    EXPECT_EQ(waybill[0][5].toString(), QStringLiteral("169.65"));
}

// Runs a table of rules against the demo data. A new rule needs only a name and a statement that
// counts the offending rows.
TEST_F(MainDemoDatabase, DemoDataIsConsistent)
{
    // Each query counts the rows that break one rule the windows and the pricing rely on.
    struct Rule
    {
        const char *rule;
        // A statement that returns a single number, 0 when the rule holds. Rules with several
        // parts add up their counts, so a failure gives the sum and not the part it came from. In
        // the first rule, 250 waybills of which 2 are too old give 2 + 1 = 3, the 1 standing for a
        // number outside 300 to 1000.
        const char *violations;
    };
    // Some statements need a second look. A tariff is complete when its row count is twice its top
    // weight and each weight is a multiple of 0.5: a top of 20 calls for 40 rows, and the primary
    // key keeps a weight from being there twice. The overlap rule joins on a smaller key, so a
    // period is not compared with itself and a pair counts once; sharing a single day is already
    // an overlap. The fuel rule compares two truth values with <>, which catches both a missing
    // charge and one too many.
    const Rule rules[] = {
        {"a few hundred waybills over the last six months",
         "select count(*) filter (where fec_rec not between current_date - 180 and current_date)"
         " + case when count(*) between 300 and 1000 then 0 else 1 end from guias_internacionales"},
        {"every waybill has a positive total", "select count(*) from guias_internacionales where coalesce(total, 0) <= 0"},
        {"a waybill's city is a city of its country, or the other city",
         "select count(*) from guias_internacionales g where ciudad <> 999999999"
         " and not exists (select 1 from ciudades_int c where c.pais = g.pais and c.ciudad = g.ciudad)"},
        {"a waybill names an existing customer, agent, staff member and shipment type",
         "select count(*) from guias_internacionales g"
         " where (g.clientes is not null and not exists (select 1 from clientes c where c.clientes = g.clientes))"
         " or not exists (select 1 from agentes_int a where a.agente = g.agente)"
         " or not exists (select 1 from funcionarios f where f.funcionario = g.funcionario)"
         " or not exists (select 1 from tipo_envio_int t where t.tipo = g.tipo)"},
        {"fuel is charged exactly on the services priced by tariff",
         "select count(*) from guias_internacionales where (tipo_servicio in ('E', 'D', 'I')) <> (fuel_total is not null)"},
        {"customers of both types, each with contacts",
         "select count(*) from (values ('C'), ('V')) t (tipo) where not exists"
         " (select 1 from clientes c join contactos k on k.clientes = c.clientes where c.tipo = t.tipo)"},
        {"a weight tariff has a row at every half kilogram up to its top weight",
         "select count(*) from (select zona, tipo from tarifas_exportacion where tipo <> 1 group by zona, tipo"
         " having count(*) <> max(peso) * 2 or bool_or(peso % 0.5 <> 0)) x"},
        {"an import tariff has a row at every half kilogram up to its top weight",
         "select count(*) from (select zona from tarifas_importacion group by zona"
         " having count(*) <> max(peso) * 2 or bool_or(peso % 0.5 <> 0)) x"},
        {"documents have one flat price per export zone",
         "select count(*) from zonas_exportacion z where (select count(*) from tarifas_exportacion t"
         " where t.zona = z.zona and t.tipo = 1) <> 1"},
        {"prices rise with the weight",
         "select count(*) from tarifas_exportacion a join tarifas_exportacion b"
         " on b.zona = a.zona and b.tipo = a.tipo and b.peso > a.peso and b.precio < a.precio"},
        {"every weight tariff of an export or import zone has an excess step",
         "select count(*) from (select zona, tipo from tarifas_exportacion where tipo <> 1"
         " union select zona, t.tipo from tarifas_importacion cross join tipo_envio_int t where t.tipo <> 1) w"
         " where not exists (select 1 from excedentes_exportacion e where e.zona = w.zona and e.tipo = w.tipo and e.frecuencia > 0)"},
        {"a place is in at most one zone of a direction",
         "select (select count(*) from (select pais from destinos_pais_exportacion where todas = 'S' group by pais having count(*) > 1) a)"
         " + (select count(*) from (select pais, ciudad from destinos_ciudad_exportacion group by pais, ciudad having count(*) > 1) b)"
         " + (select count(*) from (select pais from origen_pais_importacion where todas = 'S' group by pais having count(*) > 1) c)"
         " + (select count(*) from (select pais, ciudad from origen_ciudad_importacion group by pais, ciudad having count(*) > 1) d)"},
        {"surcharge periods do not overlap",
         "select (select count(*) from fuel_int a join fuel_int b on a.fuel < b.fuel and a.desde <= b.hasta and b.desde <= a.hasta)"
         " + (select count(*) from seguros_int a join seguros_int b on a.seguro < b.seguro and a.desde <= b.hasta and b.desde <= a.hasta)"},
        {"recipients live in a city of their country",
         "select count(*) from destinatarios_int d where not exists"
         " (select 1 from ciudades_int c where c.pais = d.pais and c.ciudad::text = d.ciudad)"},
        {"zones name existing countries, cities, agents and currencies",
         "select (select count(*) from paises_x_zonas x where not exists (select 1 from paises p where p.pais = x.pais))"
         " + (select count(*) from ciudades_x_zonas x where not exists"
         "     (select 1 from ciudades_int c where c.pais = x.pais and c.ciudad::text = x.ciudad))"
         " + (select count(*) from zonas_x_agentes x where not exists (select 1 from agentes_int a where a.agente = x.agente)"
         "     or not exists (select 1 from zonas_int z where z.zona = x.zona))"
         " + (select count(*) from zonas_int z where not exists (select 1 from monedas m where m.moneda = z.moneda))"},
    };
    for (const Rule &r : rules) {
        SCOPED_TRACE(r.rule);
        const QVariant violations = database().scalar(QString::fromLatin1(r.violations));
        // An invalid value converts to 0, so without this check a rule whose statement failed
        // would look as if it held.
        ASSERT_TRUE(violations.isValid());
        EXPECT_EQ(violations.toLongLong(), 0);
    }
}

// The back-office schema, called the way the courier system calls it: over ODBC, since the
// back office is an ODBC data source to the program.
class BackOfficeProcedures : public DatabaseSuite
{
protected:
    static void SetUpTestSuite() { openDatabase(QStringLiteral("ravo_demo_template")); }
    // The ODBC connection goes first, because PostgreSQL does not drop a database while another
    // session is connected to it. Passing false keeps database() from opening the connection just
    // to close it. The temporary object is gone by the end of its statement, as removeDatabase
    // requires that no copy is still in use.
    static void TearDownTestSuite()
    {
        QSqlDatabase::database(odbcConnectionName(), false).close();
        QSqlDatabase::removeDatabase(odbcConnectionName());
        closeDatabase();
    }

    // Kept in one place because odbc() and the teardown must agree on the name. A named connection
    // also leaves Qt's default connection alone.
    static QString odbcConnectionName() { return QStringLiteral("back_office_odbc"); }

    // Opens the connection on the first call and hands out the same one afterwards. A failed open
    // is not reported here: call() asserts isOpen() and shows the error. Because the name stays
    // registered, the next call finds it and database() tries to open it again.
    static QSqlDatabase odbc()
    {
        if (QSqlDatabase::contains(odbcConnectionName()))
            return QSqlDatabase::database(odbcConnectionName());
        const intl::test::PgServer &server = intl::test::PgServer::fromEnvironment();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), odbcConnectionName());
        // A full connection string in place of a data source name, so no data source has to be set
        // up on the machine; only the driver must be installed under this name.
        db.setDatabaseName(QStringLiteral("Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3")
                               .arg(server.host)
                               .arg(server.port)
                               .arg(database().name()));
        // the back-office account's rights alone, as the courier system calls them
        db.setUserName(server.officeUser);
        db.setPassword(server.loginPassword);
        db.open();
        return db;
    }

    // Runs one procedure call as the back-office account. The keys of binds are written without
    // the colon, which is added here. A name may occur several times in the text and is bound
    // once: the waybill calls use :peso for both the gross and the charged weight. A failed
    // assertion leaves only this function, so the caller still goes on to read the stored row.
    void call(const QString &sql, const std::map<QString, QVariant> &binds)
    {
        QSqlDatabase db = odbc();
        ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const auto &[name, value] : binds)
            q.bindValue(QLatin1Char(':') + name, value);
        EXPECT_TRUE(q.exec()) << sql.toStdString() << "\n" << q.lastError().text().toStdString();
    }
};

// The back office keeps its tables and routines in the schema admin, so that is the one to
// fingerprint; the procedures called below are part of it.
TEST_F(BackOfficeProcedures, ReapplyingTheSchemaChangesNothing)
{
    expectReapplyingChangesNothing(database(), QStringLiteral("db/backoffice"), QStringLiteral("admin"));
}

// to_regclass resolves a bare name along the session's search path, as a statement without a
// schema would. With a table of that name in two schemas, the first on the path wins, and the
// result shows which one that is.
TEST_F(BackOfficeProcedures, UnqualifiedNamesReachTheBackOfficeTables)
{
    // the migration clears "guias" without a schema: it must be the back office's table
    EXPECT_EQ(database().scalar(QStringLiteral("select relnamespace::regnamespace::text from pg_class"
                                               " where oid = to_regclass('guias')")).toString(),
              QStringLiteral("admin"));
}

// Sends one line in the form each caller uses and reads it back over the admin connection. That is
// a different session, so the row is visible there only because ODBC commits each statement by
// itself unless told otherwise.
TEST_F(BackOfficeProcedures, WaybillLinesAreStoredAsEachCallerSendsThem)
{
    // Each caller passes every parameter by name: its own values bound, its constants as literals.
    struct Caller
    {
        const char *who;
        QString sql;
        // Holds only what the caller binds. What it writes as a literal or as null stays in the
        // text, so both kinds of argument go through the procedure's parameter types.
        std::map<QString, QVariant> binds;
        // Waybill number, item and product together find the stored line again.
        QString guia;
        int item;
        QString producto;
        // The values are joined with a bar, and a null text leaves an empty place: the migration's
        // 19.25|||1.000|| has no condition, no invoice, no ruc and no name.
        QString stored; // empresa, tipo_guia, cliente, fecha_guia, moneda, precio, condicion, factura, peso, ruc, nombre
    };
    // Taken once, so the date that is bound and the date in the expected text agree even when
    // midnight passes during the test.
    const QDate today = QDate::currentDate();
    const QString todayText = today.toString(Qt::ISODate);
    // The first caller binds its empty invoice as a null of type string, so the driver knows the
    // parameter's type though there is no value. Amounts and weights are expected with the
    // decimals of their columns: 60.0 is stored as 60.00 and 1.0 as 1.000.
    const Caller callers[] = {
        {"the waybill form's transfer",
         QStringLiteral("CALL admin.sp_mm_guias(guia => :guia, empresa => :empresa, tipo_guia => 2, cliente => :cliente,"
                        " cliente_destino => 0, empresa_asociada => null, fecha_guia => :fecha, lista => 1, moneda => 2,"
                        " item => :item, producto => :producto, cantidad => 1, precio_venta_iva => :precio,"
                        " condicion_venta => :condicion, factura => :factura, compania_embarque => 0, compania_destino => 0,"
                        " puerto_embarque => 0, puerto_destino => 0, tipo_cobro => 1, prioridad => 1, peso_bruto => :peso,"
                        " peso_cobrar => :peso, u_m => 1, agencia => 0, observacion => null, ruc => :ruc, dv_ruc => null,"
                        " cliente_nombre => :nombre)"),
         {{"guia", QStringLiteral("7000000018")}, {"empresa", 2}, {"cliente", 0}, {"fecha", today}, {"item", 3},
          {"producto", QStringLiteral("003")}, {"precio", 60.0}, {"condicion", 2}, {"factura", QVariant(QMetaType(QMetaType::QString))},
          {"peso", 1.0}, {"ruc", QStringLiteral("1")}, {"nombre", QStringLiteral("Rivas, Elena")}},
         QStringLiteral("7000000018"), 3, QStringLiteral("003"),
         QStringLiteral("2|2|0|%1|2|60.00|2||1.000|1|Rivas, Elena").arg(todayText)},
        {"the waybill migration",
         QStringLiteral("CALL admin.sp_mm_guias(guia => :guia, empresa => :empresa, tipo_guia => 2, cliente => :cliente,"
                        " cliente_destino => 0, empresa_asociada => null, fecha_guia => :fecha, lista => 1, moneda => 2,"
                        " item => :item, producto => :producto, cantidad => 1, precio_venta_iva => :total,"
                        " condicion_venta => null, factura => null, compania_embarque => 0, compania_destino => 0,"
                        " puerto_embarque => 0, puerto_destino => 0, tipo_cobro => 1, prioridad => 1, peso_bruto => :peso,"
                        " peso_cobrar => :peso, u_m => 1, agencia => 0, observacion => null, ruc => null, dv_ruc => null,"
                        " cliente_nombre => null)"),
         {{"guia", QStringLiteral("7000000006")}, {"empresa", 1}, {"cliente", 19}, {"fecha", today.addDays(-35)}, {"item", 2},
          {"producto", QStringLiteral("002")}, {"total", 19.25}, {"peso", 1.0}},
         QStringLiteral("7000000006"), 2, QStringLiteral("002"),
         QStringLiteral("1|2|19|%1|2|19.25|||1.000||").arg(today.addDays(-35).toString(Qt::ISODate))},
        {"the fixed test transfer",
         QStringLiteral("CALL admin.sp_mm_guias(guia => :guia, empresa => 1, tipo_guia => 1, cliente => :cliente,"
                        " cliente_destino => 0, empresa_asociada => null, fecha_guia => :fecha, lista => 1, moneda => 2,"
                        " item => :item, producto => :producto, cantidad => 1, precio_venta_iva => :total,"
                        " condicion_venta => null, factura => null, compania_embarque => 0, compania_destino => 0,"
                        " puerto_embarque => 0, puerto_destino => 0, tipo_cobro => 1, prioridad => 1, peso_bruto => :peso,"
                        " peso_cobrar => :peso, u_m => 1, agencia => 0, observacion => null, ruc => null, dv_ruc => null,"
                        " cliente_nombre => null)"),
         {{"guia", QStringLiteral("9999")}, {"cliente", 101}, {"fecha", today}, {"item", 4}, {"producto", QStringLiteral("009")},
          {"total", 6.6}, {"peso", 3.0}},
         QStringLiteral("9999"), 4, QStringLiteral("009"),
         QStringLiteral("1|1|101|%1|2|6.60|||3.000||").arg(todayText)},
    };
    for (const Caller &c : callers) {
        SCOPED_TRACE(c.who);
        call(c.sql, c.binds);
        // concat_ws skips nulls together with their separator, which would move the later values
        // to the left. The coalesce calls turn the columns that may be null into empty texts and
        // keep each value in its place.
        const QVariant stored = database().scalar(
            QStringLiteral("select concat_ws('|', empresa, tipo_guia, cliente, fecha_guia, moneda, precio_venta_iva,"
                           " coalesce(condicion_venta::text, ''), coalesce(factura, ''), peso_cobrar, coalesce(ruc, ''),"
                           " coalesce(cliente_nombre, ''))"
                           " from admin.guias where guia = ? and item = ? and producto = ?"),
            {c.guia, c.item, c.producto});
        EXPECT_EQ(stored.toString(), c.stored);
    }
}

TEST_F(BackOfficeProcedures, SendingAWaybillLineAgainReplacesIt)
{
    // The fixed test transfer sends line 1, product "003" twice (0, then 24) and every transfer
    // may run again: the line is replaced, never refused or doubled.
    const QString sql = QStringLiteral(
        "CALL admin.sp_mm_guias(guia => :guia, empresa => 1, tipo_guia => 1, cliente => :cliente, cliente_destino => 0,"
        " empresa_asociada => null, fecha_guia => :fecha, lista => 1, moneda => 2, item => :item, producto => :producto,"
        " cantidad => 1, precio_venta_iva => :total, condicion_venta => null, factura => null, compania_embarque => 0,"
        " compania_destino => 0, puerto_embarque => 0, puerto_destino => 0, tipo_cobro => 1, prioridad => 1,"
        " peso_bruto => :peso, peso_cobrar => :peso, u_m => 1, agencia => 0, observacion => null, ruc => null,"
        " dv_ruc => null, cliente_nombre => null)");
    // The two amounts differ so that the result tells the cases apart: 0.00 at the end would mean
    // that the second call was ignored, and two rows that it was added.
    for (const double total : {0.0, 24.0}) {
        call(sql, {{"guia", QStringLiteral("9998")}, {"cliente", 101}, {"fecha", QDate::currentDate()}, {"item", 1},
                   {"producto", QStringLiteral("003")}, {"total", total}, {"peso", 3.0}});
    }
    // Selects by waybill number alone, so a second line under another item or product would be
    // counted too. The number 9998 is not used by the test above, whose fixed transfer stores its
    // line under 9999.
    const Rows lines = rowsOf(database(), QStringLiteral("select precio_venta_iva::text from admin.guias where guia = '9998'"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0][0].toString(), QStringLiteral("24.00"));
}

TEST_F(BackOfficeProcedures, CustomersAreStoredAndReplacedAsEachCallerSendsThem)
{
    // The customer push binds the credit terms; the customer migration fixes them in the text.
    // Both send a customer again on every run, which replaces it.
    struct Caller
    {
        const char *who;
        // Part of the call's text, put in at %1. It holds either placeholders or fixed numbers,
        // and extraBinds must supply a value for each placeholder it names.
        QString creditTerms;
        std::map<QString, QVariant> extraBinds;
        // Bound once and used twice in the call, as the description and as the contact, so it
        // turns up again as contacto in the expected text.
        QString description;
        QString stored; // documento, digito, condicion, limite, morosidad, contacto, pago_iva, zona
    };
    // The order matters: both entries write customer 1, and the second must replace what the first
    // stored. Document, check digit, credit limit and description differ between them, so a column
    // that is not replaced shows its old value: the limit must fall from 150000000.00 to
    // 50000000.00.
    const Caller callers[] = {
        {"the customer push", QStringLiteral("limite_credito => :limite, morosidad_dias_bloqueo => :morosidad"),
         {{"limite", 150000000.0}, {"morosidad", 60}, {"documento", QStringLiteral("80012345-6")}, {"dig_ver", QStringLiteral("4")}},
         QStringLiteral("Importadora del Este S.A."),
         QStringLiteral("80012345-6|4|2|150000000.00|60|Importadora del Este S.A.|S|1")},
        {"the customer migration, sending it again", QStringLiteral("limite_credito => 50000000, morosidad_dias_bloqueo => 60"),
         {{"documento", QStringLiteral("80012345")}, {"dig_ver", QStringLiteral("6")}},
         QStringLiteral("Importadora del Este S.A. - Casa Central"),
         QStringLiteral("80012345|6|2|50000000.00|60|Importadora del Este S.A. - Casa Central|S|1")},
    };
    for (const Caller &c : callers) {
        SCOPED_TRACE(c.who);
        // A copy, since the entry is const and the values common to both callers are added to it.
        // insert leaves a key that is already there as it is, so extraBinds would win over a
        // common value of the same name.
        std::map<QString, QVariant> binds = c.extraBinds;
        binds.insert({{"codigo", 1},
                      {"descripcion", c.description},
                      {"direccion", QStringLiteral("Av. San Blas 1250")},
                      {"telefono", QStringLiteral("061512340")},
                      {"celular", QStringLiteral("0983512340")},
                      {"email", QStringLiteral("comex@importadoradeleste.com.py")},
                      {"iva", QStringLiteral("S")}});
        call(QStringLiteral("CALL admin.sp_mm_clientes_insertar(cliente => :codigo, descripcion => :descripcion,"
                            " documento => :documento, digito_verificador => :dig_ver, direccion => :direccion, localidad => 0,"
                            " barrio => 0, telefono => :telefono, celular => :celular, fax => null, email => :email,"
                            " condicion_venta => 2, %1, fecha_limite_credito => null, contacto => :descripcion, lista => 1,"
                            " zona => 1, pago_iva => :iva, tipo_cliente => 0, canal => 0, agente => 0, repositor => 0,"
                            " fecha_ingreso => null, empresa => null, codigo_alternativo => null, latitud => null,"
                            " longitud => null)")
                 .arg(c.creditTerms),
             binds);
        const Rows stored = rowsOf(database(),
                                   QStringLiteral("select concat_ws('|', documento, digito_verificador, condicion_venta, limite_credito,"
                                                  " morosidad_dias_bloqueo, contacto, pago_iva, zona)"
                                                  " from admin.clientes where cliente = 1"));
        // Exactly one row after each call shows that the customer was replaced and not added a
        // second time.
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored[0][0].toString(), c.stored);
    }
}
