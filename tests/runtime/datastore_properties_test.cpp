// Describe, Modify and the XML export of a data store, on declarations shaped like the system's.
#include "runtime/datastore/datastore.h"

#include <gtest/gtest.h>

using rt::DataStore;
using rt::Value;

namespace {

// The country form's master, as the geography subsystem declares it: free form, one record.
rt::DataObject countryForm()
{
    rt::DataObjectBuilder b(QStringLiteral("dw_abm_paises"), rt::Presentation::Freeform);
    // The SELECT and the update table are separate declarations: reading goes through the first,
    // and its :pais must have a matching argument of the same name.
    b.select(QStringLiteral("SELECT pais, descripcion FROM public.paises WHERE pais = :pais"))
        .argument(QStringLiteral("pais"), QStringLiteral("string"))
        .update(QStringLiteral("public.paises"));
    // The arguments of at() run x, y, width, height. The font size of 10 given here is reported by
    // Describe as -10, and the weight of 700 as it stands.
    b.text(QStringLiteral("pais_t"), QStringLiteral("Pais:")).at(18, 16, 256, 64).font(QStringLiteral("Tahoma"), 10, 700)
        .transparent().color(16777215);
    b.column(QStringLiteral("pais"), QStringLiteral("char(5)")).key().edit().at(311, 12, 293, 76).tab(10)
        .font(QStringLiteral("Tahoma"), 10).border(5).background(16777215);
    b.text(QStringLiteral("t_1"), QStringLiteral("Descripcion:")).at(18, 112, 366, 64).font(QStringLiteral("Tahoma"), 10, 700);
    // The edit limit of 75 is independent of the column's length: Describe reports 75 for
    // edit.limit although the type is char(150).
    b.column(QStringLiteral("descripcion"), QStringLiteral("char(150)")).edit(75).at(411, 108, 1143, 76).tab(20)
        .font(QStringLiteral("Tahoma"), 10).border(5).background(16777215);
    // The third argument is the band's colour, kept as text and returned unchanged by Describe for
    // datagrid.detail.color.
    b.band(QStringLiteral("detail"), 220, QStringLiteral("19081182"));
    return b.build();
}

// The country and city browse list of the worked example of the sort dialog.
rt::DataObject countryBrowse()
{
    // Two tables supply the columns, so each column's name in the store differs from its database
    // name, and db() links them. The tests below depend on the column order, the sort text and the
    // positions given here.
    rt::DataObjectBuilder b(QStringLiteral("dw_ww_paises_test"), rt::Presentation::Grid);
    b.select(QStringLiteral("SELECT paises.pais, paises.descripcion, ciudades_int.ciudad, ciudades_int.descripcion "
                            "FROM public.paises LEFT JOIN public.ciudades_int ON ciudades_int.pais = paises.pais"))
        .update(QStringLiteral("public.paises"))
        .sort(QStringLiteral("paises_descripcion A, ciudades_int_descripcion A"))
        .band(QStringLiteral("header"), 80).band(QStringLiteral("detail"), 76);
    // label() adds a second object for the caption, named after the column with _t at its end and
    // placed in the header band; the tests look it up as paises_pais_t.
    b.column(QStringLiteral("paises_pais"), QStringLiteral("char(5)")).db(QStringLiteral("paises.pais")).key()
        .at(9, 4, 238, 64).label(QStringLiteral("Pais"), 9, 8, 238, 64);
    b.column(QStringLiteral("paises_descripcion"), QStringLiteral("char(150)")).db(QStringLiteral("paises.descripcion"))
        .at(256, 4, 1000, 64).label(QStringLiteral("Descripcion"), 256, 8, 1000, 64);
    // Declared without a label on purpose of the Describe cases: asking for ciudades_int_ciudad_t
    // must then answer as for an object that does not exist.
    b.column(QStringLiteral("ciudades_int_ciudad"), QStringLiteral("decimal(0)")).db(QStringLiteral("ciudades_int.ciudad"))
        .notUpdatable().at(1265, 4, 200, 64).alignment(rt::Alignment::Right);
    // The city columns belong to the joined table and not to the update table, hence notUpdatable:
    // an update of public.paises must leave them out.
    b.column(QStringLiteral("ciudades_int_descripcion"), QStringLiteral("char(150)"))
        .db(QStringLiteral("ciudades_int.descripcion")).notUpdatable().at(1474, 4, 1000, 64)
        .label(QStringLiteral("Ciudad:"), 1474, 8, 1000, 64);
    return b.build();
}

} // namespace

