#pragma once

#include "shell/n_icontray.h"

// The tray object's system calls answered by this desktop (runtime/desktop): the notification
// area through the desktop's tray, icons by handle, the foreground window. Global hot keys do
// not exist here, so their registration fails. The common-controls library the object asks for
// its version stands for the notification area itself: it "loads" only where the desktop has a
// tray, and then reports the version whose structure carries balloon notices.
class DesktopTrayExternals final : public n_icontray::Externals
{
public:
    bool shell_notifyicon(std::int32_t dwmessage, const notifyicondata &pnid) override;
    bool setforegroundwindow(QWidget *hwnd) override;
    std::int32_t loadimage(std::int32_t hinst, const QString &lpszname, std::uint16_t utype,
                           std::int16_t cxdesired, std::int16_t cydesired, std::uint16_t fuload) override;
    std::int32_t extracticon(std::int32_t hinst, const QString &lpszexefilename, std::uint16_t niconindex) override;
    bool destroyicon(std::int32_t hicon) override;
    bool registerhotkey(QWidget *hwnd, std::int16_t id, std::uint16_t fsmodifiers, std::uint16_t vk) override;
    bool unregisterhotkey(QWidget *hwnd, std::int16_t id) override;
    std::int32_t dllgetversion(dllversioninfo &pdvi) override;
    std::int32_t loadlibrary(const QString &lpfilename) override;
    bool freelibrary(std::int32_t hmodule) override;
    std::int32_t getprocaddress(std::int32_t hmodule, const QString &lpprocname) override;
    std::int32_t send(QWidget *window, std::int32_t message, std::int32_t wparam, std::int32_t lparam) override;
    std::int32_t applicationhandle() override;

private:
    bool modifyIcon(const notifyicondata &pnid);

    std::int32_t m_loadedModules = 0;
};
