/*
 * Builds the definitions that data stores work from, and looks things up in them.
 * DataObjectBuilder gathers columns, layout objects and SQL in one DataObject; the calls that add
 * a layout object return a small builder that knows its owner and the object's index, through
 * which further calls refine it. build() copies the result and settles which columns are
 * updatable. Code tables are kept as one text, written by codeTableText() and read by
 * parseCodeTable(). The registry shares finished definitions as const objects, found by name in
 * any case.
 */
#include "runtime/datastore/dataobject.h"

namespace rt {

QString ColumnDef::dbColumn() const
{
    // Cuts at the last dot, so "orders.id" and "public.orders.id" both give "id"; a name without a
    // dot is returned whole.
    const int dot = dbName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? dbName : dbName.mid(dot + 1);
}

// The result counts from 0, whereas LayoutObject::columnId counts from 1; code that goes from one
// to the other must add or take off 1.
int DataObject::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int DataObject::objectIndex(const QString &name) const
{
    for (int i = 0; i < objects.size(); ++i) {
        if (objects[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int DataObject::controlOfColumn(int column) const
{
    // value() gives a default definition for a column out of range instead of failing, and binding
    // the reference to its member keeps that temporary alive to the end of the method.
    const QString &name = columns.value(column).name;
    // Several objects may show the same column. The one that bears the column's name, as column()
    // creates it, wins wherever it stands; failing that, the second loop takes the first object of
    // the column.
    for (int i = 0; i < objects.size(); ++i) {
        if (objects[i].kind == ObjectKind::Column && objects[i].columnId == column + 1
            && objects[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    for (int i = 0; i < objects.size(); ++i) {
        if (objects[i].kind == ObjectKind::Column && objects[i].columnId == column + 1)
            return i;
    }
    return -1;
}

// ---- builder ----

DataObjectBuilder::DataObjectBuilder(const QString &name, Presentation presentation)
{
    m_object.name = name;
    m_object.presentation = presentation;
}

DataObjectBuilder &DataObjectBuilder::select(const QString &sql)
{
    m_object.select = sql;
    // Clears the two halves that an earlier selectWithFirstScreenApart() may have left, which
    // would otherwise belong to another query.
    m_object.firstScreenSelect.clear();
    m_object.restSelect.clear();
    return *this;
}

DataObjectBuilder &DataObjectBuilder::selectWithFirstScreenApart(const QString &query, const QString &firstScreen)
{
    // The parts are appended in turn, never in parallel (a part under LIMIT or OFFSET is not
    // run in parallel, nor is a cursor): the second is read after the first screen is out.
    const QString screen = firstScreen.isEmpty() ? query : firstScreen;
    const QString rows = QString::number(kFirstScreenRows);
    // The first part's rows must be exactly those the second skips, so both queries need the same
    // fixed order; otherwise rows repeat or go missing at the seam. LIMIT and OFFSET are put
    // straight after the texts, so neither may end in a semicolon. Passing all values to one arg()
    // call fills the places in a single pass, so a "%1" inside a query's own text, as in a LIKE
    // pattern, stays as it is.
    m_object.select = QStringLiteral("SELECT * FROM ((%1 LIMIT %3) UNION ALL (%2 OFFSET %3)) AS screens").arg(screen, query, rows);
    m_object.firstScreenSelect = QStringLiteral("SELECT * FROM (%1 LIMIT %2) AS screen").arg(screen, rows);
    m_object.restSelect = QStringLiteral("SELECT * FROM (%1 OFFSET %2) AS rest").arg(query, rows);
    return *this;
}

DataObjectBuilder &DataObjectBuilder::argument(const QString &name, const QString &typeText)
{
    const QString t = typeText.trimmed().toLower();
    ValueType type = valueTypeFromColumnType(t);
    // These two type names are settled here, whatever valueTypeFromColumnType() makes of them.
    if (t == QLatin1String("string"))
        type = ValueType::String;
    else if (t == QLatin1String("number"))
        type = ValueType::Decimal;   // numeric arguments bind exactly
    m_object.arguments.append({name, type});
    return *this;
}

DataObjectBuilder &DataObjectBuilder::update(const QString &table)
{
    // The table name is also a switch: while it is empty, build() marks no column as updatable.
    m_object.updateTable = table;
    return *this;
}

DataObjectBuilder &DataObjectBuilder::sort(const QString &spec)
{
    m_object.sort = spec;
    return *this;
}

DataObjectBuilder &DataObjectBuilder::filter(const QString &expression)
{
    m_object.filter = expression;
    return *this;
}

DataObjectBuilder &DataObjectBuilder::band(const QString &name, int height, const QString &color)
{
    const QString lower = name.toLower();
    // A band has one entry per name, whatever its case: a second call changes height and colour in
    // place and leaves the band's position in the list alone.
    for (BandDef &b : m_object.bands) {
        if (b.name == lower) {
            b.height = height;
            b.color = color;
            return *this;
        }
    }
    m_object.bands.append({lower, height, color});
    return *this;
}

DataObjectBuilder &DataObjectBuilder::group(const QStringList &by, bool newPage)
{
    // The order of the calls is the nesting: the first group is the outermost, and
    // DataStoreRows::sameGroup() compares from there inwards.
    m_object.groups.append({by, newPage});
    return *this;
}

DataObjectBuilder &DataObjectBuilder::xml(const XmlTemplate &xmlTemplate)
{
    m_object.xml = xmlTemplate;
    return *this;
}

DataObjectBuilder &DataObjectBuilder::property(const QString &path, const QString &value)
{
    // Paths are stored in lower case, so a lookup must use lower case too; setting the same path
    // again replaces the value.
    m_object.properties.insert(path.toLower(), value);
    return *this;
}

int DataObjectBuilder::addObject(ObjectKind kind, const QString &name, const QString &band)
{
    LayoutObject o;
    o.kind = kind;
    o.name = name;
    o.band = band;
    // placed objects show once at() gives them a place; until then they exist but are hidden
    o.props.insert(QStringLiteral("visible"), QStringLiteral("0"));
    m_object.objects.append(o);
    // Callers get an index and not a reference, because a later append may move the list's
    // storage. The index stays right since the builder only ever appends.
    return int(m_object.objects.size()) - 1;
}

QString DataObjectBuilder::captionBand() const
{
    // A freeform shows each caption beside its field, in the detail band; other presentations put
    // it in the header, above the rows.
    return m_object.presentation == Presentation::Freeform ? QStringLiteral("detail") : QStringLiteral("header");
}

ColumnBuilder DataObjectBuilder::column(const QString &name, const QString &typeText)
{
    ColumnDef c;
    c.name = name;
    c.dbName = name;
    c.typeText = typeText.trimmed().toLower();
    c.type = valueTypeFromColumnType(c.typeText);
    m_object.columns.append(c);
    // m_notUpdatable runs parallel to the columns, so each new column must add its entry here;
    // notUpdatable() and build() use the same index for both.
    m_notUpdatable.append(false);
    const int column = int(m_object.columns.size()) - 1;
    const int index = addObject(ObjectKind::Column, name, QStringLiteral("detail"));
    object(index).columnId = column + 1;
    object(index).props.insert(QStringLiteral("edit.style"), QStringLiteral("edit"));
    return ColumnBuilder(*this, index, column);
}

// Adds a further layout object for a column that exists already. No column is added, so the
// store's rows keep their shape and both objects show the same value.
ColumnBuilder DataObjectBuilder::control(const QString &name, const QString &column)
{
    const int c = m_object.columnIndex(column);
    Q_ASSERT_X(c >= 0, "DataObjectBuilder::control", "the column must be declared first");
    const int index = addObject(ObjectKind::Column, name, QStringLiteral("detail"));
    object(index).columnId = c + 1;
    object(index).props.insert(QStringLiteral("edit.style"), QStringLiteral("edit"));
    return ColumnBuilder(*this, index, c);
}

TextBuilder DataObjectBuilder::text(const QString &name, const QString &text)
{
    const int index = addObject(ObjectKind::Text, name, captionBand());
    object(index).props.insert(QStringLiteral("text"), text);
    return TextBuilder(*this, index);
}

ComputeBuilder DataObjectBuilder::compute(const QString &name, const QString &expression)
{
    const int index = addObject(ObjectKind::Compute, name, QStringLiteral("detail"));
    // The expression is kept as text; DataStoreRows::column() fetches it from this property each
    // time the field is read.
    object(index).props.insert(QStringLiteral("expression"), expression);
    return ComputeBuilder(*this, index);
}

ButtonBuilder DataObjectBuilder::button(const QString &name, const QString &text)
{
    const int index = addObject(ObjectKind::Button, name, QStringLiteral("detail"));
    object(index).props.insert(QStringLiteral("text"), text);
    return ButtonBuilder(*this, index);
}

GraphicBuilder DataObjectBuilder::line(const QString &name, int x1, int y1, int x2, int y2)
{
    const int index = addObject(ObjectKind::Line, name, QStringLiteral("detail"));
    LayoutObject &o = object(index);
    o.props.insert(QStringLiteral("x1"), QString::number(x1));
    o.props.insert(QStringLiteral("y1"), QString::number(y1));
    o.props.insert(QStringLiteral("x2"), QString::number(x2));
    o.props.insert(QStringLiteral("y2"), QString::number(y2));
    // A line's end points already give its place, so it shows without a call to at(); this
    // replaces the "0" that addObject() has set.
    o.props.insert(QStringLiteral("visible"), QStringLiteral("1"));
    return GraphicBuilder(*this, index);
}

GraphicBuilder DataObjectBuilder::picture(const QString &name, const QString &fileName)
{
    const int index = addObject(ObjectKind::Picture, name, QStringLiteral("detail"));
    object(index).props.insert(QStringLiteral("filename"), fileName);
    return GraphicBuilder(*this, index);
}

GraphicBuilder DataObjectBuilder::groupBox(const QString &name, const QString &text)
{
    const int index = addObject(ObjectKind::GroupBox, name, QStringLiteral("detail"));
    object(index).props.insert(QStringLiteral("text"), text);
    return GraphicBuilder(*this, index);
}

// The updatable flags are worked out here and not in the setters, so update() and notUpdatable()
// may be called in any order. The builder itself is not changed and can be built from again.
DataObject DataObjectBuilder::build() const
{
    DataObject out = m_object;
    const bool hasTable = !out.updateTable.isEmpty();
    for (int i = 0; i < out.columns.size(); ++i)
        out.columns[i].updatable = hasTable && !m_notUpdatable.value(i);
    return out;
}

// ---- column builder ----

ColumnBuilder &ColumnBuilder::db(const QString &dbName)
{
    // Replaces the layout name that column() put here as a default; a qualified name such as
    // "orders.id" is allowed, and dbColumn() takes it apart.
    m_owner.columnDef(m_column).dbName = dbName;
    return *this;
}

ColumnBuilder &ColumnBuilder::dbType(const QString &sqlType)
{
    // This type drives the digit check, while the type given to column() drives rounding:
    // "decimal(2)" with "numeric(12,2)" here rounds to 2 places and allows 10 whole digits.
    m_owner.columnDef(m_column).dbType = sqlType;
    return *this;
}

ColumnBuilder &ColumnBuilder::key()
{
    m_owner.columnDef(m_column).key = true;
    return *this;
}

ColumnBuilder &ColumnBuilder::notUpdatable()
{
    // The wish is noted in the builder and not in the column, because build() sets every column's
    // updatable flag afresh.
    m_owner.m_notUpdatable[m_column] = true;
    return *this;
}

ColumnBuilder &ColumnBuilder::initial(const QString &value)
{
    m_owner.columnDef(m_column).initial = value;
    return *this;
}

ColumnBuilder &ColumnBuilder::label(const QString &text, int x, int y, int width, int height)
{
    // The caption of column "city" is named "city_t". Without a width or height it is created but
    // not placed, so it stays hidden. The column's builder is returned, so the chain goes on with
    // the column and not its caption.
    const QString name = m_owner.columnDef(m_column).name + QStringLiteral("_t");
    TextBuilder caption = m_owner.text(name, text);
    if (width > 0 || height > 0)
        caption.at(x, y, width, height);
    return *this;
}

ColumnBuilder &ColumnBuilder::edit(int limit)
{
    set(QStringLiteral("edit.style"), QStringLiteral("edit"));
    return set(QStringLiteral("edit.limit"), QString::number(limit));
}

ColumnBuilder &ColumnBuilder::editMask(const QString &mask)
{
    set(QStringLiteral("edit.style"), QStringLiteral("editmask"));
    return set(QStringLiteral("editmask.mask"), mask);
}

ColumnBuilder &ColumnBuilder::checkBox(const QString &on, const QString &off, const QString &text)
{
    set(QStringLiteral("edit.style"), QStringLiteral("checkbox"));
    set(QStringLiteral("checkbox.on"), on);
    set(QStringLiteral("checkbox.off"), off);
    return set(QStringLiteral("checkbox.text"), text);
}

ColumnBuilder &ColumnBuilder::dddw(const QString &list, const QString &dataColumn, const QString &displayColumn,
                                   int percentWidth, int lines)
{
    set(QStringLiteral("edit.style"), QStringLiteral("dddw"));
    set(QStringLiteral("dddw.name"), list);
    set(QStringLiteral("dddw.datacolumn"), dataColumn);
    set(QStringLiteral("dddw.displaycolumn"), displayColumn);
    set(QStringLiteral("dddw.percentwidth"), QString::number(percentWidth));
    return set(QStringLiteral("dddw.lines"), QString::number(lines));
}

ColumnBuilder &ColumnBuilder::ddlb(const QVector<std::pair<QString, QString>> &values)
{
    set(QStringLiteral("edit.style"), QStringLiteral("ddlb"));
    // ddlb() and codeTable() write the same "values" property, so a column has one list, and the
    // later call decides it.
    return set(QStringLiteral("values"), codeTableText(values));
}

// Leaves edit.style as it is, so a code table can be added to a plain edit or an edit mask, unlike
// ddlb(), which changes the style as well.
ColumnBuilder &ColumnBuilder::codeTable(const QVector<std::pair<QString, QString>> &values)
{
    set(QStringLiteral("edit.codetable"), QStringLiteral("yes"));
    return set(QStringLiteral("values"), codeTableText(values));
}

// ---- code tables ----

QString codeTableText(const QVector<std::pair<QString, QString>> &values)
{
    // a slash inside a text is written "~/" so that it does not end the entry
    const auto escaped = [](QString t) { return t.replace(QLatin1Char('/'), QStringLiteral("~/")); };
    QString out;
    // Each entry is display, tab, data, slash: Yes/1 as a pair gives "Yes", a tab and "1/", and a
    // display of "N/A" is written "N~/A".
    for (const auto &[display, data] : values)
        out += escaped(display) + QLatin1Char('\t') + escaped(data) + QLatin1Char('/');
    return out;
}

QVector<std::pair<QString, QString>> parseCodeTable(const QString &text)
{
    QVector<std::pair<QString, QString>> out;
    QString display, data;
    bool inData = false;
    const auto finish = [&] {
        // An entry without a tab stands for both parts, so "Red/" gives Red as display and data.
        // An empty display is kept if a tab was seen, while a wholly empty entry is dropped.
        if (inData || !display.isEmpty())
            out.append({display, inData ? data : display});
        display.clear();
        data.clear();
        inData = false;
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only "~/" is an escape; a "~" before any other character is kept as it is. This test
        // must come before the one for a slash, or the escaped slash would end the entry.
        if (c == QLatin1Char('~') && i + 1 < text.size() && text[i + 1] == QLatin1Char('/')) {
            (inData ? data : display) += QLatin1Char('/');
            ++i;
        } else if (c == QLatin1Char('/')) {
            // Only the first tab of an entry divides it; later ones are part of the data.
            finish();
        } else if (c == QLatin1Char('\t') && !inData) {
            inData = true;
        } else {
            (inData ? data : display) += c;
        }
    }
    // Closes a last entry that has no slash after it. When the text did end in a slash, both parts
    // are empty here and nothing is added.
    finish();
    return out;
}

// ---- registry ----

DataObjectRegistry &DataObjectRegistry::instance()
{
    // Made at the first call, so definitions can be registered from static initialisers of other
    // files, whatever order those run in.
    static DataObjectRegistry registry;
    return registry;
}

void DataObjectRegistry::add(DataObject dataObject)
{
    // The key is taken before the object is moved from, as its name may be empty afterwards. A
    // definition of the same name is replaced, but whoever holds the old one through its shared
    // pointer keeps it.
    const QString key = dataObject.name.toLower();
    m_objects.insert(key, std::make_shared<const DataObject>(std::move(dataObject)));
}

std::shared_ptr<const DataObject> DataObjectRegistry::find(const QString &name) const
{
    // An unknown name gives a null pointer, which callers must check for.
    return m_objects.value(name.toLower());
}

QStringList DataObjectRegistry::names() const
{
    QStringList out;
    // Lists the names as they were spelled in the definitions, not the lower-case keys.
    for (const auto &o : m_objects)
        out.append(o->name);
    out.sort(Qt::CaseInsensitive);
    return out;
}

} // namespace rt
