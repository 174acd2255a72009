/*
 * Draws a centimetre scale along one edge of the preview. The owner calls setScale with the
 * paper's position and the zoom, and the next paint derives all ticks from these two values.
 */
#include "runtime/print/preview_ruler.h"

#include <cmath>

#include <QPainter>

namespace rt::print {

PreviewRuler::PreviewRuler(Qt::Orientation orientation, QWidget *parent) : QWidget(parent), m_orientation(orientation)
{
    if (orientation == Qt::Horizontal)
        setFixedHeight(kThickness);
    else
        setFixedWidth(kThickness);
}

void PreviewRuler::setScale(int paperStart, double pixelsPerCm)
{
    // The preview calls this on each scroll, so an unchanged scale skips the repaint.
    if (paperStart == m_paperStart && pixelsPerCm == m_pixelsPerCm)
        return;
    m_paperStart = paperStart;
    m_pixelsPerCm = pixelsPerCm;
    update();
}

void PreviewRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().color(QPalette::WindowText));
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int length = horizontal ? width() : height();
    const double mm = m_pixelsPerCm / 10;
    // ticks every millimetre when they stand far enough apart, else every half centimetre
    const int stepMm = mm >= 3 ? 1 : 5;
    // Starts at the last step at or before pixel 0. With the paper at 40 and 3.78 pixels per
    // millimetre that is -11, left of the paper's edge.
    const int firstMm = int(std::floor(-m_paperStart / mm / stepMm)) * stepMm;
    for (int t = firstMm;; t += stepMm) {
        const int at = m_paperStart + int(std::lround(t * mm));
        // The only way out of the loop, so the scale must be positive.
        if (at > length)
            break;
        // 10, 6 and 4 pixels for centimetres, halves and millimetres.
        const int tick = t % 10 == 0 ? kThickness / 2 : t % 5 == 0 ? kThickness / 3 : kThickness / 5;
        if (horizontal)
            p.drawLine(at, kThickness - tick, at, kThickness);
        else
            p.drawLine(kThickness - tick, at, kThickness, at);
        if (t % 10 == 0 && t >= 0) {
            const QString label = QString::number(t / 10);
            if (horizontal)
                p.drawText(QPoint(at + 2, 10), label);
            else
                p.drawText(QPoint(2, at + 10), label);
        }
    }
    if (horizontal)
        p.drawLine(0, kThickness - 1, width(), kThickness - 1);
    else
        p.drawLine(kThickness - 1, 0, kThickness - 1, height());
}

} // namespace rt::print
