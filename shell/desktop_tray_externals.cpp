/*
 * Answers the tray object's system-style calls with the desktop runtime's functions. Notification
 * requests are split by message and then by flag, and the structure size in each request decides
 * which fields count. The library calls form a small protocol: loadlibrary hands out a fixed
 * handle and counts it, getprocaddress accepts that handle only while the count is above zero, and
 * freelibrary lowers the count. The version reported in between determines the structure size the
 * tray object uses afterwards.
 */
#include "shell/desktop_tray_externals.h"

#include "runtime/desktop/desktop.h"

#include <QCoreApplication>
#include <QIcon>

namespace {

// Handle and address are markers, not real pointers. They are positive because n_icontray takes
// zero or less as failure.
constexpr std::int32_t kModuleHandle = 1;
constexpr std::int32_t kDllGetVersionAddress = 1;
constexpr std::int32_t kSuccess = 0;      // S_OK
constexpr std::int32_t kFailure = -1;     // E_FAIL
constexpr int kFirstLayoutTipChars = 63;  // the first layout's tip field, terminator excluded

// The caller's declared size is the only sign of the layout: anything smaller than the second
// structure is treated as the first, with its short tip and no balloon.
bool isFirstLayout(const notifyicondata &pnid)
{
    return pnid.cbsize < static_cast<std::int32_t>(n_icontray::notifyicondata_v2_size);
}

rt::TrayMessageIcon trayMessageIcon(std::int32_t dwinfoflags)
{
    // Masked first, so other bits set in the flags do not change which icon is chosen.
    switch (dwinfoflags & n_icontray::niif_icon_mask) {
    case n_icontray::niif_info:
        return rt::TrayMessageIcon::Information;
    case n_icontray::niif_warning:
        return rt::TrayMessageIcon::Warning;
    case n_icontray::niif_error:
        return rt::TrayMessageIcon::Critical;
    default:
        return rt::TrayMessageIcon::None;
    }
}

// A 100-character tip is cut to its first 63 under the first layout and passes whole under later
// ones.
QString tipOf(const notifyicondata &pnid)
{
    return isFirstLayout(pnid) ? pnid.sztip.left(kFirstLayoutTipChars) : pnid.sztip;
}

} // namespace

bool DesktopTrayExternals::shell_notifyicon(std::int32_t dwmessage, const notifyicondata &pnid)
{
    QWidget *owner = pnid.hwnd;
    if (!owner)
        return false;
    switch (dwmessage) {
    case n_icontray::nim_add: {
        // A field counts only if its flag is set; otherwise the icon is added with an empty
        // picture or tip, whatever the structure holds.
        const QIcon icon = pnid.uflags & n_icontray::nif_icon ? rt::iconForHandle(pnid.hicon) : QIcon();
        const QString tip = pnid.uflags & n_icontray::nif_tip ? tipOf(pnid) : QString();
        return rt::trayAddIcon(owner, pnid.uid, icon, tip);
    }
    case n_icontray::nim_modify:
        return modifyIcon(pnid);
    case n_icontray::nim_delete:
        return rt::trayRemoveIcon(owner, pnid.uid);
    default:
        return false;
    }
}

bool DesktopTrayExternals::modifyIcon(const notifyicondata &pnid)
{
    QWidget *owner = pnid.hwnd;
    // Changing an icon that was never added fails here, before any of the setters run.
    if (!rt::trayHasIcon(owner, pnid.uid))
        return false;
    // the first layout has no balloon fields
    if (pnid.uflags & n_icontray::nif_info && isFirstLayout(pnid))
        return false;
    // Each requested change is attempted even after an earlier one failed, because "&& ok" comes
    // after the call. If the picture fails and the tip succeeds, the new tip stays and the result
    // is false.
    bool ok = true;
    if (pnid.uflags & n_icontray::nif_icon)
        ok = rt::traySetIcon(owner, pnid.uid, rt::iconForHandle(pnid.hicon)) && ok;
    if (pnid.uflags & n_icontray::nif_tip)
        ok = rt::traySetTip(owner, pnid.uid, tipOf(pnid)) && ok;
    if (pnid.uflags & n_icontray::nif_info)
        ok = rt::trayShowMessage(owner, pnid.uid, pnid.szinfotitle, pnid.szinfo,
                                 trayMessageIcon(pnid.dwinfoflags), pnid.utimeout) && ok;
    return ok;
}

