/*
 * Turns a Modify text into a list of statements in one pass from left to right. parseModify picks
 * create, destroy or assignment by a statement's first word, and the Scanner it shares with
 * parseCreate carries the reading position between steps. A failed step leaves that position where
 * reading stopped, and the error text is computed from it. splitPropertyValue needs no scanner: it
 * works on a value whose escapes are already resolved.
 */
#include "runtime/datastore/modify_parser.h"

namespace rt {

namespace {

// Holds a reference to the text, not a copy, so the text must outlive the scanner. At the end
// peek() yields a null character, which makes take() fail there for the delimiters used here.
class Scanner
{
public:
    explicit Scanner(const QString &text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text[m_pos]; }
    void skipBlanks()
    {
        while (!atEnd() && peek().isSpace())
            ++m_pos;
    }
    bool take(QChar c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    // A word: everything up to a blank, '=', '(' or ')'.
    QString word()
    {
        // The result is empty when the position already stands on a delimiter. Callers treat that
        // as a syntax error, which also keeps parseModify from looping without progress.
        const qsizetype start = m_pos;
        while (!atEnd()) {
            const QChar c = peek();
            if (c.isSpace() || c == QLatin1Char('=') || c == QLatin1Char('(') || c == QLatin1Char(')'))
                break;
            ++m_pos;
        }
        return m_text.mid(start, m_pos - start);
    }
    // A quoted value with the legacy escapes, or a bare word.
    bool value(QString &out, bool insideParentheses)
    {
        out.clear();
        const QChar quote = peek();
        if (quote == QLatin1Char('\'') || quote == QLatin1Char('"')) {
            ++m_pos;
            while (!atEnd()) {
                const QChar c = m_text[m_pos++];
                if (c == quote)
                    return true;
                // The character after ~ is consumed here, so an escaped quote cannot end the
                // value: 'a~'b' gives a'b.
                if (c == QLatin1Char('~') && !atEnd())
                    out += escaped(m_text[m_pos++]);
                else
                    out += c;
            }
            return false;   // unterminated
        }
        // A bare value may contain '=', and outside parentheses ')' as well. It may be empty,
        // which still counts as success.
        while (!atEnd()) {
            const QChar c = peek();
            if (c.isSpace() || (insideParentheses && c == QLatin1Char(')')))
                break;
            out += c;
            ++m_pos;
        }
        return true;
    }
    QString error() const
    {
        const qsizetype at = std::min(m_pos, m_text.size());
        const qsizetype lineStart = m_text.lastIndexOf(QLatin1Char('\n'), at - 1) + 1;
        const int line = int(m_text.left(at).count(QLatin1Char('\n'))) + 1;
        return QStringLiteral("Línea %1 Columna %2: sintaxis incorrecta.").arg(line).arg(at - lineStart + 1);
    }

private:
    static QChar escaped(QChar c)
    {
        switch (c.unicode()) {
        case 't': return QLatin1Char('\t');
        case 'n': return QLatin1Char('\n');
        case 'r': return QLatin1Char('\r');
        default: return c;   // ~" ~' ~~ and any other character stand for themselves
        }
    }

    const QString &m_text;
    qsizetype m_pos = 0;
};

bool parseCreate(Scanner &s, ModifyStatement &st)
{
    s.skipBlanks();
    st.kind = ModifyStatement::Kind::Create;
    st.objectType = s.word().toLower();
    s.skipBlanks();
    if (st.objectType.isEmpty() || !s.take(QLatin1Char('(')))
        return false;
    for (;;) {
        s.skipBlanks();
        // Tested before a name is read, so an empty list such as "text()" is accepted.
        if (s.take(QLatin1Char(')')))
            return true;
        if (s.atEnd())
            return false;
        const QString name = s.word().toLower();
        s.skipBlanks();
        if (name.isEmpty() || !s.take(QLatin1Char('=')))
            return false;
        s.skipBlanks();
        QString value;
        if (!s.value(value, true))
            return false;
        st.attributes.append({name, value});
    }
}

} // namespace

ModifyParse parseModify(const QString &text)
{
    ModifyParse out;
    Scanner s(text);
    for (;;) {
        s.skipBlanks();
        if (s.atEnd())
            return out;
        const QString first = s.word();
        ModifyStatement st;
        bool ok = !first.isEmpty();
        if (ok && first.compare(QLatin1String("create"), Qt::CaseInsensitive) == 0) {
            ok = parseCreate(s, st);
        } else if (ok && first.compare(QLatin1String("destroy"), Qt::CaseInsensitive) == 0) {
            st.kind = ModifyStatement::Kind::Destroy;
            s.skipBlanks();
            st.name = s.word();
            if (st.name.compare(QLatin1String("column"), Qt::CaseInsensitive) == 0) {
                s.skipBlanks();
                st.name = s.word();
            }
            ok = !st.name.isEmpty();
        } else if (ok) {
            st.path = first;
            s.skipBlanks();
            ok = s.take(QLatin1Char('='));
            if (ok) {
                // the value may be missing: "x.color = " assigns an empty text, which the
                // property then accepts or refuses
                while (!s.atEnd() && (s.peek() == QLatin1Char(' ') || s.peek() == QLatin1Char('\t')))
                    s.take(s.peek());
                // Line breaks are not skipped before this call: in "a.x =" followed by "b.y = 1"
                // on the next line, a.x gets an empty value and b.y starts a statement of its own.
                ok = s.value(st.value, false);
            }
        }
        if (!ok) {
            // One bad statement discards the good ones before it, so a caller never receives a
            // partial list together with an error.
            out.statements.clear();
            out.error = s.error();
            return out;
        }
        out.statements.append(st);
    }
}

PropertyValue splitPropertyValue(const QString &value)
{
    const qsizetype tab = value.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return {value, QString()};
    // Splits at the first tab; later tabs stay in the expression. "0~tif(a, 1, 0)" arrives with a
    // real tab and gives "0" and "if(a, 1, 0)".
    return {value.left(tab), value.mid(tab + 1)};
}

} // namespace rt
