/*
 * Shows a data store's printed pages as a scrolling column of paper sheets, with optional rulers
 * and a horizontal split. ensurePages rebuilds the cached pages when the store's versions change,
 * layOut fits scroll bars and rulers to them, and paintEvent draws the sheets in view. Page
 * indexes count from 0 inside, while the public page numbers count from 1. Scrolling by the user
 * and jumps by page both end in setCurrent, which moves the rulers and announces a new page.
 */
#include "runtime/print/print_preview.h"

#include <algorithm>

#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include "runtime/datagrid/horizontal_split.h"
#include "runtime/datastore/datastore.h"
#include "runtime/window/dialogs.h"
#include "runtime/print/preview_ruler.h"
#include "runtime/print/print_settings.h"
#include "runtime/print/printed_pages.h"

namespace rt::print {

namespace {

constexpr int kGap = 16;          // pixels around and between pages
constexpr int kShadow = 3;
// The unit pages are laid out in; zoom is applied afterwards, so it does not move page breaks.
constexpr int kScreenDpi = 96;

} // namespace

PrintPreview::PrintPreview(DataStore &store, QWidget *parent)
    : QAbstractScrollArea(parent), m_store(&store)
{
    setObjectName(QStringLiteral("print_preview"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    m_horizontalRuler = new PreviewRuler(Qt::Horizontal, this);
    m_verticalRuler = new PreviewRuler(Qt::Vertical, this);
    m_horizontalRuler->setObjectName(QStringLiteral("ruler_horizontal"));
    m_verticalRuler->setObjectName(QStringLiteral("ruler_vertical"));
    m_split = new HorizontalSplit(*this);
    connect(m_split, &HorizontalSplit::leftScrolled, viewport(), qOverload<>(&QWidget::update));
    connect(m_split, &HorizontalSplit::widthChanged, this, &PrintPreview::refresh);
    connect(&store, &DataStore::rowsChanged, this, &PrintPreview::refresh);
    connect(&store, &DataStore::retrieveend, this, &PrintPreview::refresh);
    // Comes last because laying out uses the split and both rulers.
    refresh();
}

PrintPreview::~PrintPreview() = default;

// Called by the getters as well as by painting, so it must stay cheap: matching versions return at
// once. Zoom and rulers are cached along with the pages and change only here.
void PrintPreview::ensurePages() const
{
    if (!m_store)
        return;
    if (m_pages && m_contentVersion == m_store->contentVersion() && m_propertiesVersion == m_store->propertiesVersion())
        return;
    const PrintSettings settings = PrintSettings::of(*m_store);
    m_page = settings.pageLayout(defaultPrinter().pageLayout());
    m_pages = std::make_unique<PrintedPages>(*m_store, m_page.paintRectPixels(kScreenDpi).size());
    bool ok = false;
    const int zoom = m_store->Describe(QStringLiteral("datagrid.print.preview.zoom")).toInt(&ok);
    // A missing, unreadable or non-positive zoom falls back to 100 percent.
    m_zoom = ok && zoom > 0 ? zoom : 100;
    m_rulers = m_store->Describe(QStringLiteral("datagrid.print.preview.rulers")).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    m_contentVersion = m_store->contentVersion();
    m_propertiesVersion = m_store->propertiesVersion();
}

int PrintPreview::pageCount() const
{
    ensurePages();
    return m_pages ? m_pages->count() : 0;
}

int PrintPreview::currentPage() const
{
    return pageCount() == 0 ? 0 : m_current + 1;
}

int PrintPreview::zoom() const
{
    ensurePages();
    return m_zoom;
}

bool PrintPreview::rulersShown() const
{
    ensurePages();
    return m_rulers;
}

void PrintPreview::refresh()
{
    ensurePages();
    layOut();
    viewport()->update();
}

QSize PrintPreview::zoomedPaper() const
{
    return m_page.fullRectPixels(kScreenDpi).size() * (m_zoom / 100.0);
}

// Distance from the top of one sheet to the next. With a zoomed sheet 500 high it is 516, so the
// sheet at index 2 starts at 16 + 2 * 516 = 1048.
int PrintPreview::pitch() const
{
    return zoomedPaper().height() + kGap;
}

void PrintPreview::layOut()
{
    const int ruler = m_rulers ? PreviewRuler::kThickness : 0;
    // Set before the viewport's size is read, because the margins shrink it.
    setViewportMargins(ruler, ruler, 0, 0);
    const QSize paper = zoomedPaper();
    const QSize content(paper.width() + 2 * kGap, pageCount() * pitch() + kGap);
    const QSize view = viewport()->size();
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(20);
    const int paneWidth = view.width() - m_split->rightPaneLeft();
    // The horizontal bar moves the right pane when the view is split, so its range is measured
    // against that pane's width.
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - paneWidth));
    horizontalScrollBar()->setPageStep(std::max(1, paneWidth));
    horizontalScrollBar()->setSingleStep(20);
    m_split->setContentWidth(content.width());
    // A refresh may leave fewer pages than before; with none the index rests at 0.
    m_current = std::clamp(m_current, 0, std::max(0, pageCount() - 1));
    m_horizontalRuler->setVisible(m_rulers);
    m_verticalRuler->setVisible(m_rulers);
    if (m_rulers) {
        const QRect frame = contentsRect();
        m_horizontalRuler->setGeometry(frame.left() + ruler, frame.top(), frame.width() - ruler, ruler);
        m_verticalRuler->setGeometry(frame.left(), frame.top() + ruler, ruler, frame.height() - ruler);
    }
    updateRulers();
}

// Left edge of the paper for the pane that viewportX falls in, since the two panes scroll apart.
// Unsplit, a sheet that fits is centred: 400 wide in a view of 1000 starts at 300.
int PrintPreview::paperLeft(int viewportX) const
{
    if (m_split->width() > 0) {
        if (m_split->paneOf(viewportX) == 0)
            return kGap - m_split->leftScroll();
        return m_split->rightPaneLeft() + kGap - horizontalScrollBar()->value();
    }
    const int paperWidth = zoomedPaper().width();
    const int viewWidth = viewport()->width();
    return paperWidth + 2 * kGap <= viewWidth ? (viewWidth - paperWidth) / 2 : kGap - horizontalScrollBar()->value();
}

QPoint PrintPreview::paperOrigin(int index, int viewportX) const
{
    // A negative viewportX stands for the last pixel of the view, and so for the right pane when
    // split.
    const int x = paperLeft(viewportX < 0 ? viewport()->width() - 1 : viewportX);
    return {x, kGap + index * pitch() - verticalScrollBar()->value()};
}

void PrintPreview::setHSplitScroll(bool on)
{
    m_split->setGripShown(on);
}

void PrintPreview::setHorizontalSplit(int width)
{
    m_split->setWidth(width);
}

int PrintPreview::horizontalSplit() const
{
    return m_split->width();
}

void PrintPreview::updateRulers()
{
    if (!m_rulers || pageCount() == 0)
        return;
    // About 37.8 pixels per centimetre at 100 percent.
    const double pixelsPerCm = kScreenDpi / 2.54 * m_zoom / 100.0;
    const QPoint origin = paperOrigin(m_current);
    m_horizontalRuler->setScale(origin.x(), pixelsPerCm);
    m_verticalRuler->setScale(origin.y(), pixelsPerCm);
}

// Rulers are moved even when the page stays the same, as its sheet may have scrolled. The signal
// goes out only on a real change.
void PrintPreview::setCurrent(int index)
{
    const int page = std::clamp(index, 0, std::max(0, pageCount() - 1));
    const bool changed = page != m_current;
    m_current = page;
    updateRulers();
    if (changed)
        emit pageChanged(m_current + 1);
}

int PrintPreview::scrollToPage(int page)
{
    if (pageCount() == 0)
        return 0;
    const int index = std::clamp(page - 1, 0, pageCount() - 1);
    // Setting the bar calls scrollContentsBy, which would pick a page by position. The bar may
    // stop short of the last sheet's top, so that guess could differ from the page asked for.
    m_placing = true;
    verticalScrollBar()->setValue(index * pitch());
    m_placing = false;
    setCurrent(index);
    viewport()->update();
    return currentPage();
}

int PrintPreview::scrollToRow(long row)
{
    ensurePages();
    // pageOfRow counts from 0 and scrollToPage from 1.
    return m_pages ? scrollToPage(m_pages->pageOfRow(row) + 1) : 0;
}

int PrintPreview::scrollNextPage()
{
    // Past the last page the clamp in scrollToPage keeps the view where it is.
    return scrollToPage(currentPage() + 1);
}

int PrintPreview::scrollPriorPage()
{
    return scrollToPage(currentPage() - 1);
}

// With a view 600 high and a pitch of 516, a scroll value of 300 gives 500 / 516, index 0, while
// 400 gives 600 / 516, index 1.
void PrintPreview::scrollContentsBy(int, int)
{
    // a scroll by the user: the page in view is the one across the upper third of the view
    if (!m_placing && pitch() > 0)
        setCurrent((verticalScrollBar()->value() + viewport()->height() / 3) / pitch());
    updateRulers();
    viewport()->update();
}

void PrintPreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layOut();
}

void PrintPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: scrollNextPage(); break;
    case Qt::Key_PageUp: scrollPriorPage(); break;
    case Qt::Key_Home: scrollToPage(1); break;
    case Qt::Key_End: scrollToPage(pageCount()); break;
    // Other keys go to the base class, which decides on the event itself, so accept() is skipped.
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

void PrintPreview::paintEvent(QPaintEvent *)
{
    // Remembered to notice a rebuild by ensurePages. The constructor connects only the store's row
    // signals, so a changed property may first be seen here, and the new sizes need a layout
    // before drawing.
    const quint64 content = m_contentVersion;
    const quint64 properties = m_propertiesVersion;
    ensurePages();
    if (content != m_contentVersion || properties != m_propertiesVersion)
        layOut();
    if (!m_pages)
        return;
    QPainter painter(viewport());
    if (m_split->width() > 0) {
        paintPages(painter, QRect(0, 0, m_split->width(), viewport()->height()));
        // paintPages leaves its pane as the clip, which would hide the divider.
        painter.setClipping(false);
        painter.fillRect(QRect(m_split->width(), 0, HorizontalSplit::kDivider, viewport()->height()),
                         palette().color(QPalette::Mid));
        const int right = m_split->rightPaneLeft();
        paintPages(painter, QRect(right, 0, viewport()->width() - right, viewport()->height()));
    } else {
        paintPages(painter, viewport()->rect());
    }
}

