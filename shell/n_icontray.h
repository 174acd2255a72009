#pragma once

#include "runtime/window/dialogs.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The published 16-byte GUID.
struct guid
{
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};
};

// The DLL version record a library fills in.
struct dllversioninfo
{
    std::uint32_t cbsize = 0;
    std::uint32_t dwmajorversion = 0;
    std::uint32_t dwminorversion = 0;
    std::uint32_t dwbuildnumber = 0;
    std::uint32_t dwplatformid = 0;
};

// The notification structure handed to the shell. `cbsize` tells the shell which layout it
// reads: 88 bytes the first (a 64-character tip, no balloon), 488 up to `dwinfoflags`, 504 all.
struct notifyicondata
{
    std::int32_t cbsize = 0;
    QPointer<QWidget> hwnd;   // the window that owns the icon
    std::int32_t uid = 0;
    std::int32_t uflags = 0;
    std::int32_t ucallbackmessage = 0;
    std::int32_t hicon = 0;
    QString sztip;            // 128 characters with the terminator
    std::int32_t dwstate = 0;
    std::int32_t dwstatemask = 0;
    QString szinfo;           // 256
    std::int32_t utimeout = 0;
    QString szinfotitle;      // 64
    std::int32_t dwinfoflags = 0;
    guid guiditem;
};

// Gives a window an icon in the desktop's notification area (the tray): adds it with the window's
// title as its tip and hides the window, changes the icon or the tip, shows a balloon notice,
// removes it again; registers a system-wide hot key for a window and recognises it in a hot-key
// message. Nothing in the system creates one yet; it is complete for whoever needs it.
//
// Every call to the desktop goes through Externals, one function per system call the object
// makes; the desktop's own answers come from runtime/desktop (see DesktopTrayExternals), and
// where the desktop has no tray or no global hot keys they answer failure as a refused call does.
class n_icontray
{
public:
    class Externals
    {
    public:
        virtual ~Externals() = default;
        virtual bool shell_notifyicon(std::int32_t dwmessage, const notifyicondata &pnid) = 0;
        virtual bool setforegroundwindow(QWidget *hwnd) = 0;
        virtual std::int32_t loadimage(std::int32_t hinst, const QString &lpszname, std::uint16_t utype,
                                       std::int16_t cxdesired, std::int16_t cydesired, std::uint16_t fuload) = 0;
        virtual std::int32_t extracticon(std::int32_t hinst, const QString &lpszexefilename,
                                         std::uint16_t niconindex) = 0;
        virtual bool destroyicon(std::int32_t hicon) = 0;
        virtual bool registerhotkey(QWidget *hwnd, std::int16_t id, std::uint16_t fsmodifiers, std::uint16_t vk) = 0;
        virtual bool unregisterhotkey(QWidget *hwnd, std::int16_t id) = 0;
        virtual std::int32_t dllgetversion(dllversioninfo &pdvi) = 0;
        virtual std::int32_t loadlibrary(const QString &lpfilename) = 0;
        virtual bool freelibrary(std::int32_t hmodule) = 0;
        virtual std::int32_t getprocaddress(std::int32_t hmodule, const QString &lpprocname) = 0;
        // The runtime's own services the object uses beside them: a message sent to a window,
        // and the handle of the running application.
        virtual std::int32_t send(QWidget *window, std::int32_t message, std::int32_t wparam, std::int32_t lparam) = 0;
        virtual std::int32_t applicationhandle() = 0;
    };

    // `externals` null: the desktop's own.
    explicit n_icontray(std::shared_ptr<Externals> externals = nullptr);
    ~n_icontray();
    n_icontray(const n_icontray &) = delete;
    n_icontray &operator=(const n_icontray &) = delete;

