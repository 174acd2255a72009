#pragma once

#include "runtime/value/value.h"

#include <QString>

#include <optional>
#include <vector>

namespace rt::detail {

// A number pattern: up to four sections "positive;negative;zero;null", each made of digit
// positions ("#" optional, "0" required), "," grouping, "." decimal point, "%" and literals.
class NumberMask
{
public:
    explicit NumberMask(const QString &pattern);

    // False when the pattern has no digit position: the caller treats it as "[general]".
    bool hasDigits() const { return m_sections.front().integerDigits + m_sections.front().decimalDigits > 0; }

    QString format(const Value &v) const;
    std::optional<QString> accept(const QString &text) const;
    std::optional<Value> parse(const QString &text, ValueType type) const;
    qsizetype maxLength() const;

    // What an editor holds after an edit left `text` there with the cursor at `cursor`: blanks
    // and the mask's literals dropped, the decimal comma. A "." followed by a group of three
    // digits and then a "." or the comma groups thousands: it goes when a comma follows, else it
    // stays, and every "." after it groups thousands too or is refused. In a grouping mask the
    // last "." stays as typed while it may still group thousands (it is read when the text is
    // parsed); any other "." is the decimal comma. Nullopt refuses the edit: a
    // character that is no part of a number, a sign after the first digit, a second point, badly
    // grouped thousands, more decimals than the mask has, or more integer digits than the mask
    // has (or than `heldIntegers`, the digits the editor held before, for a value wider than its
    // mask).
    struct Typed
    {
        QString text;
        qsizetype cursor = 0;
    };
    std::optional<Typed> typed(const QString &text, qsizetype cursor, qsizetype heldIntegers) const;
    // The integer digits of an editor's text.
    static qsizetype integerDigitsOf(const QString &text);
    bool hasDecimals() const { return m_sections.front().decimalDigits > 0; }

private:
    struct Token
    {
        enum class Kind { Digit, Literal, Point } kind;
        QChar digit;      // '#' or '0'
        QString literal;
    };
    struct Section
    {
        std::vector<Token> tokens;
        int integerDigits = 0;    // digit positions before the point
        int requiredInteger = 0;  // from the first "0" before the point onwards
        int decimalDigits = 0;    // digit positions after the point
        int requiredDecimals = 0; // up to the last "0" after the point
        bool grouping = false;
        bool percent = false;
        bool hasPoint = false;
        bool general = false;     // the section is "[general]"
    };

    static Section parseSection(const QString &text);
    QString formatSection(const Section &section, const Decimal &magnitude) const;
    // The typed text without the mask's literals, with the regional separators read as the
    // mask's grouping says; nullopt when a character does not belong in a number.
    std::optional<QString> plainNumber(const QString &text) const;
    // plainNumber() when the decimals fit the mask.
    std::optional<QString> fittingNumber(const QString &text) const;
    static qsizetype integerCount(const QString &plain);
    // Whether the one "." of a text without a comma is the decimal point.
    static bool lonePointIsDecimal(const QString &text, bool grouping);
    // Whether every "." of a text whose points group thousands stands before a whole group.
    static bool wellGrouped(const QString &text);

    std::vector<Section> m_sections;   // at least one
    std::optional<QString> m_nullText; // the fourth section, shown for a null
};

} // namespace rt::detail
