/*
 * Works as a keypad calculator whose result goes into the grid cell it was opened for. Mouse
 * clicks and mapped keys both end as a button click, which sends the button's symbol to
 * ue_newdigit; there m_engine works on the display text and the answer is shown. Closing runs a
 * last "=" and writes the display's number to the grid's current cell. When the engine reports a
 * failure, m_closeAfterFailure closes the window and blocks that write.
 */
#include "basewindows/w_calculador.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "globals/colours.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"
#include "runtime/window/virtual_keys.h"
#include "globals/globals.h"
#include "runtime/window/desktop_font.h"

namespace {

// The keypad: four rows of five 306 x 128 buttons under the display.
constexpr int kKeypadLeft = 32;
constexpr int kKeypadTop = 216;
// The steps are the button size plus a gap: 306 + 6 across and 128 + 8 down. A change to a
// button's size needs the matching step changed too.
constexpr int kColumnStep = 312;
constexpr int kRowStep = 136;
constexpr int kButtonWidth = 306;
constexpr int kButtonHeight = 128;
// Spans two columns for the 0 button: it ends at 32 + 622 = 654, just short of the third column at
// 32 + 2 * 312 = 656.
constexpr int kWideButtonWidth = 622;

// Row and column count from 0. Cell (2, 4) lies at x = 32 + 4 * 312 = 1280 and y = 216 + 2 * 136 =
// 488.
QRect keypadCell(int row, int column, int width = kButtonWidth)
{
    return QRect(kKeypadLeft + column * kColumnStep, kKeypadTop + row * kRowStep, width, kButtonHeight);
}

// The modifier value that turns numeric-pad plus into a sign change. The runtime reports Shift (1)
// and Ctrl (2); this window reports Alt as 4.
constexpr unsigned kSignModifier = 4;

} // namespace

// The callback only raises a flag, because it runs while the engine is still inside its own call;
// ue_newdigit does the closing afterwards.
w_calculador::w_calculador() : rt::Window(Kind::Response), m_engine([this] { m_closeAfterFailure = true; })
{
    setWindowTitle(QStringLiteral("Calculadora"));
    setFrameStyle({.titleBar = true, .controlMenu = true});
    setUnitGeometry(0, 0, 1646, 1104);
    setCentered(true);
    createControls();
}

// The symbol is what the engine receives and may differ from the caption. The click handler keeps
// its own copy, as it outlives this call.
QPushButton *w_calculador::keypadButton(const QString &name, const QString &caption, const QString &symbol,
                                        const QRect &units)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setFont(rt::desktopFont(QStringLiteral("Arial"), 10, QFont::Bold));
    rt::setUnitGeometry(button, units);
    // mouse and keyboard run the same script: the key map clicks the button
    rt::connectEvent(button, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this, symbol] { ue_newdigit(symbol); });
    return button;
}

void w_calculador::createControls()
{
    ole_skin = globals::addSkinControl(this, QRect(1536, 930, 146, 128));

    sle_1 = new QLineEdit(this);
    sle_1->setObjectName(QStringLiteral("sle_1"));
    sle_1->setFont(rt::desktopFont(QStringLiteral("Arial"), 12, QFont::Bold));
    sle_1->setReadOnly(true);
    // Disabled as well as read-only, so it cannot take the focus and with it the keys meant for
    // the keypad.
    sle_1->setEnabled(false);
    rt::setUnitGeometry(sle_1, QRect(32, 776, 1563, 140));

    cb_ce = keypadButton(QStringLiteral("cb_ce"), QStringLiteral("CE"), QStringLiteral("ce"), keypadCell(2, 4));
    cb_c = keypadButton(QStringLiteral("cb_c"), QStringLiteral("C"), QStringLiteral("c"), keypadCell(1, 4));
    cb_sign = keypadButton(QStringLiteral("cb_sign"), QStringLiteral("+/-"), QStringLiteral("-1"), keypadCell(0, 4));

    st_display = new QLabel(this);
    st_display->setObjectName(QStringLiteral("st_display"));
    st_display->setFont(rt::desktopFont(QStringLiteral("Arial"), 14, QFont::Bold));
    st_display->setAlignment(Qt::AlignCenter);
    st_display->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    rt::setBackColor(st_display, colours::kWhite);
    rt::setTextColor(st_display, rt::kColorWindowText);
    rt::setUnitGeometry(st_display, QRect(32, 24, 1559, 168));

    // Holds the addresses of the members, so that the loop can fill cb_1 to cb_9 by number.
    QPushButton **digits[] = {&cb_1, &cb_2, &cb_3, &cb_4, &cb_5, &cb_6, &cb_7, &cb_8, &cb_9};
    for (int n = 1; n <= 9; ++n) {
        // 7 8 9 on the first row, 1 2 3 on the third
        const int row = 2 - (n - 1) / 3;
        // For 8 the row is 2 - 7 / 3 = 0 and the column 7 % 3 = 1, the middle of the top row; for
        // 1 they are 2 and 0.
        const int column = (n - 1) % 3;
        *digits[n - 1] = keypadButton(QStringLiteral("cb_%1").arg(n), QString::number(n), QString::number(n),
                                      keypadCell(row, column));
    }
    // The engine is sent "!" for this button, not the "-" it shows.
    cb_minus = keypadButton(QStringLiteral("cb_minus"), QStringLiteral("-"), QStringLiteral("!"), keypadCell(2, 3));
    cb_add = keypadButton(QStringLiteral("cb_add"), QStringLiteral("+"), QStringLiteral("+"), keypadCell(3, 3));
    // Despite its name this is the "*" button; the "+" button is cb_add.
    cb_plus = keypadButton(QStringLiteral("cb_plus"), QStringLiteral("*"), QStringLiteral("*"), keypadCell(1, 3));
    cb_0 = keypadButton(QStringLiteral("cb_0"), QStringLiteral("0"), QStringLiteral("0"),
                        keypadCell(3, 0, kWideButtonWidth));
    cb_dot = keypadButton(QStringLiteral("cb_dot"), QStringLiteral("."), QStringLiteral("."), keypadCell(3, 2));
    cb_divide = keypadButton(QStringLiteral("cb_divide"), QStringLiteral("/"), QStringLiteral("/"), keypadCell(0, 3));
    cb_equal = keypadButton(QStringLiteral("cb_equal"), QStringLiteral("="), QStringLiteral("="), keypadCell(3, 4));

    applyTabOrder({{ole_skin, 80}, {sle_1, 60}, {cb_ce, 120}, {cb_c, 70}, {cb_sign, 40}, {st_display, 0},
                   {cb_1, 130}, {cb_2, 140}, {cb_3, 150}, {cb_4, 80}, {cb_5, 90}, {cb_6, 100},
                   {cb_7, 10}, {cb_8, 20}, {cb_9, 30}, {cb_minus, 160}, {cb_add, 190}, {cb_plus, 110},
                   {cb_0, 170}, {cb_dot, 180}, {cb_divide, 50}, {cb_equal, 200}});
}

