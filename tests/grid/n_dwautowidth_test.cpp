// The column auto-width service on a table of texts and fonts.
#include <cmath>

#include <QFontMetrics>
#include <QLabel>
#include <gtest/gtest.h>

#include "grid/n_dwautowidth.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datastore/dataobject.h"
#include "runtime/window/desktop_font.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/window.h"
#include "support/qt_printers.h"

using namespace Qt::StringLiterals;

namespace {

// Checks the column width service against text widths measured here with QFontMetrics. The fixture
// gives each test a new grid on a data object built in code, with four columns of 300 units each.
// Most tests put values into one column, register the grid with the service, call of_resize and
// then compare both its answer, a row number, and the width the grid reports. Registration has to
// come before of_resize, because the widths found at that moment are the least a column can get.
// The static text test works on a plain label and needs no registration.
constexpr int kRegistered = 300;

// Columns start at 5, 310, 615 and 920, each 300 wide with a gap of 5. Their order counts: the
// test that resizes by number expects "otro" to be column 4.
void registerWidthObject()
{
    rt::DataObjectBuilder b(u"t_anchos"_s);
    b.band(u"header"_s, 72).band(u"detail"_s, 76);
    b.column(u"texto"_s, u"char(60)"_s).at(5, 4, kRegistered, 68).font(u"DejaVu Sans"_s, 8);
    b.column(u"italica"_s, u"char(60)"_s)
        .at(310, 4, kRegistered, 68)
        .font(u"DejaVu Serif"_s, 12, 700)
        .italic()
        .set(u"font.charset"_s, u"255"_s)
        .set(u"font.family"_s, u"3"_s);
    // The format is written with a comma for thousands and a point for decimals, but the grid
    // shows regional signs: 1234567.5 is measured as 1.234.567,50.
    b.column(u"importe"_s, u"decimal(2)"_s).format(u"#,##0.00"_s).at(615, 4, kRegistered, 68).font(u"DejaVu Sans"_s, 10);
    b.column(u"otro"_s, u"char(20)"_s)
        .at(920, 4, kRegistered, 68)
        .set(u"font.charset"_s, u"186"_s)
        .set(u"font.family"_s, u"7"_s)
        .set(u"font.pitch"_s, u"3"_s);
    rt::registerDataObject(b.build());
}

// The width in units the service should give a value in a font (sized like the grid: 96 dpi).
int unitsOf(const QString &text, const QString &face, int points, int weight = 400, bool italic = false)
{
    // Gives the bare text width. The service's margin of 8 units is left out, so callers add it
    // where a column is expected to grow.
    QFont font(face);
    font.setPixelSize(rt::pixelsForPoints(points));
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    return rt::pixelsToUnitsX(QFontMetrics(font).horizontalAdvance(text));
}

class AutoWidth : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerWidthObject();
        grid = new rt::DataGrid(&window);
        // The data object is found by name, so it must be registered first. A failed assertion in
        // SetUp keeps the test body from running.
        ASSERT_EQ(grid->setDataObject(u"t_anchos"_s), 1);
    }

    void fill(const QString &column, const QList<rt::Value> &values)
    {
        // InsertRow(0) appends, so the first value lands in row 1 and the list order gives the row
        // numbers that of_resize answers.
        for (const rt::Value &value : values) {
            const long row = grid->InsertRow(0);
            grid->SetItem(row, column, value);
        }
    }

    int width(const QString &column) const { return grid->Describe(column + u".Width"_s).toInt(); }

    // Members are destroyed in reverse order, so the service goes before the window.
    rt::Window window;
    rt::DataGrid *grid = nullptr;
    n_dwautowidth service;
};

} // namespace

TEST_F(AutoWidth, ColumnFontTakesTheKnownSettingsAndDefaultsTheRest)
{
    const ColumnFont plain = n_dwautowidth::columnFont(*grid, u"texto"_s);
    EXPECT_EQ(plain.face, u"DejaVu Sans"_s);
    EXPECT_EQ(plain.height, -8);
    EXPECT_EQ(plain.weight, 400);
    EXPECT_FALSE(plain.italic);
    const ColumnFont special = n_dwautowidth::columnFont(*grid, u"italica"_s);
    EXPECT_TRUE(special.italic);
    EXPECT_EQ(special.weight, 700);
    EXPECT_EQ(special.charset, 255);
    EXPECT_EQ(special.family, 3);
    EXPECT_TRUE(special.toFont().italic());
    // 12 points at 96 dpi are 12 * 96 / 72 = 16 pixels.
    EXPECT_EQ(special.toFont().pixelSize(), 16);
    const ColumnFont odd = n_dwautowidth::columnFont(*grid, u"otro"_s);
    EXPECT_EQ(odd.charset, 1);   // 186 is no set the service knows
    EXPECT_EQ(odd.family, 0);
    EXPECT_EQ(odd.pitch, 0);
}

