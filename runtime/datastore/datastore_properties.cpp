// Describe and Modify of a data store: the "datagrid." paths answered here, the layout
// objects' paths through runtime/datastore/layoutproperties.
#include "runtime/datastore/datastore.h"

#include <QPrinter>
#include <QRegularExpression>

#include "runtime/datastore/layout_properties.h"
#include "runtime/datastore/xml_export.h"
#include "runtime/window/dialogs.h"
#include "runtime/print/page_range.h"

namespace rt {

namespace {

// Answers for properties nobody has set; describeStore looks in m_object.properties first. Keys
// must be lower case because paths are lowered before the search. Entries with an empty text are
// described as "?".
const QHash<QString, QString> &storeDefaults()
{
    static const QHash<QString, QString> d = {
        {QStringLiteral("readonly"), QStringLiteral("no")},
        {QStringLiteral("units"), QStringLiteral("0")},
        {QStringLiteral("color"), QStringLiteral("16777215")},
        {QStringLiteral("print.copies"), QStringLiteral("1")},
        {QStringLiteral("print.orientation"), QStringLiteral("0")},
        {QStringLiteral("print.paper.size"), QStringLiteral("0")},
        {QStringLiteral("print.page.range"), QString()},
        {QStringLiteral("print.page.rangeinclude"), QStringLiteral("0")},
        {QStringLiteral("print.collate"), QStringLiteral("yes")},
        {QStringLiteral("print.preview"), QStringLiteral("no")},
        {QStringLiteral("print.preview.zoom"), QStringLiteral("100")},
        {QStringLiteral("print.preview.rulers"), QStringLiteral("no")},
        {QStringLiteral("print.documentname"), QString()},
        {QStringLiteral("print.margin.left"), QStringLiteral("110")},
        {QStringLiteral("print.margin.right"), QStringLiteral("110")},
        {QStringLiteral("print.margin.top"), QStringLiteral("96")},
        {QStringLiteral("print.margin.bottom"), QStringLiteral("96")},
    };
    return d;
}

// Paths whose first part names the data object itself even without the "datagrid." prefix.
bool isStoreRoot(const QString &first)
{
    // Consulted only after the layout objects, so an object or column of the same name wins.
    // "table.sort" therefore works with or without the prefix, while "color" is not in the list
    // and needs "datagrid.color".
    static const QStringList roots = {
        QStringLiteral("readonly"), QStringLiteral("table"), QStringLiteral("print"), QStringLiteral("printer"),
        QStringLiteral("processing"), QStringLiteral("column"), QStringLiteral("bands"), QStringLiteral("objects"),
        QStringLiteral("units"), QStringLiteral("data"),
    };
    return roots.contains(first);
}

std::optional<QString> yesNoValue(const QString &value)
{
    // Trims and lowers, so " Yes " is stored as "yes"; nullopt marks any other text as invalid.
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("yes") || v == QLatin1String("no"))
        return v;
    return std::nullopt;
}

QString invalid(const QString &path, const QString &value)
{
    return QStringLiteral("Valor no válido para la propiedad %1: '%2'.").arg(path, value);
}

} // namespace

