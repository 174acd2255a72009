/*
 * Evaluates keypad input one symbol at a time. of_newdigit sorts each symbol into digit, operator,
 * command or separator and edits is_buffer, which holds the whole expression as text; the display
 * is derived from that text. An operator typed after a complete expression first collapses it
 * through of_calculate, so there is at most one operator to look for. of_calculate reads both
 * operands with parseCalculatorNumber and stores the result with formatCalculatorNumber, so a
 * result can serve as the next first operand. When it fails, it re-enters of_newdigit with a
 * command that repairs the buffer.
 */
#include "basewindows/calculator_engine.h"

#include <cmath>

#include "runtime/value/builtins.h"
#include "runtime/window/dialogs.h"

namespace {

const QString kDigits = QStringLiteral("0123456789");
// Subtraction has its own symbol so that a sign is never taken for an operator: in "5!-3" the scan
// from the right passes "-" and stops at "!", leaving "-3" as the second operand.
const QString kOperators = QStringLiteral("+!/*");
const QString kSeparators = QStringLiteral(",.");

bool isOneOf(const QString &symbol, const QString &characters)
{
    // The size test is needed because contains() accepts an empty string, which is what
    // of_getlastdigit gives for an empty buffer.
    return symbol.size() == 1 && characters.contains(symbol);
}

// An operand as the arithmetic sees it: text that is no number counts as 0, as the legacy
// conversion did (an empty second operand after "5+" is 0).
double operandValue(const QString &text)
{
    return parseCalculatorNumber(text).value_or(rt::Decimal(0)).convert_to<double>();
}

// The operand with its sign changed; beyond the range of a double it stays as it was.
QString negated(const QString &operand)
{
    return formatCalculatorNumber(operandValue(operand) * -1).value_or(operand);
}

void showStop(const QString &title, const QString &text)
{
    rt::messageBox(title, text, rt::MessageIcon::StopSign, rt::MessageButtons::OK);
}

} // namespace

std::optional<rt::Decimal> parseCalculatorNumber(const QString &text)
{
    QString digits = text.trimmed();
    // The sign is taken off before the scan, so a "-" anywhere else is refused as a foreign
    // character.
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits.remove(0, 1);
    int separators = 0;
    int digitCount = 0;
    for (const QChar c : digits) {
        // isDigit() also accepts the digits of other scripts; the limit of 128 keeps only 0 to 9.
        if (kSeparators.contains(c))
            ++separators;
        else if (c.isDigit() && c.unicode() < 128)
            ++digitCount;
        else
            return std::nullopt;
    }
    // A lone "," or "-" has no digit and is no number.
    if (digitCount == 0 || separators > 1)
        return std::nullopt;
    // Brings the text to one plain form before converting: ",5" becomes "0.5", and "5," (left when
    // an operator is typed right after the separator) becomes "5".
    digits.replace(QLatin1Char(','), QLatin1Char('.'));
    if (digits.startsWith(QLatin1Char('.')))
        digits.prepend(QLatin1Char('0'));
    if (digits.endsWith(QLatin1Char('.')))
        digits.chop(1);
    rt::Decimal value;
    if (!rt::decimalFromPlainString(digits, value))
        return std::nullopt;
    return negative ? rt::Decimal(-value) : value;
}

std::optional<QString> formatCalculatorNumber(double value)
{
    // An overflowing multiplication gives infinity, which must be refused here because it has no
    // digits to write.
    if (!std::isfinite(value))
        return std::nullopt;
    // the runtime's plain conversion: fifteen significant digits, decimal comma, no exponent
    return rt::String(rt::Value(value)).toString();
}

CalculatorEngine::CalculatorEngine(CloseHandler closeHandler) : m_closeHandler(std::move(closeHandler)) {}

bool CalculatorEngine::of_isnumber(const QString &as_digit)
{
    return isOneOf(as_digit, kDigits);
}

bool CalculatorEngine::of_isoperator(const QString &as_digit)
{
    return isOneOf(as_digit, kOperators);
}

bool CalculatorEngine::of_isdot(const QString &as_digit)
{
    return isOneOf(as_digit, kSeparators);
}

