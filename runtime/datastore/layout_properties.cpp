/*
 * Answers and changes the textual properties of a data object's layout, and adds or removes its
 * objects. findObject turns a name or a "#n" reference into an object index and a column index,
 * which describe takes to read a property and modify, with the object index alone, to write one.
 * Names are brought to one spelling before lookup; a read tries the column definition, then the
 * object's own stored values, then the default tables. Writes go straight into the DataObject
 * given; modify, create and destroy return an empty string on success and a message otherwise.
 */
#include "runtime/datastore/layout_properties.h"

namespace rt::layout {

namespace {

QString yesNo(bool on)
{
    return on ? QStringLiteral("yes") : QStringLiteral("no");
}

// Has to agree with the table in kindFromName: a kind added to one only could be described but not
// created, or the reverse. Picture goes by "bitmap" in both.
QString kindName(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Column: return QStringLiteral("column");
    case ObjectKind::Text: return QStringLiteral("text");
    case ObjectKind::Compute: return QStringLiteral("compute");
    case ObjectKind::Button: return QStringLiteral("button");
    case ObjectKind::Line: return QStringLiteral("line");
    case ObjectKind::Picture: return QStringLiteral("bitmap");
    case ObjectKind::GroupBox: return QStringLiteral("groupbox");
    }
    // Reached only by a value outside the cases above; with no default label, a compiler can warn
    // when a new kind lacks its case.
    return QString();
}

// The match is exact and case-sensitive: "column" gives a kind, "Column" gives nullopt, which
// create reports as an unknown type.
std::optional<ObjectKind> kindFromName(const QString &name)
{
    static const QHash<QString, ObjectKind> kinds = {
        {QStringLiteral("column"), ObjectKind::Column}, {QStringLiteral("text"), ObjectKind::Text},
        {QStringLiteral("compute"), ObjectKind::Compute}, {QStringLiteral("button"), ObjectKind::Button},
        {QStringLiteral("line"), ObjectKind::Line}, {QStringLiteral("bitmap"), ObjectKind::Picture},
        {QStringLiteral("groupbox"), ObjectKind::GroupBox},
    };
    const auto it = kinds.find(name);
    return it == kinds.end() ? std::nullopt : std::optional<ObjectKind>(*it);
}

// Every property name passes through here before it is compared or stored, as the comparisons and
// the props keys are lower case. " TabOrder " becomes "tabsequence", so a value written under
// either spelling is read back under both.
QString canonical(const QString &property)
{
    const QString p = property.trimmed().toLower();
    return p == QLatin1String("taborder") ? QStringLiteral("tabsequence") : p;
}

// Defaults of the properties every object has, answered when the declaration leaves them unset.
const QHash<QString, QString> &commonDefaults()
{
    static const QHash<QString, QString> d = {
        {QStringLiteral("x"), QStringLiteral("0")}, {QStringLiteral("y"), QStringLiteral("0")},
        {QStringLiteral("width"), QStringLiteral("0")}, {QStringLiteral("height"), QStringLiteral("0")},
        {QStringLiteral("visible"), QStringLiteral("1")}, {QStringLiteral("border"), QStringLiteral("0")},
        {QStringLiteral("alignment"), QStringLiteral("0")}, {QStringLiteral("color"), QStringLiteral("33554432")},
        {QStringLiteral("background.mode"), QStringLiteral("1")},
        {QStringLiteral("background.color"), QStringLiteral("553648127")},
        {QStringLiteral("font.face"), QStringLiteral("Tahoma")}, {QStringLiteral("font.height"), QStringLiteral("-10")},
        {QStringLiteral("font.weight"), QStringLiteral("400")}, {QStringLiteral("font.italic"), QStringLiteral("0")},
        {QStringLiteral("font.underline"), QStringLiteral("0")}, {QStringLiteral("font.strikethrough"), QStringLiteral("0")},
        {QStringLiteral("font.charset"), QStringLiteral("0")}, {QStringLiteral("font.family"), QStringLiteral("2")},
        {QStringLiteral("font.pitch"), QStringLiteral("2")}, {QStringLiteral("tag"), QStringLiteral("?")},
        {QStringLiteral("pointer"), QStringLiteral("?")},
    };
    return d;
}

// The tables are built on first use and live until the program ends, so the reference returned
// stays valid. A kind without a table of its own gets the empty one, never a dangling reference.
const QHash<QString, QString> &kindDefaults(ObjectKind kind)
{
    static const QHash<QString, QString> column = {
        {QStringLiteral("protect"), QStringLiteral("0")}, {QStringLiteral("format"), QStringLiteral("[general]")},
        {QStringLiteral("tabsequence"), QStringLiteral("0")}, {QStringLiteral("edit.style"), QStringLiteral("edit")},
        {QStringLiteral("edit.limit"), QStringLiteral("0")}, {QStringLiteral("edit.case"), QStringLiteral("any")},
        {QStringLiteral("edit.password"), QStringLiteral("no")}, {QStringLiteral("edit.autoselect"), QStringLiteral("no")},
        {QStringLiteral("edit.displayonly"), QStringLiteral("no")}, {QStringLiteral("edit.required"), QStringLiteral("no")},
        {QStringLiteral("editmask.mask"), QStringLiteral("?")}, {QStringLiteral("editmask.spin"), QStringLiteral("no")},
        {QStringLiteral("checkbox.on"), QStringLiteral("?")}, {QStringLiteral("checkbox.off"), QStringLiteral("?")},
        {QStringLiteral("checkbox.text"), QStringLiteral("")}, {QStringLiteral("dddw.name"), QStringLiteral("?")},
        {QStringLiteral("dddw.datacolumn"), QStringLiteral("?")}, {QStringLiteral("dddw.displaycolumn"), QStringLiteral("?")},
        {QStringLiteral("dddw.percentwidth"), QStringLiteral("100")}, {QStringLiteral("dddw.lines"), QStringLiteral("0")},
        {QStringLiteral("values"), QStringLiteral("")},
    };
    static const QHash<QString, QString> compute = {
        {QStringLiteral("format"), QStringLiteral("[general]")}, {QStringLiteral("expression"), QStringLiteral("?")},
    };
    static const QHash<QString, QString> text = {{QStringLiteral("text"), QStringLiteral("")}};
    static const QHash<QString, QString> line = {
        {QStringLiteral("x1"), QStringLiteral("0")}, {QStringLiteral("y1"), QStringLiteral("0")},
        {QStringLiteral("x2"), QStringLiteral("0")}, {QStringLiteral("y2"), QStringLiteral("0")},
        {QStringLiteral("pen.width"), QStringLiteral("1")}, {QStringLiteral("pen.color"), QStringLiteral("0")},
    };
    static const QHash<QString, QString> picture = {{QStringLiteral("filename"), QStringLiteral("?")}};
    static const QHash<QString, QString> none;
    switch (kind) {
    case ObjectKind::Column: return column;
    case ObjectKind::Compute: return compute;
    case ObjectKind::Text: case ObjectKind::Button: case ObjectKind::GroupBox: return text;
    case ObjectKind::Line: return line;
    case ObjectKind::Picture: return picture;
    }
    return none;
}

// Expects a name already through canonical, since the list is compared case-sensitively. A
// property not listed here is stored with no check on its value.
bool isNumericProperty(const QString &p)
{
    static const QStringList numeric = {
        QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"), QStringLiteral("height"),
        QStringLiteral("x1"), QStringLiteral("y1"), QStringLiteral("x2"), QStringLiteral("y2"),
        QStringLiteral("visible"), QStringLiteral("protect"), QStringLiteral("border"), QStringLiteral("alignment"),
        QStringLiteral("color"), QStringLiteral("background.color"), QStringLiteral("background.mode"),
        QStringLiteral("font.height"), QStringLiteral("font.weight"), QStringLiteral("font.italic"),
        QStringLiteral("font.underline"), QStringLiteral("font.charset"), QStringLiteral("font.family"),
        QStringLiteral("font.pitch"), QStringLiteral("tabsequence"), QStringLiteral("edit.limit"),
    };
    return numeric.contains(p);
}

// A number, or the legacy "default~texpression" form whose expression the store checks.
bool acceptableNumber(const QString &value)
{
    // Only the presence of the tab is tested, neither side of it: "0\tif(a>1,1,0)" passes, and the
    // text is kept whole.
    if (value.contains(QLatin1Char('\t')))
        return true;
    // Whole decimal numbers only: " -10 " passes once trimmed, while "1.5" and an empty text fail.
    // The 64-bit range leaves room for colour values beyond a signed 32-bit integer.
    bool ok = false;
    value.trimmed().toLongLong(&ok);
    return ok;
}

QString invalidValue(const QString &property, const QString &value)
{
    // Both texts are put in by one arg call: with chained calls, a "%2" inside the property name
    // would itself be replaced by the value.
    return QStringLiteral("Valor no válido para la propiedad %1: '%2'.").arg(property, value);
}

} // namespace