// Checks what the builder derives from the declaration: value types from the type texts, database
// columns from the qualified names, and caption objects from the labels. It then checks that the
// finished declaration can be found by name in the registry.
TEST(DataObjectDeclaration, BuilderGivesColumnsControlsAndUpdateProperties)
{
    const rt::DataObject d = countryBrowse();
    ASSERT_EQ(d.columns.size(), 4);
    EXPECT_EQ(d.columns[0].type, rt::ValueType::String);
    EXPECT_EQ(d.columns[2].type, rt::ValueType::Decimal);
    // The table prefix is cut off: the column was declared with paises.pais and gives pais.
    EXPECT_EQ(d.columns[0].dbColumn(), QStringLiteral("pais"));
    EXPECT_TRUE(d.columns[0].key && d.columns[0].updatable);
    EXPECT_FALSE(d.columns[2].updatable);
    // Names are matched without regard to case, and the index counts from 0, so the second column
    // gives 1.
    EXPECT_EQ(d.columnIndex(QStringLiteral("PAISES_DESCRIPCION")), 1);
    // columns and objects are separate lists with captions among the objects, so a column's index
    // cannot be used directly as an object index; controlOfColumn translates it.
    EXPECT_EQ(d.objects[d.controlOfColumn(3)].name, QStringLiteral("ciudades_int_descripcion"));
    EXPECT_EQ(d.objects[d.objectIndex(QStringLiteral("paises_pais_t"))].band, QStringLiteral("header"));

    rt::registerDataObject(d);
    EXPECT_TRUE(rt::DataObjectRegistry::instance().contains(QStringLiteral("DW_WW_PAISES_TEST")));
    DataStore ds;
    // An unknown name gives -1 and the same store can still be given a valid declaration
    // afterwards.
    EXPECT_EQ(ds.setDataObject(QStringLiteral("no_such_data_object")), -1);
    EXPECT_EQ(ds.setDataObject(QStringLiteral("dw_ww_paises_test")), 1);
    EXPECT_EQ(ds.columnCount(), 4);
}

TEST(DataObjectDeclaration, CodeTablesKeepSlashesAndEmptyValues)
{
    // Two awkward entries for the round trip through text: one whose second part is empty, and one
    // with a slash inside its first part. Both must come back as the same pairs in the same order.
    const QVector<std::pair<QString, QString>> values = {
        {QStringLiteral("Seleccionar"), QString()}, {QStringLiteral("A/B"), QStringLiteral("x")}};
    EXPECT_EQ(rt::parseCodeTable(rt::codeTableText(values)), values);
}

