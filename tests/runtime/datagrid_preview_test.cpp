// The grid in print-preview mode: the pages in the grid's place, moved by the grid's calls.
#include "datagrid_fixture.h"

#include "runtime/print/print_preview.h"
#include "support/sample_report.h"
#include "support/text_recorder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using intl::test::GridWindow;

TEST(DataGridPreview, PreviewTakesTheGridsPlaceAndFollowsItsPageMoves)
{
    GridWindow w;
    ASSERT_TRUE(intl::test::fillSampleReport(w.grid()->store()));
    EXPECT_EQ(w.grid()->preview(), nullptr);
    ASSERT_EQ(w.grid()->Modify(u"datagrid.print.preview=yes"_s), QString());
    rt::print::PrintPreview *preview = w.grid()->preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->geometry(), w.grid()->rect());
    ASSERT_EQ(preview->pageCount(), 2);
    EXPECT_EQ(preview->currentPage(), 1);

    EXPECT_EQ(w.grid()->ScrollNextPage(), 2);
    EXPECT_EQ(w.grid()->ScrollNextPage(), 2);   // the last page stays
    EXPECT_EQ(w.grid()->ScrollPriorPage(), 1);
    EXPECT_EQ(w.grid()->ScrollToRow(intl::test::kSampleReportRows), 1);
    EXPECT_EQ(preview->currentPage(), 2);
    EXPECT_EQ(w.grid()->GetRow(), intl::test::kSampleReportRows);

    w.grid()->Modify(u"datagrid.print.preview.zoom=150"_s);
    EXPECT_EQ(preview->zoom(), 150);
    w.grid()->resize(600, 250);
    EXPECT_EQ(preview->geometry(), w.grid()->rect());

    w.grid()->Modify(u"datagrid.print.preview=no"_s);
    EXPECT_EQ(w.grid()->preview(), nullptr);
    intl::test::TextRecorder recorder(w.grid()->viewport()->size());
    w.grid()->ScrollToRow(1);
    w.grid()->viewport()->render(&recorder);
    EXPECT_TRUE(recorder.contains(u"G-1"_s));
}

// The preview takes the grid's place while the property asks for it, follows the grid's size,
// and gives the place back when the property is set off.
TEST(DataGridPreview, FollowsThePrintPreviewProperty)
{
    GridWindow host;
    rt::DataGrid *grid = host.grid();
    intl::test::addRows(*grid, 3);
    EXPECT_EQ(grid->findChild<rt::print::PrintPreview *>(), nullptr);

    ASSERT_EQ(grid->Modify(u"DataGrid.Print.Preview=Yes"_s), QString());
    auto *preview = grid->findChild<rt::print::PrintPreview *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->geometry(), grid->rect());
    EXPECT_EQ(preview->pageCount(), 1);

    grid->resize(grid->width() - 100, grid->height() - 50);
    EXPECT_EQ(preview->geometry(), grid->rect());

    ASSERT_EQ(grid->Modify(u"DataGrid.Print.Preview=No"_s), QString());
    intl::test::WindowDriver::settle();
    EXPECT_EQ(grid->findChild<rt::print::PrintPreview *>(), nullptr);
}
