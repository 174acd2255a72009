#pragma once

#include <QObject>

class QAbstractScrollArea;
class QScrollBar;

namespace rt {

class SplitHandle;

// The split horizontal scrolling of a scroll area (a grid, a print preview): a grip beside the
// horizontal scroll bar that the user drags to cut the view in two panes, the left one with a
// scroll bar of its own. The area paints the panes; this keeps the grip, the left bar and the
// split's width.
class HorizontalSplit : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDivider = 3;   // pixels of the bar between the panes

    // Puts the left bar and the grip into the area's scroll bar row, hidden.
    explicit HorizontalSplit(QAbstractScrollArea &area);

    // Shows the grip (HSplitScroll); hiding it joins the panes.
    void setGripShown(bool on);
    // The left pane's width in pixels; 0 joins the panes.
    void setWidth(int width);
    int width() const { return m_width; }
    // Viewport x where the right pane (or the only one) starts.
    int rightPaneLeft() const { return m_width > 0 ? m_width + kDivider : 0; }
    // 0 for the left pane, 1 for the right one (or the only one).
    int paneOf(int viewportX) const { return m_width > 0 && viewportX < m_width ? 0 : 1; }
    // How far the left pane is scrolled.
    int leftScroll() const;
    // The width of what the panes show, for the left bar's range.
    void setContentWidth(int width);

signals:
    void widthChanged();
    void leftScrolled();

private:
    QAbstractScrollArea &m_area;
    QScrollBar *m_bar = nullptr;
    SplitHandle *m_grip = nullptr;
    int m_width = 0;
};

} // namespace rt