// Answers come in the order of the paths, joined by line breaks. An answer can itself hold line
// breaks, as table.arguments does with several arguments, so lines and paths need not pair up.
QString DataStore::Describe(const QString &paths) const
{
    QStringList answers;
    for (const QString &path : paths.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        answers.append(describeOne(path));
    return answers.join(QLatin1Char('\n'));
}

QString DataStore::describeOne(const QString &path) const
{
    const QString lower = path.trimmed().toLower();
    const QString bang = QStringLiteral("!");
    // 9 is the length of "datagrid.", so "datagrid.table.sort" is passed on as "table.sort".
    if (lower.startsWith(QLatin1String("datagrid.")))
        return describeStore(lower.mid(9)).value_or(bang);
    const qsizetype dot = lower.indexOf(QLatin1Char('.'));
    // Only the first dot separates the name from the property: "city.edit.style" gives "city" and
    // "edit.style".
    const QString first = dot < 0 ? lower : lower.left(dot);
    int column = -1;
    const int object = layout::findObject(m_object, first, &column);
    // A column is enough here even when no layout object was found; assign is stricter and needs
    // the object.
    if (object >= 0 || column >= 0) {
        if (dot < 0)
            return bang;
        return layout::describe(m_object, object, column, lower.mid(dot + 1)).value_or(bang);
    }
    if (isStoreRoot(first))
        return describeStore(lower).value_or(bang);
    return bang;
}

// Expects a lower-case path without the prefix. A known property with a blank value answers "?",
// while nullopt means unknown and becomes "!" in describeOne.
std::optional<QString> DataStore::describeStore(const QString &p) const
{
    const QString none = QStringLiteral("?");
    const auto orNone = [&none](const QString &v) { return v.trimmed().isEmpty() ? none : v; };
    if (p == QLatin1String("table.sort"))
        return orNone(m_sort);
    if (p == QLatin1String("table.filter"))
        return orNone(m_filter);
    if (p == QLatin1String("table.select"))
        return orNone(m_object.select);
    if (p == QLatin1String("table.updatetable"))
        return orNone(m_object.updateTable);
    if (p == QLatin1String("table.arguments")) {
        QStringList args;
        for (const ArgumentDef &a : m_object.arguments)
            args.append(a.name);
        return orNone(args.join(QLatin1Char('\n')));
    }
    if (p == QLatin1String("processing"))
        return m_object.presentation == Presentation::Grid ? QStringLiteral("1") : QStringLiteral("0");
    if (p == QLatin1String("column.count"))
        return QString::number(columnCount());
    if (p == QLatin1String("bands")) {
        QStringList names;
        for (const BandDef &b : m_object.bands)
            names.append(b.name);
        return names.join(QLatin1Char('\t'));
    }
    if (p == QLatin1String("objects")) {
        QStringList names;
        for (const LayoutObject &o : m_object.objects)
            names.append(o.name);
        return names.join(QLatin1Char('\t'));
    }
    if (p == QLatin1String("data.xml"))
        return exportXml();
    // A printer set on the store comes first; otherwise the name of the default printer is given.
    if (p == QLatin1String("printer"))
        return m_object.properties.value(p, defaultPrinter().printerName());
    for (const BandDef &b : m_object.bands) {
        if (p == b.name + QStringLiteral(".height"))
            return QString::number(b.height);
        if (p == b.name + QStringLiteral(".color"))
            return orNone(b.color);
    }
    // Reached only when the layout has no band of that name. The four standard bands then answer
    // as empty ones, so a missing summary has height "0" and color "?" instead of "!".
    if (p.endsWith(QLatin1String(".height")) || p.endsWith(QLatin1String(".color"))) {
        static const QStringList standard = {QStringLiteral("header"), QStringLiteral("detail"),
                                             QStringLiteral("summary"), QStringLiteral("footer")};
        if (standard.contains(p.left(p.lastIndexOf(QLatin1Char('.')))))
            return p.endsWith(QLatin1String(".height")) ? QStringLiteral("0") : none;
    }
    // Set properties come before the defaults, so a default shows only while nothing has been
    // written.
    if (m_object.properties.contains(p))
        return orNone(m_object.properties.value(p));
    if (storeDefaults().contains(p))
        return orNone(storeDefaults().value(p));
    return std::nullopt;
}

// Returns an empty string on success and otherwise the message for the user. Expects the same kind
// of path as describeStore.
QString DataStore::modifyStore(const QString &p, const QString &value)
{
    // The comma expression stores the text and yields the empty success string. Only the text
    // changes here; propertiesChanged, called by Modify after the statement, parses it.
    if (p == QLatin1String("table.sort"))
        return checkSortSpec(value) ? (m_sort = value, QString()) : invalid(p, value);
    if (p == QLatin1String("table.filter"))
        return checkFilter(value) ? (m_filter = value, QString()) : invalid(p, value);
    if (p == QLatin1String("table.select"))
        return SetSQLSelect(value) == 1 ? QString() : invalid(p, value);
    if (p == QLatin1String("table.updatetable")) {
        m_object.updateTable = value.trimmed();
        return QString();
    }
    // These answers are worked out from the layout and the rows, so there is no stored value to
    // write.
    static const QStringList readOnly = {QStringLiteral("processing"), QStringLiteral("column.count"),
                                         QStringLiteral("bands"), QStringLiteral("objects"),
                                         QStringLiteral("data.xml"), QStringLiteral("table.arguments")};
    if (readOnly.contains(p))
        return QStringLiteral("La propiedad %1 no se puede modificar.").arg(p);
    static const QStringList yesNo = {QStringLiteral("readonly"), QStringLiteral("print.preview"),
                                      QStringLiteral("print.preview.rulers"), QStringLiteral("print.collate")};
    if (yesNo.contains(p)) {
        const auto v = yesNoValue(value);
        if (!v)
            return invalid(p, value);
        m_object.properties.insert(p, *v);
        return QString();
    }
    // Parsed once for all the checks below. number is 0 when the text is no number, so isNumber
    // has to be tested along with it.
    bool isNumber = false;
    const int number = value.trimmed().toInt(&isNumber);
    // Accepts 0, 1 and 2; a 3 or a text is refused before anything is stored. The checks that
    // follow work in the same way, each with its own limits.
    if (p == QLatin1String("print.orientation") && !(isNumber && number >= 0 && number <= 2))
        return invalid(p, value);
    if (p == QLatin1String("print.page.rangeinclude") && !(isNumber && number >= 0 && number <= 2))
        return invalid(p, value);
    if ((p == QLatin1String("print.copies") || p == QLatin1String("print.paper.size")) && !(isNumber && number >= 0))
        return invalid(p, value);
    if (p == QLatin1String("print.preview.zoom") && !(isNumber && number > 0))
        return invalid(p, value);
    if (p == QLatin1String("print.page.range")) {
        // The text is parsed only to check it and is stored trimmed. Writing a valid range also
        // puts it in force, whatever was set before.
        if (!print::PageRange::parse(value))
            return QStringLiteral("El rango de páginas '%1' no es válido.").arg(value);
        m_object.properties.insert(p, value.trimmed());
        m_object.properties.insert(QStringLiteral("print.page.rangeinforce"), QStringLiteral("yes"));
        return QString();
    }
    // number can be trusted to be a real 0 here, because the check above has already refused
    // texts. The code then goes on to store rangeinclude itself at the end; a 1 or 2 does not put
    // a range back in force.
    if (p == QLatin1String("print.page.rangeinclude") && number == 0) {
        // choosing every page sets the inclusion to 0 and leaves the last range written on the
        // store: the range no longer limits what prints until a range is written again
        m_object.properties.insert(QStringLiteral("print.page.rangeinforce"), QStringLiteral("no"));
    }
    for (BandDef &b : m_object.bands) {
        if (p == b.name + QStringLiteral(".height")) {
            // Height 0 is allowed; a negative number or a text is refused.
            if (!isNumber || number < 0)
                return invalid(p, value);
            b.height = number;
            return QString();
        }
        if (p == b.name + QStringLiteral(".color")) {
            b.color = value.trimmed();
            return QString();
        }
    }
    // Whole numbers are stored in plain form, so " 007 " becomes "7"; other texts are kept
    // unchanged. Names not handled above are accepted too, and Describe finds them afterwards.
    m_object.properties.insert(p, isNumber ? QString::number(number) : value);
    return QString();
}

// The whole text is parsed before anything is applied, so a syntax error changes nothing. After
// that the statements run one by one and the first failure ends the run; those already applied
// stay applied.
QString DataStore::Modify(const QString &text)
{
    const ModifyParse parsed = parseModify(text);
    if (parsed.error)
        return *parsed.error;
    for (const ModifyStatement &st : parsed.statements) {
        QString error;
        switch (st.kind) {
        case ModifyStatement::Kind::Create:
            error = layout::create(m_object, st);
            break;
        case ModifyStatement::Kind::Destroy:
            error = layout::destroy(m_object, st.name);
            break;
        case ModifyStatement::Kind::Assign:
            error = assign(st.path, st.value);
            break;
        }
        // Runs after each statement, not once at the end, so that a later one sees the result of
        // an earlier one: a sort may name a computed field created in the same text. It also runs
        // when the statement failed.
        propertiesChanged();
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

// Resolves the path in the same order as describeOne: prefix, layout object, then store root, so a
// property is written where Describe reads it.
QString DataStore::assign(const QString &path, const QString &value)
{
    const QString lower = path.trimmed().toLower();
    if (lower.startsWith(QLatin1String("datagrid.")))
        return modifyStore(lower.mid(9), value);
    const qsizetype dot = lower.indexOf(QLatin1Char('.'));
    const QString first = dot < 0 ? lower : lower.left(dot);
    int column = -1;
    const int object = layout::findObject(m_object, first, &column);
    if (object >= 0) {
        if (dot < 0)
            return QStringLiteral("Falta la propiedad en '%1'.").arg(path.trimmed());
        // A value with a tab carries an expression. It is refused here if that does not parse,
        // since evaluateProperty would otherwise show only the default without a message.
        if (value.contains(QLatin1Char('\t')) && !checkPropertyExpression(value))
            return invalid(lower.mid(dot + 1), value);
        return layout::modify(m_object, object, lower.mid(dot + 1), value);
    }
    if (isStoreRoot(first))
        return modifyStore(lower, value);
    return QStringLiteral("Objeto desconocido: %1.").arg(first);
}

// Const because Describe reaches it through describeStore, although reading the outstanding rows
// changes the store; hence the cast.
QString DataStore::exportXml() const
{
    // the export is of the whole answer: rows still to come are read first
    const_cast<DataStore *>(this)->readAllRows();
    // The rt:: is needed: inside the class the plain name means this member, which takes no
    // arguments and hides the free function.
    return rt::exportXml(m_object, m_rows);
}

} // namespace rt
