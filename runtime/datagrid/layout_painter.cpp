/*
 * Draws a band in layers: its background, its visible objects in list order, then the grid lines
 * over them. An object gets its own background, content chosen by its kind and, except for a group
 * box, a border. Colours and visibility go through one lookup that asks the store only for values
 * that vary by row. The compiled layout is cached and refreshed on demand, so painting and hit
 * testing work from the same object list; hit testing walks it backwards to find what was painted
 * last.
 */
#include "runtime/datagrid/layout_painter.h"

#include "runtime/datastore/datastore.h"
#include "runtime/window/legacy_color.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>

namespace rt {

namespace {


// Reads the colour as a whole number in text. Empty or other non-numeric text gives the fallback,
// which callers choose as transparent for backgrounds and black for text.
QColor colorOf(const QString &legacyValue, const QColor &fallback)
{
    bool ok = false;
    const qint64 value = legacyValue.trimmed().toLongLong(&ok);
    return ok ? legacyColor(value) : fallback;
}

// The legacy symbol font draws its '5' and '6' as up and down triangles (the header sort arrows).
QString symbolText(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('5'))
            out += QChar(0x25B2);
        else if (c == QLatin1Char('6'))
            out += QChar(0x25BC);
        else
            out += c;
    }
    return out;
}

QStyle *style()
{
    return QApplication::style();
}

} // namespace

LayoutPainter::LayoutPainter(const DataStore &store) : m_store(store) {}

const CompiledLayout &LayoutPainter::layout() const
{
    // The version starts at the largest 64-bit value, which forces a compile on first use. Bands
    // and objects taken from the returned layout last only until a call after a property change
    // replaces it, so don't keep pointers to them across a modification of the store.
    if (m_layoutVersion != m_store.propertiesVersion()) {
        m_layout = CompiledLayout::compile(m_store.declaration());
        m_layoutVersion = m_store.propertiesVersion();
    }
    return m_layout;
}

int LayoutPainter::bandHeight(const QString &band) const
{
    const LaidOutBand *b = layout().band(band);
    return b ? b->height : 0;
}

QString LayoutPainter::property(const LaidOutObject &object, const RowProperty &property, const QString &path,
                                long row) const
{
    // A fixed value is returned without evaluating anything, which matters because this runs
    // several times for each object of each painted row.
    if (!property.isDynamic())
        return property.fixed;
    return m_store.evaluateProperty(object.name, path, row);
}

bool LayoutPainter::isVisible(const LaidOutObject &object, long row) const
{
    return isShownValue(property(object, object.visible, QStringLiteral("visible"), row));
}

void LayoutPainter::paintBand(QPainter &painter, const QString &band, long row, const QPoint &origin,
                              const BandPaintOptions &options) const
{
    const LaidOutBand *b = layout().band(band);
    if (!b || b->height <= 0)
        return;
    const int width = options.rowWidth > 0 ? options.rowWidth : layout().width();
    const QRect bandRect(origin, QSize(width, b->height));
    // Only one background applies: the selection wins over the band's colour, and a header gets
    // the style's section look only when it has no colour of its own.
    if (options.selected)
        painter.fillRect(bandRect, QApplication::palette().color(QPalette::Highlight));
    else if (!b->color.isEmpty())
        painter.fillRect(bandRect, colorOf(b->color, Qt::transparent));
    else if (options.gridLines && b->name == QLatin1String("header")) {
        QStyleOptionHeader section;
        section.rect = bandRect;
        section.state = QStyle::State_Enabled | QStyle::State_Horizontal;
        style()->drawControl(QStyle::CE_HeaderSection, &section, &painter);
    }
    // An object later in the list covers earlier ones, and objectAt relies on this order. The
    // object under an in-place editor is left out so that it doesn't show around the editor.
    for (const LaidOutObject &o : b->objects) {
        if (o.index != options.skipObject && isVisible(o, row))
            paintObject(painter, o, row, origin, options);
    }
    // Last, because object backgrounds would otherwise cover the lines at the cell edges.
    if (options.gridLines)
        paintGridLines(painter, *b, origin, width);
}

