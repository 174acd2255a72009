// Filter, sort, Find, drop-down display texts and computed fields of a data store, over rows
// that scripts insert (external data objects: no database).
#include "runtime/datastore/datastore.h"

#include <gtest/gtest.h>

using rt::DataStore;
using rt::Value;

namespace {

using Pairs = QVector<std::pair<QString, QString>>;

// A waybill list in the shape the browse windows and reports filter and sort.
void registerWaybillList()
{
    // This list backs the pais drop-down, which refers to it by the name given here.
    rt::DataObjectBuilder list(QStringLiteral("test_dddw_paises"), rt::Presentation::Tabular);
    list.column(QStringLiteral("descripcion"), QStringLiteral("char(75)"));
    list.column(QStringLiteral("pais"), QStringLiteral("char(3)"));
    rt::registerDataObject(list.build());

    rt::DataObjectBuilder b(QStringLiteral("test_guias"), rt::Presentation::Grid);
    b.column(QStringLiteral("guia"), QStringLiteral("char(13)")).at(5, 4, 400, 64).label(QStringLiteral("Guía"));
    b.column(QStringLiteral("nombres"), QStringLiteral("char(75)")).at(410, 4, 400, 64);
    b.column(QStringLiteral("apellidos"), QStringLiteral("char(75)")).at(815, 4, 400, 64);
    // After the list's name come the column matched against the stored value and the column whose
    // text is displayed, so a stored "ARG" shows "Argentina".
    b.column(QStringLiteral("pais"), QStringLiteral("char(3)"))
        .dddw(QStringLiteral("test_dddw_paises"), QStringLiteral("pais"), QStringLiteral("descripcion"))
        .at(1220, 4, 300, 64).label(QStringLiteral("País"));
    // Each pair is the display text followed by the stored code, the order that codeTable uses
    // below too.
    b.column(QStringLiteral("tipo_servicio"), QStringLiteral("char(1)"))
        .ddlb(Pairs{{QStringLiteral("Seleccionar"), QString()}, {QStringLiteral("IMPORT"), QStringLiteral("I")},
                    {QStringLiteral("EXPORT"), QStringLiteral("E")}})
        .at(1525, 4, 200, 64);
    // The column is numeric while the codes are texts: a stored 2 has to match the code "2" to
    // show "Credito".
    b.column(QStringLiteral("pago"), QStringLiteral("decimal(0)"))
        .codeTable(Pairs{{QStringLiteral("Ventanilla"), QStringLiteral("1")}, {QStringLiteral("Credito"), QStringLiteral("2")}})
        .at(1730, 4, 200, 64);
    b.column(QStringLiteral("facturadomd"), QStringLiteral("char(1)")).at(1935, 4, 60, 64);
    b.column(QStringLiteral("total"), QStringLiteral("decimal(2)")).format(QStringLiteral("#,##0.00")).at(2000, 4, 200, 64);
    b.column(QStringLiteral("fec_rec"), QStringLiteral("date")).at(2205, 4, 300, 64);
    // The sum runs over the rows left in the list, so filtering changes it: 136 over the five
    // waybills, 110.75 over those with pago 1.
    b.compute(QStringLiteral("total_general"), QStringLiteral("sum(total for all)")).band(QStringLiteral("summary"));
    b.compute(QStringLiteral("doble"), QStringLiteral("total * 2")).format(QStringLiteral("#,##0.0"));
    rt::registerDataObject(b.build());
}

// One row of test data in plain literals. SetUp converts each member to the type its column takes.
struct Waybill
{
    const char *guia;
    const char *nombres;
    const char *apellidos;
    const char *pais;
    const char *servicio;
    int pago;
    const char *facturado;   // nullptr: null
    // Kept as text so that the decimal is built from the exact digits and not through a binary
    // floating-point number.
    const char *total;
    QDate fecha;
};

// Array order is row order: waybill 100 is row 1 and 104 is row 5, and the tests address rows by
// these numbers. Many expected results are worked out from these values by hand, so changing one
// means checking every test. The odd values have a purpose: "julia" in lower case, a quote in
// O'Brien, a null mark, and a country ZZZ that the list lacks.
const Waybill kWaybills[] = {
    {"100", "Juan", "Perez", "ARG", "E", 1, "S", "10.50", QDate(2024, 3, 5)},
    {"101", "julia", "Pena", "BRA", "I", 2, "N", "20", QDate(2024, 3, 6)},
    {"102", "Ana", "O'Brien", "URY", "E", 2, nullptr, "5.25", QDate(2024, 3, 5)},
    {"103", "Arturo", "Perales", "ZZZ", "", 1, "S", "100", QDate(2024, 3, 7)},
    {"104", "Jorge", "Arce", "ARG", "I", 1, "N", "0.25", QDate(2024, 3, 8)},
};

class DataStoreExpressions : public ::testing::Test
{
protected:
    // Runs once for the suite, before the first fixture is built; each test then makes its own
    // store from the registered definitions.
    static void SetUpTestSuite() { registerWaybillList(); }

    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a store
        // without its definition.
        ASSERT_EQ(ds.setDataObject(QStringLiteral("test_guias")), 1);
        for (const Waybill &w : kWaybills) {
            // Row 0 means append, and the call returns the new row's number for the SetItem calls
            // that follow.
            const long r = ds.InsertRow(0);
            ds.SetItem(r, "guia", QString::fromUtf8(w.guia));
            ds.SetItem(r, "nombres", QString::fromUtf8(w.nombres));
            ds.SetItem(r, "apellidos", QString::fromUtf8(w.apellidos));
            ds.SetItem(r, "pais", QString::fromUtf8(w.pais));
            ds.SetItem(r, "tipo_servicio", QString::fromUtf8(w.servicio));
            ds.SetItem(r, "pago", std::int32_t(w.pago));
            // Both branches have to be a Value for the conditional to compile, and the null
            // carries the column's string type.
            ds.SetItem(r, "facturadomd", w.facturado ? Value(QString::fromUtf8(w.facturado)) : Value::null(rt::ValueType::String));
            ds.SetItem(r, "total", Value(rt::Decimal(w.total)));
            ds.SetItem(r, "fec_rec", w.fecha);
        }
        DataStore *paises = ds.GetChild(QStringLiteral("pais"));
        ASSERT_NE(paises, nullptr);
        // The list starts empty so that it holds exactly the three countries inserted below,
        // Argentina being row 1.
        paises->Reset();
        // The first element spells out std::pair because the list's type is deduced from it; the
        // bare braces after it convert to that type.
        for (const auto &[code, name] : {std::pair{"ARG", "Argentina"}, {"BRA", "Brasil"}, {"URY", "Uruguay"}}) {
            const long r = paises->InsertRow(0);
            paises->SetItem(r, "pais", QString::fromUtf8(code));
            paises->SetItem(r, "descripcion", QString::fromUtf8(name));
        }
    }

