// What makes captions fit the room the windows give them: whole-pixel fonts, the narrow check
// mark, the date box's narrow drop button — and the test helper that finds a cut caption.
#include "runtime/desktop/desktop_look.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include "runtime/window/date_box.h"
#include "runtime/window/desktop_font.h"
#include "support/cut_texts.h"

using namespace Qt::StringLiterals;

namespace {

TEST(DesktopFont, PointsBecomeTheDesktopsWholePixels)
{
    const struct
    {
        int points, pixels;
    } sizes[] = {{7, 9}, {8, 11}, {10, 13}, {12, 16}, {16, 21}};
    for (const auto &s : sizes) {
        SCOPED_TRACE(s.points);
        EXPECT_EQ(rt::pixelsForPoints(s.points), s.pixels);
        EXPECT_EQ(rt::desktopFont(u"Tahoma"_s, s.points).pixelSize(), s.pixels);
    }
    EXPECT_EQ(rt::desktopFont(u"Arial"_s, 10, QFont::Bold).weight(), QFont::Bold);
}

TEST(DesktopLook, CheckAndOptionCaptionsStartJustAfterAThirteenPixelMark)
{
    rt::installDesktopLook();
    QWidget window;
    auto *check = new QCheckBox(u"Ventanilla"_s, &window);
    auto *option = new QRadioButton(u"Vertical"_s, &window);
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(check), static_cast<QAbstractButton *>(option)}) {
        button->setGeometry(0, 0, 120, 20);
        QStyleOptionButton opt;
        opt.initFrom(button);
        const bool isCheck = button == check;
        const QRect mark = button->style()->subElementRect(
            isCheck ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opt, button);
        const QRect caption = button->style()->subElementRect(
            isCheck ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, button);
        EXPECT_EQ(mark.width(), 13) << isCheck;
        // the toolkit's own look puts it 20 pixels or more from the mark's left edge
        EXPECT_LE(caption.left() - mark.left(), 13 + 4) << isCheck;
    }
}

// The helper the window tests lean on: it must see a caption cut, and only then.
TEST(CutTexts, FindsCaptionsLabelsAndEditsThatNeedMoreRoom)
{
    rt::installDesktopLook();
    QWidget window;
    window.resize(600, 200);
    auto *check = new QCheckBox(u"Todos los clientes"_s, &window);
    check->setObjectName(u"cbx"_s);
    auto *label = new QLabel(u"Empresa/Nombre:"_s, &window);
    label->setObjectName(u"st"_s);
    auto *box = new rt::DateBox(&window);
    box->setObjectName(u"em"_s);
    box->setDate(QDate(2001, 3, 31));
    // free text longer than its box scrolls, as it should: not reported
    auto *note = new QLineEdit(u"Zona 1 - Mercosur, Bolivia y Chile"_s, &window);
    note->setObjectName(u"sle"_s);
    for (QWidget *w : {static_cast<QWidget *>(check), static_cast<QWidget *>(label), static_cast<QWidget *>(box)})
        w->setFont(rt::desktopFont(u"Tahoma"_s, 10));
    window.show();

    const auto place = [&](int width) {
        check->setGeometry(0, 0, width, 22);
        label->setGeometry(0, 40, width, 22);
        box->setGeometry(0, 80, width, 22);
        note->setGeometry(0, 120, width, 22);
    };
    place(40);
    const QStringList cut = intl::test::cutTexts(&window);
    ASSERT_EQ(cut.size(), 3) << cut.join(u"; "_s).toStdString();
    EXPECT_TRUE(cut[0].startsWith(u"cbx: Todos los clientes ("_s));
    place(300);
    EXPECT_TRUE(intl::test::cutTexts(&window).isEmpty()) << intl::test::cutTexts(&window).join(u"; "_s).toStdString();
    // a hidden control is not seen, cut or not
    place(40);
    check->hide();
    label->hide();
    box->hide();
    EXPECT_TRUE(intl::test::cutTexts(&window).isEmpty());
}

} // namespace