    static constexpr std::int32_t nif_message = 1, nif_icon = 2, nif_tip = 4, nif_state = 8, nif_info = 16;
    static constexpr std::int32_t nim_add = 0, nim_modify = 1, nim_delete = 2, nim_setfocus = 3,
                                  nim_setversion = 4, nim_version = 5;
    static constexpr std::int32_t nis_hidden = 1, nis_sharedicon = 2;
    static constexpr std::int32_t niif_none = 0, niif_info = 1, niif_warning = 2, niif_error = 3,
                                  niif_guid = 5, niif_icon_mask = 15, niif_nosound = 16;
    static constexpr std::int32_t icon_small = 0, icon_big = 1;
    static constexpr std::int32_t wm_geticon = 127, wm_mousemove = 512, wm_lbuttondown = 513,
                                  wm_lbuttonup = 514, wm_lbuttondblclk = 515, wm_rbuttondown = 516,
                                  wm_rbuttonup = 517, wm_rbuttondblclk = 518;
    // The first custom message: the icon's callback message.
    static constexpr std::int32_t wm_user = 1024;
    static constexpr std::uint32_t notifyicondata_v1_size = 88, notifyicondata_v2_size = 488,
                                   notifyicondata_v3_size = 504;
    static constexpr std::uint16_t image_bitmap = 0, image_icon = 1, image_cursor = 2;
    static constexpr std::uint16_t lr_defaultcolor = 0, lr_monochrome = 1, lr_color = 2, lr_copyreturnorg = 4,
                                   lr_copydeleteorg = 8, lr_loadfromfile = 16, lr_loadtransparent = 32,
                                   lr_defaultsize = 64, lr_vgacolor = 128, lr_loadmap3dcolors = 4096,
                                   lr_createdibsection = 8192, lr_copyfromresource = 16384, lr_shared = 32768;
    static constexpr std::uint16_t mod_none = 0, mod_alt = 1, mod_control = 2, mod_shift = 4, mod_win = 8;
    // Virtual-key codes for the hot-key functions.
    static constexpr std::uint16_t
        keyback = 8, keytab = 9, keyenter = 13, keyshift = 16, keycontrol = 17, keyalt = 18,
        keypause = 19, keycapslock = 20, keyescape = 27, keyspacebar = 32, keypageup = 33,
        keypagedown = 34, keyend = 35, keyhome = 36, keyleftarrow = 37, keyuparrow = 38,
        keyrightarrow = 39, keydownarrow = 40, keyprintscreen = 44, keyinsert = 45, keydelete = 46,
        key0 = 48, key1 = 49, key2 = 50, key3 = 51, key4 = 52, key5 = 53, key6 = 54, key7 = 55,
        key8 = 56, key9 = 57, keya = 65, keyb = 66, keyc = 67, keyd = 68, keye = 69, keyf = 70,
        keyg = 71, keyh = 72, keyi = 73, keyj = 74, keyk = 75, keyl = 76, keym = 77, keyn = 78,
        keyo = 79, keyp = 80, keyq = 81, keyr = 82, keys = 83, keyt = 84, keyu = 85, keyv = 86,
        keyw = 87, keyx = 88, keyy = 89, keyz = 90, keyleftwindows = 91, keyrightwindows = 92,
        keyapps = 93, keynumpad0 = 96, keynumpad1 = 97, keynumpad2 = 98, keynumpad3 = 99,
        keynumpad4 = 100, keynumpad5 = 101, keynumpad6 = 102, keynumpad7 = 103, keynumpad8 = 104,
        keynumpad9 = 105, keymultiply = 106, keyadd = 107, keysubtract = 109, keydecimal = 110,
        keydivide = 111, keyf1 = 112, keyf2 = 113, keyf3 = 114, keyf4 = 115, keyf5 = 116, keyf6 = 117,
        keyf7 = 118, keyf8 = 119, keyf9 = 120, keyf10 = 121, keyf11 = 122, keyf12 = 123,
        keynumlock = 144, keyscrolllock = 145, keysemicolon = 186, keyequal = 187, keycomma = 188,
        keydash = 189, keyperiod = 190, keyslash = 191, keybackquote = 192, keyleftbracket = 219,
        keybackslash = 220, keyrightbracket = 221, keyquote = 222;

    // Handles of the icons extracted from files; the destructor destroys them.
    std::vector<std::int32_t> il_iconhandles;
    std::int32_t notifyicondata_size = 88;
    std::int32_t notifyicon_version = 1;
    // The hot key registered last.
    std::uint16_t iui_keycode = 0;
    std::uint16_t iui_modifier = 0;

    void of_setfocus(QWidget *aw_window);
    bool of_modify_icon(QWidget *aw_window, const QString &as_imagename, std::uint16_t aui_index);
    bool of_modify_icon(QWidget *aw_window, const QString &as_imagename);
    bool of_add_icon(QWidget *aw_window);
    bool of_add_icon(QWidget *aw_window, const QString &as_imagename);
    bool of_add_icon(QWidget *aw_window, const QString &as_imagename, std::uint16_t aui_index);
    std::int32_t of_loadimage(const QString &as_filename, std::uint16_t aui_iconindex);
    std::int32_t of_loadimage(const QString &as_imagename);
    bool of_modify_tip(QWidget *aw_window, const QString &as_newtip);
    bool of_registerhotkey(QWidget *aw_window, std::int16_t ai_hotkeyid, std::uint16_t aui_modifier,
                           std::uint16_t aui_keycode);
    bool of_unregisterhotkey(QWidget *aw_window, std::int16_t ai_hotkeyid);
    // For the two parameters of a hot-key message; a null argument is std::nullopt.
    bool of_ishotkey(std::optional<std::uint32_t> wparam, std::optional<std::int32_t> lparam) const;
    bool of_delete_icon(QWidget *aw_window, bool ab_show);
    std::int16_t of_dllversion();
    // `dwinfoflag` is the kind of message-box icon; null is std::nullopt.
    bool of_balloon_tip(QWidget *aw_window, const QString &as_title, const QString &as_info,
                        std::optional<rt::MessageIcon> dwinfoflag);

private:
    void constructor();
    void destructor();
    // A fresh structure for one call: size, window and the icon's number.
    notifyicondata newData(QWidget *aw_window) const;
    bool addIcon(QWidget *aw_window, std::int32_t hicon);

    std::shared_ptr<Externals> m_externals;
};
