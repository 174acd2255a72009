/*
 * Exports the visible columns of a data store to an xlsx file through libxlsxwriter, with captions
 * in the top row and one sheet row per data row. sheetColumns() turns the layout's column controls
 * into an ordered list that fixes position, caption, width and cell kind. uf_save_dw_as_excel()
 * walks rows and columns and hands the values to SheetWriter, which owns the workbook and picks
 * the write call by kind. Rows have to be written from top to bottom, and the file is complete
 * only after close() succeeds.
 */
#include "runtime/print/workbook.h"

#include <algorithm>
#include <array>
#include <vector>


#include <xlsxwriter.h>

#include "runtime/datagrid/compiled_layout.h"
#include "runtime/datastore/column_scale.h"
#include "runtime/datastore/datastore.h"
#include "runtime/window/layout_units.h"

namespace rt {

namespace {

// Shown stands for columns whose control displays a text other than the stored value; the sheet
// gets that text.
enum class CellKind { Number, Date, DateTime, Time, Boolean, Text, Shown };

// One sheet column: a visible column control of the layout.
struct SheetColumn
{
    QString control;
    int column = 0;          // 1-based column of the data store
    QString caption;
    CellKind kind = CellKind::Text;
    int scale = 9;           // decimal places a decimal column declares
    double widthChars = 10;
    int bandRank = 0;
    int x = 0;
    int y = 0;
};

// Sort key that puts the bands in the order they read on paper. Bands not named here, the summary
// among them, come last with 5.
int bandRank(const QString &band)
{
    if (band == QLatin1String("header"))
        return 0;
    if (band.startsWith(QLatin1String("header.")))
        return 1;
    if (band == QLatin1String("detail"))
        return 2;
    if (band.startsWith(QLatin1String("trailer.")))
        return 3;
    return band == QLatin1String("footer") ? 4 : 5;
}

CellKind kindOf(const LayoutObject &control, ValueType type)
{
    // Tested before the type, so a numeric code with a drop-down or a value list is exported as
    // its displayed text and not as a number.
    const bool dropDown = control.prop(QStringLiteral("edit.style")).compare(QLatin1String("dddw"), Qt::CaseInsensitive) == 0;
    if (dropDown || !control.prop(QStringLiteral("values")).isEmpty())
        return CellKind::Shown;
    switch (type) {
    case ValueType::Integer: case ValueType::Long: case ValueType::ULong:
    case ValueType::Decimal: case ValueType::Double:
        return CellKind::Number;
    case ValueType::Date: return CellKind::Date;
    case ValueType::DateTime: return CellKind::DateTime;
    case ValueType::Time: return CellKind::Time;
    case ValueType::Boolean: return CellKind::Boolean;
    default: return CellKind::Text;
    }
}

// Visibility is evaluated once, for row 1 (row 0 in an empty store), and that answer holds for the
// whole sheet column.
bool isVisible(const DataStore &store, const LayoutObject &control)
{
    return isShownValue(store.evaluateProperty(control.name, QStringLiteral("visible"), store.RowCount() > 0 ? 1 : 0));
}

QString captionOf(const DataStore &store, const LayoutObject &control, const ColumnDef &column)
{
    const DataObject &d = store.declaration();
    // The control's own label wins over the column's. For a control price_1 on column price the
    // order is price_1_t, price_t, then the plain name price. A label that exists but is blank
    // gives a blank caption.
    for (const QString &owner : {control.name, column.name}) {
        const QString label = owner + QStringLiteral("_t");
        if (d.objectIndex(label) >= 0)
            return store.cellText(0, label).trimmed();
    }
    return column.name;
}

// The visible column controls in reading order: band by band, and within a band left to right
// (line by line in a freeform layout, whose fields stand one under another).
std::vector<SheetColumn> sheetColumns(const DataStore &store)
{
    const DataObject &d = store.declaration();
    const bool byLine = d.presentation == Presentation::Freeform;
    std::vector<SheetColumn> columns;
    for (const LayoutObject &o : d.objects) {
        // The range test on columnId protects the index into d.columns just below.
        if (o.kind != ObjectKind::Column || o.columnId < 1 || o.columnId > d.columns.size() || !isVisible(store, o))
            continue;
        const ColumnDef &def = d.columns[o.columnId - 1];
        SheetColumn c;
        c.control = o.name;
        c.column = o.columnId;
        c.caption = captionOf(store, o, def);
        c.kind = kindOf(o, def.type);
        c.scale = columnScale(def).value_or(9);
        c.bandRank = bandRank(o.band);
        c.x = o.prop(QStringLiteral("x")).toInt();
        // Outside freeform layouts the height of a detail control is ignored, so fields slightly
        // out of line still sort by x: one at x 10, y 8 comes before one at x 300, y 4.
        c.y = byLine || o.band != QLatin1String("detail") ? o.prop(QStringLiteral("y")).toInt() : 0;
        // a sheet character is about seven pixels wide
        c.widthChars = std::clamp(unitsToPixelsX(o.prop(QStringLiteral("width")).toInt()) / 7.0, 6.0, 60.0);
        columns.push_back(c);
    }
    // Being stable, the sort keeps controls with equal keys in the order the layout declares them.
    std::stable_sort(columns.begin(), columns.end(), [](const SheetColumn &a, const SheetColumn &b) {
        return std::tie(a.bandRank, a.y, a.x) < std::tie(b.bandRank, b.y, b.x);
    });
    return columns;
}

lxw_datetime toSheetDateTime(const QDate &date, const QTime &time)
{
    // Everything starts at zero, so an invalid date leaves a pure time of day and an invalid time
    // leaves midnight. Milliseconds go into the seconds as a fraction: 12 s and 500 ms give 12.5.
    lxw_datetime dt{};
    if (date.isValid()) {
        dt.year = date.year();
        dt.month = date.month();
        dt.day = date.day();
    }
    if (time.isValid()) {
        dt.hour = time.hour();
        dt.min = time.minute();
        dt.sec = time.second() + time.msec() / 1000.0;
    }
    return dt;
}

// A decimal as the nearest double. The library's own conversion goes through a text, which
// costs more than writing the cell; a decimal with no more places than its column declares is
// an exact integer over a power of ten, and dividing the two exact doubles rounds correctly.
double decimalToDouble(const Decimal &d, int scale)
{
    // Built on the first call only. Entry i holds ten to the power i, so `scale` must lie between
    // 0 and 9 for both tables.
    static const std::array<Decimal, 10> powers = [] {
        std::array<Decimal, 10> p{};
        Decimal ten = 1;
        for (Decimal &x : p) {
            x = ten;
            ten *= 10;
        }
        return p;
    }();
    static constexpr std::array<double, 10> doublePowers = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    constexpr double kExactLimit = 9007199254740992.0;   // 2^53
    // For 12.34 at scale 2 this is 1234, which is then divided by 100. Below 2^53 every integer
    // has an exact double, so only the division rounds.
    const Decimal scaled = d * powers[std::size_t(scale)];
    if (abs(scaled) < kExactLimit) {
        const long long n = scaled.convert_to<long long>();
        // A value with more places than its scale fails this test: 0.125 at scale 2 gives 12.5,
        // which is cut to 12 and no longer matches. It then takes the slower conversion below.
        if (Decimal(n) == scaled)
            return double(n) / doublePowers[std::size_t(scale)];
    }
    return d.convert_to<double>();
}

double numberOf(const Value &v, int scale)
{
    switch (v.type()) {
    case ValueType::Integer: case ValueType::Long: return v.toLong();
    case ValueType::ULong: return v.toULong();
    case ValueType::Decimal: return decimalToDouble(v.toDecimal(), scale);
    default: return v.toDouble();
    }
}

// The workbook being written, closed (and so written out) exactly once.
class SheetWriter
{
public:
    explicit SheetWriter(const QString &path)
    {
        const QByteArray file = path.toLocal8Bit();
        lxw_workbook_options options{};
        // In this mode only the current row is held, so a cell for an earlier row can no longer be
        // written.
        options.constant_memory = LXW_TRUE;   // rows go to disk as they are written
        m_book = workbook_new_opt(file.constData(), &options);
        if (!m_book)
            return;
        m_sheet = workbook_add_worksheet(m_book, "Hoja1");
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
        // A sheet stores dates and times as plain numbers; without such a format 1 January 2024
        // would show as 45292.
        m_date = numberFormat("dd/mm/yyyy");
        m_dateTime = numberFormat("dd/mm/yyyy hh:mm:ss");
        m_time = numberFormat("hh:mm:ss");
    }
    // Covers an exit without close(); the result of the write is lost here.
    ~SheetWriter()
    {
        if (m_book)
            workbook_close(m_book);
    }
    // A copy would close the same workbook a second time.
    SheetWriter(const SheetWriter &) = delete;
    SheetWriter &operator=(const SheetWriter &) = delete;