// Looks up an object by name, or a column by its 1-based number: with five columns, "#3" gives
// column index 2 and "#6" leaves both indexes at -1. An object index of -1 with a column index set
// means a column that has no control. columnOut may be null when the caller needs the object only.
int findObject(const DataObject &d, const QString &first, int *columnOut)
{
    int column = -1;
    int object = -1;
    if (first.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const int n = first.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= d.columns.size()) {
            column = n - 1;
            object = d.controlOfColumn(column);
        }
    } else {
        // Object names win over column names; the column list is searched only when no object
        // matches. An object of another kind, such as a text, leaves the column at -1.
        object = d.objectIndex(first);
        if (object >= 0 && d.objects[object].kind == ObjectKind::Column)
            column = d.objects[object].columnId - 1;
        else if (object < 0)
            column = d.columnIndex(first);
    }
    if (columnOut)
        *columnOut = column;
    return object;
}

// Tells two kinds of absence apart: "?" is a known property with nothing to show, nullopt an
// object or property that is not known. Indexes are checked for being negative but not against the
// list sizes, so they must come from a lookup on the DataObject as it is now.
std::optional<QString> describe(const DataObject &d, int object, int column, const QString &property)
{
    if (object < 0 && column < 0)
        return std::nullopt;
    const QString p = canonical(property);
    const LayoutObject *o = object >= 0 ? &d.objects[object] : nullptr;
    const ColumnDef *c = column >= 0 ? &d.columns[column] : nullptr;
    const ObjectKind kind = o ? o->kind : ObjectKind::Column;
    const QString none = QStringLiteral("?");

    // When there is no object, c cannot be null: the test at the top has already turned away the
    // case where both indexes are negative.
    if (p == QLatin1String("name"))
        return o ? o->name : c->name;
    if (p == QLatin1String("type"))
        return kindName(kind);
    if (p == QLatin1String("band"))
        return o ? o->band : QStringLiteral("detail");
    // From here to "initial" the answer comes from the column definition, ahead of anything in
    // props. The id is 1-based again: column index 2 answers "3", the number "#3" refers to.
    if (p == QLatin1String("id"))
        return c ? QString::number(column + 1) : none;
    if (p == QLatin1String("coltype"))
        return c ? c->typeText : none;
    if (p == QLatin1String("dbname"))
        return c ? c->dbName : none;
    if (p == QLatin1String("key"))
        return c ? yesNo(c->key) : none;
    if (p == QLatin1String("update"))
        return c ? yesNo(c->updatable) : none;
    if (p == QLatin1String("initial"))
        return c && !c->initial.isEmpty() ? c->initial : none;
    // A value set explicitly comes before the derived answers and defaults below, and is returned
    // as it was stored, any tab and expression included.
    if (o && o->props.contains(p))
        return o->props.value(p);
    // Derived rather than looked up: "yes" when the column's control has a non-empty "values"
    // property, "no" otherwise or without a control.
    if (p == QLatin1String("edit.codetable") && kind == ObjectKind::Column)
        return yesNo(o && !o->prop(QStringLiteral("values")).isEmpty());
    // Must stay ahead of the common defaults, which would answer "1".
    if (!o && p == QLatin1String("visible"))
        return QStringLiteral("0");   // a column without a control is carried, not shown
    const auto &own = kindDefaults(kind);
    if (own.contains(p))
        return own.value(p);
    if (commonDefaults().contains(p))
        return commonDefaults().value(p);
    return std::nullopt;
}

