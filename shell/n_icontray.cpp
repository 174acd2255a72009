/*
 * Puts a window's icon in the notification area and changes, removes or adds balloons to it, by
 * filling a notifyicondata and passing it to an Externals object. Construction asks that object
 * for the library version and fixes the structure size used in every later request. An icon must
 * be added before it can be modified, and adding it hides the window until of_delete_icon or other
 * code shows it. Methods that take a window throw on null, while other failures come back as false
 * or zero.
 */
#include "shell/n_icontray.h"

#include "shell/desktop_tray_externals.h"

#include "runtime/window/system_error.h"

namespace {

constexpr std::int32_t kIconId = 1;              // one tray icon per window
constexpr std::int32_t kBalloonTimeoutMs = 15000;
constexpr std::int32_t kNullObjectReference = 2; // the runtime's error number

// A text in a character field of `fieldChars` characters, room kept for the terminator.
QString fitField(const QString &text, int fieldChars)
{
    // A 128-character field holds at most 127 characters plus the terminator. If the 127th is the
    // first half of a surrogate pair it is dropped too, leaving 126.
    QString fitted = text.left(fieldChars - 1);
    if (!fitted.isEmpty() && fitted.back().isHighSurrogate())
        fitted.chop(1);   // never half a character
    return fitted;
}

// Returns its argument so that it can wrap a parameter in place; the null case leaves by
// exception, before any system call gets the window.
QWidget *requireWindow(QWidget *window)
{
    if (!window)
        throw rt::RuntimeError(kNullObjectReference, QStringLiteral("Referencia nula a un objeto"));
    return window;
}

// A missing kind and Question both give the information icon; the balloon flags used here have no
// question mark.
std::int32_t balloonIcon(std::optional<rt::MessageIcon> kind)
{
    if (!kind)
        return n_icontray::niif_info;
    switch (*kind) {
    case rt::MessageIcon::StopSign:
        return n_icontray::niif_error;
    case rt::MessageIcon::Information:
        return n_icontray::niif_info;
    case rt::MessageIcon::None:
        return n_icontray::niif_none;
    case rt::MessageIcon::Exclamation:
        return n_icontray::niif_warning;
    case rt::MessageIcon::Question:
        break;
    }
    return n_icontray::niif_info;
}

} // namespace

n_icontray::n_icontray(std::shared_ptr<Externals> externals)
    : m_externals(externals ? std::move(externals) : std::make_shared<DesktopTrayExternals>())
{
    // Runs after m_externals is set, since it calls of_dllversion, which needs it. A null argument
    // to the constructor selects the desktop implementation.
    constructor();
}

n_icontray::~n_icontray()
{
    destructor();
}

void n_icontray::constructor()
{
    notifyicon_version = of_dllversion();
    // Version 1 and any unexpected value take the smallest structure, so no fields are claimed
    // that the shell might not know.
    switch (notifyicon_version) {
    case 3:
        notifyicondata_size = notifyicondata_v3_size;
        break;
    case 2:
        notifyicondata_size = notifyicondata_v2_size;
        break;
    default:
        notifyicondata_size = notifyicondata_v1_size;
        break;
    }
}

void n_icontray::destructor()
{
    // icons handed to the tray stay valid until here, even those a later change replaced
    for (const std::int32_t handle : il_iconhandles)
        m_externals->destroyicon(handle);
}

// Every request starts here, so size, window and icon id agree between add, modify and delete; the
// id and window together are how the icon is found again.
notifyicondata n_icontray::newData(QWidget *aw_window) const
{
    notifyicondata data;
    data.cbsize = notifyicondata_size;
    data.hwnd = requireWindow(aw_window);
    data.uid = kIconId;
    return data;
}

void n_icontray::of_setfocus(QWidget *aw_window)
{
    m_externals->setforegroundwindow(requireWindow(aw_window));
}

bool n_icontray::of_modify_icon(QWidget *aw_window, const QString &as_imagename, std::uint16_t aui_index)
{
    notifyicondata data = newData(aw_window);
    data.uflags = nif_icon;
    data.hicon = of_loadimage(as_imagename, aui_index);
    // Zero means no icon could be extracted; stopping here leaves the current tray icon as it is.
    if (data.hicon == 0)
        return false;
    return m_externals->shell_notifyicon(nim_modify, data);
}

bool n_icontray::of_modify_icon(QWidget *aw_window, const QString &as_imagename)
{
    notifyicondata data = newData(aw_window);
    data.uflags = nif_icon;
    data.hicon = of_loadimage(as_imagename);
    return m_externals->shell_notifyicon(nim_modify, data);
}

bool n_icontray::of_add_icon(QWidget *aw_window)
{
    // Checked before the icon is requested, although newData checks again: the handle is computed
    // first, as an argument to addIcon.
    requireWindow(aw_window);
    return addIcon(aw_window, m_externals->send(aw_window, wm_geticon, icon_small, 0));
}

bool n_icontray::of_add_icon(QWidget *aw_window, const QString &as_imagename)
{
    requireWindow(aw_window);
    return addIcon(aw_window, of_loadimage(as_imagename));
}

bool n_icontray::of_add_icon(QWidget *aw_window, const QString &as_imagename, std::uint16_t aui_index)
{
    // Throwing here for a null window keeps of_loadimage from extracting an icon that nothing
    // would use.
    requireWindow(aw_window);
    const std::int32_t hicon = of_loadimage(as_imagename, aui_index);
    if (hicon == 0)
        return false;
    return addIcon(aw_window, hicon);
}

