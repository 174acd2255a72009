#pragma once

#include <QString>
#include <Qt>

#include <optional>

namespace rt {

// Key events reach the system's scripts as Windows virtual-key codes (9 Tab, 13 Enter, 27 Esc,
// 38 Up, 40 Down, 112..123 F1..F12, letters and digits as their upper-case ASCII code...).
namespace vk {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Delete = 46;
constexpr int F1 = 112;
constexpr int F4 = 115;
constexpr int F12 = 123;
} // namespace vk

// The virtual-key code of a Qt key (keypad keys are told apart by Qt::KeypadModifier);
// 0 for a key that has none.
int virtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);

// A key press that produces a virtual-key code, for driving widgets as a user would.
struct KeyStroke
{
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
};
std::optional<KeyStroke> keyStrokeForVirtualKey(int virtualKey);

// The legacy key flags passed beside a key code: 1 Shift, 2 Ctrl.
unsigned keyFlags(Qt::KeyboardModifiers modifiers);

// Whether the key with this virtual-key code is held down now (the legacy KeyDown). Key states
// are followed from the first call of either function on; windows start it when created.
bool keyDown(int virtualKey);
void startKeyTracking();

} // namespace rt