TEST_F(AutoWidth, ColumnTakesItsWidestValueOrItsRegisteredWidth)
{
    const QString wide = u"Transportes Internacionales del Sur"_s;
    const QString widest = u"Transportes Internacionales del Sur y del Norte"_s;
    const struct
    {
        const char *what;
        QString column;
        QList<rt::Value> values;
        // Answered even when the width stays the same: among "a", "bb" and "b" row 2 is the
        // widest, though all fit in 300 units. It is 0 when no row has text to measure.
        int row;     // the answer: first row of the widest value
        int width;   // the column's width afterwards
    } cases[] = {
        {"no rows", u"texto"_s, {}, 0, kRegistered},
        {"narrower values", u"texto"_s, {rt::Value(u"a"_s), rt::Value(u"bb"_s), rt::Value(u"b"_s)}, 2, kRegistered},
        {"nothing to measure", u"texto"_s, {rt::Value(u""_s), rt::Value::null(rt::ValueType::String)}, 0, kRegistered},
        {"one wider value", u"texto"_s, {rt::Value(u"x"_s), rt::Value(widest), rt::Value(wide)}, 2,
         unitsOf(widest, u"DejaVu Sans"_s, 8) + 8},
        {"equal widths: the first", u"texto"_s, {rt::Value(wide), rt::Value(widest), rt::Value(widest)}, 2,
         unitsOf(widest, u"DejaVu Sans"_s, 8) + 8},
        {"trailing blanks do not count, leading ones do", u"texto"_s,
         {rt::Value(wide + u"          "_s), rt::Value(u"   "_s + wide)}, 2,
         unitsOf(u"   "_s + wide, u"DejaVu Sans"_s, 8) + 8},
        {"the column's own font", u"italica"_s, {rt::Value(wide)}, 1,
         unitsOf(wide, u"DejaVu Serif"_s, 12, 700, true) + 8},
        {"values shown through the display format", u"importe"_s, {rt::Value(1234567.5)}, 1,
         std::max(kRegistered, unitsOf(u"1.234.567,50"_s, u"DejaVu Sans"_s, 10) + 8)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        grid->Reset();
        // An earlier case may have widened the column. Without this reset, of_register would take
        // that larger width as the new minimum.
        grid->Modify(c.column + u".Width = "_s + QString::number(kRegistered));
        fill(c.column, c.values);
        service.of_register(&window, grid);
        EXPECT_EQ(service.of_resize(c.column), c.row);
        EXPECT_EQ(width(c.column), c.width);
    }
}

TEST_F(AutoWidth, ValueOneUnitWiderThanTheRegisteredWidthAddsTheMargin)
{
    const QString text = u"Montevideo"_s;
    const int measured = unitsOf(text, u"DejaVu Sans"_s, 8);
    // If the text measures 200 units, a registered width of 199 grows to 208, while 200 stays 200.
    // The margin comes only with growth.
    grid->Modify(u"texto.Width = "_s + QString::number(measured - 1));
    fill(u"texto"_s, {rt::Value(text)});
    service.of_register(&window, grid);
    EXPECT_EQ(service.of_resize(u"texto"_s), 1);
    EXPECT_EQ(width(u"texto"_s), measured + 8);

    // exactly as wide as registered: the registered width, nothing added
    grid->Modify(u"texto.Width = "_s + QString::number(measured));
    // The service still holds measured - 1 from the first registration, so the new width counts
    // only after registering again.
    service.of_register(&window, grid);
    EXPECT_EQ(service.of_resize(u"texto"_s), 1);
    EXPECT_EQ(width(u"texto"_s), measured);
}

TEST_F(AutoWidth, RegistrationIsASnapshotAndColumnsGoByNumberToo)
{
    fill(u"otro"_s, {rt::Value(u"a"_s)});
    service.of_register(&window, grid);
    grid->Modify(u"otro.Width = 40"_s);   // narrowed after registering
    // The cast selects the overload taking a column number.
    EXPECT_EQ(service.of_resize(std::int16_t(4)), 1);
    EXPECT_EQ(width(u"otro"_s), kRegistered);
    // a column the service cannot resolve keeps its width and answers 0
    EXPECT_EQ(service.of_resize(std::int16_t(9)), 0);
}

TEST_F(AutoWidth, WithoutRegistrationNothingChanges)
{
    fill(u"texto"_s, {rt::Value(u"Transportes Internacionales del Sur y del Norte"_s)});
    EXPECT_EQ(service.of_resize(u"texto"_s), 0);
    EXPECT_EQ(width(u"texto"_s), kRegistered);
}

TEST_F(AutoWidth, StaticTextTakesTheWidthOfItsTrimmedText)
{
    auto *label = new QLabel(u"   Cliente:   "_s, &window);
    label->setFont(QFont(u"DejaVu Sans"_s, 10));
    rt::setUnitGeometry(label, QRect(40, 20, 1000, 64));
    service.of_statictext_resize(label);
    // Leading blanks are dropped here as well, unlike in column values. Position and height must
    // stay as they were.
    const int expected = rt::pixelsToUnitsX(QFontMetrics(label->font()).horizontalAdvance(u"Cliente:"_s)) + 8;
    EXPECT_EQ(rt::unitGeometry(label), QRect(40, 20, expected, 64));
}