    // The waybill numbers of the rows in the list, in their current order. Rows are numbered from
    // 1, and rows filtered out are not counted by RowCount, so they do not appear.
    QStringList guias() const
    {
        QStringList out;
        for (long r = 1; r <= ds.RowCount(); ++r)
            out.append(ds.GetItemString(r, "guia").toString());
        return out;
    }

    // GoogleTest builds a new fixture for each test, so filters, sorts and Modify changes do not
    // carry over to the next one.
    DataStore ds;
};

} // namespace

TEST_F(DataStoreExpressions, FiltersOfThePiecesKeepTheRightRows)
{
    // The expected rows are in ascending order, whatever order the filter leaves. For the last
    // case, totals above 10 give 100, 101 and 103, and service E gives 100 and 102, so only 100
    // passes both.
    const struct {
        const char *filter;
        const char *rows;
    } cases[] = {
        // the contact and recipient search boxes (upper-cased prefix patterns)
        {"upper(nombres) like 'JU%'", "100 101"},
        {"(upper(nombres) like 'JU%') and (upper(apellidos) like 'PE%')", "100 101"},
        {"upper(apellidos) like 'PER%'", "100 103"},
        // the per-customer report: blanks around, a null mark passes neither test
        {" facturadomd = 'S' ", "100 103"},
        {" facturadomd <> 'S' ", "101 104"},
        {" facturadomd = 'J' ", ""},
        {"   ", "100 101 102 103 104"},
        // the pop-up menu's filter by the clicked value: numeric and string forms
        {"pago = 2", "101 102"},
        {"pago <> 2", "100 103 104"},
        {"string(apellidos) = 'O''Brien'", "102"},
        {"string(fec_rec) = '05/03/2024'", "100 102"},
        {"string(fec_rec) <> '05/03/2024'", "101 103 104"},
        {"lookupdisplay(pais) = 'Argentina'", "100 104"},
        {"total > 10 and tipo_servicio = 'E'", "100"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter);
        // SetFilter only checks and stores the expression, returning 1 when it is accepted; the
        // rows move when Filter is called.
        ASSERT_EQ(ds.SetFilter(QString::fromUtf8(c.filter)), 1);
        ds.Filter();
        QStringList kept = guias();
        kept.sort();   // each filter starts from the order the previous one left
        EXPECT_EQ(kept.join(QLatin1Char(' ')), QString::fromUtf8(c.rows));
        // A row that fails is set aside, not dropped. Because all cases share one store, a lost
        // row would also spoil the cases after it.
        EXPECT_EQ(ds.RowCount() + ds.FilteredCount(), 5);
    }
}