    // The writing methods use m_sheet unchecked, so callers must test this first.
    bool isOpen() const { return m_sheet != nullptr; }

    void setWidth(lxw_col_t column, double chars) { worksheet_set_column(m_sheet, column, column, chars, nullptr); }
    void caption(lxw_col_t column, const QString &text) { writeText(0, column, text, m_bold); }

    void cell(lxw_row_t row, lxw_col_t column, const SheetColumn &sheetColumn, const Value &v)
    {
        // A null leaves its cell empty instead of writing a zero or a blank text.
        if (v.isNull())
            return;
        switch (sheetColumn.kind) {
        case CellKind::Number:
            worksheet_write_number(m_sheet, row, column, numberOf(v, sheetColumn.scale), nullptr);
            break;
        case CellKind::Date:
            writeDateTime(row, column, toSheetDateTime(v.toDate(), QTime()), m_date);
            break;
        case CellKind::DateTime: {
            const QDateTime dt = v.toDateTime();
            writeDateTime(row, column, toSheetDateTime(dt.date(), dt.time()), m_dateTime);
            break;
        }
        case CellKind::Time:
            writeDateTime(row, column, toSheetDateTime(QDate(), v.toTime()), m_time);
            break;
        case CellKind::Boolean:
            worksheet_write_boolean(m_sheet, row, column, v.toBool(), nullptr);
            break;
        // The save loop writes Shown columns itself through writeText(), because this case would
        // give the stored value and not the displayed one.
        case CellKind::Text: case CellKind::Shown:
            writeText(row, column, v.toString(), nullptr);
            break;
        }
    }

