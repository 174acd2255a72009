/*
 * Exports a small grid with rt::uf_save_dw_as_excel and reads the saved workbook back to see what
 * landed in which cell. The suite registers two data objects by name, and SetUp gives each test a
 * new store with four shipments plus the rows of the drop-down list behind the country column. A
 * test then filters, sorts or changes that store, saves it, and has readFirstSheet turn the
 * sheet's XML into a map keyed by cell reference. Row 1 of the sheet holds the captions, so the
 * store's row n is looked for in sheet row n + 1.
 */
#include "runtime/print/workbook.h"

#include <map>

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "runtime/datastore/datastore.h"
#include "support/qt_printers.h"

using namespace Qt::StringLiterals;

namespace {

// A cell as the sheet's XML holds it: numbers (dates included) in <v>, texts inline or shared.
struct SheetCell
{
    QString type;    // the cell's t attribute: "" for a number, "inlineStr", "s", "b"...
    QString value;
    QString style;
};

// Cells of the first sheet by reference ("A1"), read from the unzipped workbook.
std::map<QString, SheetCell> readFirstSheet(const QString &path)
{
    // With -p, unzip writes the entry to its standard output, so nothing is unpacked to disk; the
    // program must be on the PATH. A failed run is recorded as a test failure, and the parse still
    // goes on with whatever came out.
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, path, u"xl/worksheets/sheet1.xml"_s});
    EXPECT_TRUE(unzip.waitForFinished(30000));
    std::map<QString, SheetCell> cells;
    QXmlStreamReader xml(unzip.readAllStandardOutput());
    QString ref;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == "c"_L1) {
            ref = xml.attributes().value("r"_L1).toString();
            // The entry is made as soon as the cell element opens, before a value is seen. A test
            // using contains() therefore asks whether the cell exists at all, not whether it holds
            // something.
            cells[ref] = {xml.attributes().value("t"_L1).toString(), QString(), xml.attributes().value("s"_L1).toString()};
        } else if (xml.name() == "v"_L1 || xml.name() == "t"_L1) {
            // The reference kept from the enclosing cell says where the text belongs. An inline
            // text sits in a t element and a number in a v element; for a shared text the v
            // element holds an index, which is stored here unresolved.
            cells[ref].value = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return cells;
}

// Sheets store a date as the count of days since 30 December 1899, so 15 March 2024 becomes 45366
// and 2 January 2024 becomes 45293.
double sheetDateSerial(const QDate &date)
{
    return double(QDate(1899, 12, 30).daysTo(date));
}

void registerCountryList()
{
    // The shipments' country column names this data object and both its columns in its dddw call,
    // so a name changed here must change there too.
    rt::DataObjectBuilder b(u"d_libro_paises"_s);
    b.column(u"pais"_s, u"char(3)"_s).at(0, 0, 100, 60);
    b.column(u"descripcion"_s, u"char(40)"_s).at(110, 0, 400, 60);
    rt::registerDataObject(b.build());
}

// A grid of shipments: a hidden internal column, a drop-down, a code table, a decimal, a date.
void registerShipments()
{
    // The columns are declared out of screen order on purpose of the check: their x positions 10,
    // 220, 430, 600 and 950 put guia, importe, fecha, pais and estado in sheet columns A to E.
    rt::DataObjectBuilder b(u"d_libro_envios"_s);
    b.column(u"guia"_s, u"long"_s).label(u"Guía"_s).at(10, 4, 200, 64);
    b.column(u"interno"_s, u"char(10)"_s);   // never placed: not shown, not exported
    b.column(u"pais"_s, u"char(3)"_s).label(u"País"_s).dddw(u"d_libro_paises"_s, u"pais"_s, u"descripcion"_s).at(600, 4, 300, 64);
    b.column(u"importe"_s, u"decimal(2)"_s).label(u"Importe"_s).format(u"#,##0.00"_s).at(220, 4, 200, 64);
    // Each pair is the shown text, then the stored code: a stored A is exported as Activa.
    b.column(u"estado"_s, u"char(1)"_s).label(u"Estado"_s).codeTable({{u"Activa"_s, u"A"_s}, {u"Anulada"_s, u"N"_s}}).at(950, 4, 200, 64);
    b.column(u"fecha"_s, u"date"_s).label(u"Fecha"_s).at(430, 4, 160, 64);
    rt::registerDataObject(b.build());
}