// The object index must be valid, as it is used unchecked. Each test comes before the write it
// guards, so a refused value leaves the DataObject as it was. Messages quote the property as the
// caller spelt it, trimmed, not its canonical form.
QString modify(DataObject &d, int object, const QString &property, const QString &value)
{
    const QString p = canonical(property);
    LayoutObject &o = d.objects[object];
    static const QStringList readOnly = {QStringLiteral("name"), QStringLiteral("type"), QStringLiteral("id"),
                                         QStringLiteral("coltype"), QStringLiteral("dbname")};
    if (readOnly.contains(p))
        return QStringLiteral("La propiedad %1 no se puede modificar.").arg(property.trimmed());
    if (isNumericProperty(p) && !acceptableNumber(value))
        return invalidValue(property.trimmed(), value);
    // These two live in the column definition, where describe reads them, so the change holds for
    // the column and not just for this control. Case is ignored but blanks are not: "YES" is
    // accepted, " yes" is refused.
    if (o.kind == ObjectKind::Column && (p == QLatin1String("key") || p == QLatin1String("update"))) {
        const bool on = value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
        if (!on && value.compare(QLatin1String("no"), Qt::CaseInsensitive) != 0)
            return invalidValue(property.trimmed(), value);
        // create admits a column object only with a columnId from 1 to the number of columns,
        // which keeps this index in range for the objects it adds.
        ColumnDef &c = d.columns[o.columnId - 1];
        (p == QLatin1String("key") ? c.key : c.updatable) = on;
        return QString();
    }
    if (p == QLatin1String("band")) {
        o.band = value.trimmed().toLower();
        return QString();
    }
    // Unknown names are stored too, and describe then finds them in props instead of answering
    // nullopt.
    o.props.insert(p, value);
    return QString();
}

