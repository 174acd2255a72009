/*
 * Opens the calculator as a response window, works its keys and buttons, and checks its display,
 * its buffer and the amount it leaves in the calling grid. Since opening it blocks until it
 * closes, a test first scripts what to do inside the window and only then opens it. The grid is
 * handed over as the window parameter, and closing the calculator writes the result into its
 * current cell. The tests also cover the cases where nothing may be written: no input, a failed
 * calculation or no grid.
 */
#include <functional>
#include <memory>
#include <vector>

#include <QTest>

#include <gtest/gtest.h>

#include "basewindows/register.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datastore/dataobject.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "support/dialog_script.h"
#include "support/window_driver.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

const QString kCalculator = QStringLiteral("w_calculador");

// A form's grid whose current cell receives the calculator's result: rows of a concept and an
// amount, the amount column current.
class CallingForm
{
public:
    CallingForm()
    {
        // Registered again by each form built, under the same name and with the same definition.
        rt::DataObjectBuilder b(QStringLiteral("t_calculo"));
        b.band(QStringLiteral("detail"), 76);
        b.column(QStringLiteral("concepto"), QStringLiteral("char(20)")).edit().tab(10).at(5, 4, 500, 68);
        b.column(QStringLiteral("importe"), QStringLiteral("decimal(2)")).edit().tab(20).at(510, 4, 400, 68);
        rt::registerDataObject(b.build());

        m_window.resize(600, 300);
        grid = new rt::DataGrid(&m_window);
        grid->setObjectName(QStringLiteral("dw_1"));
        grid->setGeometry(0, 0, 600, 300);
        grid->setDataObject(QStringLiteral("t_calculo"));
        // Each InsertRow(0) appends a row. Two are needed because one test moves the current row
        // from 1 to 2 while the calculator is open.
        grid->InsertRow(0);
        grid->InsertRow(0);
        m_window.show();
        // The calculator receives the grid and no cell position, so the current row and column set
        // here decide where the result goes.
        grid->SetRow(1);
        grid->SetColumn(QStringLiteral("importe"));
    }

    // Created with m_window as its parent, which deletes it, so the pointer is valid as long as
    // the form is.
    rt::DataGrid *grid = nullptr;

private:
    rt::Window m_window;
};

class CalculatorWindowTest : public ::testing::Test
{
protected:
    // Fixes the skin settings, which are global, so that the window does not depend on what ran
    // before.
    void SetUp() override
    {
        registerBaseWindows();
        globals::applyskin = false;
        globals::skinbackcolor = QStringLiteral("19081182");
    }
    // Closing windows leaves events to be processed; settling here keeps them from reaching the
    // next test.
    void TearDown() override
    {
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    }

    // Scripts the calculator as the next response window, driven by `drive` (which closes it).
    static void driveCalculator(DialogScript &script, const std::function<void(WindowDriver &)> &drive)
    {
        // The function object is copied into the callback because that runs later, inside
        // openCalculator(), when this function has already returned.
        script.driveResponse(kCalculator, [drive](rt::Window *window) {
            WindowDriver driver(window);
            drive(driver);
        });
    }
    // Opens it as a form does and waits until it has closed and gone.
    static void openCalculator(const rt::WindowParm &parm = {})
    {
        rt::WindowRegistry::openResponse(kCalculator, nullptr, parm);
        WindowDriver::settle();
    }

    static void clickKeys(WindowDriver &driver, const QStringList &buttons)
    {
        for (const QString &button : buttons)
            driver.click(button);
    }
};

