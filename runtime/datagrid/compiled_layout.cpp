/*
 * Turns a data object's textual properties into pixel geometry, fonts and per-row properties ready
 * for painting and hit-testing. compile() drives it: objects are laid out one by one from their
 * properties and gathered by band, then missing band heights are filled in, the bands sorted and
 * the detail cell edges collected. That order matters, because heights and edges are read from
 * rectangles already laid out. The lookups return pointers into the layout's own vectors, so they
 * must not outlive it.
 */
#include "runtime/datagrid/compiled_layout.h"

#include "runtime/datastore/layout_properties.h"
#include "runtime/datastore/modify_parser.h"
#include "runtime/window/desktop_font.h"
#include "runtime/window/layout_units.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

// Header, group headers, detail, group trailers, summary, footer.
int bandRank(const QString &band)
{
    // The comparisons are case-sensitive; they work because compile() stores band names in lower
    // case.
    if (band == QLatin1String("header"))
        return 0;
    if (band.startsWith(QLatin1String("header.")))
        return 1;
    if (band.startsWith(QLatin1String("trailer.")))
        return 3;
    if (band == QLatin1String("summary"))
        return 4;
    if (band == QLatin1String("footer"))
        return 5;
    // Any name not matched above ranks with detail.
    return 2;
}

RowProperty rowProperty(const LayoutObject &o, const QString &path, const QString &fallback)
{
    // The fallback serves only a missing property: one that is present but empty stays empty. With
    // an expression, "1~texpr" splits into fixed "1" and expression "expr"; without one the raw
    // text is kept whole.
    if (!o.has(path))
        return {fallback, {}};
    const PropertyValue v = splitPropertyValue(o.prop(path));
    return {v.expression.isEmpty() ? o.prop(path) : v.defaultValue, v.expression};
}

int number(const LayoutObject &o, const QString &path, int fallback = 0)
{
    // The whole trimmed text must be an integer: "12" gives 12, while "", "12.5" or a value with
    // an expression gives the fallback.
    bool ok = false;
    const int n = o.prop(path).trimmed().toInt(&ok);
    return ok ? n : fallback;
}

QFont fontOf(const LayoutObject &o)
{
    // the face Describe answers, so what is painted is what a caller reads back
    QString face = o.prop(QStringLiteral("font.face"));
    if (face.isEmpty())
        face = layout::commonDefault(QStringLiteral("font.face"));
    QFont font(face);
    // the legacy height is negative for points, positive for pixels
    const int height = number(o, QStringLiteral("font.height"), -10);
    // A height of 0 becomes 1, because QFont accepts only pixel sizes above zero. A missing height
    // reads as -10, that is 10 points.
    font.setPixelSize(height < 0 ? pixelsForPoints(-height) : std::max(height, 1));
    const int weight = number(o, QStringLiteral("font.weight"), 400);
    // Out-of-range weights go to the nearest bound, so 0 becomes 100 and 1000 becomes 900.
    font.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    font.setItalic(o.prop(QStringLiteral("font.italic")) == QLatin1String("1"));
    font.setUnderline(o.prop(QStringLiteral("font.underline")) == QLatin1String("1"));
    font.setStrikeOut(o.prop(QStringLiteral("font.strikethrough")) == QLatin1String("1"));
    return font;
}

Qt::Alignment alignmentOf(const LayoutObject &o)
{
    switch (number(o, QStringLiteral("alignment"))) {
    case int(Alignment::Right): return Qt::AlignRight;
    case int(Alignment::Center): return Qt::AlignHCenter;
    case int(Alignment::Justify): return Qt::AlignJustify;
    default: return Qt::AlignLeft;
    }
}

LaidOutObject layOut(const LayoutObject &o, int index)
{
    LaidOutObject out;
    out.index = index;
    out.name = o.name;
    out.kind = o.kind;
    out.columnId = o.columnId;
    out.rect = unitsToPixels(QRect(number(o, QStringLiteral("x")), number(o, QStringLiteral("y")),
                                   number(o, QStringLiteral("width")), number(o, QStringLiteral("height"))));
    if (o.kind == ObjectKind::Line) {
        // A line's rectangle comes from its end points, normalized because it may run right to
        // left or upwards. The 2 pixel margin gives a flat line some area: from (10,5) to (50,5)
        // the rectangle is 45 by 5 pixels.
        out.line = QLine(unitsToPixelsX(number(o, QStringLiteral("x1"))), unitsToPixelsY(number(o, QStringLiteral("y1"))),
                         unitsToPixelsX(number(o, QStringLiteral("x2"))), unitsToPixelsY(number(o, QStringLiteral("y2"))));
        out.rect = QRect(out.line.p1(), out.line.p2()).normalized().adjusted(-2, -2, 2, 2);
    }
    out.font = fontOf(o);
    out.symbolFont = o.prop(QStringLiteral("font.face")).compare(QLatin1String("Marlett"), Qt::CaseInsensitive) == 0;
    out.alignment = alignmentOf(o);
    // Text wraps only where two lines fit with 2 pixels to spare: a font 16 pixels high needs a
    // rectangle of at least 34.
    out.wordWrap = out.rect.height() >= 2 * QFontMetrics(out.font).height() + 2;
    out.border = number(o, QStringLiteral("border"));
    // These four can vary by row, so any expression is kept beside the default. An object that
    // states none of them is visible on a transparent background.
    out.visible = rowProperty(o, QStringLiteral("visible"), QStringLiteral("1"));
    out.color = rowProperty(o, QStringLiteral("color"), QStringLiteral("33554432"));
    out.backgroundColor = rowProperty(o, QStringLiteral("background.color"), QStringLiteral("553648127"));
    out.backgroundMode = rowProperty(o, QStringLiteral("background.mode"), QStringLiteral("1"));
    out.editStyle = o.prop(QStringLiteral("edit.style")).toLower();
    out.password = o.prop(QStringLiteral("edit.password")).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    out.checkOn = o.prop(QStringLiteral("checkbox.on"));
    out.checkText = o.prop(QStringLiteral("checkbox.text"));
    out.pictureFile = o.prop(QStringLiteral("filename"));
    out.tabOrder = number(o, QStringLiteral("tabsequence"));
    return out;
}

} // namespace

