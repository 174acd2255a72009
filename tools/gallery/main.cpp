// gallery: shows the grid control over the demo database: a grid, a form and a report preview.
//   gallery [--database NAME] [--screenshot FOLDER]
// The server comes from INTL_TEST_PGHOST/PORT/USER/PASSWORD, else from PGHOST/PGPORT/PGUSER/
// PGPASSWORD; the database from --database, else PGDATABASE, else "intl".
// The pictures in docs/screenshots (grilla, ficha, vista_previa) are taken with (one line):
//   scripts/with-test-cluster bash -c 'PGPASSWORD=$INTL_TEST_PGPASSWORD createdb -h $INTL_TEST_PGHOST
//     -p $INTL_TEST_PGPORT -U $INTL_TEST_PGUSER -T intl_demo_template galeria && env -u QT_QPA_PLATFORM
//     xvfb-run -a build/tools/gallery/gallery --database galeria --screenshot docs/screenshots'
#include "gallery_objects.h"
#include "gallery_window.h"

#include "runtime/sql/transaction.h"
#include "runtime/desktop/desktop_look.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QString setting(const char *testName, const char *name, const QString &fallback = {})
{
    const QString test = qEnvironmentVariable(testName);
    if (!test.isEmpty())
        return test;
    return qEnvironmentVariable(name, fallback);
}

bool connect(rt::Transaction &tx, const QString &database)
{
    tx.setDbms(u"JDBC"_s);
    tx.setLogid(setting("INTL_TEST_PGUSER", "PGUSER", qEnvironmentVariable("USER")));
    tx.setLogpass(setting("INTL_TEST_PGPASSWORD", "PGPASSWORD"));
    tx.setDbparm(u"Driver='org.postgresql.Driver',URL='jdbc:postgresql://%1:%2/%3'"_s.arg(
        setting("INTL_TEST_PGHOST", "PGHOST", u"localhost"_s), setting("INTL_TEST_PGPORT", "PGPORT", u"5432"_s), database));
    tx.setAutocommit(false);
    return tx.connect() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    rt::installDesktopLook();
    QCommandLineParser options;
    options.addHelpOption();
    const QCommandLineOption databaseOption(u"database"_s, u"Base de datos"_s, u"nombre"_s);
    const QCommandLineOption screenshotOption(u"screenshot"_s, u"Guarda las capturas en la carpeta y termina"_s,
                                              u"carpeta"_s);
    options.addOption(databaseOption);
    options.addOption(screenshotOption);
    options.process(app);

    gallery::registerGalleryObjects();
    rt::Transaction tx;
    const QString database = options.isSet(databaseOption) ? options.value(databaseOption)
                                                           : qEnvironmentVariable("PGDATABASE", u"intl"_s);
    if (!connect(tx, database)) {
        std::fprintf(stderr, "gallery: %s\n", qPrintable(tx.sqlerrtext()));
        return 1;
    }
    gallery::GalleryWindow window(tx);
    window.show();
    if (window.load() < 0)
        return 1;
    if (options.isSet(screenshotOption)) {
        QTimer::singleShot(300, &window, [&window, &options, &screenshotOption] {
            QApplication::exit(window.saveScreenshots(options.value(screenshotOption)) ? 0 : 1);
        });
    }
    return app.exec();
}
