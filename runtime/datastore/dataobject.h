#pragma once

#include <memory>
#include <optional>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include "runtime/value/value.h"

namespace rt {

// How a data object lays its rows out. Only a grid answers "1" to datagrid.processing.
enum class Presentation { Grid, Freeform, Tabular, Report };

enum class ObjectKind { Column, Text, Compute, Button, Line, Picture, GroupBox };

// Horizontal alignment, with the legacy numbers Describe answers.
enum class Alignment { Left = 0, Right = 1, Center = 2, Justify = 3 };

// Properties of a layout object or of the data object itself, by lower-case dotted path
// ("x", "font.face", "edit.style"). Values are kept as the text Describe answers; a value may
// be an expression in the legacy form "default~texpression".
using PropertyMap = QHash<QString, QString>;

struct ArgumentDef
{
    QString name;
    ValueType type = ValueType::String;
};

struct ColumnDef
{
    QString name;        // the name scripts use
    QString dbName;      // "table.column" or "column": what SELECT returns and UPDATE writes
    QString typeText;    // "char(13)", "decimal(2)", "long", "number", "date", "datetime", "time"
    ValueType type = ValueType::String;
    bool key = false;
    bool updatable = false;
    QString initial;     // initial value of a new row: empty (null), "today", "now" or a literal
    QString dbType;      // the type its table declares ("numeric(10,0)"), where a rule needs it; else empty

    QString dbColumn() const;   // dbName without its table prefix
};

struct LayoutObject
{
    ObjectKind kind = ObjectKind::Text;
    QString name;
    QString band = QStringLiteral("detail");   // header, detail, summary, footer, header.N, trailer.N
    int columnId = 0;                           // 1-based column a column control shows
    PropertyMap props;

    QString prop(const QString &path) const { return props.value(path); }
    bool has(const QString &path) const { return props.contains(path); }
};

struct BandDef
{
    QString name;
    int height = 0;
    QString color;
};

struct GroupDef
{
    QStringList by;          // column names whose change starts a new group
    bool newPage = false;
};

// The template of the XML export: declaration attributes, root element, an optional element per
// row and the row's elements, each filled with one column's value.
struct XmlTemplate
{
    QString version = QStringLiteral("1.0");
    QString encoding = QStringLiteral("UTF-16LE");
    QString standalone = QStringLiteral("no");
    QString root;
    QString rowElement;                              // empty: row elements go straight under root
    QVector<std::pair<QString, QString>> elements;   // (element, column name)
};

// A retrieve read as needed holds this many rows when Retrieve returns: more than a grid shows,
// few enough for the server to send them at once.
inline constexpr int kFirstScreenRows = 100;

// A data object: the declaration a grid or data store executes. Written once per data object
// with DataObjectBuilder and registered by name; a data store works on its own copy, so Modify
// never changes the registered declaration.
struct DataObject
{
    QString name;
    Presentation presentation = Presentation::Grid;
    QString select;                   // empty for an external data object (rows come from scripts)
    // Where the select reads its first screen apart (see the builder): that screen's statement,
    // and the rest's past it. A cursor of its own snapshot reads them in turn, so the first screen
    // is not kept waiting for the rest's plan. Empty otherwise.
    QString firstScreenSelect;
    QString restSelect;
    bool readsFirstScreenApart() const { return !firstScreenSelect.isEmpty(); }
    QVector<ArgumentDef> arguments;
    QVector<ColumnDef> columns;
    QString updateTable;              // empty: Update writes nothing
    QString sort;
    QString filter;
    QVector<BandDef> bands;
    QVector<GroupDef> groups;
    QVector<LayoutObject> objects;
    std::optional<XmlTemplate> xml;
    PropertyMap properties;           // "datagrid.*" settings without "datagrid.": "print.orientation"...

