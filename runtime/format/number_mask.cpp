#include "runtime/format/number_mask.h"
#include "runtime/value/regional.h"

namespace rt::detail {

namespace {

// Splits a pattern on ";" outside quotes and escapes.
QStringList splitSections(const QString &pattern)
{
    QStringList sections(QString{});
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            sections.last() += c;
            sections.last() += pattern[++i];
        } else if (c == QLatin1Char(';') && !quoted) {
            sections.append(QString());
        } else {
            sections.last() += c;
        }
    }
    return sections;
}

// A section that holds only literal text (the null section, "n/a") shows that text.
QString literalText(const QString &section)
{
    QString out;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('\\') && i + 1 < section.size())
            out += section[++i];
        else if (c != QLatin1Char('"'))
            out += c;
    }
    return out;
}

QString plainDigits(const Decimal &d)
{
    return decimalToPlainString(d);
}

} // namespace

NumberMask::NumberMask(const QString &pattern)
{
    const QStringList parts = splitSections(pattern);
    for (qsizetype i = 0; i < parts.size() && i < 3; ++i)
        m_sections.push_back(parseSection(parts[i]));
    if (parts.size() > 3)
        m_nullText = literalText(parts[3]);
}

NumberMask::Section NumberMask::parseSection(const QString &text)
{
    Section s;
    int firstIntegerZero = -1;
    const auto addLiteral = [&s](const QString &lit) {
        if (!s.tokens.empty() && s.tokens.back().kind == Token::Kind::Literal)
            s.tokens.back().literal += lit;
        else
            s.tokens.push_back({Token::Kind::Literal, QChar(), lit});
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            const qsizetype end = text.indexOf(QLatin1Char('"'), i + 1);
            addLiteral(text.mid(i + 1, (end < 0 ? text.size() : end) - i - 1));
            i = end < 0 ? text.size() : end;
        } else if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            addLiteral(QString(text[++i]));
        } else if (c == QLatin1Char('[')) {
            // [general] switches the section to plain text; colour names are ignored.
            const qsizetype end = text.indexOf(QLatin1Char(']'), i + 1);
            const QString word = text.mid(i + 1, (end < 0 ? text.size() : end) - i - 1);
            if (word.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
                s.general = true;
            i = end < 0 ? text.size() : end;
        } else if (c == QLatin1Char('#') || c == QLatin1Char('0')) {
            s.tokens.push_back({Token::Kind::Digit, c, QString()});
            if (s.hasPoint) {
                ++s.decimalDigits;
                if (c == QLatin1Char('0'))
                    s.requiredDecimals = s.decimalDigits;
            } else {
                if (c == QLatin1Char('0') && firstIntegerZero < 0)
                    firstIntegerZero = s.integerDigits;
                ++s.integerDigits;
            }
        } else if (c == QLatin1Char(',') && !s.hasPoint) {
            s.grouping = true;
        } else if (c == QLatin1Char('.') && !s.hasPoint) {
            s.tokens.push_back({Token::Kind::Point, QChar(), QString()});
            s.hasPoint = true;
        } else {
            if (c == QLatin1Char('%'))
                s.percent = true;
            addLiteral(QString(c));
        }
    }
    if (firstIntegerZero >= 0)
        s.requiredInteger = s.integerDigits - firstIntegerZero;
    return s;
}

