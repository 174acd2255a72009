/*
 * Walks the text once from left to right, letting the first character of each token decide how the
 * rest is read. Each branch moves the shared index past its token, and the token keeps its offsets
 * into the original text. A successful run ends the list with an End token, so a reader can detect
 * the end without checking the list's size. The first error stops the scan.
 */
#include "runtime/expr/lexer.h"

namespace rt::expr {

namespace {

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Only 0 to 9 count, unlike QChar::isDigit(), which also accepts the digits of other scripts.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The character a tilde escape stands for: ~n, ~t, ~r, ~f, ~b, ~v name controls; any other
// character (a quote, the tilde itself) stands for itself.
QChar tildeEscape(QChar c)
{
    switch (c.unicode()) {
    case 'n': return QLatin1Char('\n');
    case 't': return QLatin1Char('\t');
    case 'r': return QLatin1Char('\r');
    case 'f': return QLatin1Char('\f');
    case 'b': return QLatin1Char('\b');
    case 'v': return QLatin1Char('\v');
    default: return c;
    }
}

// Offsets count from 0 but messages count from 1, so offset 0 is reported as position 1.
QString errorAt(const QString &what, int position)
{
    return QStringLiteral("%1 en la posición %2").arg(what).arg(position + 1);
}

// Reads a quoted string starting at text[i]; a doubled quote or a tilde escape puts a quote
// inside it.
bool readQuoted(const QString &text, int &i, QString &out, QString &error)
{
    // Only the opening kind of quote can close the text, so "O'Brien" needs no escape.
    const QChar quote = text[i];
    const int start = i;
    ++i;
    while (i < text.size()) {
        const QChar c = text[i];
        // Tested before the closing quote, so that ~' does not end the text. A tilde at the very
        // end has nothing to escape and is kept as it is, after which the text fails as unclosed.
        if (c == QLatin1Char('~') && i + 1 < text.size()) {
            out += tildeEscape(text[i + 1]);
            i += 2;
        } else if (c == quote) {
            // In 'a''b' the second quote is followed by another, so one quote is added, both are
            // skipped and the result is a'b.
            if (i + 1 < text.size() && text[i + 1] == quote) {
                out += quote;
                i += 2;
            } else {
                ++i;
                return true;
            }
        } else {
            out += c;
            ++i;
        }
    }
    // The message points at the opening quote, as the end of the text would say little about where
    // the mistake is.
    error = errorAt(QStringLiteral("Texto sin comilla de cierre"), start);
    return false;
}

// A length of 0 tells the caller that no operator starts here; the End returned with it is only a
// filler.
TokenKind operatorKind(const QString &text, int i, int &length)
{
    const QChar c = text[i];
    const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
    length = 1;
    switch (c.unicode()) {
    case '(': return TokenKind::LeftParen;
    case ')': return TokenKind::RightParen;
    case ',': return TokenKind::Comma;
    case '+': return TokenKind::Plus;
    case '-': return TokenKind::Minus;
    case '*': return TokenKind::Star;
    case '/': return TokenKind::Slash;
    case '=': return TokenKind::Equal;
    case '<':
        // The longer operators are tried first, or <= would come out as < followed by =.
        if (next == QLatin1Char('>')) { length = 2; return TokenKind::NotEqual; }
        if (next == QLatin1Char('=')) { length = 2; return TokenKind::LessEqual; }
        return TokenKind::Less;
    case '>':
        if (next == QLatin1Char('=')) { length = 2; return TokenKind::GreaterEqual; }
        return TokenKind::Greater;
    case '!':
        if (next == QLatin1Char('=')) { length = 2; return TokenKind::NotEqual; }
        break;
    default:
        break;
    }
    length = 0;
    return TokenKind::End;
}

} // namespace

bool tokenize(const QString &text, QList<Token> &tokens, QString &error)
{
    tokens.clear();
    int i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token token;
        token.start = i;
        // The token's text is the resolved content, while its offsets cover the quotes and escapes
        // as written: 'a~'b' gives 3 characters of text over a span of 6.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            token.kind = TokenKind::Text;
            if (!readQuoted(text, i, token.text, error))
                return false;
        } else if (isAsciiDigit(c) || (c == QLatin1Char('.') && i + 1 < text.size() && isAsciiDigit(text[i + 1]))) {
            token.kind = TokenKind::Number;
            bool point = false;
            // At most one point is taken, so 1.2.3 splits into 1.2 and .3. A comma is left out:
            // 12,5 becomes a number, a comma and a number, and the reader of the tokens decides
            // whether that is a decimal.
            while (i < text.size() && (isAsciiDigit(text[i]) || (text[i] == QLatin1Char('.') && !point))) {
                point = point || text[i] == QLatin1Char('.');
                ++i;
            }
            token.text = text.mid(token.start, i - token.start);
        } else if (c == QLatin1Char('#')) {
            ++i;
            while (i < text.size() && isAsciiDigit(text[i]))
                ++i;
            // The index has moved past '#' only, so no digit followed it.
            if (i == token.start + 1) {
                error = errorAt(QStringLiteral("Se esperaba un número de columna tras '#'"), token.start);
                return false;
            }
            token.kind = TokenKind::ColumnNumber;
            token.text = text.mid(token.start + 1, i - token.start - 1);
        } else if (isIdentifierStart(c)) {
            token.kind = TokenKind::Identifier;
            while (i < text.size() && isIdentifierPart(text[i]))
                ++i;
            token.text = text.mid(token.start, i - token.start);
        } else {
            int length = 0;
            token.kind = operatorKind(text, i, length);
            if (length == 0) {
                error = errorAt(QStringLiteral("Carácter no válido '%1'").arg(c), i);
                return false;
            }
            i += length;
        }
        token.end = i;
        tokens.append(token);
    }
    // Its empty span sits just past the last character, which gives errors about a missing operand
    // a position. Blank text yields this token alone.
    Token end;
    end.start = end.end = int(text.size());
    tokens.append(end);
    return true;
}

} // namespace rt::expr
