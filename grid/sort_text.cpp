/*
 * Builds and takes apart the texts the grid sorts by, keeping no state between calls. sortKey
 * wraps a column in LookUpDisplay, sortItems unwraps it when it reads a specification, and
 * sortArrowExpression looks for both forms in the lower-cased sort, so the three must agree on the
 * spelling of a key.
 */
#include "grid/sort_text.h"

#include "runtime/value/builtins.h"

QString replaceAll(const QString &text, const QString &find, const QString &replacement)
{
    if (text.isNull() || find.isEmpty())
        return text;
    QString result = text;
    qsizetype at = result.indexOf(find);
    while (at >= 0) {
        result.replace(at, find.size(), replacement);
        at = result.indexOf(find, at + replacement.size());
    }
    return result;
}

QString captionFromHeader(const QString &headerText)
{
    QString caption = replaceAll(headerText, QStringLiteral("_"), QStringLiteral(" "));
    caption = replaceAll(caption, QStringLiteral(":"), QStringLiteral(" "));
    // Trims after the replacements because a closing colon has just become a blank: "ship_date:"
    // gives "Ship Date".
    return rt::WordCap(rt::Trim(rt::Value(caption))).toString();
}

QVector<SortItem> sortItems(const QString &sortText)
{
    const QString text = rt::Trim(rt::Value(sortText)).toString();
    QVector<SortItem> items;
    if (text.isEmpty() || text == QLatin1String("?"))
        return items;
    // The separator is a comma and one blank: the character after each comma is skipped.
    QVector<std::pair<qsizetype, qsizetype>> spans{{0, text.size()}};
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char(',')) {
            spans.last().second = i;
            // In "a A, b D" the comma is at 3, so the spans become 0 to 3 and 5 to 8.
            spans.append({i + 2, text.size()});
        }
    }
    for (const auto &[begin, end] : spans) {
        // A comma at the very end puts begin past the text; that span gives an empty item.
        const QString item = begin < end ? text.mid(begin, end - begin) : QString();
        // "LookUpDisplay(city) A" loses its last two characters, then mid(14, 4) takes "city" out
        // of the 19 left.
        QString column = item.left(std::max<qsizetype>(0, item.size() - 2)).trimmed();
        if (column.left(13).compare(QLatin1String("lookupdisplay"), Qt::CaseInsensitive) == 0)
            column = column.mid(14, std::max<qsizetype>(0, column.size() - 15));
        items.append({column, item.right(1)});
    }
    return items;
}

QString sortKey(const QString &column, bool byDisplayText)
{
    return byDisplayText ? QStringLiteral("LookUpDisplay(") + column + QLatin1Char(')') : column;
}

QString sortArrowExpression(const QString &column)
{
    // Plain substring tests on the lower-cased sort: every key of a several-key sort shows its arrow.
    const QString sort = QStringLiteral("if(pos(lower(describe('datagrid.table.sort')), '");
    // Four nested tests, the first hit wins, and the last piece closes all four parentheses. For
    // city, "lookupdisplay(city) d" fails the plain tests because of the ")" and reaches the
    // fourth, which gives '6'.
    return sort + column + QStringLiteral(" a') > 0, '5', ")
        + sort + column + QStringLiteral(" d') > 0, '6', ")
        + sort + QStringLiteral("lookupdisplay(") + column + QStringLiteral(") a') > 0, '5', ")
        + sort + QStringLiteral("lookupdisplay(") + column + QStringLiteral(") d') > 0, '6', ''))))");
}
