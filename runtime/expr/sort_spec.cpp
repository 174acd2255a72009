/*
 * Turns a sort text into keys and orders rows by them. parse() cuts the text at its top-level
 * commas, takes the direction off each item and hands the rest to the expression parser, so the
 * first bad item rejects the whole text. Rows can then be compared directly, which evaluates
 * expressions at each comparison, or through key lists computed once per row.
 */
#include "runtime/expr/sort_spec.h"

#include "runtime/expr/operators.h"

#include <QStringList>

namespace rt::expr {

namespace {

// The items of a specification: split at the commas that stand outside parentheses and quotes.
QStringList splitItems(const QString &text)
{
    QStringList items;
    int depth = 0;
    // A null character means the scan is outside quotes; otherwise it holds the quote that must
    // close the string, so an apostrophe inside double quotes is plain text.
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            // A tilde hides the next character, so ~' does not end the string.
            if (c == QLatin1Char('~'))
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            items.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    // The last item is added even when empty: "a," gives "a" and "", which parse() then rejects.
    items.append(text.mid(start));
    return items;
}

// Splits "expression D" into the expression and its direction.
void splitDirection(const QString &item, QString &key, bool &descending)
{
    key = item;
    descending = false;
    qsizetype blank = item.size() - 1;
    while (blank >= 0 && !item[blank].isSpace())
        --blank;
    // A single word is the expression itself, so a column named d can be sorted by without a
    // direction.
    if (blank < 0)
        return;
    const QString word = item.mid(blank + 1).toLower();
    if (word == QLatin1String("a") || word == QLatin1String("asc")) {
        key = item.left(blank).trimmed();
    } else if (word == QLatin1String("d") || word == QLatin1String("desc")) {
        key = item.left(blank).trimmed();
        descending = true;
    }
}

} // namespace

std::optional<SortSpec> SortSpec::parse(const QString &text, QString *error, const RowContext *names)
{
    SortSpec spec;
    if (text.trimmed().isEmpty())
        return spec;
    for (const QString &rawItem : splitItems(text)) {
        const QString item = rawItem.trimmed();
        if (item.isEmpty()) {
            if (error)
                *error = QStringLiteral("Orden con un criterio vacío: '%1'").arg(text);
            return std::nullopt;
        }
        SortKey key;
        QString keyText;
        splitDirection(item, keyText, key.descending);
        QString keyError;
        key.expression = rt::expr::parse(keyText, &keyError, names);
        if (!key.expression) {
            if (error)
                *error = QStringLiteral("Criterio de orden no válido '%1': %2").arg(item, keyError);
            return std::nullopt;
        }
        spec.m_keys.push_back(std::move(key));
    }
    return spec;
}

int SortSpec::compare(const RowContext &context, int rowA, int rowB) const
{
    for (const SortKey &key : m_keys) {
        const int order = compareForSort(key.expression->evaluate(context, rowA),
                                         key.expression->evaluate(context, rowB));
        // The first key that differs decides; later keys are not evaluated.
        if (order != 0)
            return key.descending ? -order : order;
    }
    return 0;
}

std::vector<Value> SortSpec::keyValues(const RowContext &context, int row) const
{
    std::vector<Value> values;
    values.reserve(m_keys.size());
    for (const SortKey &key : m_keys)
        values.push_back(key.expression->evaluate(context, row));
    return values;
}

int SortSpec::compareKeyValues(const std::vector<Value> &a, const std::vector<Value> &b) const
{
    // Both lists must come from keyValues() of this same specification, as they are indexed by its
    // keys without a size check.
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        const int order = compareForSort(a[i], b[i]);
        if (order != 0)
            return m_keys[i].descending ? -order : order;
    }
    return 0;
}

} // namespace rt::expr
