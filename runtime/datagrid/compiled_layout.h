#pragma once

#include "runtime/datastore/dataobject.h"

#include <QFont>
#include <QLine>
#include <QRect>
#include <QString>
#include <QVector>

namespace rt {

// A layout property that is either a plain value or, in the legacy "default~texpression" form,
// an expression evaluated for each row.
struct RowProperty
{
    QString fixed;        // the plain value, or the default when the expression gives null
    QString expression;   // empty for a plain value

    bool isDynamic() const { return !expression.isEmpty(); }
};

// One layout object resolved for painting and hit-testing: geometry in pixels relative to the
// top-left corner of its band, font and alignment ready for a QPainter.
struct LaidOutObject
{
    int index = -1;                 // in DataObject::objects
    QString name;
    ObjectKind kind = ObjectKind::Text;
    int columnId = 0;               // 1-based column of a column control
    QRect rect;
    QLine line;                     // the line of a line object
    QFont font;
    bool symbolFont = false;        // the legacy symbol font: '5' and '6' are drawn as arrows
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = false;
    int border = 0;                 // legacy border style: 0 none, 1 shadow, 2 box, 4 underline, 5 lowered, 6 raised
    RowProperty visible;
    RowProperty color;
    RowProperty backgroundColor;
    RowProperty backgroundMode;     // "0" opaque, "1" transparent
    QString editStyle;              // columns: "edit", "editmask", "checkbox", "dddw", "ddlb"
    bool password = false;
    QString checkOn;
    QString checkText;
    QString pictureFile;
    int tabOrder = 0;
};

struct LaidOutBand
{
    QString name;                   // "header", "detail", "summary", "footer", "header.1", "trailer.1"
    int height = 0;                 // pixels
    QString color;                  // legacy colour value, empty when the band has none
    QVector<LaidOutObject> objects; // in painting order
};

// A data object's layout in pixels, built once per change of its properties.
class CompiledLayout
{
public:
    static CompiledLayout compile(const DataObject &dataObject);

    Presentation presentation() const { return m_presentation; }
    const LaidOutBand *band(const QString &name) const;
    const QVector<LaidOutBand> &bands() const { return m_bands; }
    // The object of that name (case-insensitive) and its band, or null.
    const LaidOutObject *object(const QString &name, const LaidOutBand **bandOut = nullptr) const;
    // Right edge of the rightmost object, in pixels.
    int width() const { return m_width; }
    // Right edges of the visible detail columns and fields, ascending: where a grid draws its cell lines.
    const QVector<int> &cellEdges() const { return m_cellEdges; }

private:
    Presentation m_presentation = Presentation::Grid;
    QVector<LaidOutBand> m_bands;
    QVector<int> m_cellEdges;
    int m_width = 0;
};

// Whether a visible-like property value means shown ("1", anything but "0" and "no").
bool isShownValue(const QString &value);

} // namespace rt