    bool isExternal() const { return select.isEmpty(); }
    // 0-based index of a column by name (case-insensitive), or -1.
    int columnIndex(const QString &name) const;
    // Index of a layout object by name (case-insensitive), or -1.
    int objectIndex(const QString &name) const;
    // The control that shows a column, by 0-based column index, or -1 when it has none.
    int controlOfColumn(int column) const;
};

template <typename Self>
class ObjectBuilder;
class ColumnBuilder;
class TextBuilder;
class ComputeBuilder;
class ButtonBuilder;
class GraphicBuilder;

// Builds a data object declaration in a few lines:
//
//   rt::DataObjectBuilder b(u"dw_abm_paises"_s, rt::Presentation::Freeform);
//   b.select(u"SELECT pais, descripcion FROM public.paises WHERE pais = :pais"_s)
//       .argument(u"pais"_s, u"string"_s)
//       .update(u"public.paises"_s);
//   b.column(u"pais"_s, u"char(5)"_s).key().label(u"Pais:"_s).at(311, 40, 293, 76);
//   rt::registerDataObject(b.build());
//
// Every column is updatable once update() names a table, unless notUpdatable() says otherwise.
// Every column gets a control in the detail band (hidden until placed with at()).
class DataObjectBuilder
{
public:
    explicit DataObjectBuilder(const QString &name, Presentation presentation = Presentation::Grid);

    DataObjectBuilder &select(const QString &sql);
    // The select as `query`'s first screen under a LIMIT of its own, then the rest past that
    // OFFSET: with a LIMIT the server sizes each part of a query apart (branches of a UNION
    // that find a handful and branches that find thousands), which a cursor's share of rows
    // cannot, and the first screen needs no estimate of the rows first. Only for a query whose
    // order is total (no two rows alike in it): otherwise the parts could disagree on the rows
    // around the seam, and one be lost or repeated. `firstScreen`, where given, is read for the
    // first screen instead: a query whose first screen is `query`'s, cheaper to reach (each
    // branch of a UNION stopped at a screen of its own, which the server then sorts only that far).
    // The two parts are also kept apart (firstScreenSelect, restSelect) for a reader that runs
    // them in turn in one snapshot: the first screen then waits for no plan of the rest.
    DataObjectBuilder &selectWithFirstScreenApart(const QString &query, const QString &firstScreen = QString());
    // Type text as the columns take it, or "string"/"number"/"long"/"date"/"datetime"/"time".
    DataObjectBuilder &argument(const QString &name, const QString &typeText);
    DataObjectBuilder &update(const QString &table);
    DataObjectBuilder &sort(const QString &spec);
    DataObjectBuilder &filter(const QString &expression);
    DataObjectBuilder &band(const QString &name, int height, const QString &color = QString());
    DataObjectBuilder &group(const QStringList &by, bool newPage = false);
    DataObjectBuilder &xml(const XmlTemplate &xmlTemplate);
    // A data-object level property, path without "datagrid." ("print.orientation", "readonly").
    DataObjectBuilder &property(const QString &path, const QString &value);

    ColumnBuilder column(const QString &name, const QString &typeText);
    // A second control on an existing column (a drop-down beside a plain edit, for instance).
    ColumnBuilder control(const QString &name, const QString &column);
    TextBuilder text(const QString &name, const QString &text);
    ComputeBuilder compute(const QString &name, const QString &expression);
    ButtonBuilder button(const QString &name, const QString &text);
    GraphicBuilder line(const QString &name, int x1, int y1, int x2, int y2);
    GraphicBuilder picture(const QString &name, const QString &fileName);
    GraphicBuilder groupBox(const QString &name, const QString &text);

    // The finished declaration: every column of the update table is updatable unless marked.
    DataObject build() const;

private:
    template <typename Self>
    friend class ObjectBuilder;
    friend class ColumnBuilder;

    int addObject(ObjectKind kind, const QString &name, const QString &band);
    LayoutObject &object(int index) { return m_object.objects[index]; }
    ColumnDef &columnDef(int index) { return m_object.columns[index]; }
    QString captionBand() const;

