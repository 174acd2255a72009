/*
 * Translates between Qt keys and virtual-key codes, using one table plus the letter and digit
 * ranges, and follows which codes are held down. An event filter on the application object passes
 * key presses and releases through virtualKeyFromQt() into a set, which keyDown() reads. The
 * filter is installed by the first call of startKeyTracking() or keyDown(), so the application
 * object must exist by then.
 */
#include "runtime/window/virtual_keys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QSet>

namespace rt {

namespace {

// One row of the table, searched in both directions. The keypad flag is part of the key:
// Qt::Key_Plus is 107 on the keypad and 187 elsewhere. Several rows may share a code, and the
// reverse search takes the first, so row order matters.
struct KeyMapping
{
    int qtKey;
    bool keypad;
    int virtualKey;
};

// Letters and digits map by range below; everything else is listed once here. Punctuation
// follows the US layout the codes were defined on, shifted characters included.
constexpr KeyMapping kKeyMap[] = {
    {Qt::Key_Backspace, false, 8},   {Qt::Key_Tab, false, 9},        {Qt::Key_Backtab, false, 9},
    {Qt::Key_Return, false, 13},     {Qt::Key_Enter, false, 13},     {Qt::Key_Enter, true, 13},
    {Qt::Key_Shift, false, 16},      {Qt::Key_Control, false, 17},   {Qt::Key_Alt, false, 18},
    {Qt::Key_Pause, false, 19},      {Qt::Key_CapsLock, false, 20},  {Qt::Key_Escape, false, 27},
    {Qt::Key_Space, false, 32},      {Qt::Key_PageUp, false, 33},    {Qt::Key_PageDown, false, 34},
    {Qt::Key_End, false, 35},        {Qt::Key_Home, false, 36},      {Qt::Key_Left, false, 37},
    {Qt::Key_Up, false, 38},         {Qt::Key_Right, false, 39},     {Qt::Key_Down, false, 40},
    {Qt::Key_Print, false, 44},      {Qt::Key_Insert, false, 45},    {Qt::Key_Delete, false, 46},
    {Qt::Key_Meta, false, 91},       {Qt::Key_Menu, false, 93},
    {Qt::Key_0, true, 96},           {Qt::Key_1, true, 97},          {Qt::Key_2, true, 98},
    {Qt::Key_3, true, 99},           {Qt::Key_4, true, 100},         {Qt::Key_5, true, 101},
    {Qt::Key_6, true, 102},          {Qt::Key_7, true, 103},         {Qt::Key_8, true, 104},
    {Qt::Key_9, true, 105},          {Qt::Key_Asterisk, true, 106},  {Qt::Key_Plus, true, 107},
    {Qt::Key_Minus, true, 109},      {Qt::Key_Period, true, 110},    {Qt::Key_Comma, true, 110},
    {Qt::Key_Slash, true, 111},
    {Qt::Key_F1, false, 112},        {Qt::Key_F2, false, 113},       {Qt::Key_F3, false, 114},
    {Qt::Key_F4, false, 115},        {Qt::Key_F5, false, 116},       {Qt::Key_F6, false, 117},
    {Qt::Key_F7, false, 118},        {Qt::Key_F8, false, 119},       {Qt::Key_F9, false, 120},
    {Qt::Key_F10, false, 121},       {Qt::Key_F11, false, 122},      {Qt::Key_F12, false, 123},
    {Qt::Key_NumLock, false, 144},   {Qt::Key_ScrollLock, false, 145},
    {Qt::Key_Semicolon, false, 186}, {Qt::Key_Colon, false, 186},    {Qt::Key_Equal, false, 187},
    {Qt::Key_Plus, false, 187},      {Qt::Key_Comma, false, 188},    {Qt::Key_Less, false, 188},
    {Qt::Key_Minus, false, 189},     {Qt::Key_Underscore, false, 189}, {Qt::Key_Period, false, 190},
    {Qt::Key_Greater, false, 190},   {Qt::Key_Slash, false, 191},    {Qt::Key_Question, false, 191},
    {Qt::Key_QuoteLeft, false, 192}, {Qt::Key_AsciiTilde, false, 192}, {Qt::Key_BracketLeft, false, 219},
    {Qt::Key_BraceLeft, false, 219}, {Qt::Key_Backslash, false, 220}, {Qt::Key_Bar, false, 220},
    {Qt::Key_BracketRight, false, 221}, {Qt::Key_BraceRight, false, 221},
    {Qt::Key_Apostrophe, false, 222}, {Qt::Key_QuoteDbl, false, 222},
    // shifted digits of the US layout
    {Qt::Key_ParenRight, false, 48}, {Qt::Key_Exclam, false, 49},    {Qt::Key_At, false, 50},
    {Qt::Key_NumberSign, false, 51}, {Qt::Key_Dollar, false, 52},    {Qt::Key_Percent, false, 53},
    {Qt::Key_AsciiCircum, false, 54}, {Qt::Key_Ampersand, false, 55}, {Qt::Key_Asterisk, false, 56},
    {Qt::Key_ParenLeft, false, 57},
};

// Matches key and keypad flag exactly; null when no row fits. Falling back from a keypad key to
// its plain row is left to virtualKeyFromQt().
const KeyMapping *findMapping(int qtKey, bool keypad)
{
    for (const KeyMapping &m : kKeyMap) {
        if (m.qtKey == qtKey && m.keypad == keypad)
            return &m;
    }
    return nullptr;
}

// Remembers which keys are down, from the key events the application delivers.
class KeyStateTracker : public QObject
{
public:
    explicit KeyStateTracker(QObject *parent) : QObject(parent) {}