bool CalculatorEngine::of_iscommand(const QString &as_digit)
{
    static const QStringList commands = {QStringLiteral("ce"), QStringLiteral("c"), QStringLiteral("="),
                                         QStringLiteral("-1")};
    return commands.contains(as_digit.toLower());
}

// Scans from the right and answers a 1-based position, so the operator is at index pos - 1 and the
// second operand starts at index pos. For "12+3" it gives 3: left(2) is "12" and mid(3) is "3".
int CalculatorEngine::of_getoperatorpos() const
{
    for (int li_counter = int(is_buffer.size()); li_counter >= 1; --li_counter) {
        if (of_isoperator(is_buffer.mid(li_counter - 1, 1)))
            return li_counter;
    }
    return 0;
}

bool CalculatorEngine::of_existsdot() const
{
    for (int li_counter = int(is_buffer.size()); li_counter >= 1; --li_counter) {
        const QString c = is_buffer.mid(li_counter - 1, 1);
        // The scan ends at the operator, so a separator in the first operand does not count: in
        // "1,5+2" the second operand may still take one.
        if (of_isoperator(c))
            return false;
        if (of_isdot(c))
            return true;
    }
    return false;
}

QString CalculatorEngine::of_getlastdigit() const
{
    return is_buffer.right(1);
}

QString CalculatorEngine::of_getlastdigit(int ai_offset) const
{
    return is_buffer.right(ai_offset + 1);
}

QString CalculatorEngine::currentOperand() const
{
    // Without an operator the position is 0, and mid(0) gives the whole buffer.
    return is_buffer.mid(of_getoperatorpos());
}

QString CalculatorEngine::of_newdigit(const QString &as_digit, QString &as_displayvalue)
{
    // The display is cleared before the symbol is handled, so a branch that sets nothing leaves it
    // blank. The old text is kept for applySeparator, which puts it back when it ignores a
    // separator.
    const QString as_backup = as_displayvalue;
    as_displayvalue.clear();
    if (of_isnumber(as_digit)) {
        is_buffer += as_digit;
        as_displayvalue = currentOperand();
    } else if (of_isoperator(as_digit)) {
        applyOperator(as_digit, as_displayvalue);
    } else if (of_iscommand(as_digit)) {
        applyCommand(as_digit, as_displayvalue);
    } else if (of_isdot(as_digit)) {
        applySeparator(as_displayvalue, as_backup);
    }
    return as_displayvalue;
}

void CalculatorEngine::applyOperator(const QString &op, QString &display)
{
    if (is_buffer.isEmpty())
        return;
    if (of_isoperator(of_getlastdigit())) {
        // a second operator in a row replaces the first
        is_buffer.chop(1);
        // The display gets the operand without its operator: "5+" followed by "*" shows "5" and
        // stores "5*".
        display = is_buffer;
        is_buffer += op;
        return;
    }
    // Typing "*" after "2+3" computes first, so the buffer becomes "5" and then "5*". On failure
    // of_calculate has already shown its own box and repaired the buffer; the new operator is
    // dropped.
    if (of_getoperatorpos() > 0 && of_calculate() != 1) {
        showStop(QStringLiteral("Error al calcular"), QStringLiteral("No se puede calcular el valor"));
        if (m_closeHandler)
            m_closeHandler();
        return;
    }
    display = is_buffer;
    is_buffer += op;
}

void CalculatorEngine::applyCommand(const QString &command, QString &display)
{
    if (command == QLatin1String("-1")) {
        const int p = of_getoperatorpos();
        // Only the second operand changes sign once there is an operator: "5+3" becomes "5+-3". An
        // operand not typed yet counts as 0.
        if (p > 0) {
            is_buffer = is_buffer.left(p) + negated(is_buffer.mid(p));
            display = currentOperand();
        } else {
            is_buffer = negated(is_buffer);
            display = is_buffer;
        }
    } else if (command == QLatin1String("=")) {
        // The result code is not needed here: after a failure the buffer is already repaired, and
        // lastCalculationFailed() tells the window which case it is showing.
        of_calculate();
        display = is_buffer;
    } else if (command == QLatin1String("ce")) {
        is_buffer.clear();
    } else if (command == QLatin1String("c")) {
        deleteLastDigit(display);
    }
}