    DataObject m_object;
    QVector<bool> m_notUpdatable;   // by column
};

// Setters every layout object shares. Geometry is in layout units; colours are legacy longs
// (0x00BBGGRR) or expressions in the legacy "default~texpression" form.
template <typename Self>
class ObjectBuilder
{
public:
    Self &at(int x, int y, int width, int height);
    Self &band(const QString &band);
    Self &font(const QString &face, int points, int weight = 400);
    Self &italic(bool on = true) { return set(QStringLiteral("font.italic"), on ? one() : zero()); }
    Self &underline(bool on = true) { return set(QStringLiteral("font.underline"), on ? one() : zero()); }
    Self &color(qint64 color) { return set(QStringLiteral("color"), QString::number(color)); }
    Self &color(const QString &expression) { return set(QStringLiteral("color"), expression); }
    Self &background(qint64 color);
    Self &transparent();
    Self &alignment(Alignment a) { return set(QStringLiteral("alignment"), QString::number(int(a))); }
    Self &visible(bool on) { return set(QStringLiteral("visible"), on ? one() : zero()); }
    Self &visible(const QString &expression) { return set(QStringLiteral("visible"), expression); }
    Self &border(int style) { return set(QStringLiteral("border"), QString::number(style)); }
    Self &tag(const QString &tag) { return set(QStringLiteral("tag"), tag); }
    // Any other property, by its Describe path.
    Self &set(const QString &path, const QString &value);

    ObjectBuilder(DataObjectBuilder &owner, int index) : m_owner(owner), m_index(index) {}

protected:
    LayoutObject &object() { return m_owner.object(m_index); }
    Self &self() { return static_cast<Self &>(*this); }
    static QString one() { return QStringLiteral("1"); }
    static QString zero() { return QStringLiteral("0"); }

    DataObjectBuilder &m_owner;
    int m_index;
};

class ColumnBuilder : public ObjectBuilder<ColumnBuilder>
{
public:
    ColumnBuilder(DataObjectBuilder &owner, int objectIndex, int column)
        : ObjectBuilder(owner, objectIndex), m_column(column) {}

    ColumnBuilder &db(const QString &dbName);
    // The type the column's table declares for it, as written there ("numeric(10,0)", "integer"):
    // the grid refuses a typed number with more whole digits than it holds (rt::columnWholeDigits).
    ColumnBuilder &dbType(const QString &sqlType);
    ColumnBuilder &key();
    ColumnBuilder &notUpdatable();
    ColumnBuilder &initial(const QString &value);
    ColumnBuilder &format(const QString &format) { return set(QStringLiteral("format"), format); }
    ColumnBuilder &protect(bool on = true) { return set(QStringLiteral("protect"), on ? one() : zero()); }
    ColumnBuilder &tab(int order) { return set(QStringLiteral("tabsequence"), QString::number(order)); }
    // The caption text object {column}_t; in the header band of grids and tabular layouts.
    ColumnBuilder &label(const QString &text, int x = 0, int y = 0, int width = 0, int height = 0);

