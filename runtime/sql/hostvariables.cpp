/*
 * Cuts an SQL statement at its :name host variables, so that it can be rebuilt with a driver's own
 * markers and its values listed in marker order. One pass in the constructor copies the text into
 * segments and, alongside, builds a blanked version without literals, comments and dollar-quoted
 * bodies, from which row and advisory locking is detected. There is one segment more than there
 * are names: "a = :x and b = :y" gives "a = ", " and b = " and "", with x and y. Rendering, value
 * lookup and the first keyword all work from those two lists.
 */
#include "runtime/sql/hostvariables.h"

#include <algorithm>

namespace rt {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Index just past the quoted text that starts at `from` (a ' or "), the quote doubled inside.
// `backslashEscapes` is for E'...' texts, where \' does not end the text.
qsizetype skipQuoted(const QString &sql, qsizetype from, bool backslashEscapes)
{
    const QChar quote = sql.at(from);
    qsizetype i = from + 1;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (backslashEscapes && c == QLatin1Char('\\')) {
            // May step past the end after a final backslash; the loop then stops and the size is
            // returned.
            i += 2;
            continue;
        }
        if (c == quote) {
            // In 'it''s' the second quote is followed by a third, so both are skipped and the scan
            // goes on to the last one.
            if (i + 1 < sql.size() && sql.at(i + 1) == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // A quote never closed takes in the rest of the statement.
    return sql.size();
}

qsizetype skipBlockComment(const QString &sql, qsizetype from)
{
    int depth = 0; // PostgreSQL block comments nest
    qsizetype i = from;
    while (i + 1 < sql.size()) {
        if (sql.at(i) == QLatin1Char('/') && sql.at(i + 1) == QLatin1Char('*')) {
            ++depth;
            i += 2;
        } else if (sql.at(i) == QLatin1Char('*') && sql.at(i + 1) == QLatin1Char('/')) {
            i += 2;
            if (--depth == 0)
                return i;
        } else {
            ++i;
        }
    }
    return sql.size();
}

// A dollar-quote opener ($$ or $tag$) at `from`, or an empty string when `$` starts something else.
QString dollarTag(const QString &sql, qsizetype from)
{
    qsizetype i = from + 1;
    if (i < sql.size() && sql.at(i).isDigit())
        return QString(); // $1: a positional parameter
    while (i < sql.size() && isNamePart(sql.at(i)))
        ++i;
    if (i < sql.size() && sql.at(i) == QLatin1Char('$'))
        return sql.mid(from, i - from + 1);
    return QString();
}

bool startsEscapeString(const QString &sql, qsizetype quoteAt)
{
    if (quoteAt == 0)
        return false;
    const QChar prefix = sql.at(quoteAt - 1);
    if (prefix != QLatin1Char('E') && prefix != QLatin1Char('e'))
        return false;
    // The E must stand alone, not end a longer word: in like'\' the e belongs to "like", so the
    // backslash is plain text and the second quote closes it.
    return quoteAt == 1 || !isNamePart(sql.at(quoteAt - 2));
}

// The statement's words in lower case, from its text with quoted texts, comments and bodies
// already blanked out.
QStringList wordsOf(const QString &code)
{
    QStringList words;
    qsizetype i = 0;
    while (i < code.size()) {
        if (!isNamePart(code.at(i))) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < code.size() && (isNamePart(code.at(end)) || code.at(end) == QLatin1Char('$')))
            ++end;
        words.append(code.mid(i, end - i).toLower());
        i = end;
    }
    return words;
}

// Expects lower-case words. Besides a leading LOCK, it finds advisory lock functions by prefix and
// the four row-locking clauses: FOR UPDATE, FOR SHARE, FOR NO KEY UPDATE and FOR KEY SHARE.
bool locks(const QStringList &words)
{
    // Reads as empty past the end, so the look-ahead after a final "for" needs no bounds checks.
    const auto at = [&words](qsizetype i) { return i < words.size() ? words.at(i) : QString(); };
    if (at(0) == QLatin1String("lock"))
        return true;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words.at(i);
        if (word.startsWith(QLatin1String("pg_advisory_")) || word.startsWith(QLatin1String("pg_try_advisory_")))
            return true;
        if (word != QLatin1String("for"))
            continue;
        const QString next = at(i + 1);
        if (next == QLatin1String("update") || next == QLatin1String("share")
            || (next == QLatin1String("no") && at(i + 2) == QLatin1String("key") && at(i + 3) == QLatin1String("update"))
            || (next == QLatin1String("key") && at(i + 2) == QLatin1String("share")))
            return true;
    }
    return false;
}

// Lets a bind be given as "tipo" or ":tipo".
QString bareName(const QString &name)
{
    return name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
}

} // namespace

HostSql::HostSql(const QString &sql)
{
    QString segment;
    QString code; // the statement's own words: quoted texts, comments, bodies and variables blanked
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        qsizetype end = i + 1;
        // Tells whether this piece goes into `code` as written or as a single blank.
        bool ownWords = false;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            end = skipQuoted(sql, i, c == QLatin1Char('\'') && startsEscapeString(sql, i));
            ownWords = c == QLatin1Char('"'); // a quoted name is a name still
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            end = sql.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? sql.size() : end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            end = skipBlockComment(sql, i);
        } else if (c == QLatin1Char('$')) {
            const QString tag = dollarTag(sql, i);
            if (!tag.isEmpty()) {
                // Only the identical tag closes the body, so $a$ may hold $b$, and colons inside
                // are not taken for variables.
                const qsizetype close = sql.indexOf(tag, i + tag.size());
                end = close < 0 ? sql.size() : close + tag.size();
            }
        } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            // Taken as a pair, or the second colon of x::date would start a variable named date.
            end = i + 2;
        } else if (c == QLatin1Char(':') && isNameStart(next)) {
            end = i + 1;
            while (end < sql.size() && isNamePart(sql.at(end)))
                ++end;
            // Appended even when empty, as between two adjacent variables, to keep segments and
            // names in step.
            m_segments.append(segment);
            m_names.append(sql.mid(i + 1, end - i - 1));
            segment.clear();
            code += QLatin1Char(' ');
            i = end;
            continue;
        } else {
            ownWords = true;
        }
        segment += QStringView(sql).mid(i, end - i);
        code += ownWords ? QStringView(sql).mid(i, end - i) : QStringView(u" ");
        i = end;
    }
    // The text after the last variable, or the whole statement when there is none; it guarantees
    // that a first segment exists.
    m_segments.append(segment);
    m_takesLocks = locks(wordsOf(code));
}

