#pragma once

#include <memory>

#include <QAbstractScrollArea>
#include <QPageLayout>
#include <QPointer>

namespace rt {
class DataStore;
class HorizontalSplit;
}

namespace rt::print {

class PrintedPages;
class PreviewRuler;

// The print preview of a data store: its layout laid out on the pages it prints on, shown one
// under another at the zoom of datagrid.print.preview.zoom, with rulers when
// datagrid.print.preview.rulers is "yes". The grid shows it in its own place while
// datagrid.print.preview is "yes". Only the pages in view are painted.
class PrintPreview : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit PrintPreview(DataStore &store, QWidget *parent = nullptr);
    ~PrintPreview() override;

    int pageCount() const;
    // The page in view, from 1.
    int currentPage() const;
    int zoom() const;
    bool rulersShown() const;

    // Page moves; each answers the page then in view (from 1). A move past the first or the
    // last page stays there.
    int scrollToRow(long row);
    int scrollNextPage();
    int scrollPriorPage();
    int scrollToPage(int page);

    // Shows the grip beside the horizontal scroll bar that splits the preview into two panes
    // scrolling on their own, as the grid's HSplitScroll does.
    void setHSplitScroll(bool on);
    // The left pane's width in pixels; 0 joins the panes.
    void setHorizontalSplit(int width);
    int horizontalSplit() const;
    // Viewport x of the left edge of the paper in the pane holding `viewportX`.
    int paperLeft(int viewportX) const;

public slots:
    // Lays the pages out again if the rows or the print settings changed, and repaints.
    void refresh();

signals:
    void pageChanged(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ensurePages() const;
    void layOut();
    QSize zoomedPaper() const;
    int pitch() const;
    QPoint paperOrigin(int index, int viewportX = -1) const;   // top-left of page `index` in the pane of viewportX
    void paintPages(QPainter &painter, const QRect &pane);
    void updateRulers();
    void setCurrent(int index);

    QPointer<DataStore> m_store;
    mutable std::unique_ptr<PrintedPages> m_pages;
    mutable quint64 m_contentVersion = 0;
    mutable quint64 m_propertiesVersion = 0;
    mutable QPageLayout m_page;
    mutable int m_zoom = 100;
    mutable bool m_rulers = false;
    int m_current = 0;          // 0-based
    bool m_placing = false;     // scrolling to a page: the page in view is set, not guessed
    PreviewRuler *m_horizontalRuler = nullptr;
    PreviewRuler *m_verticalRuler = nullptr;
    HorizontalSplit *m_split = nullptr;
};

} // namespace rt::print
