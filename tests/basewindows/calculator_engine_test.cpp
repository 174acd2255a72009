/*
 * Checks the calculator by feeding it key sequences from tables and comparing its buffer and
 * display with the expected texts. A sequence is split by symbols() and sent by run() to a fresh
 * engine, one symbol at a time, with the display carried from call to call. Where a message box is
 * due, a DialogScript must be told of it before the keys are sent. The last two tests check the
 * number reader and writer directly, without an engine.
 */
#include <limits>
#include <utility>
#include <vector>

#include <QStringList>

#include <gtest/gtest.h>

#include "basewindows/calculator_engine.h"
#include "support/dialog_script.h"

using intl::test::DialogScript;

namespace {

const QString kDivisionByZero = QStringLiteral("No se admite la división por 0");
const QString kTooManyDigits = QStringLiteral("Se ha sobrepasado la máxima cantidad de dígitos disponible");

// A message box the engine is expected to show, compared by title and text.
struct Box
{
    const char *title;
    QString text;
};

const Box divisionBox{"Error", kDivisionByZero};
const Box digitsBox{"Error", kTooManyDigits};
const Box calculateBox{"Error al calcular", QStringLiteral("No se puede calcular el valor")};

// Symbols as the keypad sends them, one per character, "±" for the sign key and "E" for CE.
QStringList symbols(const QString &keys)
{
    // Example: "5±C" becomes "5", "-1", "c".
    QStringList out;
    for (const QChar c : keys) {
        // The sign is a single UTF-16 unit, so a loop over QChar sees it whole.
        if (c == QChar(u'±'))
            out << QStringLiteral("-1");
        else if (c == QLatin1Char('E'))
            out << QStringLiteral("ce");
        else if (c == QLatin1Char('C'))
            out << QStringLiteral("c");
        else
            out << QString(c);
    }
    return out;
}

// The buffer holds the whole expression and the display only the current operand: after "12+3"
// they are "12+3" and "3".
struct Outcome
{
    QString buffer;
    QString display;
    bool closeRequested = false;
};

// Feeds the symbols as the window does: the display it passes in is what the last symbol left.
Outcome run(const QStringList &keys)
{
    Outcome outcome;
    // The callback stands in for closing the window. It refers to outcome, which is declared first
    // and so outlives the engine.
    CalculatorEngine engine([&outcome] { outcome.closeRequested = true; });
    for (const QString &key : keys) {
        // The display is both input and output: the engine reads the old text and leaves the new
        // one in it.
        engine.of_newdigit(key, outcome.display);
        // A closed window would send no more keys, so the rest of the sequence is dropped. The
        // buffer is still read below.
        if (outcome.closeRequested)
            break;
    }
    outcome.buffer = engine.buffer();
    return outcome;
}

TEST(CalculatorEngine, EvaluatesKeypadSequences)
{
    // "!" is the subtraction key, so 5!8= gives -3, while "-" in the buffer is an operand's sign:
    // 5+3± is kept as "5+-3" and gives 2. Expected texts use a decimal comma even where the key
    // was a point.
    const struct
    {
        QString keys;
        const char *buffer;
        const char *display;
    } cases[] = {
        {QStringLiteral("12+3"), "12+3", "3"},
        {QStringLiteral("12+3="), "15", "15"},
        {QStringLiteral("5+*"), "5*", "5"},               // a second operator replaces the first
        {QStringLiteral("5+*3="), "15", "15"},
        {QStringLiteral("+"), "", ""},                     // no operator into an empty buffer
        {QStringLiteral("+5"), "5", "5"},
        {QStringLiteral("05"), "05", "05"},                // leading zeros stay
        {QStringLiteral("05+3="), "8", "8"},
        {QStringLiteral("."), "0,", "0,"},
        {QStringLiteral(".5"), "0,5", "0,5"},
        {QStringLiteral(".5."), "0,5", "0,5"},             // second separator: display unchanged
        {QStringLiteral(".5.5"), "0,55", "0,55"},
        {QStringLiteral("5+.2"), "5+0,2", "0,2"},
        {QStringLiteral("5+.2="), "5,2", "5,2"},
        {QStringLiteral("5+3*"), "8*", "8"},               // the pending sum first
        {QStringLiteral("5!8="), "-3", "-3"},
        {QStringLiteral("5+3±"), "5+-3", "-3"},
        {QStringLiteral("5+3±="), "2", "2"},
        {QStringLiteral("5±"), "-5", "-5"},
        {QStringLiteral("5±±"), "5", "5"},
        {QStringLiteral("±"), "0", "0"},
        {QStringLiteral("5+3C"), "5", "5"},                // the operator goes with the last digit
        {QStringLiteral("5+3CC"), "", ""},
        {QStringLiteral("5±C"), "", ""},                   // a lone "-" is not kept
        {QStringLiteral("5.C"), "5", "5"},
        {QStringLiteral("123E4"), "4", "4"},
        {QStringLiteral("="), "0", "0"},
        {QStringLiteral("5+="), "5", "5"},
        {QStringLiteral("8=5"), "85", "85"},               // a result is an ordinary first operand
        {QStringLiteral("1/3="), "0,333333333333333", "0,333333333333333"},
        {QStringLiteral(".1+.2="), "0,3", "0,3"},          // fifteen significant digits
        {QStringLiteral("100000000000*1000000000="), "100000000000000000000", "100000000000000000000"},
        {QStringLiteral("2,5*2="), "5", "5"},              // "," from a keyboard acts as "."
        {QString(40, QLatin1Char('7')), "7777777777777777777777777777777777777777",
         "7777777777777777777777777777777777777777"},      // typing has no limit
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        // Each case gets its own engine, so no buffer or failure carries over to the next.
        const Outcome outcome = run(symbols(c.keys));
        EXPECT_EQ(outcome.buffer, QString::fromUtf8(c.buffer));
        EXPECT_EQ(outcome.display, QString::fromUtf8(c.display));
        EXPECT_FALSE(outcome.closeRequested);
    }
}

// The keys are given as lists because symbols() splits at every character and could not send "CE"
// or "12" as one symbol.
TEST(CalculatorEngine, IgnoresSymbolsOutsideTheKeypad)
{
    const struct
    {
        QStringList keys;
        const char *buffer;
    } cases[] = {
        {{QStringLiteral("5"), QStringLiteral("x")}, "5"},
        {{QStringLiteral("5"), QStringLiteral("CE")}, "5"},   // a command, but only "ce" acts
        {{QStringLiteral("5"), QStringLiteral("12")}, "5"},
        {{QStringLiteral("5"), QString()}, "5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys.join(QLatin1Char(' ')).toStdString());
        const Outcome outcome = run(c.keys);
        EXPECT_EQ(outcome.buffer, QString::fromUtf8(c.buffer));
        // An ignored symbol keeps the buffer but empties the display, which showed "5" after the
        // first key.
        EXPECT_EQ(outcome.display, QString());
    }
}

TEST(CalculatorEngine, ReportsItsLimitsAndRepairsTheBuffer)
{
    // Fifteen nines squared need 30 digits, past the engine's limit, while the 21-digit result in
    // the table of sequences is accepted.
    const QString fifteenNines(15, QLatin1Char('9'));
    const QString tooLongProduct = fifteenNines + QLatin1Char('*') + fifteenNines;
    // 400 digits exceed the largest double, about 1.8e308.
    const QString hugeOperand(400, QLatin1Char('9'));
    // The same failure ends differently by key. After "5/0=" there is one box, the buffer goes
    // back to "5" and the window stays. After "5/0+" the operator needs the pending result first,
    // so a second box follows, the display is emptied and closing is requested. A missing divisor,
    // as in "5/=", counts as zero.
    const struct
    {
        QString keys;
        std::vector<Box> boxes;
        const char *buffer;
        const char *display;
        bool closes;
    } cases[] = {
        {QStringLiteral("5/0="), {divisionBox}, "5", "5", false},
        {QStringLiteral("5/0,0="), {divisionBox}, "5/0", "5/0", false},
        {QStringLiteral("5/="), {divisionBox}, "5", "5", false},
        {QStringLiteral("5/0+"), {divisionBox, calculateBox}, "5", "", true},
        {tooLongProduct + QLatin1Char('='), {digitsBox}, "", "", false},
        {tooLongProduct + QLatin1Char('+'), {digitsBox, calculateBox}, "", "", true},
        // beyond the range of a double is beyond the display as well
        {hugeOperand + QStringLiteral("*9="), {digitsBox}, "", "", false},
    };
    for (const auto &c : cases) {
        // Shortened so that the 400-digit operand does not flood the failure message.
        SCOPED_TRACE(c.keys.left(40).toStdString());
        DialogScript script;
        // The boxes appear while run() is working, so they are all announced beforehand.
        for (const Box &box : c.boxes)
            script.expectMessage(QString::fromUtf8(box.title), box.text);
        const Outcome outcome = run(symbols(c.keys));
        EXPECT_EQ(outcome.buffer, QString::fromUtf8(c.buffer));
        EXPECT_EQ(outcome.display, QString::fromUtf8(c.display));
        EXPECT_EQ(outcome.closeRequested, c.closes);
        for (const rt::MessageBoxRequest &shown : script.messages())
            EXPECT_EQ(shown.icon, rt::MessageIcon::StopSign);
    }
}

TEST(CalculatorEngine, TellsWhetherTheLastCalculationFailed)
{
    DialogScript script;
    script.expectMessage(QStringLiteral("Error"), kDivisionByZero);
    // Built without a callback, which the engine allows.
    CalculatorEngine engine;
    QString display;
    for (const QString &key : symbols(QStringLiteral("5/0=")))
        engine.of_newdigit(key, display);
    EXPECT_TRUE(engine.lastCalculationFailed());
    // The failed division left "5" in the buffer, so this "=" succeeds and clears the flag. No
    // second box is announced for it.
    engine.of_newdigit(QStringLiteral("="), display);
    EXPECT_FALSE(engine.lastCalculationFailed());
}

// One separator at most is accepted, with no grouping and no exponent: "1.234,5" and "1e5" are
// refused, while "0," and ",5" count as numbers.
TEST(CalculatorNumbers, ReadsEitherSeparatorAndNothingElse)
{
    const struct
    {
        const char *text;
        const char *value;   // plain decimal text; null when the text is no number
    } cases[] = {
        {"12,5", "12.5"}, {"12.5", "12.5"}, {"-0,5", "-0.5"}, {"05", "5"}, {"0,", "0"}, {",5", "0.5"},
        {"100000000000000000000", "100000000000000000000"},
        {"", nullptr}, {"-", nullptr}, {",", nullptr}, {"1.234,5", nullptr}, {"1e5", nullptr}, {"5+3", nullptr},
        {"abc", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<rt::Decimal> value = parseCalculatorNumber(QString::fromUtf8(c.text));
        // Stops the test on a mismatch, so wherever a value was read below, an expected text
        // exists.
        ASSERT_EQ(value.has_value(), c.value != nullptr);
        if (value) {
            EXPECT_EQ(rt::decimalToPlainString(*value), QString::fromUtf8(c.value));
        }
    }
}

TEST(CalculatorNumbers, WritesPlainDigitsThatReadBackAsShown)
{
    // Fifteen significant digits are kept and the rest filled with zeros: the exact square of
    // 999999999999999 ends in 1 but is written ending in 0. In the same way 0.1 + 0.2, which as a
    // double is slightly above 0.3, becomes "0,3". Negative zero loses its sign.
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {1e20, "100000000000000000000"},
        {999999999999999.0 * 999999999999999.0, "999999999999998000000000000000"},
        {1e-7, "0,0000001"},
        {0.1 + 0.2, "0,3"},
        {-2.5, "-2,5"},
        {-0.0, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QString> text = formatCalculatorNumber(c.value);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, QString::fromUtf8(c.text));
        // Checks that the reader accepts the written text, not that the value is identical.
        EXPECT_TRUE(parseCalculatorNumber(*text).has_value());
    }
    // Infinity and NaN have no digits to show, so the writer returns an empty optional.
    EXPECT_FALSE(formatCalculatorNumber(std::numeric_limits<double>::infinity()).has_value());
    EXPECT_FALSE(formatCalculatorNumber(std::numeric_limits<double>::quiet_NaN()).has_value());
}

} // namespace
