#pragma once

#include <QWidget>

namespace rt {

// The grip beside a grid's horizontal scroll bar that the user drags to split the grid into two
// panes scrolling on their own.
class SplitHandle : public QWidget
{
    Q_OBJECT

public:
    explicit SplitHandle(QWidget *parent = nullptr);
    QSize sizeHint() const override;

signals:
    // The grip was dragged to this point of the screen.
    void dragged(const QPoint &globalPosition);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};

} // namespace rt