QString NumberMask::formatSection(const Section &section, const Decimal &magnitude) const
{
    const QChar groupSeparator = regional().thousandsSeparator;
    if (section.general)
        return plainDigits(magnitude).replace(QLatin1Char('.'), regional().decimalPoint);

    const QString plain = plainDigits(magnitude);
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    QString integerDigits = point < 0 ? plain : plain.left(point);
    QString fraction = point < 0 ? QString() : plain.mid(point + 1);
    if (integerDigits == QLatin1String("0"))
        integerDigits.clear();
    while (integerDigits.size() < section.requiredInteger)
        integerDigits.prepend(QLatin1Char('0'));
    const qsizetype shownDecimals = std::max<qsizetype>(fraction.size(), section.requiredDecimals);
    fraction = fraction.leftJustified(shownDecimals, QLatin1Char('0'));

    // Integer part, right to left: each digit position takes one digit, the leftmost takes
    // whatever is left over, so a mask never cuts a number short.
    const auto pointIt = std::find_if(section.tokens.begin(), section.tokens.end(),
                                      [](const Token &t) { return t.kind == Token::Kind::Point; });
    const auto firstDigitIt = std::find_if(section.tokens.begin(), pointIt,
                                           [](const Token &t) { return t.kind == Token::Kind::Digit; });
    QString integerText;
    int emitted = 0;
    const auto emitDigits = [&](qsizetype count) {
        for (; count > 0 && !integerDigits.isEmpty(); --count) {
            if (section.grouping && emitted > 0 && emitted % 3 == 0)
                integerText.prepend(groupSeparator);
            integerText.prepend(integerDigits.back());
            integerDigits.chop(1);
            ++emitted;
        }
    };
    if (firstDigitIt == pointIt)
        emitDigits(integerDigits.size());
    for (auto it = pointIt; it != section.tokens.begin();) {
        --it;
        if (it->kind == Token::Kind::Literal)
            integerText.prepend(it->literal);
        else
            emitDigits(it == firstDigitIt ? integerDigits.size() : 1);
    }

    QString text = integerText;
    qsizetype nextDecimal = 0;
    for (auto it = pointIt; it != section.tokens.end(); ++it) {
        if (it->kind == Token::Kind::Point)
            text += regional().decimalPoint;
        else if (it->kind == Token::Kind::Literal)
            text += it->literal;
        else if (nextDecimal < fraction.size())
            text += fraction[nextDecimal++];
    }
    return text;
}

QString NumberMask::format(const Value &v) const
{
    if (v.isNull())
        return m_nullText.value_or(QString());
    const Decimal d = v.toDecimal();
    const bool negative = d < 0;
    std::size_t index = 0;
    if (negative && m_sections.size() >= 2)
        index = 1;
    else if (d == 0 && m_sections.size() >= 3)
        index = 2;
    const Section &section = m_sections[index];
    Decimal magnitude = boost::multiprecision::abs(d);
    if (section.percent)
        magnitude *= 100;
    if (!section.general)
        magnitude = roundHalfAwayFromZero(magnitude, section.decimalDigits);
    const QString text = formatSection(section, magnitude);
    // Only the first section carries the sign itself; a value that rounds to zero shows none.
    return negative && index == 0 && magnitude != 0 ? QLatin1Char('-') + text : text;
}

std::optional<QString> NumberMask::plainNumber(const QString &text) const
{
    const Section &section = m_sections.front();
    QString t;
    for (const QChar c : text) {
        const bool literal = std::any_of(section.tokens.begin(), section.tokens.end(), [c](const Token &tok) {
            return tok.kind == Token::Kind::Literal && tok.literal.contains(c) && !c.isDigit()
                   && c != QLatin1Char('-');
        });
        if (!literal && c != QLatin1Char(' '))
            t += c;
    }
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative)
        t.remove(0, 1);

    // Regional reading: "," is the decimal point and "." groups thousands, but for a lone ".".
    const bool dotIsPoint = lonePointIsDecimal(t, section.grouping);
    if (!dotIsPoint && !wellGrouped(t))
        return std::nullopt;
    QString plain;
    bool point = false;
    for (const QChar c : t) {
        if (c.isDigit() && c.unicode() < 128) {
            plain += c;
        } else if ((c == QLatin1Char(',') || (c == QLatin1Char('.') && dotIsPoint)) && !point) {
            plain += QLatin1Char('.');
            point = true;
        } else if (c != QLatin1Char('.') || dotIsPoint) {
            return std::nullopt;
        }
    }
    return negative ? QLatin1Char('-') + plain : plain;
}

