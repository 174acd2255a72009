/*
 * Builds the text of a desktop entry and stores it as an executable file in the user's desktop
 * folder. Creation checks the name, makes the folder, then writes the text through a save file
 * that replaces the target only on commit. Values pass through the escaping helpers first, the
 * program path through both quoting and string escaping.
 */
#include "runtime/desktop/desktop_launcher.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace rt {

namespace {

// A string value of a desktop entry: backslash and line breaks escaped.
QString entryValue(QString value)
{
    // Backslashes go first: done later, this would double the ones the next replacements add.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    value.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    value.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return value;
}

// One quoted argument of the Exec key: inside the quotes ", `, $ and \ take a backslash, and %
// is doubled so it is no field code; then the whole is escaped as a string value.
QString execArgument(const QString &argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    // The second escaping doubles the backslashes added above: a$b becomes "a\$b" and is stored as
    // "a\\$b".
    return entryValue(QLatin1Char('"') + quoted + QLatin1Char('"'));
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

QString desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString desktopEntryText(const DesktopLauncher &launcher)
{
    // One arg() call with all three values fills the places in a single pass, so a %2 inside the
    // name stays text.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Path=%3\n"
                          "Terminal=false\n")
        .arg(entryValue(launcher.name), execArgument(launcher.program), entryValue(launcher.workingFolder));
}

bool createDesktopLauncher(const DesktopLauncher &launcher, QString *error)
{
    // A slash would make the name a path into another folder.
    if (launcher.name.isEmpty() || launcher.name.contains(QLatin1Char('/'))) {
        setError(error, QStringLiteral("Nombre de acceso directo no válido: ") + launcher.name);
        return false;
    }
    const QString folder = desktopFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        setError(error, QStringLiteral("No se encontró la carpeta del escritorio"));
        return false;
    }
    QSaveFile file(QDir(folder).filePath(launcher.name + QStringLiteral(".desktop")));
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    file.write(desktopEntryText(launcher).toUtf8());
    // Failed writes surface here too; without a commit, an earlier launcher of that name stays
    // untouched.
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

} // namespace rt
