#pragma once

#include <cstdint>

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class QLabel;
namespace rt {
class DataGrid;
class Window;
}

// The font settings of a grid column as the measuring text takes them: the legacy numbers, with
// any character set, family or pitch outside the known ones reduced to its default.
struct ColumnFont
{
    QString face;
    std::int16_t height = 0;   // negative: points; positive: pixels
    std::int16_t weight = 400;
    bool italic = false;
    int charset = 1;           // 0, 1 (default), 2 (symbol), 128 or 255
    int family = 0;            // 0 (any), 1 roman, 2 swiss, 3 modern, 4 script, 5 decorative
    int pitch = 0;             // 0 default, 1 fixed, 2 variable

    // The font widths are measured in; sized as the grid paints (96 dots an inch).
    QFont toFont() const;
};

// Fits a grid column's width to the widest value it holds, measured in the column's own font,
// never narrower than the width the column had when the grid was registered. Also sizes a
// static text to its own text. Registration comes first: of_register(window, grid), then any
// number of of_resize calls on that grid.
class n_dwautowidth : public QObject
{
    Q_OBJECT
public:
    // The registered window and grid.
    QPointer<rt::Window> iw_parent;
    QPointer<rt::DataGrid> idw_data;
    // Each column's width at registration, in layout units: entry i - 1 for column i.
    QVector<std::int16_t> ii_original;

    void of_register(rt::Window *aw_parent, rt::DataGrid *adw_datagrid);
    // Sets the column to its widest value plus 8 units, or to its registered width when that is
    // at least as wide; answers the first row holding the widest value, 0 when the grid has no
    // rows, every value measures 0 or nothing is registered.
    std::int32_t of_resize(const QString &as_colname);
    std::int32_t of_resize(std::int16_t ai_colnbr);
    // Makes the text exactly as wide as its text (without blanks at both ends) plus 8 units.
    void of_statictext_resize(QLabel *ast_text);

    // The font settings the grid's column has.
    static ColumnFont columnFont(const rt::DataGrid &grid, const QString &column);
};