// Two answers stand for "no value", and callers must tell them apart. "?" means the property
// exists but holds nothing, as with the undeclared filter; "!" means the object or property is
// unknown, as with #5 in a store of four columns.
TEST(DataStoreDescribe, AnswersThePathsTheGridServicesRead)
{
    DataStore ds;
    ds.setDataObject(countryBrowse());
    // Paths may name a column by its number, counted from 1, or by its name, and case does not
    // matter. Flags answer in two styles that the cases fix: visible gives 1, while readonly and
    // codetable give yes or no.
    const struct {
        const char *path;
        const char *answer;
    } cases[] = {
        {"datagrid.table.sort", "paises_descripcion A, ciudades_int_descripcion A"},
        {"Datagrid.Table.Sort", "paises_descripcion A, ciudades_int_descripcion A"},
        {"datagrid.table.filter", "?"},
        {"datagrid.processing", "1"},
        {"DataGrid.Column.Count", "4"},
        {"datagrid.readonly", "no"},
        {"#1.Name", "paises_pais"},
        {"#3.visible", "1"},
        {"#5.name", "!"},
        {"#2.coltype", "char(150)"},
        {"ciudades_int_ciudad.ColType", "decimal(0)"},
        {"paises_pais.id", "1"},
        {"paises_pais_t.id", "?"},
        {"ciudades_int_ciudad_t.text", "!"},   // a column without a caption object
        {"paises_pais_t.Text", "Pais"},
        {"ciudades_int_descripcion_t.text", "Ciudad:"},
        {"paises_pais_t.tag", "?"},
        {"paises_descripcion.x", "256"},
        {"paises_descripcion.width", "1000"},
        {"ciudades_int_ciudad_t.alignment", "!"},
        {"ciudades_int_ciudad.alignment", "1"},
        {"paises_pais.edit.style", "edit"},
        {"paises_pais.edit.codetable", "no"},
        {"paises_pais.dbname", "paises.pais"},
        {"paises_pais.band", "detail"},
        {"paises_pais.no_such_property", "!"},
        {"no_such_object.x", "!"},
        {"datagrid.print.preview", "no"},
        {"datagrid.header.height", "80"},
        {"datagrid.footer.height", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ds.Describe(QString::fromUtf8(c.path)), QString::fromUtf8(c.answer));
    }
    // several paths in one call answer on separate lines
    EXPECT_EQ(ds.Describe(QStringLiteral("#1.name  #2.name datagrid.table.filter")),
              QStringLiteral("paises_pais\npaises_descripcion\n?"));
}

// The counterpart to the grid answers: a free-form declaration gives 0 for processing where the
// grid gives 1, and its undeclared sort gives "?".
TEST(DataStoreDescribe, FreeFormLayoutsAreNoGrid)
{
    DataStore ds;
    ds.setDataObject(countryForm());
    EXPECT_EQ(ds.Describe(QStringLiteral("datagrid.processing")), QStringLiteral("0"));
    EXPECT_EQ(ds.Describe(QStringLiteral("datagrid.table.sort")), QStringLiteral("?"));
    // Four answers from three objects in one call, in the order asked. The last one shows the sign
    // change of the font size, declared as 10 and given as -10.
    EXPECT_EQ(ds.Describe(QStringLiteral("#1.coltype descripcion.edit.limit pais_t.font.weight pais_t.font.height")),
              QStringLiteral("char(5)\n75\n700\n-10"));
    // The statement is returned as declared, with the :pais placeholder still in it, since nothing
    // has been retrieved.
    EXPECT_EQ(ds.Describe(QStringLiteral("datagrid.table.select")),
              QStringLiteral("SELECT pais, descripcion FROM public.paises WHERE pais = :pais"));
    EXPECT_EQ(ds.Describe(QStringLiteral("datagrid.detail.color")), QStringLiteral("19081182"));
}