struct KeyPress
{
    int virtualKey;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Digits and letters are given as characters because their virtual key codes equal the character
// codes. The buffer shows subtraction as ! so that it differs from the minus of a negative number:
// 5 and pad minus give 5!, while the sign change gives -5.
TEST_F(CalculatorWindowTest, MapsKeysToTheKeypad)
{
    const struct
    {
        const char *what;
        std::vector<KeyPress> keys;
        const char *buffer;
    } cases[] = {
        {"main digits", {{'1'}, {'2'}}, "12"},
        {"numeric pad digits", {{97}, {98}}, "12"},
        {"shifted digit still a digit", {{'7', Qt::ShiftModifier}}, "7"},
        {"period, pad point, comma", {{'1'}, {190}, {'2'}, {188}, {110}}, "1,2"},
        {"pad plus adds", {{'5'}, {107}}, "5+"},
        {"pad plus with modifier 4 changes the sign", {{'5'}, {107, Qt::AltModifier}}, "-5"},
        {"pad minus subtracts", {{'5'}, {109}}, "5!"},
        {"pad multiply", {{'5'}, {106}}, "5*"},
        {"pad divide", {{'5'}, {111}}, "5/"},
        {"Enter computes", {{'5'}, {107}, {'3'}, {rt::vk::Enter}}, "8"},
        {"Esc clears", {{'5'}, {rt::vk::Escape}}, ""},
        {"Backspace deletes", {{'5'}, {'6'}, {rt::vk::Back}}, "5"},
        {"main keyboard operators do nothing", {{'5'}, {187}, {189}, {191}}, "5"},
        {"letters and function keys do nothing", {{'5'}, {'A'}, {rt::vk::F4}}, "5"},
    };
    // Each case opens a new calculator, so no buffer or pending operation carries over.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DialogScript script;
        bool stillOpen = false;
        driveCalculator(script, [&](WindowDriver &driver) {
            for (const KeyPress &key : c.keys)
                driver.press(key.virtualKey, key.modifiers);
            EXPECT_EQ(driver.text(QStringLiteral("sle_1")), QString::fromUtf8(c.buffer));
            // Must be read before closeWindow() below, which would make it false in any case.
            stillOpen = driver.window()->isOpen();   // neither Esc nor Enter closes it
            driver.window()->closeWindow();
        });
        openCalculator();
        EXPECT_TRUE(stillOpen);
    }
}

TEST_F(CalculatorWindowTest, ShowsTheOperandAndTheBuffer)
{
    DialogScript script;
    driveCalculator(script, [](WindowDriver &driver) {
        // The display holds just the operand being typed, 3, while the buffer holds the whole
        // expression. After cb_equal the display shows 12 - 3 = 9.
        clickKeys(driver, {QStringLiteral("cb_1"), QStringLiteral("cb_2"), QStringLiteral("cb_minus"),
                           QStringLiteral("cb_3")});
        EXPECT_EQ(driver.text(QStringLiteral("st_display")), QStringLiteral("3"));
        EXPECT_EQ(driver.text(QStringLiteral("sle_1")), QStringLiteral("12!3"));
        driver.click(QStringLiteral("cb_equal"));
        EXPECT_EQ(driver.text(QStringLiteral("st_display")), QStringLiteral("9"));
        EXPECT_TRUE(driver.window()->isOpen());   // "=" computes but neither writes nor closes
        driver.window()->closeWindow();
    });
    openCalculator();
}

