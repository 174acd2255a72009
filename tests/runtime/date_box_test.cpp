// The date box: dates in and out through the "dd/mm/yyyy" mask, typed or picked in its calendar.
#include "runtime/window/date_box.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "runtime/window/virtual_keys.h"
#include "runtime/window/window.h"
#include "support/window_driver.h"

using namespace Qt::StringLiterals;
using intl::test::WindowDriver;

namespace {

// Each test gets a shown 400x200 window holding one date box, and a driver that sends it input by
// object name. Tests may change the default locale freely, since the fixture puts it back.
class DateBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 200);
        box = new rt::DateBox(&window);
        box->setObjectName(u"em_fecha"_s);
        box->setGeometry(10, 10, 200, 30);
        window.show();
        // A fatal failure here skips the test body, so no keys or clicks go to a window that never
        // appeared; TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override { QLocale::setDefault(m_locale); }

    rt::Window window;
    rt::DateBox *box = nullptr;
    WindowDriver driver{&window};

private:
    // A default-constructed QLocale copies the default locale of that moment. The fixture is built
    // before SetUp and the test body run, so this holds the locale from before any change.
    QLocale m_locale;
};

TEST_F(DateBoxTest, ShowsAndReadsDatesByTheMaskWhateverTheLocale)
{
    // The box already exists when the locale changes, so the mask has to hold for a live box too.
    // The list mixes orders: US dates put the month first, Japanese ones the year.
    const QLocale locales[] = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Japanese, QLocale::Japan),
                               QLocale(QLocale::Spanish, QLocale::Paraguay)};
    const struct
    {
        QDate date;
        const char *shown;
    } cases[] = {
        {QDate(2001, 3, 5), "05/03/2001"},   // day first, never the month
        {QDate(2026, 12, 31), "31/12/2026"},
        {QDate(1999, 1, 1), "01/01/1999"},
    };
    for (const QLocale &locale : locales) {
        QLocale::setDefault(locale);
        for (const auto &c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " " + c.shown);
            box->setDate(c.date);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
            EXPECT_EQ(box->date(), c.date);
            EXPECT_EQ(box->value().toDate(), c.date);
            EXPECT_EQ(box->value().type(), rt::ValueType::Date);
        }
    }
}

TEST_F(DateBoxTest, TypedTextIsADateOnlyWhenItIsOne)
{
    const struct
    {
        const char *typed;
        const char *shown;
        QDate date;   // invalid: no date
    } cases[] = {
        {"05/03/2001", "05/03/2001", QDate(2001, 3, 5)},
        {"05032001", "05/03/2001", QDate(2001, 3, 5)},    // the slashes are the mask's
        {"29/02/2024", "29/02/2024", QDate(2024, 2, 29)},
        {"31/02/2001", "31/02/2001", QDate()},            // no such day
        {"29/02/2023", "29/02/2023", QDate()},
        {"00/00/0000", "00/00/0000", QDate()},
        {"12/13/2001", "12/13/2001", QDate()},            // no month 13
        {"05/03/", "05/03/", QDate()},                    // not finished
        {"ab/cd/efgh", "//", QDate()},                    // letters do not go in
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // One box serves all the rows, and each expected text holds only its own row's input, so
        // typing has to replace what the row before left.
        driver.type(u"em_fecha"_s, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
        if (c.date.isValid()) {
            EXPECT_EQ(box->date(), c.date);
        } else {
            // A refused date leaves the typed text on show: 31/02/2001 stays readable while date()
            // is empty and value() is a null that still carries the Date type.
            EXPECT_FALSE(box->date().has_value());
            EXPECT_TRUE(box->value().isNull());
            EXPECT_EQ(box->value().type(), rt::ValueType::Date);
        }
    }
    box->setDate(QDate());
    EXPECT_FALSE(box->date().has_value());
}

TEST_F(DateBoxTest, CalendarOpensOnTheDateAndPicksAnother)
{
    box->setDate(QDate(2001, 3, 5));
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
    } openers[] = {{rt::vk::F4, Qt::NoModifier}, {rt::vk::Down, Qt::AltModifier}};
    // The date carries over between passes: F4 opens on 05/03 and moves to 06/03, then Alt+Down
    // opens on 06/03 and moves to 07/03, which is what the last check reads.
    for (const auto &opener : openers) {
        SCOPED_TRACE(opener.key);
        driver.pressIn(u"em_fecha"_s, opener.key, opener.modifiers);
        QCalendarWidget *calendar = box->calendar();
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selectedDate(), box->date());
        // one day on, picked with Enter
        QWidget *days = QApplication::focusWidget();
        ASSERT_NE(days, nullptr);
        QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Return);
        EXPECT_EQ(box->calendar(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
    EXPECT_EQ(box->text(), u"07/03/2001"_s);
}

TEST_F(DateBoxTest, EscapeClosesTheCalendarLeavingTheDate)
{
    box->setDate(QDate(2001, 3, 5));
    driver.pressIn(u"em_fecha"_s, rt::vk::F4);
    ASSERT_NE(box->calendar(), nullptr);
    // Right moves the calendar's selection to another day, so Escape has something to discard;
    // without it the last check would pass even if Escape committed the selection.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(box->calendar(), nullptr);
    EXPECT_EQ(box->date(), QDate(2001, 3, 5));
}

TEST_F(DateBoxTest, TheDropButtonOpensTheCalendarUnlessTheBoxIsReadOnly)
{
    box->setDate(QDate(2001, 3, 5));
    auto *drop = box->findChild<QToolButton *>(u"calendario"_s);
    ASSERT_NE(drop, nullptr);
    // at the box's right end, inside its frame
    EXPECT_GE(drop->geometry().left(), box->width() - 20);
    // QRect::right() is left + width - 1, so in the 200-pixel box the button must lie between
    // columns 180 and 199.
    EXPECT_LE(drop->geometry().right(), box->width() - 1);
    box->setReadOnly(true);
    QTest::mouseClick(drop, Qt::LeftButton);
    EXPECT_EQ(box->calendar(), nullptr);
    box->setReadOnly(false);
    QTest::mouseClick(drop, Qt::LeftButton);
    ASSERT_NE(box->calendar(), nullptr);
    EXPECT_EQ(box->calendar()->selectedDate(), QDate(2001, 3, 5));
}

TEST_F(DateBoxTest, AnEmptyBoxOpensTheCalendarOnToday)
{
    // An invalid QDate empties the box, leaving the calendar no date to start from.
    box->setDate(QDate());
    box->showCalendar();
    ASSERT_NE(box->calendar(), nullptr);
    EXPECT_EQ(box->calendar()->selectedDate(), QDate::currentDate());
}

} // namespace
