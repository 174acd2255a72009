#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "runtime/value/decimal.h"

// The computing half of the calculator window: turns keypad symbols into an expression buffer of
// at most one pending operation, evaluates it in double precision and reports its two arithmetic
// errors. It owns no control: the window passes the display text in and out and is told, through
// the close handler, when a failed calculation ends the session.
//
// Buffer grammar: empty, an operand, an operand and an operator, or both operands around the
// operator. Operators are "+", "!" (subtraction), "*" and "/"; "-" is only ever a sign. An operand
// is an optional "-", digits and at most one decimal separator ("," as typed, "." accepted too).
class CalculatorEngine
{
public:
    static constexpr int ii_maxdigit = 28;     // longest masked result, in characters
    static constexpr int ii_maxdecimal = 15;   // decimal places of the result mask

    // Asked for once, after a failed calculation on an operator key, when the window must close.
    using CloseHandler = std::function<void()>;

    explicit CalculatorEngine(CloseHandler closeHandler = {});

    // Processes one symbol. On entry `as_displayvalue` holds what the display shows; on return,
    // what it must show (the same text is returned).
    QString of_newdigit(const QString &as_digit, QString &as_displayvalue);

    // Collapses the pending operation into its result: 1 when computed (or nothing was pending),
    // -1 after a division by zero or a result too long for the display, both reported and repaired.
    int of_calculate();

    static bool of_isnumber(const QString &as_digit);
    static bool of_isoperator(const QString &as_digit);
    static bool of_isdot(const QString &as_digit);
    static bool of_iscommand(const QString &as_digit);

    // 1-based position of the last operator in the buffer; 0 when there is none.
    int of_getoperatorpos() const;
    // The current operand already holds a decimal separator.
    bool of_existsdot() const;
    // The last character of the buffer, or the last ai_offset + 1 of them.
    QString of_getlastdigit() const;
    QString of_getlastdigit(int ai_offset) const;

    const QString &buffer() const { return is_buffer; }
    // The latest of_calculate failed: what the display then shows is a repaired buffer, not a result.
    bool lastCalculationFailed() const { return m_lastCalculationFailed; }

private:
    QString currentOperand() const;
    void applyOperator(const QString &op, QString &display);
    void applyCommand(const QString &command, QString &display);
    void applySeparator(QString &display, const QString &backup);
    void deleteLastDigit(QString &display);
    // A nested command run by of_calculate while repairing the buffer; its display is discarded.
    void repairWith(const QString &command);

    QString is_buffer;
    CloseHandler m_closeHandler;
    bool m_lastCalculationFailed = false;
};

// The one reading of a calculator number: an optional "-", digits and at most one separator, ","
// or "." alike, whatever the machine's locale. None for any other text (the empty text included).
std::optional<rt::Decimal> parseCalculatorNumber(const QString &text);

// The one writing of a computed double: plain digits with the decimal comma, at most fifteen
// significant digits, never an exponent, "0" for minus zero. None for infinity or NaN.
std::optional<QString> formatCalculatorNumber(double value);
