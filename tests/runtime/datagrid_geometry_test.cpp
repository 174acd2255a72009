// Where a grid's bands lie: arithmetic on the row height, whatever the number of rows.
#include "runtime/datagrid/grid_geometry.h"

#include <gtest/gtest.h>

using rt::GridGeometry;

namespace {

// header 20, rows 10, summary 15, footer 12, a viewport 100 high: 68 pixels of rows in view
GridGeometry geometry(long rows, int scroll)
{
    return GridGeometry(GridGeometry::Bands{20, 10, 15, 12}, rows, 100, scroll);
}

} // namespace

TEST(GridGeometry, FindsTheBandAndRowUnderAPoint)
{
    const struct
    {
        long rows;
        int scroll;
        int y;
        const char *band;
        long row;
        int yInBand;
    } cases[] = {
        {1000000, 0, 5, "header", 0, 5},
        {1000000, 0, 20, "detail", 1, 0},
        {1000000, 0, 45, "detail", 3, 5},
        {1000000, 9999995, 20, "detail", 1000000, 5},   // scrolled to the end: the last row
        {1000000, 0, 95, "footer", 0, 7},
        {3, 0, 52, "summary", 0, 2},                      // below the rows: the summary
        {3, 0, 70, "", 0, 70},                            // below everything: empty space
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.y);
        const GridGeometry::Hit hit = geometry(c.rows, c.scroll).hitTest(QPoint(7, c.y));
        EXPECT_EQ(hit.band, QString::fromLatin1(c.band));
        EXPECT_EQ(hit.row, c.row);
        EXPECT_EQ(hit.inBand, QPoint(7, c.yInBand));
    }
}

TEST(GridGeometry, ScrollsAsLittleAsNeededToShowARow)
{
    const GridGeometry top = geometry(1000000, 0);
    EXPECT_EQ(top.firstVisibleRow(), 1);
    EXPECT_EQ(top.lastVisibleRow(), 7);                 // 68 pixels: six rows whole, the seventh in part
    EXPECT_EQ(top.rowsPerPage(), 6);
    EXPECT_EQ(top.scrollToShow(3), 0);                  // already in view
    EXPECT_EQ(top.scrollToShow(10), 32);                // its bottom at the area's bottom
    EXPECT_EQ(top.maxScroll(), 1000000 * 10 + 15 - 68);
    const GridGeometry middle = geometry(1000000, 5000000);
    EXPECT_EQ(middle.firstVisibleRow(), 500001);
    EXPECT_EQ(middle.scrollToShow(500000), 4999990);    // just above: to the top
    EXPECT_EQ(middle.rowTop(500001), 20);
    EXPECT_EQ(geometry(0, 0).firstVisibleRow(), 0);
}
