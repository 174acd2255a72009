/*
 * Exercises the on-screen print preview of a sample report that takes two pages. The fixture fills
 * the store, builds the preview on it and waits until the window is exposed; the tests then move
 * through the pages, change settings with the store's Modify and call refresh, or reset the
 * store's rows. What is painted is judged from a grab of the viewport, by the width of the white
 * paper and the number of dark pixels.
 */
#include "runtime/print/print_preview.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "runtime/datastore/datastore.h"
#include "support/qt_printers.h"
#include "support/sample_report.h"

using namespace Qt::StringLiterals;

namespace {

class PrintPreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(intl::test::fillSampleReport(store));
        preview = std::make_unique<rt::print::PrintPreview>(store);
        preview->resize(1000, 700);
        preview->show();
        // The pixel tests need a window that is laid out and painted, and isVisible answers true
        // only when the parents are shown too.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview.get()));
    }

    QImage shot() { return preview->viewport()->grab().toImage(); }

    // Width of the first white sheet, measured along a line just inside its top edge.
    static int paperWidth(const QImage &image)
    {
        // Goes down the middle column to the first pure white pixel, then spreads left and right
        // one row lower until the white ends. Both ends count, hence the + 1: columns 100 to 893
        // give 794. An image without white gives 1, which fails the width checks.
        const int middle = image.width() / 2;
        int top = 0;
        while (top < image.height() && image.pixelColor(middle, top) != Qt::white)
            ++top;
        int left = middle;
        int right = middle;
        while (left > 0 && image.pixelColor(left - 1, top + 1) == Qt::white)
            --left;
        while (right + 1 < image.width() && image.pixelColor(right + 1, top + 1) == Qt::white)
            ++right;
        return right - left + 1;
    }

    // Declared before the preview so that it is destroyed after it: the preview is built on this
    // store and follows its changes.
    rt::DataStore store;
    std::unique_ptr<rt::print::PrintPreview> preview;
};

TEST_F(PrintPreviewTest, MovesByPageAndByRowWithinTheFirstAndLastPage)
{
    ASSERT_EQ(preview->pageCount(), 2);
    EXPECT_EQ(preview->currentPage(), 1);
    // The steps run in order on one preview, each starting from the page the step before it left.
    // Rows 47 and 48 sit on either side of the page break.
    const struct {
        const char *move;
        int page;
    } steps[] = {
        {"prior", 1},   // already on the first page: stays
        {"next", 2},
        {"next", 2},    // already on the last page: stays
        {"prior", 1},
        {"row 70", 2},
        {"row 1", 1},
        {"row 48", 2},  // the first row of page two
        {"row 47", 1},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.move);
        const QString move = QString::fromLatin1(s.move);
        int answered = 0;
        if (move == "prior"_L1)
            answered = preview->scrollPriorPage();
        else if (move == "next"_L1)
            answered = preview->scrollNextPage();
        else
            answered = preview->scrollToRow(move.mid(4).toLong());
        EXPECT_EQ(answered, s.page);
        EXPECT_EQ(preview->currentPage(), s.page);
    }
}

TEST_F(PrintPreviewTest, PageKeysMoveThroughThePages)
{
    QTest::keyClick(preview.get(), Qt::Key_PageDown);
    EXPECT_EQ(preview->currentPage(), 2);
    QTest::keyClick(preview.get(), Qt::Key_Home);
    EXPECT_EQ(preview->currentPage(), 1);
    QTest::keyClick(preview.get(), Qt::Key_End);
    EXPECT_EQ(preview->currentPage(), 2);
}

TEST_F(PrintPreviewTest, ShowsThePaperAtTheZoomOfTheStore)
{
    const int full = paperWidth(shot());
    // A4 is 210 mm wide: 210 / 25.4 * 96 is 793.7 pixels, and the margin of 2 absorbs rounding at
    // the edges.
    EXPECT_NEAR(full, 794, 2);   // A4 at 96 dpi
    // Modify answers an empty string when it accepts the change and a non-empty one when it
    // refuses.
    ASSERT_EQ(store.Modify(u"DataGrid.Print.Preview.Zoom = 60"_s), QString());
    preview->refresh();
    EXPECT_EQ(preview->zoom(), 60);
    // Measured against the width at full size: 794 * 0.6 is about 476 pixels.
    EXPECT_NEAR(paperWidth(shot()), full * 0.6, 2);
}

TEST_F(PrintPreviewTest, PaintsTheRowsOnThePaper)
{
    const QImage image = shot();
    int inked = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            // Lightness runs from 0 to 255, so below 60 is nearly black. Every second pixel of
            // every second row is sampled, about a quarter of the image.
            inked += c.lightness() < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 200);   // the text of the page header and of the rows
}

TEST_F(PrintPreviewTest, ShowsRulersWhenAsked)
{
    // The ruler exists from the start and is only hidden, so it can be found by its object name
    // before it is asked for.
    auto *ruler = preview->findChild<QWidget *>(u"ruler_horizontal"_s);
    ASSERT_NE(ruler, nullptr);
    EXPECT_FALSE(ruler->isVisible());
    const int viewportWidth = preview->viewport()->width();
    ASSERT_EQ(store.Modify(u"DataGrid.Print.Preview.Rulers = Yes"_s), QString());
    preview->refresh();
    EXPECT_TRUE(preview->rulersShown());
    EXPECT_TRUE(ruler->isVisible());
    EXPECT_LT(preview->viewport()->width(), viewportWidth);   // the rulers take their room
}

TEST_F(PrintPreviewTest, FollowsARetrieveOrResetOfItsRows)
{
    // Starts from page two so that the reset has to bring the current page back to 1. No refresh
    // is called: the preview must notice the change by itself.
    preview->scrollNextPage();
    store.Reset();
    EXPECT_EQ(preview->pageCount(), 1);   // an empty report still has its page
    EXPECT_EQ(preview->currentPage(), 1);
}

} // namespace