void w_calculador::open()
{
    globals::skinBlock(this);
    // Null when the parameter is not a data grid: the calculator still works, but closing it
    // writes nothing back.
    idw_origen = qobject_cast<rt::DataGrid *>(parm().object());
}

void w_calculador::ue_newdigit(const QString &as_digit)
{
    // The display's text is the working value: the engine gets it by reference and changes it in
    // place.
    QString ls_displayvalue = st_display->text();
    m_engine.of_newdigit(as_digit, ls_displayvalue);
    if (m_closeAfterFailure) {
        // the close happens here, after the engine has returned, and no control is touched
        closeWindow();
        return;
    }
    sle_1->setText(m_engine.buffer());
    st_display->setText(ls_displayvalue);
}

QPushButton *w_calculador::buttonForKey(int keyCode, unsigned keyFlags) const
{
    // Ordered by digit, so a key code less the code of 0 is the index.
    QPushButton *const digitButtons[] = {cb_0, cb_1, cb_2, cb_3, cb_4, cb_5, cb_6, cb_7, cb_8, cb_9};
    // Virtual key codes of the digits on the main keyboard; the next range is the numeric pad.
    // Both 55 and 103 give index 7.
    if (keyCode >= 48 && keyCode <= 57)
        return digitButtons[keyCode - 48];
    if (keyCode >= 96 && keyCode <= 105)
        return digitButtons[keyCode - 96];
    switch (keyCode) {
    // The period, the numeric pad's decimal key and the comma all enter the decimal point.
    case 190: case 110: case 188: return cb_dot;
    // The flags must be exactly Alt: with Shift held as well they are 1 + 4 = 5, and the key is a
    // plain plus.
    case 107: return keyFlags == kSignModifier ? cb_sign : cb_add;
    case 109: return cb_minus;
    case 106: return cb_plus;
    case 111: return cb_divide;
    case rt::vk::Enter: return cb_equal;
    case rt::vk::Escape: return cb_ce;
    case rt::vk::Back: return cb_c;
    default: return nullptr;
    }
}

void w_calculador::key(int keyCode, unsigned keyFlags)
{
    // Keys without a button are ignored here.
    if (QPushButton *button = buttonForKey(keyCode, keyFlags))
        button->click();
}

void w_calculador::keyPressEvent(QKeyEvent *event)
{
    // Keys without Alt, and those arriving while the window is not open, take the base class's
    // path.
    if (!isOpen() || !event->modifiers().testFlag(Qt::AltModifier)) {
        rt::Window::keyPressEvent(event);
        return;
    }
    event->accept();
    const int code = rt::virtualKeyFromQt(event->key(), event->modifiers());
    const unsigned flags = rt::keyFlags(event->modifiers()) | kSignModifier;
    rt::runEvent(this, QStringLiteral("key"), [&] { key(code, flags); });
}

int w_calculador::closequery()
{
    // Only a result the user saw goes back: nothing after a failed calculation closed the window,
    // nothing for an empty calculator, nothing when the closing "=" fails.
    if (!idw_origen || m_closeAfterFailure || m_engine.buffer().isEmpty())
        return 0;
    // Finishes an operation still pending, so that its result is written rather than the last
    // number typed.
    ue_newdigit(QStringLiteral("="));
    // Asked only after the "=", whose outcome it tells. Both exits answer 0, so a failure costs
    // the write-back and does not change the reply.
    if (!m_engine.lastCalculationFailed())
        writeBack();
    return 0;
}

void w_calculador::writeBack()
{
    // The value comes from the text on display; if that does not read as a number, the cell keeps
    // what it had.
    const std::optional<rt::Decimal> value = parseCalculatorNumber(st_display->text());
    if (!value || !idw_origen)
        return;
    // The row and column are those current at closing, not remembered from when the calculator
    // opened.
    idw_origen->SetItem(idw_origen->GetRow(), idw_origen->GetColumn(), rt::Value(*value));
}
