#include "shell/zevadizoduvov.h"

#include <QApplication>
#include <QDir>

#include "globals/colours.h"
#include "runtime/desktop/registry.h"
#include "runtime/window/system_error.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "startup/uo_transaction.h"

namespace {

const QString kSplash = QStringLiteral("w_splash");
const QString kLogin = QStringLiteral("w_control_login");
const QString kSystemError = QStringLiteral("w_system_error");
const QString kSkinOffByDefault = QStringLiteral("false");
const QString kDefaultBackColor = QString::number(colours::kCompanyRed);

// A setting read, or else its default, written back so the next start finds it (a refused
// write is not an error: the default still applies to this run).
QString settingOrDefault(const QString &name, const QString &defaultValue)
{
    QString value;
    if (rt::registryGet(globals::llave, name, value) == 1)
        return value;
    rt::registrySet(globals::llave, name, defaultValue);
    return defaultValue;
}

} // namespace

zevadizoduvov::zevadizoduvov()
{
    QCoreApplication::setApplicationName(QStringLiteral("zevadizoduvov"));
    globals::sqlca = new uo_transaction;
    rt::setSystemErrorHook([this](const rt::ErrorRecord &record) {
        globals::error = record;
        systemerror();
    });
}

zevadizoduvov::~zevadizoduvov()
{
    rt::setSystemErrorHook({});
    delete globals::sqlca;
    globals::sqlca = nullptr;
}

int zevadizoduvov::run(const QString &commandline)
{
    open(commandline);
    int exitCode = 0;
    if (!rt::WindowRegistry::openWindows().isEmpty())
        exitCode = QApplication::exec();
    close();
    return exitCode;
}

void zevadizoduvov::open(const QString &)
{
    globals::vg_folder = QDir::currentPath() + QLatin1Char('/');
    globals::vg_producto = QString::fromLatin1(kProduct);
    globals::vg_build = QString::fromLatin1(kBuild);
    globals::vg_vers = QStringLiteral("Build ") + globals::vg_build;
    globals::llave = globals::kSettingsKey;
    readSkinSettings();
    if (globals::sincronizar && !globals::ravo_trans)
        globals::ravo_trans = new uo_transaction;
    // the splash is a window of its own, built beside this one: without it start-up goes on
    if (rt::WindowRegistry::isRegistered(kSplash))
        rt::WindowRegistry::openResponse(kSplash);
    rt::WindowRegistry::openResponse(kLogin);
}

void zevadizoduvov::readSkinSettings()
{
    const QString stringskin = settingOrDefault(QStringLiteral("applySkin"), kSkinOffByDefault);
    globals::skinbackcolor = settingOrDefault(QStringLiteral("skinBackcolor"), kDefaultBackColor);
    globals::applyskin = stringskin != kSkinOffByDefault;
}

void zevadizoduvov::systemerror()
{
    if (rt::WindowRegistry::isRegistered(kSystemError)) {
        rt::WindowRegistry::openResponse(kSystemError);
        return;
    }
    // without the runtime-error window, the runtime's own error box reports the record
    throw rt::RuntimeError(globals::error.number, globals::error.text);
}

void zevadizoduvov::close()
{
    delete globals::ravo_trans;
    globals::ravo_trans = nullptr;
}
