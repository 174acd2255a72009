/*
 * Loads the Qt base translations for the regional language and installs them on the running
 * application, remembering success so that later calls return at once.
 */
#include "runtime/desktop/toolkit_translations.h"

#include "runtime/value/regional.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace rt {

bool installToolkitTranslations()
{
    static bool installed = false;
    // Before the application object exists this returns false without latching, so a later call
    // can still do the work.
    if (installed || !QCoreApplication::instance())
        return installed;
    // the translator lives as long as the application that uses it
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(regional().language), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    installed = QCoreApplication::installTranslator(translator);
    return installed;
}

} // namespace rt