TEST_F(CalculatorWindowTest, WritesWhatItShowsIntoTheCurrentCellOnClose)
{
    const struct
    {
        const char *what;
        QStringList buttons;
        const char *written;   // plain decimal; null when the cell must stay empty
    } cases[] = {
        {"pending operation completed", {QStringLiteral("cb_3"), QStringLiteral("cb_add"), QStringLiteral("cb_4")}, "7"},
        {"decimals exactly as shown",
         {QStringLiteral("cb_1"), QStringLiteral("cb_2"), QStringLiteral("cb_dot"), QStringLiteral("cb_5")}, "12.5"},
        {"a third", {QStringLiteral("cb_1"), QStringLiteral("cb_divide"), QStringLiteral("cb_3")}, "0.333333333333333"},
        {"nothing typed", {}, nullptr},
        {"cleared", {QStringLiteral("cb_5"), QStringLiteral("cb_ce")}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CallingForm form;
        DialogScript script;
        driveCalculator(script, [&](WindowDriver &driver) {
            clickKeys(driver, c.buttons);
            driver.window()->closeWindow();
        });
        openCalculator(rt::WindowParm::fromObject(form.grid));
        const rt::Value cell = form.grid->GetItemDecimal(1, QStringLiteral("importe"));
        // An empty cell is not the same as zero: with nothing typed, or after clearing, the cell
        // must stay null.
        if (c.written) {
            EXPECT_EQ(rt::decimalToPlainString(cell.toDecimal()), QString::fromUtf8(c.written));
        } else {
            EXPECT_TRUE(cell.isNull()) << cell.toString().toStdString();
        }
    }
}

TEST_F(CalculatorWindowTest, WritesNothingAfterAFailedCalculation)
{
    const QString divisionByZero = QStringLiteral("No se admite la división por 0");
    {
        SCOPED_TRACE("closed by the failure: 5 / 0 +");
        CallingForm form;
        DialogScript script;
        bool closedItself = false;
        driveCalculator(script, [&](WindowDriver &driver) {
            // Pressing cb_add after 5 / 0 first computes the pending division. That fails, so the
            // calculator shows two boxes and closes by itself.
            clickKeys(driver, {QStringLiteral("cb_5"), QStringLiteral("cb_divide"), QStringLiteral("cb_0"),
                               QStringLiteral("cb_add")});
            // The driver may have lost its window by now, so the pointer is tested before isOpen()
            // is called.
            closedItself = !driver.window() || !driver.window()->isOpen();
        });
        script.expectMessage(QStringLiteral("Error"), divisionByZero)
            .expectMessage(QStringLiteral("Error al calcular"), QStringLiteral("No se puede calcular el valor"));
        openCalculator(rt::WindowParm::fromObject(form.grid));
        EXPECT_TRUE(closedItself);
        EXPECT_TRUE(form.grid->GetItemDecimal(1, QStringLiteral("importe")).isNull());
    }
    {
        SCOPED_TRACE("the closing = fails: 5 / 0");
        CallingForm form;
        DialogScript script;
        driveCalculator(script, [&](WindowDriver &driver) {
            // Without a further operator the division is still pending, so it fails during the
            // close itself. This path shows only the first of the two boxes.
            clickKeys(driver, {QStringLiteral("cb_5"), QStringLiteral("cb_divide"), QStringLiteral("cb_0")});
            driver.window()->closeWindow();
        });
        script.expectMessage(QStringLiteral("Error"), divisionByZero);
        openCalculator(rt::WindowParm::fromObject(form.grid));
        EXPECT_TRUE(form.grid->GetItemDecimal(1, QStringLiteral("importe")).isNull());
    }
}

TEST_F(CalculatorWindowTest, WritesIntoTheCellCurrentAtClose)
{
    CallingForm form;
    DialogScript script;
    driveCalculator(script, [&](WindowDriver &driver) {
        // The button cb_plus multiplies, as the 8 expected below shows; addition is cb_add, used
        // elsewhere for 3 + 4 = 7.
        clickKeys(driver, {QStringLiteral("cb_4"), QStringLiteral("cb_plus"), QStringLiteral("cb_2")});
        // Moved while the calculator is open: the target cell is looked up at the close, so row 1
        // must stay empty and row 2 gets the result.
        form.grid->SetRow(2);
        driver.window()->closeWindow();
    });
    openCalculator(rt::WindowParm::fromObject(form.grid));
    EXPECT_TRUE(form.grid->GetItemDecimal(1, QStringLiteral("importe")).isNull());
    EXPECT_EQ(rt::decimalToPlainString(form.grid->GetItemDecimal(2, QStringLiteral("importe")).toDecimal()),
              QStringLiteral("8"));
}

TEST_F(CalculatorWindowTest, WithoutAGridClosesQuietly)
{
    DialogScript script;
    driveCalculator(script, [](WindowDriver &driver) {
        clickKeys(driver, {QStringLiteral("cb_3"), QStringLiteral("cb_add"), QStringLiteral("cb_4")});
        driver.window()->closeWindow();
    });
    openCalculator();
    // Confirms that the calculator was really opened and driven; without it, the missing messages
    // would prove nothing.
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(script.messages().empty());
}

} // namespace