TEST_F(DataStoreExpressions, AMalformedFilterChangesNothing)
{
    // Puts a good filter in force first, so that there is something for the refused ones to leave
    // untouched.
    ds.SetFilter(QStringLiteral("pago = 1"));
    ds.Filter();
    // The quote in O'Brien is not doubled, so the literal ends after the O and the rest cannot be
    // parsed.
    EXPECT_EQ(ds.SetFilter(QStringLiteral("upper(nombres) like 'O'Brien%'")), -1);
    // An unknown column is refused here already, before any row is evaluated.
    EXPECT_EQ(ds.SetFilter(QStringLiteral("no_such_column = 1")), -1);
    EXPECT_EQ(ds.Describe(QStringLiteral("datagrid.table.filter")), QStringLiteral("pago = 1"));
    // Filtering again shows that the stored expression still works and is not merely still
    // described.
    ds.Filter();
    EXPECT_EQ(guias(), (QStringList{"100", "103", "104"}));
}

TEST_F(DataStoreExpressions, RemovingTheFilterBringsRowsBackAfterTheOthers)
{
    // Keeps 101 and 102 and sets 100, 103 and 104 aside. With the filter removed, those three are
    // appended behind the two that stayed, so the original order does not return by itself.
    ds.SetFilter(QStringLiteral("pago = 2"));
    ds.Filter();
    ds.SetFilter(QString());
    ds.Filter();
    EXPECT_EQ(guias(), (QStringList{"101", "102", "100", "103", "104"}));
    // Describe answers "?" for a filter that is not set.
    EXPECT_EQ(ds.Describe(QStringLiteral("datagrid.table.filter")), QStringLiteral("?"));
}

TEST_F(DataStoreExpressions, SortsOfThePiecesOrderTheRows)
{
    const struct {
        const char *spec;
        const char *rows;
    } cases[] = {
        {"nombres asc,apellidos asc", "102 103 104 100 101"},   // texts compare case-sensitively
        {"LookUpDisplay(pais) A, guia D", "104 100 101 102 103"},   // a value missing from the list sorts by itself
        {"LookUpDisplay(tipo_servicio) D, guia A", "103 101 104 100 102"},
        {"LookUpDisplay(pago) A, total D", "101 102 103 100 104"},
        {"fec_rec D, total A", "104 103 101 102 100"},
        {"total A", "104 102 100 101 103"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.spec);
        ASSERT_EQ(ds.SetSort(QString::fromUtf8(c.spec)), 1);
        ds.Sort();
        EXPECT_EQ(guias().join(QLatin1Char(' ')), QString::fromUtf8(c.rows));
        // The specification comes back exactly as it was given, letter case included, which is why
        // the header arrow expressions lower-case it before searching.
        EXPECT_EQ(ds.Describe(QStringLiteral("datagrid.table.sort")), QString::fromUtf8(c.spec));
    }
    // Only a, d and their longer forms are directions, so an unknown word makes SetSort return -1.
    // An empty specification is accepted and clears the sort.
    EXPECT_EQ(ds.SetSort(QStringLiteral("nombres sideways")), -1);
    EXPECT_EQ(ds.SetSort(QString()), 1);
    EXPECT_EQ(ds.Describe(QStringLiteral("datagrid.table.sort")), QStringLiteral("?"));
}

