/*
 * Checks the small rules behind the customer screens by calling their functions directly, with no
 * window opened. The longer tests walk a table of cases and trace the input, so a failure names
 * the case that broke. The contact filter goes a step further: its text is parsed by the
 * expression language and run against sample rows, so what counts is which rows match and not how
 * the filter is worded.
 */
#include <gtest/gtest.h>

#include "customers/contact_filter.h"
#include "customers/customer_rules.h"
#include "customers/w_abm_contactos.h"
#include "runtime/expr/expression.h"
#include "support/memory_row_context.h"

namespace {

// The type must match whole and in case: "A" and "1" may add and remove, while "a", "AA", an empty
// type and a null one get neither right.
TEST(CustomerRights, FollowTheUserTypeExactly)
{
    const struct
    {
        QString tipo;
        bool add, remove;
    } cases[] = {
        {"A", true, true},   {"1", true, true},   {"V", true, false}, {"F", true, false},  {"2", true, false},
        {"4", true, false},  {"O", true, false},  {"3", true, false}, {"a", false, false}, {"0", false, false},
        {"", false, false},  {"AA", false, false}, {QString(), false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tipo.toStdString());
        const CustomerRights rights = customerRights(c.tipo);
        EXPECT_EQ(rights.add, c.add);
        EXPECT_EQ(rights.remove, c.remove);
    }
}

// Of the values tried only a capital "C" gives "K"; "V", a lowercase "c" and null all fall to "C".
TEST(BillingType, CorporateCustomersTakeK)
{
    EXPECT_EQ(billingTypeFor(rt::Value(QStringLiteral("C"))), QStringLiteral("K"));
    EXPECT_EQ(billingTypeFor(rt::Value(QStringLiteral("V"))), QStringLiteral("C"));
    EXPECT_EQ(billingTypeFor(rt::Value(QStringLiteral("c"))), QStringLiteral("C"));
    EXPECT_EQ(billingTypeFor(rt::Value::null(rt::ValueType::String)), QStringLiteral("C"));
}

// The filter is applied by the grid's expression language: every text typed must parse, and the
// typed characters must match as themselves (the wildcards as wildcards).
TEST(ContactFilter, MatchesTheBeginningOfNamesWhateverIsTyped)
{
    intl::test::MemoryRowContext rows({QStringLiteral("nombres"), QStringLiteral("apellidos")});
    rows.addRow({rt::Value(QStringLiteral("Ana")), rt::Value(QStringLiteral("Gomez"))});
    rows.addRow({rt::Value(QStringLiteral("D'Angelo")), rt::Value(QStringLiteral("Ruiz"))});
    rows.addRow({rt::Value(QStringLiteral("Andrés")), rt::Value(QStringLiteral("Pérez Gonzalez"))});
    rows.addRow({rt::Value(QStringLiteral("Luis~n")), rt::Value(QStringLiteral("O'Neil"))});
    const struct
    {
        QString nombre, apellido;
        // Row numbers, counted from 1 in the order added above. "an" with "go" leaves row 1 alone,
        // because Andrés in row 3 has a surname beginning with Pérez; "%go" does reach row 3,
        // through Gonzalez.
        QList<int> matching;
    } cases[] = {
        {"an", "", {1, 3}},
        {"ANA", "", {1}},
        {"an", "go", {1}},
        {"", "%go", {1, 3}},
        {"d'a", "", {2}},
        {"", "o'", {4}},
        {"luis~", "", {4}},
        {"_n", "", {1, 3}},
        {"x", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.nombre + QStringLiteral(" / ") + c.apellido).toStdString());
        const QString text = contactFilter(c.nombre, c.apellido);
        QString error;
        const auto filter = rt::expr::parse(text, &error);
        ASSERT_TRUE(filter) << text.toStdString() << ": " << error.toStdString();
        QList<int> matching;
        for (int row = 1; row <= 4; ++row) {
            if (filter->isTrueFor(rows, row))
                matching << row;
        }
        EXPECT_EQ(matching, c.matching) << text.toStdString();
    }
    // Nothing typed means no condition at all, so this case stays out of the table, whose texts
    // all go through the parser.
    EXPECT_TRUE(contactFilter(QString(), QString()).isEmpty());
}

// A half that is no number reads as 0 without spoiling the other: "57 x" gives 57 and 0, "a 3"
// gives 0 and 3.
TEST(ContactParameter, SplitsAtTheFirstBlank)
{
    const struct
    {
        QString text;
        long long clientes, contacto;
    } cases[] = {{"1234 7", 1234, 7}, {"1234 ", 1234, 0}, {"57 x", 57, 0}, {"57", 57, 0}, {"a 3", 0, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const ContactKey key = parseContactParameter(c.text);
        EXPECT_EQ(key.clientes, c.clientes);
        EXPECT_EQ(key.contacto, c.contacto);
    }
}

TEST(ContactPhone, ReadsAsANumberOnlyWithoutSeparators)
{
    EXPECT_TRUE(phoneIsNumber(rt::Value(QStringLiteral("0981123456"))));
    EXPECT_FALSE(phoneIsNumber(rt::Value(QStringLiteral("0981 123456"))));
    EXPECT_FALSE(phoneIsNumber(rt::Value(QStringLiteral("021-555"))));
    EXPECT_FALSE(phoneIsNumber(rt::Value(QStringLiteral("abc"))));
    EXPECT_FALSE(phoneIsNumber(rt::Value::null(rt::ValueType::String)));
}

} // namespace
