#pragma once

#include <QString>

#include <optional>

namespace rt {

// Per-machine settings in place of the registry. A key path such as
// "HKEY_LOCAL_MACHINE\SOFTWARE\Quorvane\intl" names a section of one INI file: $INTL_REGISTRY,
// or else Quorvane/intl.ini in the user's configuration folder (~/.config). Values are strings.
// Key paths and value names ignore letter case, as the registry did.

// The file the settings live in.
QString registryFile();

std::optional<QString> readRegistryValue(const QString &key, const QString &name);
bool writeRegistryValue(const QString &key, const QString &name, const QString &value);

// The legacy RegistryGet/RegistrySet: 1 on success, -1 on failure (a missing file, key or value,
// a file that cannot be read or written). A failed read leaves `out` unchanged.
int registryGet(const QString &key, const QString &name, QString &out);
int registrySet(const QString &key, const QString &name, const QString &value);

} // namespace rt
