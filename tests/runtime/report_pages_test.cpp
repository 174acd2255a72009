#include "runtime/print/report_pages.h"

#include <gtest/gtest.h>

#include "runtime/datagrid/layout_painter.h"
#include "runtime/datastore/datastore.h"
#include "support/qt_printers.h"

using namespace Qt::StringLiterals;

namespace {

// Waybills grouped by customer: a group header and trailer (with the group's count) per
// customer, page header and footer, a summary. Band heights in pixels: 10 for each band but the
// detail, which is 5 (layout units: 40 and 20).
void registerGrouped(const QString &name, bool newPagePerGroup)
{
    rt::DataObjectBuilder b(name, rt::Presentation::Report);
    b.band(u"header"_s, 40).band(u"header.1"_s, 40).band(u"detail"_s, 20).band(u"trailer.1"_s, 40)
        .band(u"summary"_s, 40).band(u"footer"_s, 40);
    b.group({u"cliente"_s}, newPagePerGroup);
    b.column(u"cliente"_s, u"char(10)"_s).band(u"header.1"_s).at(0, 0, 400, 40);
    b.column(u"guia"_s, u"long"_s).at(0, 0, 400, 20);
    b.compute(u"cuenta"_s, u"count(guia for group 1)"_s).band(u"trailer.1"_s).at(0, 0, 400, 40);
    rt::registerDataObject(b.build());
}

// Rows of customers A (3 rows), B (2 rows), C (1 row).
void fill(rt::DataStore &store, const QString &name)
{
    ASSERT_EQ(store.setDataObject(name), 1);
    const char *customers[] = {"A", "A", "A", "B", "B", "C"};
    for (int i = 0; i < 6; ++i) {
        const long row = store.InsertRow(0);
        store.SetItem(row, u"cliente"_s, rt::Value(customers[i]));
        store.SetItem(row, u"guia"_s, long(i + 1));
    }
}

// A page as "band:row" items, page header and footer left out.
QStringList bodyOf(const rt::print::ReportPage &page)
{
    QStringList items;
    for (const auto &b : page.bands) {
        if (b.band != "header"_L1 && b.band != "footer"_L1)
            items.append(b.band + u":"_s + QString::number(b.row));
    }
    return items;
}

TEST(ReportPages, PlacesGroupHeadersAndTrailersAroundEachGroup)
{
    registerGrouped(u"r_prueba_grupos"_s, false);
    rt::DataStore store;
    fill(store, u"r_prueba_grupos"_s);
    const rt::LayoutPainter painter(store);
    const auto pages = rt::print::paginate(store, painter, 1000);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(bodyOf(pages[0]), (QStringList{
        u"header.1:1"_s, u"detail:1"_s, u"detail:2"_s, u"detail:3"_s, u"trailer.1:3"_s,
        u"header.1:4"_s, u"detail:4"_s, u"detail:5"_s, u"trailer.1:5"_s,
        u"header.1:6"_s, u"detail:6"_s, u"trailer.1:6"_s, u"summary:6"_s}));
    EXPECT_EQ(store.cellText(5, u"cuenta"_s), u"2"_s);   // the trailer of B counts B's rows
}

TEST(ReportPages, BreaksPagesBeforeABandThatDoesNotFit)
{
    registerGrouped(u"r_prueba_grupos"_s, false);
    rt::DataStore store;
    fill(store, u"r_prueba_grupos"_s);
    const rt::LayoutPainter painter(store);
    // 10 header + 10 footer leave 30 pixels: a group header and four rows, or three rows and a trailer
    const auto pages = rt::print::paginate(store, painter, 50);
    ASSERT_GE(pages.size(), 2u);
    long previousLast = 0;
    for (const auto &page : pages) {
        int bottom = 0;
        for (const auto &b : page.bands) {
            if (b.band != "footer"_L1)
                bottom = std::max(bottom, b.top + b.height);
        }
        EXPECT_LE(bottom, 40);   // nothing runs into the footer
        ASSERT_EQ(page.bands.front().band, u"header"_s);
        // a page of trailers or summary alone shows the previous page's last row
        EXPECT_EQ(page.bands.front().row, page.holdsRows() ? page.firstRow : previousLast);
        EXPECT_EQ(page.bands.back().band, u"footer"_s);
        previousLast = page.holdsRows() ? page.lastRow : previousLast;
    }
    EXPECT_EQ(pages.front().firstRow, 1);
    EXPECT_EQ(pages.back().bands[pages.back().bands.size() - 2].band, u"summary"_s);
    // every row is on exactly one page, in order
    long next = 1;
    for (const auto &page : pages) {
        if (!page.holdsRows())
            continue;
        EXPECT_EQ(page.firstRow, next);
        next = page.lastRow + 1;
    }
    EXPECT_EQ(next, 7);
}

TEST(ReportPages, StartsEachGroupOnANewPageWhenTheGroupAsks)
{
    registerGrouped(u"r_prueba_grupos_pagina"_s, true);
    rt::DataStore store;
    fill(store, u"r_prueba_grupos_pagina"_s);
    const rt::LayoutPainter painter(store);
    const auto pages = rt::print::paginate(store, painter, 1000);
    ASSERT_EQ(pages.size(), 3u);
    const long firstRows[] = {1, 4, 6};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(pages[i].firstRow, firstRows[i]) << i;
    EXPECT_EQ(rt::print::pageOfRow(pages, 5), 1);
}

TEST(ReportPages, AnEmptyReportHasOnePageWithItsHeaderFooterAndSummary)
{
    registerGrouped(u"r_prueba_grupos"_s, false);
    rt::DataStore store;
    ASSERT_EQ(store.setDataObject(u"r_prueba_grupos"_s), 1);
    const rt::LayoutPainter painter(store);
    const auto pages = rt::print::paginate(store, painter, 1000);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_FALSE(pages[0].holdsRows());
    EXPECT_EQ(bodyOf(pages[0]), QStringList{u"summary:0"_s});
}

} // namespace
