// The filter texts of the pop-up menu: values written so the expression means what was clicked.
#include <gtest/gtest.h>

#include "grid/popup_filter.h"
#include "runtime/value/decimal.h"
#include "support/qt_printers.h"

using namespace Qt::StringLiterals;

// Runs a table of clicked values through popupFilter and compares the complete expression text.
// Text, date and int columns are compared as string(column) with a quoted literal, in which a
// tilde goes before each apostrophe or tilde of the value. Decimal, long, number and real columns
// are compared bare, with a decimal point and no exponent. A null becomes an isnull test, whatever
// the column type.
TEST(PopupFilter, WritesTheClickedValueAsTheExpressionLanguageReadsIt)
{
    rt::Decimal importe;
    // Parsed from text, so the decimal is exactly 1500.50. The filter is expected to drop the
    // trailing zero and write 1500.5.
    ASSERT_TRUE(rt::decimalFromPlainString(u"1500.50"_s, importe));
    const struct
    {
        const char *what;
        QString column, type;
        rt::Value value;
        // False gives "=" or "isnull(...)", true gives "<>" or "not isnull(...)".
        bool excluding;
        QString expected;
    } cases[] = {
        {"text", u"descripcion"_s, u"char(50)"_s, rt::Value(u"Dolar"_s), false, u"string(descripcion) = 'Dolar'"_s},
        {"apostrophe", u"descripcion"_s, u"char(50)"_s, rt::Value(u"O'Brien"_s), false,
         u"string(descripcion) = 'O~'Brien'"_s},
        {"tilde", u"descripcion"_s, u"char(50)"_s, rt::Value(u"a~b"_s), true, u"string(descripcion) <> 'a~~b'"_s},
        {"decimal with the regional comma", u"limite"_s, u"decimal(2)"_s, rt::Value(importe), false,
         u"limite = 1500.5"_s},
        {"negative", u"saldo"_s, u"decimal(2)"_s, rt::Value(rt::Decimal(-3)), true, u"saldo <> -3"_s},
        {"long", u"moneda"_s, u"long"_s, rt::Value(std::int32_t(5)), false, u"moneda = 5"_s},
        {"number", u"peso"_s, u"number"_s, rt::Value(0.1), false, u"peso = 0.1"_s},
        {"a third, every digit it needs", u"peso"_s, u"real"_s, rt::Value(1.0 / 3), false,
         u"peso = 0.3333333333333333"_s},
        {"tiny number, no exponent", u"peso"_s, u"real"_s, rt::Value(2.5e-7), true, u"peso <> 0.00000025"_s},
        {"large number, no exponent", u"peso"_s, u"real"_s, rt::Value(1.5e20), false, u"peso = 150000000000000000000"_s},
        {"null", u"telefono"_s, u"char(15)"_s, rt::Value::null(rt::ValueType::String), false, u"isnull(telefono)"_s},
        {"null excluded", u"limite"_s, u"decimal(2)"_s, rt::Value::null(rt::ValueType::Decimal), true,
         u"not isnull(limite)"_s},
        {"date", u"desde"_s, u"date"_s, rt::Value(QDate(2024, 3, 1)), false, u"string(desde) = '01/03/2024'"_s},
        {"16-bit integer takes the text form", u"dias"_s, u"int"_s, rt::Value(std::int16_t(7)), false,
         u"string(dias) = '7'"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(popupFilter(c.column, c.type, c.value, c.excluding), c.expected);
    }
}
