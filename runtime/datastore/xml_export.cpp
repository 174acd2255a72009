/*
 * Builds one XML document, as a string, from the rows of the primary buffer. The declaration's own
 * template, or else one derived from its columns, names the root, the row element and the column
 * that fills each element. Each cell becomes text according to its type, is escaped, and is then
 * wrapped in its element.
 */
#include "runtime/datastore/xml_export.h"

namespace rt {

namespace {

QString plainText(const Value &v)
{
    if (v.isNull())
        return QString();
    switch (v.type()) {
    case ValueType::Integer: case ValueType::Long: case ValueType::ULong:
    case ValueType::Decimal: case ValueType::Double:
        return decimalToPlainString(v.toDecimal());
    case ValueType::Date: return v.toDate().toString(Qt::ISODate);
    case ValueType::DateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    case ValueType::Time: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return v.toString();
    }
}

// An object named paises gets the root paises and rows paises_row; an unnamed one gets datos and
// datos_row.
XmlTemplate defaultTemplate(const DataObject &d)
{
    XmlTemplate t;
    t.root = d.name.isEmpty() ? QStringLiteral("datos") : d.name;
    t.rowElement = t.root + QStringLiteral("_row");
    for (const ColumnDef &c : d.columns)
        t.elements.append({c.name, c.name});
    return t;
}

} // namespace

// Quotes are escaped too, so the result also fits the quoted attributes of the XML header.
QString xmlEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&apos;"); break;
        default:
            // Other control characters are dropped, since XML 1.0 does not allow them even as
            // character references.
            if (c.unicode() >= 0x20 || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                out += c;
            break;
        }
    }
    return out;
}

QString exportXml(const DataObject &declaration, const RowTable &rows)
{
    const XmlTemplate t = declaration.xml.value_or(defaultTemplate(declaration));
    // Runs parallel to t.elements, so names are looked up once and not for each row.
    QVector<int> columns;
    for (const auto &[element, column] : t.elements)
        columns.append(declaration.columnIndex(column));

    QString out = QStringLiteral("<?xml version=\"%1\" encoding=\"%2\" standalone=\"%3\"?>")
                      .arg(xmlEscaped(t.version), xmlEscaped(t.encoding), xmlEscaped(t.standalone));
    out += QLatin1Char('<') + t.root + QLatin1Char('>');
    for (RowId row : rows.buffer(Buffer::Primary)) {
        // With an empty row element, the cells of every row lie directly under the root.
        if (!t.rowElement.isEmpty())
            out += QLatin1Char('<') + t.rowElement + QLatin1Char('>');
        for (int i = 0; i < t.elements.size(); ++i) {
            const QString &element = t.elements[i].first;
            // A template column with a negative index still gets its element, left empty.
            const QString value = columns[i] < 0 ? QString() : plainText(rows.cells().value(row, columns[i]));
            out += QLatin1Char('<') + element + QLatin1Char('>') + xmlEscaped(value) + QStringLiteral("</")
                + element + QLatin1Char('>');
        }
        if (!t.rowElement.isEmpty())
            out += QStringLiteral("</") + t.rowElement + QLatin1Char('>');
    }
    out += QStringLiteral("</") + t.root + QLatin1Char('>');
    return out;
}

} // namespace rt