// Modify answers with an empty text on success, so each change is compared with an empty QString
// and then read back through Describe. The steps share one store and build on each other.
TEST(DataStoreModify, AssignsCreatesAndDestroys)
{
    DataStore ds;
    ds.setDataObject(countryForm());
    // the forms' highlight of the focused column, with its blanks and quotes
    EXPECT_EQ(ds.Modify(QStringLiteral("pais.Background.Color = '13160660' ")), QString());
    // Two blanks after the equals sign and one at the end must not become part of the value, which
    // is read back as exactly 16777215.
    EXPECT_EQ(ds.Modify(QStringLiteral("pais.Background.Color =  '16777215' ")), QString());
    EXPECT_EQ(ds.Describe(QStringLiteral("pais.background.color")), QStringLiteral("16777215"));
    EXPECT_EQ(ds.Modify(QStringLiteral("DataGrid.ReadOnly = yes")), QString());
    EXPECT_EQ(ds.Describe(QStringLiteral("datagrid.readonly")), QStringLiteral("yes"));
    // Without a prefix the property belongs to the data grid itself, so this undoes the assignment
    // made just before under the full name.
    EXPECT_EQ(ds.Modify(QStringLiteral("ReadOnly = no")), QString());
    EXPECT_EQ(ds.Describe(QStringLiteral("DataGrid.ReadOnly")), QStringLiteral("no"));
    // several assignments at once, numbers and flags of the field rules
    EXPECT_EQ(ds.Modify(QStringLiteral("descripcion.edit.displayonly = no pais.protect=1 t_1.visible=0")), QString());
    // Each flag is read back in the style it was written in: displayonly as no, protect and
    // visible as digits.
    EXPECT_EQ(ds.Describe(QStringLiteral("descripcion.edit.displayonly pais.protect t_1.visible")),
              QStringLiteral("no\n1\n0"));
    // texts with the legacy escapes
    EXPECT_EQ(ds.Modify(QStringLiteral("t_1.text='Nombre ~'largo~' ~~'")), QString());
    // Inside a quoted text the tilde escapes the next character: ~' gives a quote that does not
    // end the text, and ~~ gives a single tilde.
    EXPECT_EQ(ds.Describe(QStringLiteral("t_1.text")), QStringLiteral("Nombre 'largo' ~"));

    // The equals sign inside the double quotes belongs to the text and does not start another
    // assignment. visible is not given, and the new object still reports 1, its default.
    EXPECT_EQ(ds.Modify(QStringLiteral("create text(band=detail name=t_nota text=\"Nota: a = b\" x=\"10\" y=\"200\" "
                                       "width=\"300\" height=\"64\")")),
              QString());
    EXPECT_EQ(ds.Describe(QStringLiteral("t_nota.text t_nota.type t_nota.visible")), QStringLiteral("Nota: a = b\ntext\n1"));
    EXPECT_EQ(ds.Modify(QStringLiteral("destroy t_nota")), QString());
    // Once destroyed, the name is unknown again and answers "!", the same as an object that was
    // never created.
    EXPECT_EQ(ds.Describe(QStringLiteral("t_nota.text")), QStringLiteral("!"));
}

TEST(DataStoreModify, RefusesWhatItCannotDoWithAnErrorText)
{
    DataStore ds;
    ds.setDataObject(countryForm());
    // The refusals fall into a few kinds: names that do not exist or are already taken, values of
    // the wrong type or outside the allowed set, a page range that runs backwards or uses the
    // wrong separator, properties that cannot be assigned, and text that cannot be parsed.
    const char *refused[] = {
        "no_such.visible=0",
        "pais.x=abc",
        "pais.coltype='long'",
        "destroy no_such",
        "create compute(band=detail expression=\"1\")",         // no name
        "create compute(band=detail name=pais expression=\"1\")",   // the name is taken
        "create widget(name=w)",
        "pais.visible='1",                                       // unterminated quote
        "DataGrid.Print.Orientation = ",
        "DataGrid.Print.Orientation = 7",
        "DataGrid.Print.Page.Range = '5-2'",
        "DataGrid.Print.Page.Range = '1;3'",
        "DataGrid.ReadOnly = maybe",
        "datagrid.column.count = 9",
    };
    for (const char *text : refused) {
        SCOPED_TRACE(text);
        // A refusal is any non-empty answer. The loop does not fix the wording, so messages can
        // change without touching this list.
        EXPECT_FALSE(ds.Modify(QString::fromUtf8(text)).isEmpty());
    }
    // A refused assignment leaves the old value in place: x is still the declared 311 after "abc",
    // and the orientation is still 0 after both the empty value and 7.
    EXPECT_EQ(ds.Describe(QStringLiteral("pais.x datagrid.print.orientation")), QStringLiteral("311\n0"));
    EXPECT_TRUE(ds.Modify(QStringLiteral("pais.x=abc")).startsWith(QStringLiteral("Valor no válido")));
}