void LayoutPainter::paintObject(QPainter &painter, const LaidOutObject &object, long row, const QPoint &origin,
                                const BandPaintOptions &options) const
{
    const QRect rect = object.rect.translated(origin);
    // Only mode "0" fills the background. A selected row skips the fill so that the highlight
    // stays visible behind its objects. A colour that can't be read becomes transparent, and the
    // alpha test then drops the fill.
    if (!options.selected && property(object, object.backgroundMode, QStringLiteral("background.mode"), row) == QLatin1String("0")) {
        const QColor back = colorOf(property(object, object.backgroundColor, QStringLiteral("background.color"), row),
                                    Qt::transparent);
        if (back.alpha() > 0)
            painter.fillRect(rect, back);
    }
    const QColor color = options.selected
                             ? QApplication::palette().color(QPalette::HighlightedText)
                             : colorOf(property(object, object.color, QStringLiteral("color"), row), Qt::black);
    switch (object.kind) {
    case ObjectKind::Column:
        if (object.editStyle == QLatin1String("checkbox")) {
            paintCheckBox(painter, object, rect, row, color);
        } else {
            QString text = m_store.cellText(row, object.name);
            // The mask has as many asterisks as the displayed text has characters, so an empty
            // cell stays empty.
            if (object.password)
                text = QString(text.size(), QLatin1Char('*'));
            paintText(painter, object, rect, text, color);
        }
        break;
    case ObjectKind::Compute:
    case ObjectKind::Text:
        paintText(painter, object, rect, m_store.cellText(row, object.name), color);
        break;
    case ObjectKind::Button: {
        QStyleOptionButton button;
        button.rect = rect;
        button.text = m_store.cellText(row, object.name);
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        // Paper gets an outline and the text instead of the style's push button. A one-pixel
        // outline covers one pixel more than the rectangle's size, so the -1 keeps it inside the
        // object.
        if (options.printing) {
            painter.setPen(color);
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
            paintText(painter, object, rect, button.text, color);
        } else {
            painter.setFont(object.font);
            style()->drawControl(QStyle::CE_PushButton, &button, &painter);
        }
        break;
    }
    case ObjectKind::Line:
        painter.setPen(QPen(color, 1));
        painter.drawLine(object.line.translated(origin));
        break;
    case ObjectKind::Picture: {
        QPixmap pixmap;
        // The file is read only when the cache doesn't hold it. A failed load is not cached, so
        // nothing is drawn and the next painting tries the file again.
        if (!QPixmapCache::find(object.pictureFile, &pixmap) && pixmap.load(object.pictureFile))
            QPixmapCache::insert(object.pictureFile, pixmap);
        if (!pixmap.isNull())
            painter.drawPixmap(rect, pixmap);
        break;
    }
    case ObjectKind::GroupBox: {
        painter.setPen(QApplication::palette().color(QPalette::Mid));
        const int titleHeight = painter.fontMetrics().height();
        // The frame starts half a title height down, so its top line runs behind the middle of the
        // title. With a height of 16 the line is 8 pixels below the object's top.
        painter.drawRect(rect.adjusted(0, titleHeight / 2, -1, -1));
        const QString title = m_store.cellText(row, object.name);
        if (!title.isEmpty()) {
            painter.setFont(object.font);
            const QRect titleRect(rect.left() + 8, rect.top(), painter.fontMetrics().horizontalAdvance(title) + 6,
                                  titleHeight);
            // Wipes out the frame line under the title, so it must come after the frame and before
            // the text.
            painter.fillRect(titleRect, QApplication::palette().color(QPalette::Window));
            painter.setPen(color);
            painter.drawText(titleRect, Qt::AlignCenter, title);
        }
        // Leaves before paintBorder, since the frame above takes the place of a border.
        return;
    }
    }
    paintBorder(painter, object, rect);
}

// In a cell 100 pixels wide, left-aligned text gets 98 pixels starting at 2, right-aligned text
// the first 98, and centred or wrapped text the 96 in the middle.
QRect LayoutPainter::textRoom(const LaidOutObject &object, const QRect &rect)
{
    // The padding sets where a line of text starts (or ends, aligned right); the far side may use
    // the cell to its edge, as the desktop's grids do, so a caption that fits its cell is not cut.
    if (object.wordWrap || object.alignment.testFlag(Qt::AlignHCenter))
        return rect.adjusted(kTextPadding, 0, -kTextPadding, 0);
    if (object.alignment.testFlag(Qt::AlignRight))
        return rect.adjusted(0, 0, -kTextPadding, 0);
    return rect.adjusted(kTextPadding, 0, 0, 0);
}