    // Edit styles.
    ColumnBuilder &edit(int limit = 0);
    ColumnBuilder &upperCase() { return set(QStringLiteral("edit.case"), QStringLiteral("upper")); }
    ColumnBuilder &lowerCase() { return set(QStringLiteral("edit.case"), QStringLiteral("lower")); }
    ColumnBuilder &password() { return set(QStringLiteral("edit.password"), QStringLiteral("yes")); }
    ColumnBuilder &autoSelect() { return set(QStringLiteral("edit.autoselect"), QStringLiteral("yes")); }
    ColumnBuilder &displayOnly() { return set(QStringLiteral("edit.displayonly"), QStringLiteral("yes")); }
    ColumnBuilder &editMask(const QString &mask);
    ColumnBuilder &checkBox(const QString &on, const QString &off, const QString &text = QString());
    ColumnBuilder &dddw(const QString &list, const QString &dataColumn, const QString &displayColumn,
                        int percentWidth = 100, int lines = 0);
    // A drop-down list of display/data pairs.
    ColumnBuilder &ddlb(const QVector<std::pair<QString, QString>> &values);
    // A code table on an edit or edit mask: the cell shows the display text of its value.
    ColumnBuilder &codeTable(const QVector<std::pair<QString, QString>> &values);

private:
    int m_column;
};

class TextBuilder : public ObjectBuilder<TextBuilder>
{
public:
    using ObjectBuilder::ObjectBuilder;
};

class ComputeBuilder : public ObjectBuilder<ComputeBuilder>
{
public:
    using ObjectBuilder::ObjectBuilder;
    ComputeBuilder &format(const QString &format) { return set(QStringLiteral("format"), format); }
};

class ButtonBuilder : public ObjectBuilder<ButtonBuilder>
{
public:
    using ObjectBuilder::ObjectBuilder;
};

class GraphicBuilder : public ObjectBuilder<GraphicBuilder>
{
public:
    using ObjectBuilder::ObjectBuilder;
};

// The code table text of the legacy "values" property: "display~tdata/display~tdata/".
QString codeTableText(const QVector<std::pair<QString, QString>> &values);
QVector<std::pair<QString, QString>> parseCodeTable(const QString &text);

// Data objects by name, shared by every library. Each library's registerXxx() adds its own;
// windows find them by name at run time.
class DataObjectRegistry
{
public:
    static DataObjectRegistry &instance();

    void add(DataObject dataObject);   // replaces a declaration of the same name
    std::shared_ptr<const DataObject> find(const QString &name) const;
    bool contains(const QString &name) const { return find(name) != nullptr; }
    QStringList names() const;

private:
    QHash<QString, std::shared_ptr<const DataObject>> m_objects;   // by lower-case name
};

inline void registerDataObject(DataObject dataObject)
{
    DataObjectRegistry::instance().add(std::move(dataObject));
}

// ---- template definitions ----

template <typename Self>
Self &ObjectBuilder<Self>::set(const QString &path, const QString &value)
{
    object().props.insert(path.toLower(), value);
    return self();
}

template <typename Self>
Self &ObjectBuilder<Self>::at(int x, int y, int width, int height)
{
    LayoutObject &o = object();
    o.props.insert(QStringLiteral("x"), QString::number(x));
    o.props.insert(QStringLiteral("y"), QString::number(y));
    o.props.insert(QStringLiteral("width"), QString::number(width));
    o.props.insert(QStringLiteral("height"), QString::number(height));
    o.props.insert(QStringLiteral("visible"), one());
    return self();
}

template <typename Self>
Self &ObjectBuilder<Self>::band(const QString &band)
{
    object().band = band.toLower();
    return self();
}

template <typename Self>
Self &ObjectBuilder<Self>::font(const QString &face, int points, int weight)
{
    LayoutObject &o = object();
    o.props.insert(QStringLiteral("font.face"), face);
    // the legacy height is negative for a size in points
    o.props.insert(QStringLiteral("font.height"), QString::number(-points));
    o.props.insert(QStringLiteral("font.weight"), QString::number(weight));
    return self();
}

template <typename Self>
Self &ObjectBuilder<Self>::background(qint64 color)
{
    LayoutObject &o = object();
    o.props.insert(QStringLiteral("background.mode"), zero());
    o.props.insert(QStringLiteral("background.color"), QString::number(color));
    return self();
}

template <typename Self>
Self &ObjectBuilder<Self>::transparent()
{
    LayoutObject &o = object();
    o.props.insert(QStringLiteral("background.mode"), one());
    o.props.insert(QStringLiteral("background.color"), QStringLiteral("553648127"));
    return self();
}

} // namespace rt
