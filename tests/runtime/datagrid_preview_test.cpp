#include "datagrid_fixture.h"

#include "runtime/print/print_preview.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The preview takes the grid's place while the property asks for it, follows the grid's size,
// and gives the place back when the property is set off.
TEST(DataGridPreview, FollowsThePrintPreviewProperty)
{
    intl::test::GridWindow host;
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

} // namespace
