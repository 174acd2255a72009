/*
 * Compares the build published in the database with the running one and, when they differ,
 * prepares the update. The rows of dw_versiones are read through the global sqlca, narrowed to
 * this product and, on a difference, exported as XML into vg_folder; only once that file is
 * written is the user told and the launcher created. vg_folder is joined directly with file names,
 * so it must already end in a separator.
 */
#include "startup/f_verifica_version.h"

#include <QFile>
#include <QSaveFile>

#include "runtime/value/builtins.h"
#include "runtime/datastore/datastore.h"
#include "runtime/desktop/desktop_launcher.h"
#include "runtime/window/dialogs.h"
#include "globals/globals.h"
#include "startup/standalone_read.h"
#include "startup/uo_transaction.h"

namespace {

const QString kAttention = QStringLiteral("Atención");

// A text literal of the expression language.
QString expressionText(QString text)
{
    // The tilde is doubled first: done after the quotes, it would also double the tilde of each ~'
    // just made. For example, a'b~ becomes 'a~'b~~'.
    text.replace(QLatin1Char('~'), QStringLiteral("~~"));
    text.replace(QLatin1Char('\''), QStringLiteral("~'"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// The export declares UTF-16LE; the file is written, and declared, as UTF-8. Only the
// declaration changes: a value (the updater's password) may hold the same letters.
QString updaterData(const rt::DataStore &versiones)
{
    QString xml = versiones.exportXml();
    const qsizetype declarationEnd = xml.startsWith(QLatin1String("<?xml")) ? xml.indexOf(QLatin1String("?>")) : -1;
    const QLatin1String declared("UTF-16LE");
    const qsizetype at = declarationEnd > 0 ? xml.left(declarationEnd).indexOf(declared) : -1;
    if (at >= 0)
        xml.replace(at, declared.size(), QStringLiteral("UTF-8"));
    return xml;
}

// The file holds the updater's password: readable by the owner only.
bool writeOwnerOnly(const QString &path, const QString &text, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // The permissions are narrowed before any text is written.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(text.toUtf8());
    // QSaveFile writes to a temporary file that replaces the target only here, so a failure leaves
    // an earlier file as it was. An error in write() also comes out as a failed commit.
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

void tellNewVersion(const QString &build)
{
    rt::messageBox(kAttention,
                   QStringLiteral("Existe una nueva versión del Sistema:\n"
                                  "Quorvane (Zemlar) versión 1.0 Build ")
                       + build + QStringLiteral("\n\nEjecute el actualizador que se creo en su escritorio"),
                   rt::MessageIcon::Exclamation);
}

void putUpdaterOnDesktop()
{
    const rt::DesktopLauncher launcher{QStringLiteral("actualizador"), globals::vg_folder + QStringLiteral("updater.exe"),
                                       globals::vg_folder};
    QString error;
    if (!rt::createDesktopLauncher(launcher, &error))
        rt::messageBox(kAttention,
                       QStringLiteral("No se pudo crear el acceso al actualizador en el escritorio: ") + error,
                       rt::MessageIcon::Exclamation);
}

} // namespace

int f_verifica_version()
{
    rt::DataStore versiones;
    versiones.setDataObject(QStringLiteral("dw_versiones"));
    versiones.SetTransObject(globals::sqlca);
    // a failed read (no table, lost connection) leaves no rows and start-up goes on unannounced
    QObject::connect(&versiones, &rt::DataStore::dberror, &versiones, [](rt::DbError &error) { error.returnValue = 1; });
    {
        // The inner block ends the guard right after the retrieve, which puts back the
        // connection's autocommit setting.
        const StandaloneRead read(globals::sqlca);
        versiones.Retrieve();
    }

    // Only this product's rows count: with none, there is nothing to compare the build with.
    const QString ofThisProduct = QStringLiteral("producto=") + expressionText(globals::vg_producto);
    // Any result of zero or less from Find counts as no row of the product.
    if (versiones.RowCount() == 0 || versiones.Find(ofThisProduct, 1, versiones.RowCount()) <= 0)
        return 1;
    versiones.SetFilter(ofThisProduct);
    // From here row 1 is a row of this product, which the read of the build relies on.
    versiones.Filter();

    const rt::Value published = rt::String(versiones.GetItemDecimal(1, QStringLiteral("build")));
    // The builds are compared as text and for equality, so a published build lower than the
    // running one counts as new too.
    if (published.isNull() || globals::vg_build.isNull() || published.toString() == globals::vg_build)
        return 1;

    const QString path = globals::vg_folder + QStringLiteral("datos.xml");
    QString error;
    if (!writeOwnerOnly(path, updaterData(versiones), &error)) {
        rt::messageBox(kAttention,
                       QStringLiteral("Existe una nueva versión del Sistema, pero no se pudo preparar la "
                                      "actualización: no se pudo escribir ")
                           + path + QStringLiteral(" (") + error + QStringLiteral(")."),
                       rt::MessageIcon::Exclamation);
        return -1;
    }
    tellNewVersion(published.toString());
    // A launcher that fails is only reported; the result is -1 either way.
    putUpdaterOnDesktop();
    return -1;
}
