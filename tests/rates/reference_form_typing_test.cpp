// Typing key by key into the reference forms, as the user does, and reading the saved row back.
#include <QTest>

#include <gtest/gtest.h>

#include "rate_form_driver.h"
#include "rates_fixture.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

const QString kGrid = QStringLiteral("dw_datos");

struct PeriodCase
{
    const char *what;
    QString valor, desde, hasta;   // typed key by key
    QString refusal;               // the one box shown, when the form refuses what was typed
    const char *saved;             // "valor desde hasta" as stored; null: nothing saved
    int beeps = 0;                 // keys refused aloud, and a number typed in part once more
    bool valorLast = false;        // the percentage typed last, else the start date
};

class PeriodFormTypingTest : public rates_test::RatesSuite
{
protected:
    // Opens a new fuel period, types the case and presses Aceptar; answers the saved row.
    QString typeAndAccept(const PeriodCase &c)
    {
        auto form = WindowDriver::open(QStringLiteral("w_abm_fuel_int"));
        if (!form)
            return {};
        DialogScript script;
        if (!c.refusal.isEmpty())
            script.expectMessage(QStringLiteral("Error de validación"), c.refusal);
        // the field a case is about is typed last, and left by pressing Aceptar
        const bool valorLast = c.valorLast;
        rates_test::enterCell(*form, kGrid, QStringLiteral("hasta"), 1, c.hasta);
        if (!valorLast)
            rates_test::enterCell(*form, kGrid, QStringLiteral("valor"), 1, c.valor);
        else
            rates_test::enterCell(*form, kGrid, QStringLiteral("desde"), 1, c.desde);
        form->clickCell(kGrid, QString::fromLatin1(valorLast ? "valor" : "desde"), 1);
        form->typeInGrid(kGrid, valorLast ? c.valor : c.desde);
        if (!valorLast && c.desde.isEmpty())
            form->pressKey(Qt::Key_Delete);
        form->click(QStringLiteral("cb_1"));
        WindowDriver::settle();
        script.verify();
        EXPECT_EQ(script.beeps(), c.beeps);
        // a refused form stays open
        EXPECT_EQ(rt::WindowRegistry::find(QStringLiteral("w_abm_fuel_int")) != nullptr, c.saved == nullptr);
        if (rt::Window *open = rt::WindowRegistry::find(QStringLiteral("w_abm_fuel_int")))
            open->closeWindow();
        WindowDriver::settle();
        return scalar(QStringLiteral("select string_agg(valor::text || ' ' || coalesce(desde::text, '-') || ' ' "
                                     "|| hasta::text, '; ') from fuel_int"))
            .toString();
    }
};

TEST_F(PeriodFormTypingTest, WhatIsTypedIsSavedOrRefusedOnceAtTheField)
{
    const QString april = QStringLiteral("30/04/2024");
    const PeriodCase cases[] = {
        {"a decimal comma",
         QStringLiteral("5,5"),
         QStringLiteral("01/04/2024"),
         april,
         {},
         "5.50 2024-04-01 2024-04-30"},
        {"the keypad's point",
         QStringLiteral("12.5"),
         QStringLiteral("01/04/2024"),
         april,
         {},
         "12.50 2024-04-01 2024-04-30"},
        // none of it, not 12,99
        {"more digits than the mask", QStringLiteral("12345678,99"), QStringLiteral("01/04/2024"), april, {}, nullptr, 7,
         true},
        {"a leap day", QStringLiteral("5"), QStringLiteral("29/02/2024"), april, {}, "5.00 2024-02-29 2024-04-30"},
        {"no start date", QStringLiteral("5"), QString(), april, {}, "5.00 - 2024-04-30"},
        {"a negative percentage", QStringLiteral("-5"), QStringLiteral("01/04/2024"), april,
         QStringLiteral("El valor '-5' no es válido para Valor: no puede ser negativo."), nullptr, 0, true},
        {"30 days in April", QStringLiteral("5"), QStringLiteral("31/04/2024"), april,
         QStringLiteral("El valor '31/04/2024' no es válido para Desde."), nullptr},
        {"no leap day in 2023", QStringLiteral("5"), QStringLiteral("29/02/2023"), april,
         QStringLiteral("El valor '29/02/2023' no es válido para Desde."), nullptr},
        {"all zeros", QStringLiteral("5"), QStringLiteral("00/00/0000"), april,
         QStringLiteral("El valor '00/00/0000' no es válido para Desde."), nullptr},
        {"unfinished", QStringLiteral("5"), QStringLiteral("12/0"), april,
         QStringLiteral("El valor '12/0 /    ' no es válido para Desde."), nullptr},
    };
    for (const PeriodCase &c : cases) {
        SCOPED_TRACE(c.what);
        admin(QStringLiteral("delete from fuel_int"));
        EXPECT_EQ(typeAndAccept(c), c.saved ? QString::fromLatin1(c.saved) : QString());
    }
}

// Every character typed reaches the database, those outside the basic plane too; a field
// counts characters as its column does, and refuses aloud the one it has no room for.
TEST_F(PeriodFormTypingTest, EveryCharacterTypedIsSaved)
{
    auto form = WindowDriver::open(QStringLiteral("w_abm_tipo_envio"));
    ASSERT_TRUE(form);
    DialogScript script;
    rates_test::enterCell(*form, kGrid, QStringLiteral("descripcion"), 1, QStringLiteral("Ñandú 🚚📦"));
    rates_test::enterCell(*form, kGrid, QStringLiteral("sigla"), 1, QStringLiteral("🚚📦ÑUX"));
    EXPECT_EQ(script.beeps(), 1); // the fifth character
    form->click(QStringLiteral("cb_1"));
    WindowDriver::settle();
    EXPECT_EQ(scalar(QStringLiteral("select descripcion || '|' || sigla from tipo_envio_int")).toString(),
              QStringLiteral("Ñandú 🚚📦|🚚📦ÑU"));
}

} // namespace