class WorkbookExport : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        registerCountryList();
        registerShipments();
    }

    // googletest builds a new fixture per test, so rows, filters and hidden columns do not carry
    // over. A fatal failure in here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_EQ(store.setDataObject(u"d_libro_envios"_s), 1);
        // The list behind the drop-down is filled by hand; its rows are what turns ARG into
        // Argentina on export.
        rt::DataStore *countries = store.GetChild(u"pais"_s);
        ASSERT_NE(countries, nullptr);
        addCountry(*countries, u"ARG"_s, u"Argentina"_s);
        addCountry(*countries, u"URY"_s, u"Uruguay"_s);
        addShipment(1001, u"ARG"_s, "1234.5", u"A"_s, QDate(2024, 3, 15));
        addShipment(1002, u"BRA"_s, "80", u"N"_s, QDate(2024, 3, 16));   // country missing from the list
        addShipment(1003, u"URY"_s, "-7.25", u"A"_s, QDate(2024, 1, 2));
        addShipment(1004, u"URY"_s, "1", u"X"_s, QDate());                  // filtered out below
    }

    static void addCountry(rt::DataStore &list, const QString &code, const QString &name)
    {
        // Row 0 asks for a new row at the end, and the returned number is the one to fill. The
        // tests rely on this order: shipment 1001 is row 1 and 1004 is row 4.
        const long row = list.InsertRow(0);
        list.SetItem(row, u"pais"_s, rt::Value(code));
        list.SetItem(row, u"descripcion"_s, rt::Value(name));
    }

    void addShipment(long guia, const QString &pais, const char *importe, const QString &estado, const QDate &fecha)
    {
        const long row = store.InsertRow(0);
        store.SetItem(row, u"guia"_s, guia);
        // Every row gets a text in the unplaced column, so there is real data that would show up
        // if that column were exported.
        store.SetItem(row, u"interno"_s, rt::Value(u"secreto"_s));
        store.SetItem(row, u"pais"_s, rt::Value(pais));
        // Built from text, the decimal holds 1234.5 or -7.25 exactly, without passing through a
        // double.
        store.SetItem(row, u"importe"_s, rt::Value(rt::Decimal(importe)));
        store.SetItem(row, u"estado"_s, rt::Value(estado));
        // An invalid date leaves the column unset, which gives the fourth shipment the null date
        // that the test on null cells looks for.
        if (fecha.isValid())
            store.SetItem(row, u"fecha"_s, rt::Value(fecha));
    }

    QString pathOf(const QString &name) const { return dir.filePath(name); }

    // The folder and the workbooks saved in it are deleted when the fixture is destroyed.
    QTemporaryDir dir;
    rt::DataStore store;
};