TEST_F(DataStoreExpressions, LookUpDisplayShowsTheListTextOrTheStoredValue)
{
    EXPECT_EQ(ds.LookUpDisplay("pais", 1), QStringLiteral("Argentina"));
    EXPECT_EQ(ds.LookUpDisplay("pais", 4), QStringLiteral("ZZZ"));    // not in the list
    EXPECT_EQ(ds.LookUpDisplay("tipo_servicio", 4), QStringLiteral("Seleccionar"));
    EXPECT_EQ(ds.LookUpDisplay("pago", 2), QStringLiteral("Credito"));
    EXPECT_EQ(ds.LookUpDisplay("guia", 1), QStringLiteral("100"));      // no list at all
    // what the cells show: list texts and display formats
    EXPECT_EQ(ds.cellText(1, QStringLiteral("pais")), QStringLiteral("Argentina"));
    EXPECT_EQ(ds.cellText(4, QStringLiteral("pais")), QStringLiteral("ZZZ"));
    // The mask is written with a point for decimals, but the text is expected with a comma: 100
    // becomes "100,00".
    EXPECT_EQ(ds.cellText(4, QStringLiteral("total")), QStringLiteral("100,00"));
    EXPECT_EQ(ds.cellText(4, QStringLiteral("doble")), QStringLiteral("200,0"));
    // The label given to the guia column is a text object of its own, named after the column with
    // _t added.
    EXPECT_EQ(ds.cellText(1, QStringLiteral("guia_t")), QStringLiteral("Guía"));
    // the list changes: the display follows
    DataStore *paises = ds.GetChild(QStringLiteral("pais"));
    // Row 1 of the list is Argentina. Nothing is called on the main store afterwards, so a display
    // text cached there would show up as a failure.
    paises->SetItem(1, "descripcion", QStringLiteral("República Argentina"));
    EXPECT_EQ(ds.LookUpDisplay("pais", 1), QStringLiteral("República Argentina"));
}

TEST_F(DataStoreExpressions, FindSearchesForwardAndBackward)
{
    // The second and third arguments are the first and last row to look at. When the start is
    // greater than the end the search runs backward, as from row 5 down to 1 below.
    EXPECT_EQ(ds.Find(QStringLiteral("pais = 'ARG'"), 1, ds.RowCount()), 1);
    EXPECT_EQ(ds.Find(QStringLiteral("pais = 'ARG'"), 2, ds.RowCount()), 5);
    EXPECT_EQ(ds.Find(QStringLiteral("pais = 'ARG'"), ds.RowCount(), 1), 5);
    // Rows 4, 3 and 2 hold ZZZ, URY and BRA, so nothing matches and the result is 0, not an error.
    EXPECT_EQ(ds.Find(QStringLiteral("pais = 'ARG'"), 4, 2), 0);
    // An end beyond the last row is accepted; an expression that cannot be parsed gives -1 instead
    // of 0.
    EXPECT_EQ(ds.Find(QStringLiteral("guia = '999'"), 1, 99), 0);
    EXPECT_EQ(ds.Find(QStringLiteral("guia = "), 1, 5), -1);
}

TEST_F(DataStoreExpressions, ComputedFieldsFollowTheRows)
{
    EXPECT_EQ(ds.computedValue(QStringLiteral("total_general"), 1).toDecimal(), rt::Decimal("136"));
    EXPECT_EQ(ds.computedValue(QStringLiteral("doble"), 2).toDecimal(), rt::Decimal("40"));
    ds.SetFilter(QStringLiteral("pago = 1"));
    ds.Filter();
    // Only 100, 103 and 104 remain: 10.50 + 100 + 0.25 = 110.75.
    EXPECT_EQ(ds.computedValue(QStringLiteral("total_general"), 1).toDecimal(), rt::Decimal("110.75"));
    // a computed field is a name filters and sorts may use
    ASSERT_EQ(ds.SetSort(QStringLiteral("doble D")), 1);
    ds.Sort();
    EXPECT_EQ(guias().first(), QStringLiteral("103"));
}

