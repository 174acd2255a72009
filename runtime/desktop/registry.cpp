#include "runtime/desktop/registry.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace rt {

namespace {

// The key's backslash-separated parts, empty ones dropped.
QStringList keySegments(const QString &key)
{
    return key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// A value name is one level: separators inside it would make it a sub-key.
bool isValidName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QString matchIgnoringCase(const QStringList &candidates, const QString &wanted)
{
    for (const QString &candidate : candidates) {
        if (candidate.compare(wanted, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return QString();
}

// Enters the groups of the key, each spelled as the file already spells it (or as given when
// the file has none yet). Answers false when a segment is missing and `mustExist` is set.
bool enterKey(QSettings &settings, const QString &key, bool mustExist)
{
    for (const QString &segment : keySegments(key)) {
        if (segment.contains(QLatin1Char('/')))
            return false;
        const QString existing = matchIgnoringCase(settings.childGroups(), segment);
        if (existing.isEmpty() && mustExist)
            return false;
        settings.beginGroup(existing.isEmpty() ? segment : existing);
    }
    return true;
}

// A value written by hand with bare commas reads back as a list; it is one string here.
QString asString(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

} // namespace

QString registryFile()
{
    const QString configured = qEnvironmentVariable("INTL_REGISTRY");
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Quorvane/intl.ini");
}

std::optional<QString> readRegistryValue(const QString &key, const QString &name)
{
    if (!isValidName(name))
        return std::nullopt;
    QSettings settings(registryFile(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    if (!enterKey(settings, key, true))
        return std::nullopt;
    const QString stored = matchIgnoringCase(settings.childKeys(), name);
    if (stored.isEmpty())
        return std::nullopt;
    return asString(settings.value(stored));
}

bool writeRegistryValue(const QString &key, const QString &name, const QString &value)
{
    if (!isValidName(name) || keySegments(key).isEmpty())
        return false;
    QSettings settings(registryFile(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;
    if (!enterKey(settings, key, false))
        return false;
    const QString stored = matchIgnoringCase(settings.childKeys(), name);
    settings.setValue(stored.isEmpty() ? name : stored, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

int registryGet(const QString &key, const QString &name, QString &out)
{
    const std::optional<QString> value = readRegistryValue(key, name);
    if (!value)
        return -1;
    out = *value;
    return 1;
}

int registrySet(const QString &key, const QString &name, const QString &value)
{
    return writeRegistryValue(key, name, value) ? 1 : -1;
}

} // namespace rt