void LayoutPainter::paintText(QPainter &painter, const LaidOutObject &object, const QRect &rect, const QString &text,
                              const QColor &color) const
{
    if (text.isEmpty())
        return;
    painter.setFont(object.font);
    painter.setPen(color);
    const QRect inner = textRoom(object, rect);
    // Wrapped text fills the cell from the top down, while other text stays on one line, centred
    // vertically.
    const int flags = int(object.alignment) | (object.wordWrap ? Qt::AlignTop | Qt::TextWordWrap
                                                               : Qt::AlignVCenter | Qt::TextSingleLine);
    // The replacement triangles are ordinary Unicode characters, so the symbol font's family is
    // cleared. They are drawn at two thirds of the size but at least 6 pixels: 12 becomes 8, and 8
    // would give 5 and becomes 6.
    if (object.symbolFont) {
        QFont arrows = object.font;
        arrows.setFamily(QString());
        arrows.setPixelSize(std::max(6, object.font.pixelSize() * 2 / 3));
        painter.setFont(arrows);
        painter.drawText(inner, flags, symbolText(text));
        return;
    }
    painter.drawText(inner, flags, text);
}

void LayoutPainter::paintCheckBox(QPainter &painter, const LaidOutObject &object, const QRect &rect, long row,
                                  const QColor &color) const
{
    const Value value = m_store.GetItem(row, object.columnId);
    // A null is unchecked even when the checked value is empty text. Spaces around either value
    // are ignored, so padded data still matches.
    const bool checked = !value.isNull() && value.toString().trimmed() == object.checkOn.trimmed();
    // The box is at most 13 pixels and leaves room in low rows: a height of 20 gives 13, placed 3
    // pixels down, and a height of 12 gives 10.
    const int side = std::min(rect.height() - 2, 13);
    QStyleOptionButton box;
    box.rect = QRect(rect.left() + kTextPadding, rect.top() + (rect.height() - side) / 2, side, side);
    box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter);
    // Moves the label past the box and the padding on both its sides; paintText then adds its own
    // padding.
    if (!object.checkText.isEmpty())
        paintText(painter, object, rect.adjusted(side + 2 * kTextPadding, 0, 0, 0), object.checkText, color);
}

void LayoutPainter::paintBorder(QPainter &painter, const LaidOutObject &object, const QRect &rect) const
{
    const QPalette &palette = QApplication::palette();
    const QRect r = rect.adjusted(0, 0, -1, -1);
    switch (object.border) {
    case 1:   // shadow box
        painter.setPen(palette.color(QPalette::Dark));
        painter.drawRect(r);
        painter.drawLine(r.left() + 2, r.bottom() + 1, r.right() + 1, r.bottom() + 1);
        painter.drawLine(r.right() + 1, r.top() + 2, r.right() + 1, r.bottom() + 1);
        break;
    case 2:   // box
        painter.setPen(palette.color(QPalette::Dark));
        painter.drawRect(r);
        break;
    case 4:   // underline
        painter.setPen(palette.color(QPalette::Dark));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        break;
    case 5:   // lowered
    case 6: { // raised
        // Both borders draw the same four edges and differ only in colour: lowered has Mid at the
        // top and left and Light at the bottom and right, raised the reverse.
        const bool lowered = object.border == 5;
        painter.setPen(palette.color(lowered ? QPalette::Mid : QPalette::Light));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(palette.color(lowered ? QPalette::Light : QPalette::Mid));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        break;
    }
    default:
        break;
    }
}

void LayoutPainter::paintGridLines(QPainter &painter, const LaidOutBand &band, const QPoint &origin, int width) const
{
    const bool header = band.name == QLatin1String("header");
    painter.setPen(QApplication::palette().color(header ? QPalette::Mid : QPalette::Midlight));
    // Each line takes the last pixel of its cell, so an edge at 100 is drawn at x 99 and the next
    // cell starts clear of it.
    for (const int edge : layout().cellEdges())
        painter.drawLine(origin.x() + edge - 1, origin.y(), origin.x() + edge - 1, origin.y() + band.height - 1);
    // The bottom line stops at the last cell edge even when the row is wider: with a last edge of
    // 300 and a width of 500 it ends at 299. Without cells it spans the full width.
    const int right = layout().cellEdges().isEmpty() ? width : std::min(width, layout().cellEdges().last());
    painter.drawLine(origin.x(), origin.y() + band.height - 1, origin.x() + right - 1, origin.y() + band.height - 1);
}

QString LayoutPainter::objectAt(const QString &band, const QPoint &point, long row) const
{
    const LaidOutBand *b = layout().band(band);
    if (!b)
        return QString();
    // Hidden objects are passed over, so a visible one beneath them can still be found.
    for (auto it = b->objects.crbegin(); it != b->objects.crend(); ++it) {
        if (it->rect.contains(point) && isVisible(*it, row))
            return it->name;
    }
    return QString();
}

} // namespace rt