    bool isDown(int virtualKey) const { return m_down.contains(virtualKey); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only observes: the base filter returns false, so the event still reaches its target. One
        // key press can pass here several times as it travels up the widget parents, which a set
        // absorbs.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto *keyEvent = static_cast<QKeyEvent *>(event);
            const int code = virtualKeyFromQt(keyEvent->key(), keyEvent->modifiers());
            if (code == 0)
                break;
            // Auto-repeat may send release and press pairs while the key stays held; skipping
            // those releases keeps keyDown() true throughout.
            if (event->type() == QEvent::KeyPress)
                m_down.insert(code);
            else if (!keyEvent->isAutoRepeat())
                m_down.remove(code);
            break;
        }
        // Releases that happen while another application is in front are not delivered here, so
        // without this a key could stay down for good.
        case QEvent::ApplicationDeactivate:
            m_down.clear();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QSet<int> m_down;
};

KeyStateTracker *keyTracker()
{
    // Built once, on the first call; later calls return the same tracker. The application object
    // is its parent and deletes it.
    static KeyStateTracker *tracker = [] {
        auto *t = new KeyStateTracker(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(t);
        return t;
    }();
    return tracker;
}

} // namespace

int virtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // The table goes before the ranges: keypad 5 finds its row and gives 101, while the 5 of the
    // top row has no plain row and falls through to the digit range, giving 53.
    if (const KeyMapping *m = findMapping(qtKey, keypad))
        return m->virtualKey;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;   // Qt and the virtual-key codes both use 'A'..'Z'
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return qtKey;
    // A keypad key without a row of its own counts as the plain key: Home on the keypad, with
    // NumLock off, gives 36.
    if (keypad) {
        if (const KeyMapping *m = findMapping(qtKey, false))
            return m->virtualKey;
    }
    return 0;
}

std::optional<KeyStroke> keyStrokeForVirtualKey(int virtualKey)
{
    // Checked before the table, which also lists 48 to 57 for the shifted digits: 49 must give the
    // key 1, not the exclamation mark.
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return KeyStroke{static_cast<Qt::Key>(virtualKey), Qt::NoModifier};
    // The first row with the code wins: 13 gives Return rather than Enter, 9 gives Tab rather than
    // Backtab, and 106 gives the asterisk with the keypad modifier.
    for (const KeyMapping &m : kKeyMap) {
        if (m.virtualKey == virtualKey)
            return KeyStroke{static_cast<Qt::Key>(m.qtKey),
                             m.keypad ? Qt::KeyboardModifiers(Qt::KeypadModifier) : Qt::KeyboardModifiers()};
    }
    return std::nullopt;
}

unsigned keyFlags(Qt::KeyboardModifiers modifiers)
{
    // The bits add up, so Shift with Ctrl gives 3; Alt and the other modifiers leave no trace.
    unsigned flags = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        flags |= 1;
    if (modifiers.testFlag(Qt::ControlModifier))
        flags |= 2;
    return flags;
}

bool keyDown(int virtualKey)
{
    return keyTracker()->isDown(virtualKey);
}

void startKeyTracking()
{
    keyTracker();
}

} // namespace rt