    void writeText(lxw_row_t row, lxw_col_t column, const QString &text, lxw_format *format)
    {
        if (text.isEmpty())
            return;
        // The library takes UTF-8, and the named buffer keeps the bytes alive during the call.
        const QByteArray utf8 = text.toUtf8();
        worksheet_write_string(m_sheet, row, column, utf8.constData(), format);
    }

    // Writes the file; false when it cannot be written.
    bool close()
    {
        // workbook_close() frees the workbook even when it fails, so the pointer is cleared first
        // and the destructor finds nothing to do. A second call answers false, and no cell may be
        // written afterwards.
        lxw_workbook *book = std::exchange(m_book, nullptr);
        return book && workbook_close(book) == LXW_NO_ERROR;
    }

private:
    // The format belongs to the workbook and is freed along with it.
    lxw_format *numberFormat(const char *pattern)
    {
        lxw_format *f = workbook_add_format(m_book);
        format_set_num_format(f, pattern);
        return f;
    }
    void writeDateTime(lxw_row_t row, lxw_col_t column, lxw_datetime dt, lxw_format *format)
    {
        worksheet_write_datetime(m_sheet, row, column, &dt, format);
    }

    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_bold = nullptr;
    lxw_format *m_date = nullptr;
    lxw_format *m_dateTime = nullptr;
    lxw_format *m_time = nullptr;
};

} // namespace

// Answers 1 once the file is written, and -1 for a blank path, a workbook that cannot be set up or
// a failed write. An empty store still gives a sheet with captions.
int uf_save_dw_as_excel(const DataStore &store, const QString &path)
{
    if (path.trimmed().isEmpty())
        return -1;
    SheetWriter sheet(path);
    if (!sheet.isOpen())
        return -1;
    const std::vector<SheetColumn> columns = sheetColumns(store);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        sheet.setWidth(lxw_col_t(c), columns[c].widthChars);
        sheet.caption(lxw_col_t(c), columns[c].caption);
    }
    // a drop-down shows the same text for the same stored value: look each value up once
    std::vector<QHash<QString, QString>> shownByValue(columns.size());
    const long rows = store.RowCount();
    // Store rows count from 1 and sheet rows from 0, with the captions in 0, so the same number
    // fits both.
    for (long r = 1; r <= rows; ++r) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const SheetColumn &column = columns[c];
            const Value value = store.GetItem(r, column.column);
            if (column.kind != CellKind::Shown) {
                sheet.cell(lxw_row_t(r), lxw_col_t(c), column, value);
                continue;
            }
            if (value.isNull())
                continue;
            const QString stored = value.toString();
            // The key is the stored value alone, so the text found at its first row serves all
            // later rows with that value. Each column has its own map, since the same code may
            // show differently elsewhere.
            auto shown = shownByValue[c].constFind(stored);
            if (shown == shownByValue[c].constEnd())
                shown = shownByValue[c].insert(stored, store.cellText(r, column.control));
            sheet.writeText(lxw_row_t(r), lxw_col_t(c), *shown, nullptr);
        }
    }
    // The library creates the file on closing, so a path that cannot be written usually shows up
    // only here.
    return sheet.close() ? 1 : -1;
}

} // namespace rt