TEST_F(DataStoreExpressions, HeaderArrowsReadTheSortInForce)
{
    // the base grid's arrow for column "pais": a computed field created by Modify
    const QString name = QStringLiteral("pais");
    // The tests look for the column name followed by a blank and the direction. "pais a" does not
    // match inside "lookupdisplay(pais) a", because the parenthesis stands between, so that form
    // needs its own two tests. In the Marlett font the characters 5 and 6 draw as an up and a down
    // arrow.
    const QString expression =
        "if(pos(lower(describe('datagrid.table.sort')), '" + name + " a') > 0, '5', "
        "if(pos(lower(describe('datagrid.table.sort')), '" + name + " d') > 0, '6', "
        "if(pos(lower(describe('datagrid.table.sort')), 'lookupdisplay(" + name + ") a') > 0, '5', "
        "if(pos(lower(describe('datagrid.table.sort')), 'lookupdisplay(" + name + ") d') > 0, '6', ''))))";
    // The expression contains single quotes, so the create statement encloses it in double quotes.
    const QString create = "create compute( band=header alignment=\"1\" expression=\"" + expression
        + "\" border=\"0\" color=\"16777215\" x=\"1220\" y=\"8\" height=\"48\" width=\"300\" format=\"[general]\" name="
        + name + "_a font.face=\"Marlett\" font.height=\"-10\" font.weight=\"400\" font.family=\"0\" font.pitch=\"2\" "
          "font.charset=\"2\" background.mode=\"1\" background.color=\"553648127\" )";
    // Modify returns an empty string on success and an error text otherwise.
    ASSERT_EQ(ds.Modify(create), QString());
    const struct {
        const char *sort;
        const char *arrow;
    } cases[] = {
        {"pais A", "5"}, {"pais D", "6"}, {"LookUpDisplay(pais) A", "5"}, {"guia A, LookUpDisplay(pais) D", "6"},
        {"guia A", ""}, {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sort);
        // Sort is not called: the arrow depends on the specification in force, not on the order of
        // the rows.
        ds.SetSort(QString::fromUtf8(c.sort));
        // Row 0 is passed because a header field belongs to no particular row.
        EXPECT_EQ(ds.computedValue(QStringLiteral("pais_a"), 0).toString(), QString::fromUtf8(c.arrow));
    }
    // Several properties can be asked for at once, separated by blanks; the answers come back one
    // per line.
    EXPECT_EQ(ds.Describe(QStringLiteral("pais_a.band pais_a.font.face pais_a.x")),
              QStringLiteral("header\nMarlett\n1220"));
}

TEST_F(DataStoreExpressions, PropertyExpressionsGiveTheirValuePerRow)
{
    // The value before ~t is the plain one and the text after it is the expression, which here
    // starts with "if". One Modify call takes both assignments, each in its own kind of quotes.
    ASSERT_EQ(ds.Modify(QStringLiteral("total.color='0~tif(total > 50, 255, 0)' guia.visible=\"1~tif(isnull(facturadomd), 0, 1)\"")),
              QString());
    // Row 4 has a total of 100, above 50, and gives 255; row 1 has 10.50 and gives 0.
    EXPECT_EQ(ds.evaluateProperty(QStringLiteral("total"), QStringLiteral("color"), 4), QStringLiteral("255"));
    EXPECT_EQ(ds.evaluateProperty(QStringLiteral("total"), QStringLiteral("color"), 1), QStringLiteral("0"));
    EXPECT_EQ(ds.evaluateProperty(QStringLiteral("guia"), QStringLiteral("visible"), 3), QStringLiteral("0"));
    // A property without an expression gives its fixed value, here the x set by the builder.
    EXPECT_EQ(ds.evaluateProperty(QStringLiteral("guia"), QStringLiteral("x"), 3), QStringLiteral("5"));
    // a malformed expression is refused and the old value stays
    EXPECT_NE(ds.Modify(QStringLiteral("total.color='0~tif(total > , 1, 0)'")), QString());
    EXPECT_EQ(ds.evaluateProperty(QStringLiteral("total"), QStringLiteral("color"), 4), QStringLiteral("255"));
}
