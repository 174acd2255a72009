#pragma once

#include <QWidget>

namespace rt::print {

// A ruler along the top or the left edge of the print preview, in centimetres from the paper's
// edge, following the preview's zoom and scrolling.
class PreviewRuler : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kThickness = 20;   // pixels

    explicit PreviewRuler(Qt::Orientation orientation, QWidget *parent = nullptr);

    // `paperStart`: where the paper's edge is, in the ruler's own pixels; `pixelsPerCm`: the zoomed scale.
    void setScale(int paperStart, double pixelsPerCm);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
    int m_paperStart = 0;
    double m_pixelsPerCm = 96 / 2.54;
};

} // namespace rt::print