bool DesktopTrayExternals::setforegroundwindow(QWidget *hwnd)
{
    return rt::bringToForeground(hwnd);
}

// The handle, the desired sizes and the other load flags have no effect; zero means no image, both
// for an unsupported type and for a request that is not from a file.
std::int32_t DesktopTrayExternals::loadimage(std::int32_t, const QString &lpszname, std::uint16_t utype,
                                             std::int16_t, std::int16_t, std::uint16_t fuload)
{
    // only pictures from files: the program carries no image resources
    if (!(fuload & n_icontray::lr_loadfromfile))
        return 0;
    switch (utype) {
    case n_icontray::image_icon:
        return rt::loadImageFile(lpszname, rt::ImageKind::Icon);
    case n_icontray::image_cursor:
        return rt::loadImageFile(lpszname, rt::ImageKind::Cursor);
    default:
        return 0;
    }
}

std::int32_t DesktopTrayExternals::extracticon(std::int32_t, const QString &lpszexefilename, std::uint16_t niconindex)
{
    return rt::extractIcon(lpszexefilename, niconindex);
}

bool DesktopTrayExternals::destroyicon(std::int32_t hicon)
{
    return rt::destroyIcon(hicon);
}

bool DesktopTrayExternals::registerhotkey(QWidget *hwnd, std::int16_t id, std::uint16_t fsmodifiers, std::uint16_t vk)
{
    return rt::registerGlobalHotKey(hwnd, id, fsmodifiers, vk);
}

bool DesktopTrayExternals::unregisterhotkey(QWidget *hwnd, std::int16_t id)
{
    return rt::unregisterGlobalHotKey(hwnd, id);
}

// On failure the structure is left untouched. Major version 6 leads n_icontray to its third
// layout, with balloons; 4 matches none of its cases and leads to the first, for which modifyIcon
// refuses balloons.
std::int32_t DesktopTrayExternals::dllgetversion(dllversioninfo &pdvi)
{
    if (!rt::trayAvailable())
        return kFailure;
    // a tray that shows balloons answers as the library whose structure carries them
    pdvi.dwmajorversion = rt::trayShowsMessages() ? 6 : 4;
    pdvi.dwminorversion = 0;
    return kSuccess;
}

// The name is compared without regard to case. Each success needs its own freelibrary, since all
// loads share one handle and differ only in the count.
std::int32_t DesktopTrayExternals::loadlibrary(const QString &lpfilename)
{
    if (lpfilename.compare(QLatin1String("comctl32.dll"), Qt::CaseInsensitive) != 0 || !rt::trayAvailable())
        return 0;
    ++m_loadedModules;
    return kModuleHandle;
}

bool DesktopTrayExternals::freelibrary(std::int32_t hmodule)
{
    // The zero test keeps the count from going negative when a caller frees more often than it
    // loaded.
    if (hmodule != kModuleHandle || m_loadedModules == 0)
        return false;
    --m_loadedModules;
    return true;
}

// The procedure name must match exactly, unlike the library name. The result only says that the
// function exists; the caller then uses dllgetversion directly.
std::int32_t DesktopTrayExternals::getprocaddress(std::int32_t hmodule, const QString &lpprocname)
{
    if (hmodule != kModuleHandle || m_loadedModules == 0 || lpprocname != QLatin1String("DllGetVersion"))
        return 0;
    return kDllGetVersionAddress;
}

// Only the icon request is answered, from the window's Qt icon; which icon size was asked for
// makes no difference.
std::int32_t DesktopTrayExternals::send(QWidget *window, std::int32_t message, std::int32_t, std::int32_t)
{
    if (!window || message != n_icontray::wm_geticon)
        return 0;
    return rt::sharedIconHandle(window->windowIcon());
}

// Nonzero only while a Qt application object exists; the value is a marker that extracticon above
// ignores.
std::int32_t DesktopTrayExternals::applicationhandle()
{
    return QCoreApplication::instance() ? 1 : 0;
}