TEST_F(WorkbookExport, WritesCaptionsAndTypedRowsAsShown)
{
    // Setting a filter or a sort and applying it are separate calls. Here the filter drops 1004
    // and the descending sort leaves 1003, 1002, 1001 for sheet rows 2 to 4.
    ASSERT_EQ(store.SetFilter(u"estado <> 'X'"_s), 1);
    ASSERT_EQ(store.Filter(), 1);
    ASSERT_EQ(store.SetSort(u"guia D"_s), 1);
    ASSERT_EQ(store.Sort(), 1);

    const QString path = pathOf(u"envios.xlsx"_s);
    ASSERT_EQ(rt::uf_save_dw_as_excel(store, path), 1);
    const auto cells = readFirstSheet(path);

    // captions in the layout's left-to-right order; the unplaced column is left out
    const QStringList captions = {u"Guía"_s, u"Importe"_s, u"Fecha"_s, u"País"_s, u"Estado"_s};
    // Index 0 gives A1 and index 4 gives E1. The presence check is fatal because at() throws on a
    // missing key.
    for (int c = 0; c < captions.size(); ++c) {
        const QString ref = QChar(u'A' + c) + u"1"_s;
        ASSERT_TRUE(cells.contains(ref)) << ref.toStdString();
        EXPECT_EQ(cells.at(ref).value, captions[c]);
    }
    EXPECT_FALSE(cells.contains(u"F1"_s));

    const struct {
        const char *guia;
        const char *importe;
        QDate fecha;
        const char *pais;
        const char *estado;
    } rows[] = {
        {"1003", "-7.25", QDate(2024, 1, 2), "Uruguay", "Activa"},
        {"1002", "80", QDate(2024, 3, 16), "BRA", "Anulada"},   // not in the list: shown as stored
        {"1001", "1234.5", QDate(2024, 3, 15), "Argentina", "Activa"},
    };
    // Index 0 belongs to sheet row 2, below the captions.
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 2);
        SCOPED_TRACE(n.toStdString());
        const SheetCell &guia = cells.at(u"A"_s + n);
        EXPECT_EQ(guia.type, QString());   // a number cell
        EXPECT_EQ(guia.value, QString::fromLatin1(rows[i].guia));
        EXPECT_EQ(cells.at(u"B"_s + n).type, QString());
        // Compared as numbers, so that 80 and 80.00 would count as the same amount.
        EXPECT_DOUBLE_EQ(cells.at(u"B"_s + n).value.toDouble(), QString::fromLatin1(rows[i].importe).toDouble());
        const SheetCell &fecha = cells.at(u"C"_s + n);
        EXPECT_EQ(fecha.type, QString());
        EXPECT_DOUBLE_EQ(fecha.value.toDouble(), sheetDateSerial(rows[i].fecha));
        EXPECT_FALSE(fecha.style.isEmpty());   // a date format, not a bare serial number
        EXPECT_EQ(cells.at(u"D"_s + n).value, QString::fromUtf8(rows[i].pais));
        EXPECT_EQ(cells.at(u"E"_s + n).value, QString::fromUtf8(rows[i].estado));
    }
    // Row 5 would be the fourth shipment, which the filter took out.
    EXPECT_FALSE(cells.contains(u"A5"_s));
}

TEST_F(WorkbookExport, LeavesNullCellsEmpty)
{
    // No filter or sort is set in this test, so row 1 is shipment 1001 and its amount would stand
    // in B2.
    store.SetItem(1, u"importe"_s, rt::Value::null(rt::ValueType::Decimal));
    const QString path = pathOf(u"nulos.xlsx"_s);
    ASSERT_EQ(rt::uf_save_dw_as_excel(store, path), 1);
    const auto cells = readFirstSheet(path);
    EXPECT_FALSE(cells.contains(u"B2"_s));
    // The number beside the gap shows that the row itself was written and only the null cell was
    // left out.
    EXPECT_EQ(cells.at(u"A2"_s).value, u"1001"_s);
    EXPECT_FALSE(cells.contains(u"C5"_s));   // the fourth shipment has no date
}

TEST_F(WorkbookExport, LeavesOutColumnsHiddenByModify)
{
    // Modify answers an empty text on success. With the amount hidden the later columns close up:
    // Fecha moves from C to B and Estado from E to D, leaving no column E.
    ASSERT_EQ(store.Modify(u"importe.visible = 0"_s), QString());
    const QString path = pathOf(u"sin_importe.xlsx"_s);
    ASSERT_EQ(rt::uf_save_dw_as_excel(store, path), 1);
    const auto cells = readFirstSheet(path);
    EXPECT_EQ(cells.at(u"B1"_s).value, u"Fecha"_s);
    EXPECT_EQ(cells.at(u"D1"_s).value, u"Estado"_s);
    EXPECT_FALSE(cells.contains(u"E1"_s));
}

TEST_F(WorkbookExport, AnswersMinusOneWhenTheFileCannotBeWritten)
{
    const QString paths[] = {
        pathOf(u"no-such-folder/envios.xlsx"_s),
        dir.path(),   // a folder, not a file
        QString(),
    };
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(rt::uf_save_dw_as_excel(store, path), -1);
    }
    // A failed save must leave no file behind in the folder, not even a partial one under another
    // name.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
