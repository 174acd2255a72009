#include "support/database.h"

#include <QSqlError>
#include <QSqlQuery>

using intl::test::ScratchDatabase;

namespace {

// No function of either database runs with its owner's rights: one that did would run whatever
// code a caller can make it reach (a type or table of the caller's temporary schema, found first)
// with the rights of the login that built the schema, a superuser in most offices.
TEST(FunctionRights, NoFunctionOfEitherDatabaseRunsWithItsOwnersRights)
{
    for (const char *templateName : {"intl_template", "ravo_template"}) {
        SCOPED_TRACE(templateName);
        ScratchDatabase db{QString::fromLatin1(templateName)};
        ASSERT_TRUE(db.isValid()) << db.error().toStdString();
        QSqlQuery q(db.admin());
        ASSERT_TRUE(q.exec(QStringLiteral("select n.nspname || '.' || p.proname from pg_proc p "
                                          "join pg_namespace n on n.oid = p.pronamespace "
                                          "where p.prosecdef and n.nspname not in ('pg_catalog', 'information_schema')")))
            << q.lastError().text().toStdString();
        QStringList definers;
        while (q.next())
            definers << q.value(0).toString();
        EXPECT_TRUE(definers.isEmpty()) << definers.join(QStringLiteral(", ")).toStdString();
    }
}

} // namespace