std::optional<QString> NumberMask::accept(const QString &text) const
{
    const std::optional<QString> plain = fittingNumber(text);
    if (!plain || integerCount(*plain) > m_sections.front().integerDigits)
        return std::nullopt;
    return text;
}

std::optional<QString> NumberMask::fittingNumber(const QString &text) const
{
    const std::optional<QString> plain = plainNumber(text);
    if (!plain)
        return std::nullopt;
    const qsizetype point = plain->indexOf(QLatin1Char('.'));
    const qsizetype decimalCount = point < 0 ? 0 : plain->size() - point - 1;
    const int allowed = m_sections.front().decimalDigits;
    if (decimalCount > allowed || (point >= 0 && allowed == 0))
        return std::nullopt;
    return plain;
}

// A lone "." (no comma, no other ".") is read the way a spreadsheet reads it in a number typed
// with the decimal comma: in a grouped number it groups thousands when a whole group of three
// digits follows it ("1.500" is 1500) and is the decimal comma otherwise ("1.5" is 1,5, as the
// keypad's point key gives it); without grouping it is always the decimal comma.
bool NumberMask::lonePointIsDecimal(const QString &text, bool grouping)
{
    const QChar dot = regional().thousandsSeparator;
    if (text.contains(regional().decimalPoint) || text.count(dot) != 1)
        return false;
    if (!grouping)
        return true;
    const qsizetype at = text.indexOf(dot);
    qsizetype digitsAfter = 0;
    while (at + 1 + digitsAfter < text.size() && text[at + 1 + digitsAfter].isDigit())
        ++digitsAfter;
    return at == 0 || !text[at - 1].isDigit() || digitsAfter != 3;
}

// Thousands points stand after a digit and before a whole group of three digits that ends the
// integer part or meets the next point: "1.234.5" and "1,2.3" are no numbers.
bool NumberMask::wellGrouped(const QString &text)
{
    const QChar dot = regional().thousandsSeparator;
    for (qsizetype at = text.indexOf(dot); at >= 0; at = text.indexOf(dot, at + 1)) {
        qsizetype digitsAfter = 0;
        while (at + 1 + digitsAfter < text.size() && text[at + 1 + digitsAfter].isDigit())
            ++digitsAfter;
        const qsizetype next = at + 1 + digitsAfter;
        const bool groupEnds = next == text.size() || text[next] == dot || text[next] == regional().decimalPoint;
        if (at == 0 || !text[at - 1].isDigit() || digitsAfter != 3 || !groupEnds
            || text.lastIndexOf(regional().decimalPoint, at) >= 0)
            return false;
    }
    return true;
}

qsizetype NumberMask::integerCount(const QString &plain)
{
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const qsizetype end = point < 0 ? plain.size() : point;
    return plain.startsWith(QLatin1Char('-')) ? end - 1 : end;
}

// The integer positions limit typing only: a value wider than its mask is shown whole and
// must read back from what is shown.
std::optional<Value> NumberMask::parse(const QString &text, ValueType type) const
{
    std::optional<QString> fitting = fittingNumber(text);
    if (!fitting)
        return std::nullopt;
    QString plain = *fitting;
    if (plain.endsWith(QLatin1Char('.')))
        plain.chop(1);
    if (plain.isEmpty())
        return Value::null(type == ValueType::Any ? ValueType::Decimal : type);
    Decimal d;
    if (!decimalFromPlainString(plain, d))
        return std::nullopt;   // a sign or a point alone
    if (m_sections.front().percent)
        d /= 100;
    switch (type) {
    case ValueType::Double: return Value(d.convert_to<double>());
    case ValueType::Integer:
    case ValueType::Long:
    case ValueType::ULong: {
        const Value whole(roundHalfAwayFromZero(d, 0));
        const Value converted = whole.convertedTo(type);
        if (converted.toDecimal() != whole.toDecimal())
            return std::nullopt;   // out of the column's range
        return converted;
    }
    default: return Value(d);
    }
}