bool isShownValue(const QString &value)
{
    // Everything not listed here counts as shown, the empty string included; " No " is hidden, "2"
    // is shown.
    const QString v = value.trimmed();
    return !(v == QLatin1String("0") || v.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0
             || v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

CompiledLayout CompiledLayout::compile(const DataObject &dataObject)
{
    CompiledLayout layout;
    layout.m_presentation = dataObject.presentation;
    QHash<QString, int> bandIndex;
    // Finds a band by lower-cased name or appends it with height -1, meaning not declared. The
    // hash holds indexes because appending may move the bands; for the same reason a returned
    // reference is good only until the next call.
    const auto bandFor = [&](const QString &name) -> LaidOutBand & {
        const QString key = name.toLower();
        auto it = bandIndex.find(key);
        if (it == bandIndex.end()) {
            it = bandIndex.insert(key, int(layout.m_bands.size()));
            layout.m_bands.append(LaidOutBand{key, -1, {}, {}});
        }
        return layout.m_bands[*it];
    };
    for (const BandDef &b : dataObject.bands) {
        // When a band is declared twice, the later height and colour win.
        LaidOutBand &band = bandFor(b.name);
        band.height = unitsToPixelsY(b.height);
        band.color = b.color;
    }
    // Makes sure a detail band exists even when neither a declaration nor an object names it.
    bandFor(QStringLiteral("detail"));
    for (int i = 0; i < dataObject.objects.size(); ++i) {
        const LayoutObject &o = dataObject.objects[i];
        LaidOutBand &band = bandFor(o.band);
        band.objects.append(layOut(o, i));
        // Hidden objects widen the layout too. QRect::right() is the last pixel inside, hence the
        // + 1: x 10 and width 100 give 110.
        layout.m_width = std::max(layout.m_width, band.objects.last().rect.right() + 1);
    }
    for (LaidOutBand &band : layout.m_bands) {
        if (band.height >= 0)
            continue;
        // a band without a declared height is as tall as what it holds
        int bottom = 0;
        for (const LaidOutObject &o : band.objects) {
            // An object whose visibility is an expression counts even if its default hides it,
            // since some row may show it. With a lowest edge at 20 the band becomes 22 high; with
            // nothing to show it becomes 0.
            if (isShownValue(o.visible.fixed) || o.visible.isDynamic())
                bottom = std::max(bottom, o.rect.bottom() + 1);
        }
        band.height = bottom > 0 ? bottom + 2 : 0;
    }
    // Stable, so bands of equal rank, such as "header.1" and "header.2", keep the order in which
    // they were first met. The indexes in bandIndex no longer hold after this.
    std::stable_sort(layout.m_bands.begin(), layout.m_bands.end(),
                     [](const LaidOutBand &a, const LaidOutBand &b) { return bandRank(a.name) < bandRank(b.name); });
    if (const LaidOutBand *detail = layout.band(QStringLiteral("detail"))) {
        for (const LaidOutObject &o : detail->objects) {
            const bool cell = o.kind == ObjectKind::Column || o.kind == ObjectKind::Compute;
            // Columns whose visibility depends on the row give no edge, since the edges are shared
            // by all rows.
            if (cell && !o.visible.isDynamic() && isShownValue(o.visible.fixed) && o.rect.width() > 0)
                layout.m_cellEdges.append(o.rect.right() + 1);
        }
        // std::unique drops only neighbouring duplicates, so the sort must come first: 120, 60,
        // 120 ends as 60, 120.
        std::sort(layout.m_cellEdges.begin(), layout.m_cellEdges.end());
        layout.m_cellEdges.erase(std::unique(layout.m_cellEdges.begin(), layout.m_cellEdges.end()),
                                 layout.m_cellEdges.end());
    }
    return layout;
}

const LaidOutBand *CompiledLayout::band(const QString &name) const
{
    for (const LaidOutBand &b : m_bands) {
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    }
    return nullptr;
}

const LaidOutObject *CompiledLayout::object(const QString &name, const LaidOutBand **bandOut) const
{
    // The search follows the sorted band order and the first match wins. bandOut is left untouched
    // when nothing is found.
    for (const LaidOutBand &b : m_bands) {
        for (const LaidOutObject &o : b.objects) {
            if (o.name.compare(name, Qt::CaseInsensitive) == 0) {
                if (bandOut)
                    *bandOut = &b;
                return &o;
            }
        }
    }
    return nullptr;
}

} // namespace rt
