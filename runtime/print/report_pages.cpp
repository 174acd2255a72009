/*
 * Breaks rows into pages by stacking bands downwards and starting a new page when the next band
 * would run into the footer. paginate() builds a Paginator for a single run: its constructor
 * measures header and footer and finds the group columns, then run() walks the rows once and
 * places the bands. Group breaks come from comparing each row with the one before it, so the rows
 * must already be sorted by group. The page header and footer are added when a page is finished.
 */
#include "runtime/print/report_pages.h"

#include <algorithm>

#include <QHash>

#include "runtime/datagrid/layout_painter.h"
#include "runtime/datastore/datastore.h"

namespace rt::print {

namespace {

class Paginator
{
public:
    Paginator(const DataStore &store, const LayoutPainter &painter, int pageHeight)
        : m_store(store), m_painter(painter), m_object(store.declaration()), m_pageHeight(pageHeight)
    {
        m_header = bandHeight(QStringLiteral("header"));
        m_footer = bandHeight(QStringLiteral("footer"));
        // Bands go between m_header and m_bottom: with a page of 1000, a header of 80 and a footer
        // of 50, from 80 to 950. The body keeps at least one pixel even when header and footer
        // fill the page.
        m_bottom = std::max(m_header + 1, m_pageHeight - m_footer);
        for (const GroupDef &g : m_object.groups) {
            QVector<int> columns;
            for (const QString &by : g.by) {
                if (const int c = m_store.columnNumber(by); c > 0)
                    columns.append(c);
            }
            // A name that matches no column is left out, but its level is still added, so that
            // level numbers keep matching m_object.groups.
            m_groupColumns.append(columns);
        }
    }

    std::vector<ReportPage> run()
    {
        startPage();
        const long rows = m_store.RowCount();
        const int levels = int(m_groupColumns.size());
        for (long row = 1; row <= rows; ++row) {
            // The first row opens every level. With two levels, an unchanged group gives 3, which
            // skips both the trailers and the headers below.
            const int changed = row == 1 ? 1 : firstChangedLevel(row - 1, row);
            if (row > 1 && changed <= levels) {
                // Trailers close from the innermost level outwards with the values of the row
                // before. If level 1 of two changes, the order is trailer.2, trailer.1, header.1,
                // header.2.
                for (int level = levels; level >= changed; --level)
                    place(trailer(level), row - 1);
                if (anyNewPage(changed))
                    newPage();
            }
            for (int level = changed; level <= levels; ++level)
                place(groupHeader(level), row);
            place(QStringLiteral("detail"), row, true);
        }
        // Without rows no group was opened, so there is no trailer to place; the summary is still
        // placed, for row 0.
        for (int level = levels; level >= 1 && rows > 0; --level)
            place(trailer(level), rows);
        place(QStringLiteral("summary"), rows);
        finishPage();
        return std::move(m_pages);
    }

private:
    static QString groupHeader(int level) { return QStringLiteral("header.%1").arg(level); }
    static QString trailer(int level) { return QStringLiteral("trailer.%1").arg(level); }

    // Asked once per band and row: looked up in the layout once per band.
    int bandHeight(const QString &name)
    {
        auto it = m_heights.constFind(name);
        if (it == m_heights.constEnd())
            it = m_heights.insert(name, std::max(0, m_painter.bandHeight(name)));
        return *it;
    }

    // The outermost group level whose values differ between two rows; past the last level
    // when they are in the same group at every level.
    int firstChangedLevel(long before, long row) const
    {
        for (int level = 1; level <= m_groupColumns.size(); ++level) {
            for (const int c : m_groupColumns[level - 1]) {
                if (m_store.GetItem(before, c) != m_store.GetItem(row, c))
                    return level;
            }
        }
        return int(m_groupColumns.size()) + 1;
    }

    // A change at one level also restarts the levels inside it, so their new-page flags count as
    // well.
    bool anyNewPage(int fromLevel) const
    {
        for (int level = fromLevel; level <= m_object.groups.size(); ++level) {
            if (m_object.groups[level - 1].newPage)
                return true;
        }
        return false;
    }

    void place(const QString &band, long row, bool isDetail = false)
    {
        int height = bandHeight(band);
        if (isDetail)
            height = std::max(height, 1);   // every row takes room, so pages always end
        else if (height == 0)
            return;
        // a band taller than a whole page still goes on a page of its own
        if (m_y + height > m_bottom && m_y > m_header)
            newPage();
        // With a body from 80 to 950, a band of 20 at y 940 would end at 960, so it has been moved
        // to y 80 of the next page by now.
        m_current.bands.push_back({band, row, m_y, height});
        m_y += height;
        // Only detail bands count as rows of the page. A trailer or summary pushed onto a fresh
        // page can leave it without rows.
        if (isDetail) {
            if (!m_current.holdsRows())
                m_current.firstRow = row;
            m_current.lastRow = row;
        }
    }

    void startPage()
    {
        m_current = ReportPage();
        m_y = m_header;
    }

    void finishPage()
    {
        // the page header shows the page's first row; a page without rows shows the last one
        const long shown = m_current.holdsRows() ? m_current.firstRow : m_lastShownRow;
        if (m_current.holdsRows())
            m_lastShownRow = m_current.lastRow;
        // The header waits until now because its row is known only once the details are placed. It
        // goes in front to be painted first.
        if (m_header > 0)
            m_current.bands.insert(m_current.bands.begin(), {QStringLiteral("header"), shown, 0, m_header});
        if (m_footer > 0)
            m_current.bands.push_back({QStringLiteral("footer"), shown, m_pageHeight - m_footer, m_footer});
        m_pages.push_back(std::move(m_current));
    }

    void newPage()
    {
        finishPage();
        startPage();
    }

    const DataStore &m_store;
    const LayoutPainter &m_painter;
    const DataObject &m_object;
    const int m_pageHeight;
    int m_header = 0;
    int m_footer = 0;
    int m_bottom = 0;
    QVector<QVector<int>> m_groupColumns;
    QHash<QString, int> m_heights;
    std::vector<ReportPage> m_pages;
    ReportPage m_current;
    int m_y = 0;
    // Stays 0 until a page with rows is finished, so the header of an empty store is placed for
    // row 0.
    long m_lastShownRow = 0;
};

} // namespace

std::vector<ReportPage> paginate(const DataStore &store, const LayoutPainter &painter, int pageHeight)
{
    return Paginator(store, painter, pageHeight).run();
}

// Last rows rise from page to page, so the first page that ends at or after the row holds it. With
// pages holding 1 to 40, none, and 41 to 60, row 41 gives index 2. An empty list gives 0.
int pageOfRow(const std::vector<ReportPage> &pages, long row)
{
    const auto it = std::find_if(pages.begin(), pages.end(), [row](const ReportPage &p) {
        return p.holdsRows() && row <= p.lastRow;
    });
    return it == pages.end() ? std::max(0, int(pages.size()) - 1) : int(it - pages.begin());
}

} // namespace rt::print