// Unlike describe, this takes the name as it stands, so it must already be in canonical form; a
// name without a common default gives an empty string.
QString commonDefault(const QString &property)
{
    return commonDefaults().value(property);
}

// The object is built apart and appended only after the last check, so a statement refused halfway
// adds nothing.
QString create(DataObject &d, const ModifyStatement &statement)
{
    const auto kind = kindFromName(statement.objectType);
    if (!kind)
        return QStringLiteral("Tipo de objeto desconocido: %1.").arg(statement.objectType);
    LayoutObject o;
    o.kind = *kind;
    // Set before the attributes are read, so that a "visible" among them replaces it.
    o.props.insert(QStringLiteral("visible"), QStringLiteral("1"));
    for (const auto &[name, value] : statement.attributes) {
        const QString p = canonical(name);
        if (p == QLatin1String("name")) {
            o.name = value;
        } else if (p == QLatin1String("band")) {
            o.band = value.toLower();
        } else if (p == QLatin1String("id") && o.kind == ObjectKind::Column) {
            // Text that is no number gives 0, which the range check after the loop refuses.
            o.columnId = value.toInt();
        } else {
            if (isNumericProperty(p) && !acceptableNumber(value))
                return invalidValue(name, value);
            o.props.insert(p, value);
        }
    }
    // The checks on the whole object wait until the loop ends, because name, id and band may come
    // in any order.
    if (o.name.isEmpty())
        return QStringLiteral("Falta el nombre del objeto.");
    if (d.objectIndex(o.name) >= 0)
        return QStringLiteral("Ya existe un objeto llamado %1.").arg(o.name);
    // With five columns, ids 1 to 5 pass and 0 or 6 are refused; describe and modify rely on this
    // when they use columnId - 1 as an index.
    if (o.kind == ObjectKind::Column && (o.columnId < 1 || o.columnId > d.columns.size()))
        return QStringLiteral("La columna del objeto %1 no existe.").arg(o.name);
    d.objects.append(o);
    return QString();
}

QString destroy(DataObject &d, const QString &name)
{
    const int index = d.objectIndex(name);
    if (index < 0)
        return QStringLiteral("Objeto desconocido: %1.").arg(name);
    // Objects after this one move down by one, so object indexes obtained earlier must be looked
    // up again. The column definition behind a column object stays, and describe can still answer
    // for it by column index, with "visible" then "0".
    d.objects.removeAt(index);
    return QString();
}

} // namespace rt::layout
