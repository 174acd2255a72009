/*
 * Measures a column's values in its own font and widens the column to fit. of_register stores the
 * window, the grid and each column's starting width; of_resize then reads font and format through
 * Describe, scans the rows and sets the width with Modify. The stored widths, not the current
 * ones, are the lower limit, so a later call can narrow a column again when its data has become
 * shorter. of_statictext_resize needs no registration.
 */
#include "grid/n_dwautowidth.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QLabel>

#include "runtime/value/builtins.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/window.h"
#include "runtime/window/desktop_font.h"

namespace {

constexpr int kMargin = 8;   // units added to a measured width

std::int16_t toInt16(const QString &text)
{
    return rt::Integer(rt::Value(text)).toInteger();
}

// Gives the number only when it parses and is listed: for the character set "2" gives 2, while "7"
// or a text that is no number gives the fallback 1.
int knownOr(const QString &text, std::initializer_list<int> known, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && std::find(known.begin(), known.end(), value) != known.end() ? value : fallback;
}

int widthInUnits(const QFontMetrics &metrics, const QString &text)
{
    return rt::pixelsToUnitsX(metrics.horizontalAdvance(text));
}

} // namespace

QFont ColumnFont::toFont() const
{
    QFont font(face);
    // The sign picks the unit: -10 is converted from 10 points, 10 is taken as 10 pixels. Zero
    // becomes 1, since Qt refuses a pixel size of 0.
    if (height < 0)
        font.setPixelSize(rt::pixelsForPoints(-height));
    else
        font.setPixelSize(std::max<int>(1, height));
    font.setWeight(QFont::Weight(std::clamp<int>(weight, 100, 900)));
    font.setItalic(italic);
    // Indexed by family, so the hints must stay in the order of the family numbers; the clamp
    // keeps other values inside the array.
    static const QFont::StyleHint hints[] = {QFont::AnyStyle, QFont::Serif, QFont::SansSerif,
                                             QFont::TypeWriter, QFont::Cursive, QFont::Decorative};
    font.setStyleHint(hints[std::clamp(family, 0, 5)]);
    if (pitch != 0)
        font.setFixedPitch(pitch == 1);
    // Qt chooses glyphs by script, not by character set: the set is kept, not applied.
    return font;
}

ColumnFont n_dwautowidth::columnFont(const rt::DataGrid &grid, const QString &column)
{
    const auto property = [&](const char *suffix) { return grid.Describe(column + QLatin1String(suffix)); };
    ColumnFont font;
    font.face = property(".Font.Face");
    font.height = toInt16(property(".Font.Height"));
    font.weight = toInt16(property(".Font.Weight"));
    font.italic = property(".Font.Italic") == QLatin1String("1");
    font.charset = knownOr(property(".Font.CharSet"), {0, 2, 128, 255}, 1);
    font.family = knownOr(property(".Font.Family"), {1, 2, 3, 4, 5}, 0);
    font.pitch = knownOr(property(".Font.Pitch"), {1, 2}, 0);
    return font;
}

void n_dwautowidth::of_register(rt::Window *aw_parent, rt::DataGrid *adw_datagrid)
{
    iw_parent = aw_parent;
    idw_data = adw_datagrid;
    // Both pointers are already replaced here: a null grid ends the earlier registration, and
    // of_resize answers 0 from then on.
    if (!adw_datagrid)
        return;
    const int n = toInt16(adw_datagrid->Describe(QStringLiteral("datagrid.column.count")));
    // a second registration overwrites its columns' entries and keeps any higher ones
    if (ii_original.size() < n)
        ii_original.resize(n);
    for (int i = 1; i <= n; ++i)
        ii_original[i - 1] = toInt16(adw_datagrid->Describe(QLatin1Char('#') + QString::number(i) + QStringLiteral(".Width")));
}

std::int32_t n_dwautowidth::of_resize(const QString &as_colname)
{
    // without a window to measure on there is nothing to measure with
    if (!iw_parent || !idw_data)
        return 0;
    rt::DataGrid &grid = *idw_data;
    const std::int16_t li_colnbr = toInt16(grid.Describe(as_colname + QStringLiteral(".ID")));
    QString ls_format = grid.Describe(as_colname + QStringLiteral(".Format"));
    // Neither answer is a format, so both are cleared before String() could take them for one.
    if (ls_format == QLatin1String("?") || ls_format == QLatin1String("!"))
        ls_format.clear();
    const QFontMetrics metrics(columnFont(grid, as_colname).toFont());

    int li_maxwidth = 0;
    std::int32_t ll_maxrow = 0;
    const long ll_max = grid.RowCount();
    for (long ll_row = 1; ll_row <= ll_max; ++ll_row) {
        const rt::Value value = grid.GetItem(ll_row, int(li_colnbr));
        // Measures the text as formatted, without trailing blanks, so padding in a value does not
        // widen the column.
        const QString ls_value = rt::RightTrim(rt::String(value, rt::Value(ls_format))).toString();
        const int li_size = widthInUnits(metrics, ls_value);
        // only a strictly wider value moves the row: among equals the first wins
        if (li_size > li_maxwidth) {
            li_maxwidth = li_size;
            ll_maxrow = std::int32_t(ll_row);
        }
    }
    // a column the registration did not see keeps its width
    if (li_colnbr >= 1 && li_colnbr <= ii_original.size()) {
        const int registered = ii_original[li_colnbr - 1];
        // Registered 200 with a widest value of 250 gives 258; with a widest value of 195 it stays
        // 200 and no margin is added. The cap is the largest 16-bit width.
        const int width = registered < li_maxwidth ? std::min(li_maxwidth + kMargin, 32767) : registered;
        grid.Modify(as_colname + QStringLiteral(".Width = ") + QString::number(width));
    }
    return ll_maxrow;
}

std::int32_t n_dwautowidth::of_resize(std::int16_t ai_colnbr)
{
    if (!idw_data)
        return 0;
    return of_resize(idw_data->Describe(QLatin1Char('#') + QString::number(ai_colnbr) + QStringLiteral(".Name")));
}

void n_dwautowidth::of_statictext_resize(QLabel *ast_text)
{
    if (!ast_text)
        return;
    const QString text = rt::Trim(rt::Value(ast_text->text())).toString();
    const int width = widthInUnits(QFontMetrics(ast_text->font()), text) + kMargin;
    // Position and height are read back and set again unchanged; only the width is new.
    QRect units = rt::unitGeometry(ast_text);
    units.setWidth(width);
    rt::setUnitGeometry(ast_text, units);
}