void CalculatorEngine::deleteLastDigit(QString &display)
{
    if (is_buffer.size() <= 1) {
        is_buffer.clear();
        return;
    }
    // Deleting from "5+-3" leaves "5+-"; the loop below then drops the sign and the operator, so
    // "5" remains.
    is_buffer.chop(1);
    if (is_buffer == QLatin1String("-")) {
        is_buffer.clear();
        return;
    }
    // a trailing operator or separator goes with the digit that followed it
    while (!is_buffer.isEmpty() && !of_isnumber(of_getlastdigit()))
        is_buffer.chop(1);
    display = currentOperand();
}

void CalculatorEngine::applySeparator(QString &display, const QString &backup)
{
    // A second separator in the same operand changes nothing, and the display returns to what it
    // showed.
    if (of_isdot(of_getlastdigit()) || of_existsdot()) {
        display = backup;
        return;
    }
    if (is_buffer.isEmpty()) {
        is_buffer = QStringLiteral("0,");
        display = is_buffer;
        return;
    }
    // After an operator the new operand needs its leading zero: "5+" becomes "5+0,", while "5"
    // becomes "5,".
    is_buffer += of_isoperator(of_getlastdigit()) ? QStringLiteral("0,") : QStringLiteral(",");
    display = currentOperand();
}

void CalculatorEngine::repairWith(const QString &command)
{
    QString scratch;
    // The commands passed here, "c" and "ce", only edit the buffer and never calculate, so this
    // nested call cannot recurse into of_calculate.
    of_newdigit(command, scratch);
}

int CalculatorEngine::of_calculate()
{
    m_lastCalculationFailed = false;
    const int li_pos = of_getoperatorpos();
    // A single operand stays exactly as typed. An empty buffer goes on instead: no operator
    // matches, so the result stays 0 and is stored.
    if (li_pos == 0 && !is_buffer.isEmpty())
        return 1;
    const QString ls_operator = li_pos > 0 ? is_buffer.mid(li_pos - 1, 1) : QString();
    const QString ls_a = li_pos > 0 ? is_buffer.left(li_pos - 1) : QString();
    const QString ls_b = is_buffer.mid(li_pos);
    const double ldb_a = operandValue(ls_a);
    const double ldb_b = operandValue(ls_b);

    // tested before any arithmetic, so no division by zero is ever performed
    if (ldb_b == 0 && ls_operator == QLatin1String("/")) {
        // Takes the divisor's last digit away, and the operator too once no digit follows it:
        // "8/0" goes back to "8".
        repairWith(QStringLiteral("c"));
        showStop(QStringLiteral("Error"), QStringLiteral("No se admite la división por 0"));
        m_lastCalculationFailed = true;
        return -1;
    }

    double ldb_result = 0;
    if (ls_operator == QLatin1String("+"))
        ldb_result = ldb_a + ldb_b;
    else if (ls_operator == QLatin1String("!"))
        ldb_result = ldb_a - ldb_b;
    else if (ls_operator == QLatin1String("*"))
        ldb_result = ldb_a * ldb_b;
    else if (ls_operator == QLatin1String("/"))
        ldb_result = ldb_a / ldb_b;

    // The mask is 13 "#", a point and 15 "#". The masked text serves only to measure the length;
    // the buffer receives the plain text.
    const QString ls_format = QString(ii_maxdigit - ii_maxdecimal, QLatin1Char('#')) + QLatin1Char('.')
        + QString(ii_maxdecimal, QLatin1Char('#'));
    const std::optional<QString> plain = formatCalculatorNumber(ldb_result);
    const QString ls_displayvalue = rt::String(rt::Value(ldb_result), rt::Value(ls_format)).toString();
    // a result beyond the range of a double is too long as well
    if (!plain || ls_displayvalue.size() > ii_maxdigit) {
        showStop(QStringLiteral("Error"), QStringLiteral("Se ha sobrepasado la máxima cantidad de dígitos disponible"));
        repairWith(QStringLiteral("ce"));
        m_lastCalculationFailed = true;
        return -1;
    }
    // The plain text has no exponent, so parseCalculatorNumber can read it back: "1,5*3" leaves
    // "4,5", ready for another operator.
    is_buffer = *plain;
    return 1;
}
