/*
 * Prepares each test's windows and can make the server refuse a row at commit instead of at its
 * INSERT, so that a form's save meets the failure after its writes have already succeeded.
 */
#include "maintenance_fixture.h"

#include "basewindows/register.h"
#include "support/dialog_script.h"

namespace basewindows_test {

void MaintenanceSuite::SetUp()
{
    intl::test::WindowSuite::SetUp();
    registerBaseWindows();
}

void MaintenanceSuite::refuseNinesAtCommit(const QString &table)
{
    // INITIALLY DEFERRED holds the trigger back until the commit. A codigo of 9 raises there,
    // while 8 or null passes because WHEN is not true.
    admin(QStringLiteral("CREATE FUNCTION refuse_nines() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN RAISE EXCEPTION 'refused at commit'; END $$;"
                         "CREATE CONSTRAINT TRIGGER refuse_nines AFTER INSERT ON %1 DEFERRABLE INITIALLY DEFERRED "
                         "FOR EACH ROW WHEN (NEW.codigo = 9) EXECUTE FUNCTION refuse_nines()")
              .arg(table));
}

void MaintenanceSuite::acceptNines(const QString &table)
{
    // The trigger goes first: the server will not drop a function that a trigger still depends on.
    admin(QStringLiteral("DROP TRIGGER refuse_nines ON %1; DROP FUNCTION refuse_nines()").arg(table));
}

void MaintenanceSuite::saveExpectingRefusedCommit()
{
    intl::test::DialogScript script;
    script
        .expectMessageWhere(QStringLiteral("\"SQL\" box with the server's reason"),
                            [](const rt::MessageBoxRequest &box) {
                                return box.title == QLatin1String("SQL")
                                    && box.text.contains(QLatin1String("refused at commit"));
                            })
        .expectMessage(QStringLiteral("Error de grabacion"), QStringLiteral("La aplicación ha encontrado un error"));
    // Both boxes are scripted before the click, in the order the save shows them.
    driver().click(QStringLiteral("cb_1"));
}

} // namespace basewindows_test