void PrintPreview::paintPages(QPainter &painter, const QRect &pane)
{
    const QSize paper = zoomedPaper();
    // Offset of the printable area inside the sheet, that is the left and top margins at the
    // current zoom.
    const QPoint printable = m_page.paintRectPixels(kScreenDpi).topLeft() * (m_zoom / 100.0);
    const double scale = m_zoom / 100.0;
    // Skips the sheets above the view: a scroll value of 600 and a pitch of 516 give 584 / 516, so
    // drawing starts at index 1.
    const int first = std::max(0, (verticalScrollBar()->value() - kGap) / pitch());
    for (int i = first; i < m_pages->count(); ++i) {
        // The pane's left edge selects which pane's horizontal scroll applies.
        const QPoint origin = paperOrigin(i, pane.left());
        if (origin.y() > viewport()->height())
            break;
        const QRect sheet(origin, paper);
        painter.setClipRect(pane);
        painter.fillRect(sheet.translated(kShadow, kShadow), palette().color(QPalette::Shadow));
        painter.fillRect(sheet, Qt::white);
        painter.save();
        // Keeps the page's drawing on its own sheet and inside the pane. The restore below undoes
        // clip, offset and scale before the next sheet.
        painter.setClipRect(sheet.intersected(pane));
        painter.translate(origin + printable);
        painter.scale(scale, scale);
        m_pages->paint(painter, i);
        painter.restore();
    }
}

} // namespace rt::print
