/*
 * Rebuilds a fixed set of party rows through SQL before each test and removes any delete-blocking
 * triggers afterwards. Setup empties the tables and refills them, so changes made by one test do
 * not reach the next. A test may call refuseDelete in between to make one row undeletable.
 */
#include "parties_fixture.h"

#include "parties/register.h"

namespace parties_test {

void PartiesSuite::SetUp()
{
    intl::test::WindowSuite::SetUp();
    registerParties();
    // CASCADE also empties tables that reference these by foreign key. Doubled quotes are SQL
    // escapes: 'O''Brien' is stored as O'Brien.
    admin(QStringLiteral(
        "TRUNCATE destinatarios_int, agentes_int, zonas_x_agentes, zonas_int, ciudades_int, paises CASCADE;"
        "INSERT INTO paises (pais, descripcion) VALUES ('032', 'Argentina'), ('076', 'Brasil'), ('152', 'Chile');"
        "INSERT INTO ciudades_int (pais, ciudad, descripcion) VALUES ('032', 1, 'Buenos Aires'), "
        "('032', 2, 'Cordoba'), ('076', 1, 'Sao Paulo');"
        "INSERT INTO zonas_int (zona, descripcion, moneda) VALUES (1, 'Norte', 1), (2, 'Sur', 1);"
        "INSERT INTO destinatarios_int (destinatario, nombres, apellidos, descripcion, direccion, mail, telefono, "
        "pais, ciudad) VALUES "
        "(1, 'Juan', 'Perez', 'Perez, Juan', 'Calle 1', 'juan@mail.com', '111', '032', '1'),"
        "(2, 'vanesa', 'Ortiz', 'Ortiz, vanesa', 'Calle 2', 'vanesa@mail.com', '222', '032', '2'),"
        "(3, 'Ana', 'O''Brien', 'O''Brien, Ana', 'Calle 3', 'ana@mail.com', '333', '076', '1'),"
        "(41, 'Juana', 'Paez', 'Paez, Juana', 'Calle 41', 'juana@mail.com', '444', '032', '1'),"
        "(5, 'Pedro', 'Juarez', 'Juarez, Pedro', 'Calle 5', 'pedro@mail.com', '555', '076', '1');"
        "INSERT INTO agentes_int (agente, descripcion) VALUES (0, 'Agente Cero'), (1, 'Alfa'), (2, 'Beta'), "
        "(3, 'alba'), (4, 'O''Neil Cargo');"
        "INSERT INTO zonas_x_agentes (agente, zona) VALUES (2, 1)"));
}

void PartiesSuite::TearDown()
{
    intl::test::WindowSuite::TearDown();
    // Triggers go before the function, since PostgreSQL will not drop a function that a trigger
    // still uses. Only these two tables are covered, so a trigger put on another table would make
    // the last DROP fail.
    admin(QStringLiteral("DROP TRIGGER IF EXISTS refuse_delete ON destinatarios_int;"
                         "DROP TRIGGER IF EXISTS refuse_delete ON agentes_int;"
                         "DROP FUNCTION IF EXISTS refuse_delete()"));
}

void PartiesSuite::refuseDelete(const QString &table, const QString &column, int key)
{
    // For column agente and key 2 the test reads OLD.agente = 2; other rows reach RETURN OLD,
    // which lets their delete proceed. All triggers share one function, so a later call replaces
    // the earlier condition, and a second call on the same table fails at CREATE TRIGGER.
    admin(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_delete() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN IF OLD.%1 = %2 THEN RAISE EXCEPTION 'registro protegido'; END IF; "
                         "RETURN OLD; END $$;"
                         "CREATE TRIGGER refuse_delete BEFORE DELETE ON %3 FOR EACH ROW EXECUTE FUNCTION refuse_delete()")
              .arg(column)
              .arg(key)
              .arg(table));
}

} // namespace parties_test