TEST(DataStoreModify, KeepsThePrintSettingsThePrintDialogWrites)
{
    DataStore ds;
    ds.setDataObject(countryForm());
    // The page range is set twice, first as a list and then as a span. Both forms must be
    // accepted, and the later one replaces the earlier.
    const char *accepted[] = {
        "DataGrid.Print.Preview=Yes", "DataGrid.Print.Page.RangeInclude = 0", "DataGrid.Print.Page.Range = '1,3,5'",
        "DataGrid.Print.Page.Range = '4-9'", "DataGrid.Print.Orientation = 1", "DataGrid.Print.Copies = 3",
        "DataGrid.Print.Preview.Zoom = 90",
    };
    for (const char *text : accepted) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ds.Modify(QString::fromUtf8(text)), QString());
    }
    // Yes is read back in lower case, and Preview keeps its own value besides serving as the
    // prefix of Preview.Zoom. The paper size is not set here and answers 0.
    EXPECT_EQ(ds.Describe(QStringLiteral("DataGrid.Print.Preview DataGrid.Print.Page.Range DataGrid.Print.Orientation "
                                         "DataGrid.Print.Copies DataGrid.Print.Preview.Zoom DataGrid.Print.Paper.Size")),
              QStringLiteral("yes\n4-9\n1\n3\n90\n0"));
}

// Follows rows from insertion through a filter to the exported text, with values chosen to need
// each of the five XML escapes.
TEST(DataStoreXml, ExportsTheTemplateWithEscapedValues)
{
    rt::DataObjectBuilder b(QStringLiteral("dw_versiones_test"), rt::Presentation::Tabular);
    // The rows below are stored by column number, so this order must match the order of the values
    // in each of them. strcmp returns 0 for equal texts, which makes build the only decimal
    // column.
    for (const char *c : {"producto", "build", "archivo", "servidor", "usuario", "cont", "directorio"})
        b.column(QString::fromUtf8(c), QString::fromUtf8(strcmp(c, "build") == 0 ? "decimal(0)" : "char(150)"));
    rt::XmlTemplate t;
    // Each pair names the XML element first and the column that feeds it second; they need not
    // agree, as with server and servidor. The list also sets the order of the output, where
    // archivo comes last although it is the third column.
    t.root = QStringLiteral("datos");
    t.elements = {{QStringLiteral("server"), QStringLiteral("servidor")}, {QStringLiteral("usuario"), QStringLiteral("usuario")},
                  {QStringLiteral("pass"), QStringLiteral("cont")}, {QStringLiteral("directorio"), QStringLiteral("directorio")},
                  {QStringLiteral("archivo"), QStringLiteral("archivo")}};
    b.xml(t);
    DataStore ds;
    ds.setDataObject(b.build());
    const char *rows[][7] = {
        {"intl", "3012", "setup.exe", "srv&co", "<admin>", "p\"w'd", "C:\\dist"},
        {"otro", "1", "x", "y", "z", "w", "v"},
    };
    for (const auto &row : rows) {
        const long r = ds.InsertRow(0);
        // SetItem also takes the column as a number counted from 1, hence c + 1. The text "3012"
        // goes into the decimal column build this way.
        for (int c = 0; c < 7; ++c)
            ds.SetItem(r, c + 1, QString::fromUtf8(row[c]));
    }
    ASSERT_EQ(ds.SetFilter(QStringLiteral("producto='intl'")), 1);
    // SetFilter only records the condition; this call applies it. The row starting with "otro"
    // leaves the visible rows and so must not appear in the export.
    ds.Filter();
    // Only columns named in the template are written, so producto and build are absent. The
    // backslash in the directory needs no escape and passes unchanged, while & < > and both kinds
    // of quote are replaced.
    EXPECT_EQ(ds.exportXml(),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16LE\" standalone=\"no\"?><datos>"
                             "<server>srv&amp;co</server><usuario>&lt;admin&gt;</usuario><pass>p&quot;w&apos;d</pass>"
                             "<directorio>C:\\dist</directorio><archivo>setup.exe</archivo></datos>"));
    // The export can also be reached as a property path, and both ways must give the same text.
    EXPECT_EQ(ds.Describe(QStringLiteral("datagrid.data.xml")), ds.exportXml());
}