// Markers are numbered from 1 by position, not by name: with $n markers, "a = :x or b = :x"
// becomes "a = $1 or b = $2".
QString HostSql::render(const std::function<QString(int)> &marker) const
{
    QString out = m_segments.first();
    for (qsizetype n = 0; n < m_names.size(); ++n) {
        out += marker(int(n + 1));
        out += m_segments.at(n + 1);
    }
    return out;
}

// Gives one value per marker, repeating it for a repeated name, or else the first name that has no
// bind. Case is ignored, the first matching bind wins, and binds the statement doesn't use are
// passed over.
std::variant<QList<Value>, QString> HostSql::values(const Binds &binds) const
{
    QList<Value> out;
    out.reserve(m_names.size());
    for (const QString &name : m_names) {
        const auto found = std::find_if(binds.cbegin(), binds.cend(), [&name](const Bind &b) {
            return bareName(b.name).compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found == binds.cend())
            return name;
        out.append(found->value);
    }
    return out;
}

QString HostSql::firstKeyword() const
{
    // Host variables never come before the first keyword, so the first segment holds it.
    const QString &text = m_segments.first();
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        // Opening parentheses are skipped too, so "(select 1) union ..." yields "select".
        if (c.isSpace() || c == QLatin1Char('(')) {
            ++i;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype eol = text.indexOf(QLatin1Char('\n'), i);
            // Stops on the line break, which the next turn skips as a space.
            i = eol < 0 ? text.size() : eol;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            i = skipBlockComment(text, i);
        } else {
            break;
        }
    }
    qsizetype end = i;
    while (end < text.size() && text.at(end).isLetter())
        ++end;
    // Empty when no letter follows the skipped part, as in an empty statement.
    return text.mid(i, end - i).toLower();
}

// Judged by the first keyword alone; an empty statement or one such as "create table" gives false.
bool HostSql::countsRows() const
{
    static const QStringList counted = {
        QStringLiteral("select"), QStringLiteral("insert"), QStringLiteral("update"),
        QStringLiteral("delete"), QStringLiteral("merge"), QStringLiteral("with"),
        QStringLiteral("values"), QStringLiteral("table"),
    };
    return counted.contains(firstKeyword());
}

} // namespace rt