bool n_icontray::addIcon(QWidget *aw_window, std::int32_t hicon)
{
    notifyicondata data = newData(aw_window);
    // Each flag is a separate bit, so adding them equals combining them with OR as long as none
    // appears twice.
    data.uflags = nif_message + nif_icon + nif_tip;
    data.ucallbackmessage = wm_user;
    data.hicon = hicon;
    // The title fills up to 127 characters here; the desktop implementation shortens it further
    // when the first layout is in use.
    data.sztip = fitField(aw_window->windowTitle(), 128);
    if (!m_externals->shell_notifyicon(nim_add, data))
        return false;
    // hidden only once the shell has the icon: a refused icon leaves the window as it was
    aw_window->hide();
    return true;
}

std::int32_t n_icontray::of_loadimage(const QString &as_filename, std::uint16_t aui_iconindex)
{
    const std::int32_t handle = m_externals->extracticon(m_externals->applicationhandle(), as_filename, aui_iconindex);
    // Only valid handles are recorded. They are destroyed with this object, not when the icon is
    // changed or removed, because the tray may still be showing them.
    if (handle > 0)
        il_iconhandles.push_back(handle);
    return handle;
}

std::int32_t n_icontray::of_loadimage(const QString &as_imagename)
{
    // The last four characters decide the type, without regard to case: "Tray.ICO" gives ".ico".
    // Any other ending returns zero without calling the system.
    const QString extension = as_imagename.right(4).toLower();
    std::uint16_t type = 0;
    if (extension == QLatin1String(".ico"))
        type = image_icon;
    else if (extension == QLatin1String(".cur") || extension == QLatin1String(".ani"))
        type = image_cursor;
    else
        return 0;
    // not kept in il_iconhandles: the destructor leaves these alone
    return m_externals->loadimage(0, as_imagename, type, 0, 0, lr_loadfromfile + lr_defaultsize);
}

bool n_icontray::of_modify_tip(QWidget *aw_window, const QString &as_newtip)
{
    notifyicondata data = newData(aw_window);
    data.uflags = nif_tip;
    data.sztip = fitField(as_newtip, 128);
    return m_externals->shell_notifyicon(nim_modify, data);
}

bool n_icontray::of_registerhotkey(QWidget *aw_window, std::int16_t ai_hotkeyid, std::uint16_t aui_modifier,
                                   std::uint16_t aui_keycode)
{
    // Kept for of_ishotkey, which compares incoming messages with this pair. One pair is held, so
    // a later registration replaces it, and it is stored whether or not the system accepts the
    // key.
    iui_keycode = aui_keycode;
    iui_modifier = aui_modifier;
    return m_externals->registerhotkey(requireWindow(aw_window), ai_hotkeyid, aui_modifier, aui_keycode);
}

bool n_icontray::of_unregisterhotkey(QWidget *aw_window, std::int16_t ai_hotkeyid)
{
    return m_externals->unregisterhotkey(requireWindow(aw_window), ai_hotkeyid);
}

bool n_icontray::of_ishotkey(std::optional<std::uint32_t> wparam, std::optional<std::int32_t> lparam) const
{
    if (!wparam || !lparam || *wparam != 1)
        return false;
    // the key code in the high word, the modifiers in the low one
    const auto bits = static_cast<std::uint32_t>(*lparam);
    const auto keycode = static_cast<std::uint16_t>(bits >> 16);
    const auto modifier = static_cast<std::uint16_t>(bits & 0xFFFFu);
    return keycode == iui_keycode && modifier == iui_modifier;
}

bool n_icontray::of_delete_icon(QWidget *aw_window, bool ab_show)
{
    notifyicondata data = newData(aw_window);
    data.uflags = 0;
    // The window is shown and brought forward before the icon goes. The result speaks only for the
    // removal, so the window can be visible again even when this returns false.
    if (ab_show) {
        aw_window->show();
        of_setfocus(aw_window);
    }
    return m_externals->shell_notifyicon(nim_delete, data);
}

// Maps the library's major version to a structure generation: 6 gives 3, 5 gives 2, and anything
// else, including a missing library or function, gives 1.
std::int16_t n_icontray::of_dllversion()
{
    std::int16_t version = 1;
    const std::int32_t module = m_externals->loadlibrary(QStringLiteral("comctl32.dll"));
    if (module <= 0)
        return version;
    if (m_externals->getprocaddress(module, QStringLiteral("DllGetVersion")) > 0) {
        dllversioninfo info;
        info.cbsize = 20;
        m_externals->dllgetversion(info);
        if (info.dwmajorversion == 6)
            version = 3;
        else if (info.dwmajorversion == 5)
            version = 2;
    }
    // Reached on every path once the library was loaded, so each load is matched by one release.
    m_externals->freelibrary(module);
    return version;
}

bool n_icontray::of_balloon_tip(QWidget *aw_window, const QString &as_title, const QString &as_info,
                                std::optional<rt::MessageIcon> dwinfoflag)
{
    // Sent as a modification, so the window's icon must already be in the tray. The title keeps up
    // to 63 characters and the text up to 255. If the constructor settled on the first layout, the
    // desktop implementation refuses the request and this returns false.
    notifyicondata data = newData(aw_window);
    data.uflags = nif_info;
    data.szinfotitle = fitField(as_title, 64);
    data.szinfo = fitField(as_info, 256);
    data.utimeout = kBalloonTimeoutMs;
    data.dwinfoflags = balloonIcon(dwinfoflag);
    return m_externals->shell_notifyicon(nim_modify, data);
}