qsizetype NumberMask::integerDigitsOf(const QString &text)
{
    qsizetype count = 0;
    for (const QChar c : text) {
        if (c == regional().decimalPoint)
            break;
        if (c.isDigit())
            ++count;
    }
    return count;
}

std::optional<NumberMask::Typed> NumberMask::typed(const QString &text, qsizetype cursor, qsizetype heldIntegers) const
{
    const Section &section = m_sections.front();
    const QChar comma = regional().decimalPoint;
    const QChar dot = regional().thousandsSeparator;
    const qsizetype mostIntegers = std::max<qsizetype>(section.integerDigits, heldIntegers);
    // Without grouping in the mask a lone "." is the decimal comma (the keypad's point key).
    const bool lonePointIsComma = !section.grouping && lonePointIsDecimal(text, false);

    QString out;
    std::optional<qsizetype> outCursor;
    bool sign = false, point = false;
    bool grouped = false;   // an earlier "." was taken as a thousands point
    qsizetype integers = 0, decimals = 0;
    const auto putComma = [&]() {
        if (point || section.decimalDigits == 0)
            return false;
        point = true;
        if (integers == 0) { // ",5" is 0,5
            out += QLatin1Char('0');
            integers = 1;
        }
        out += comma;
        return true;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == cursor)
            outCursor = out.size();
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            out += c;
            (point ? decimals : integers) += 1;
        } else if (c == QLatin1Char('-')) {
            if (sign || point || integers > 0)
                return std::nullopt;
            sign = true;
            out += c;
        } else if (c == comma || (c == dot && lonePointIsComma)) {
            if (!putComma())
                return std::nullopt;
        } else if (c == dot) {
            if (point)
                return std::nullopt;
            qsizetype group = 0;
            while (i + 1 + group < text.size() && text[i + 1 + group].isDigit())
                ++group;
            const qsizetype next = i + 1 + group;
            const bool settled = next < text.size() && (text[next] == dot || text[next] == comma);
            const bool commaLater = text.indexOf(comma, i + 1) >= 0;
            if (settled) {
                // a "." followed by a whole group of three, then more: thousands. Without a comma
                // after it, it stays in the text, so that the points after it are read as
                // thousands points too, at every key and when the cell is left.
                if (integers == 0 || group != 3)
                    return std::nullopt;
                grouped = true;
                if (!commaLater)
                    out += dot;
                continue;
            }
            // The last "." with no comma after it, in a grouped mask: kept as typed while it may
            // still group thousands, read when the cell is left (see lonePointIsDecimal). After a
            // thousands point it is one too, or it is refused: never the decimal comma.
            const bool groupFits = section.grouping && integers > 0 && group <= 3 && integers + 3 <= mostIntegers;
            if (groupFits) {
                out += dot;
                continue;
            }
            if (grouped)
                return std::nullopt;
            if (group > section.decimalDigits || !putComma())
                return std::nullopt;
        } else if (c.isSpace()) {
            continue;
        } else {
            const bool literal = std::any_of(section.tokens.begin(), section.tokens.end(), [c](const Token &t) {
                return t.kind == Token::Kind::Literal && t.literal.contains(c);
            });
            if (!literal)
                return std::nullopt;
        }
    }
    if (decimals > section.decimalDigits)
        return std::nullopt;
    if (integers > mostIntegers)
        return std::nullopt;
    return Typed{out, outCursor.value_or(out.size())};
}

qsizetype NumberMask::maxLength() const
{
    const Section &section = m_sections.front();
    qsizetype length = 1 + section.integerDigits;   // the sign
    if (section.grouping && section.integerDigits > 0)
        length += (section.integerDigits - 1) / 3;
    if (section.hasPoint)
        length += 1 + section.decimalDigits;
    for (const Token &t : section.tokens)
        if (t.kind == Token::Kind::Literal)
            length += t.literal.size();
    return length;
}

} // namespace rt::detail
