// Counts and codes typed into the waybill: whole numbers stored as typed, city codes of any size.
#include <QLineEdit>

#include <gtest/gtest.h>

#include "support/dialog_script.h"
#include "waybill_form_fixture.h"

using intl::test::DialogScript;
using waybills_test::kGrid;
using waybills_test::WaybillFormTest;

namespace {

const QString kNotWhole = QStringLiteral("debe ser un número entero, escrito solo con cifras");

// The pieces and the consignee's contact number are plain edits of whole-number columns: a text
// that is not digits alone is refused at the field (a plain edit would read it as a fraction the
// server rounds, or "1.000" as one where a thousand may be meant); the field keeps the focus and
// the number it held.
TEST_F(WaybillFormTest, WholeNumberFieldsTakeDigitsAlone)
{
    openForm();
    startExportParcel(QStringLiteral("3000012"));
    const struct
    {
        const char *column;
        const char *caption;
        const char *typed;
        bool pasted;
        const char *held;   // the value afterwards
    } cases[] = {
        {"piezas", "Piezas", "1.500", false, "1"},
        {"piezas", "Piezas", "1.5", false, "1"},
        {"piezas", "Piezas", ".5", false, "1"},
        {"piezas", "Piezas", "1,5", false, "1"},
        {"piezas", "Piezas", "1.000", false, "1"},
        {"piezas", "Piezas", "1,234.56", true, "1"},
        {"destino", "Destinatario", "1,5", false, nullptr},
        {"destino", "Destinatario", "2.0", true, "1"},
    };
    for (const auto &c : cases) {
        const QString column = QString::fromLatin1(c.column);
        const QString typed = QString::fromLatin1(c.typed);
        SCOPED_TRACE((column + QLatin1Char(' ') + typed).toStdString());
        DialogScript script;
        script.expectMessage(QStringLiteral("Error de validación"),
                             QStringLiteral("El valor '%1' no es válido para %2: %3.")
                                 .arg(typed, QString::fromLatin1(c.caption), kNotWhole));
        driver().clickCell(kGrid, column, 1);
        if (c.pasted) {
            driver().pressKey(Qt::Key_A, Qt::ControlModifier);   // over what the field holds
            driver().paste(typed);
        }
        else
            driver().typeInGrid(kGrid, typed);
        driver().pressInGrid(kGrid, rt::vk::Tab);
        script.verify();
        EXPECT_EQ(grid()->GetColumnName(), column);
        auto *editor = qobject_cast<QLineEdit *>(driver().gridEditor(kGrid));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), typed);
        expectAmount(column, c.held);
        // the user types a whole number over it
        driver().typeInGrid(kGrid, QStringLiteral("1"));
        driver().pressInGrid(kGrid, rt::vk::Tab);
    }
    enter(QStringLiteral("piezas"), QStringLiteral("12"));
    driver().click(QStringLiteral("cb_1"));
    EXPECT_EQ(scalar(QStringLiteral("select piezas::text || ' ' || destino::text from guias_internacionales "
                                    "where guia = '3000012'"))
                  .toString(),
              QStringLiteral("12 1"));
}

// A count longer than its column holds (numeric(10, 0): ten digits) is refused at the field with
// the form's own text, once, before Aceptar can meet the server's overflow: the field keeps the
// focus and what it held, Aceptar saves nothing and says nothing more, and a count typed over it
// is saved.
TEST_F(WaybillFormTest, ACountLongerThanItsColumnHoldsIsRefusedAtTheField)
{
    openForm();
    startExportParcel(QStringLiteral("3000015"));
    const QString typed = QStringLiteral("10000000000");
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Error de validación"),
                             QStringLiteral("El valor '10000000000' no es válido para Piezas: no puede tener más de 10 cifras."));
        enter(QStringLiteral("piezas"), typed);
        script.verify();
        EXPECT_EQ(grid()->GetColumnName(), QStringLiteral("piezas"));
        auto *editor = qobject_cast<QLineEdit *>(driver().gridEditor(kGrid));
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->hasFocus());
        EXPECT_EQ(editor->text(), typed);
        expectAmount(QStringLiteral("piezas"), "1");
        // told once: Aceptar neither saves nor opens another box
        driver().click(QStringLiteral("cb_1"));
        script.verify();
        EXPECT_EQ(grid()->GetColumnName(), QStringLiteral("piezas"));
    }
    EXPECT_FALSE(scalar(QStringLiteral("select guia from guias_internacionales where guia = '3000015'")).isValid());
    EXPECT_FALSE(transactionOpen());
    enter(QStringLiteral("piezas"), QStringLiteral("12"));
    driver().click(QStringLiteral("cb_1"));
    EXPECT_EQ(scalar(QStringLiteral("select piezas::text from guias_internacionales where guia = '3000015'")).toString(),
              QStringLiteral("12"));
}

// Omega's city code is beyond 32 bits: it is priced by its own zone row (zone 20: 1 kg 40.00),
// not by its country's (zone 10: 5.00) with a notice of a missing frequency.
TEST_F(WaybillFormTest, ACityCodeBeyond32BitsIsPricedByItsOwnZone)
{
    openForm();
    enter(QStringLiteral("guias_internacionales_guia"), QStringLiteral("3000014"));
    choose(QStringLiteral("tipo_servicio"), QStringLiteral("EXPORT"));
    choose(QStringLiteral("pais"), QStringLiteral("Arcadia"));
    choose(QStringLiteral("ciudad"), QStringLiteral("Omega"));
    choose(QStringLiteral("tipo"), QStringLiteral("PAQ"));
    enter(QStringLiteral("peso"), QStringLiteral("1"));
    // 40.00 + 5 % fuel
    expectAmount(QStringLiteral("total"), "42");
    driver().click(QStringLiteral("cb_1"));
    EXPECT_EQ(scalar(QStringLiteral("select ciudad::text || ' ' || total::text from guias_internacionales "
                                    "where guia = '3000014'"))
                  .toString(),
              QStringLiteral("3000000002 42.00"));
}

} // namespace
