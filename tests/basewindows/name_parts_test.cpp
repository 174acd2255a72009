#include <gtest/gtest.h>

#include <QPointer>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "basewindows/name_parts.h"
#include "demo_forms_suite.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/window_registry.h"
#include "support/dialog_script.h"
#include "support/grid_typing.h"
#include "support/window_driver.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

// A name part of nothing but blanks is no part, as an erased or never typed one; a part with
// inner blanks is a name, composed without its outer blanks.
TEST(NameParts, BlanksAloneAreNoPartAndOuterBlanksAreLeftOutOfTheName)
{
    const rt::Value none = rt::Value::null(rt::ValueType::String);
    const struct
    {
        const char *what;
        rt::Value nombres, apellidos;
        std::optional<QString> composed;
    } cases[] = {
        {"both, outer blanks", QStringLiteral(" Ana"), QStringLiteral("Pérez "), QStringLiteral("Pérez, Ana")},
        {"inner blanks", QStringLiteral("Ana  María"), QStringLiteral("Ruiz Díaz"), QStringLiteral("Ruiz Díaz, Ana  María")},
        {"no surnames", QStringLiteral("Luis"), none, QStringLiteral("Luis")},
        {"erased surnames", QStringLiteral("Luis"), QStringLiteral(""), QStringLiteral("Luis")},
        {"surnames of blanks", QStringLiteral("Luis"), QStringLiteral("   "), QStringLiteral("Luis")},
        {"no first names", none, QStringLiteral("Gómez"), std::nullopt},
        {"erased first names", QStringLiteral(""), QStringLiteral("Gómez"), std::nullopt},
        {"first names of two blanks", QStringLiteral("  "), QStringLiteral("Gómez"), std::nullopt},
        {"first names of one blank", QStringLiteral(" "), none, std::nullopt},
        // pasted from a web page or a word processor: no-break and other Unicode spaces are blanks too
        {"first names of a no-break space", QString(QChar(0x00A0)), QStringLiteral("Gómez"), std::nullopt},
        {"surnames of Unicode spaces", QStringLiteral("Luis"), QStringLiteral("\u00A0\u2003\u3000 "), QStringLiteral("Luis")},
        {"no-break spaces around both", QStringLiteral("\u00A0Ana\u2009"), QStringLiteral("\u202FLópez Fretes\u00A0"),
         QStringLiteral("López Fretes, Ana")},
        // invisible format characters that pasted text carries are blanks too, alone or with spaces
        {"first names of a zero-width space", QString(QChar(0x200B)), QStringLiteral("Gómez"), std::nullopt},
        {"first names of joiners and a byte-order mark", QStringLiteral("\u200C\u200D\uFEFF"), none, std::nullopt},
        {"surnames of a word joiner and spaces", QStringLiteral("Luis"), QStringLiteral("\u2060 \u00A0\u180E"),
         QStringLiteral("Luis")},
        {"zero-width spaces around both", QStringLiteral("\u200BAna Belén\uFEFF"), QStringLiteral("\u2060López\u200B"),
         QStringLiteral("López, Ana Belén")},
        {"a joiner inside a name is kept", QStringLiteral("Ana\u200DMaría"), QStringLiteral("Ruiz"),
         QStringLiteral("Ruiz, Ana\u200DMaría")},
        // whatever draws nothing is a blank by its class, not by a list: the soft hyphen, the
        // combining grapheme joiner, the Hangul fillers, the braille blank, tag characters
        {"first names of a soft hyphen", QString(QChar(0x00AD)), QStringLiteral("Gómez"), std::nullopt},
        {"first names of a combining grapheme joiner", QString(QChar(0x034F)), QStringLiteral("López Fretes"),
         std::nullopt},
        {"first names of a Hangul filler", QString(QChar(0x3164)), QStringLiteral("Gómez"), std::nullopt},
        {"first names of a braille blank", QString(QChar(0x2800)), none, std::nullopt},
        {"first names of half-width and jamo fillers, a variation selector", QStringLiteral("\uFFA0\u115F\u1160\uFE0F"),
         none, std::nullopt},
        {"first names of a tag character beyond the basic plane", QString::fromUcs4(U"\U000E0041 \U000E007F"), none,
         std::nullopt},
        {"first names of combining marks alone", QStringLiteral(" \u0301\u20DD"), QStringLiteral("Gómez"), std::nullopt},
        {"surnames of fillers and a soft hyphen", QStringLiteral("Luis"), QStringLiteral("\u3164\u00AD\u2800"),
         QStringLiteral("Luis")},
        {"a grapheme joiner inside a name is kept", QStringLiteral("Ana\u034FBelén"), QStringLiteral("\u00ADRuiz"),
         QStringLiteral("Ruiz, Ana\u034FBelén")},
        {"a combining accent ending a name is kept", QStringLiteral("Jose\u0301\u3164"), QStringLiteral("Pen\u0303a"),
         QStringLiteral("Pen\u0303a, Jose\u0301")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(composedName(c.nombres, c.apellidos), c.composed);
        EXPECT_EQ(isNoNamePart(c.nombres), !c.composed.has_value());
    }
}

} // namespace

namespace {

// A form that takes a name apart, opened on a stored record of the demo data.
struct NameForm
{
    const char *name;
    const char *form;
    const char *parmText;   // the form's text parameter; null: parmNumber
    double parmNumber;
    const char *table;
    const char *record;     // the condition that selects the record
    const char *caretBox;   // what Tab out of first names of no name says
    const char *acceptBox;  // what Aceptar says about them
};

const NameForm kNameForms[] = {
    {"Customer", "w_abm_clientes", nullptr, 19, "clientes", "clientes = 19", "Debe especificar el nombre del cliente",
     "Debe especificar el nombre del cliente"},
    {"Contact", "w_abm_contactos", "19 1", 0, "contactos", "clientes = 19 and contacto = 1",
     "Debe especificar el nombre del contacto", "Debe especificar el nombre del contacto"},
    {"Recipient", "w_abm_destinatarios_int", nullptr, 19, "destinatarios_int", "destinatario = 19",
     "Debe especificar la nombre del Destinatario", "Debe especificar el nombre del Destinatario"},
};

void PrintTo(const NameForm &f, std::ostream *os)
{
    *os << f.name;
}

const QString kRecord = QStringLiteral("dw_datos");
const QString kNombres = QStringLiteral("nombres");
const QString kApellidos = QStringLiteral("apellidos");

class NamePartsFormTest : public basewindows_test::DemoFormsSuite, public ::testing::WithParamInterface<NameForm>
{
protected:
    std::unique_ptr<WindowDriver> openForm()
    {
        const NameForm &f = GetParam();
        return WindowDriver::open(QString::fromLatin1(f.form), basewindows_test::formParm(f.parmText, f.parmNumber));
    }
    // The record's name parts and composed name as stored, nulls shown as <null>.
    static QString storedName()
    {
        const NameForm &f = GetParam();
        return scalar(QStringLiteral("select coalesce(nombres, '<null>') || '|' || coalesce(apellidos, '<null>') || '|' "
                                     "|| coalesce(descripcion, '<null>') from %1 where %2")
                          .arg(QString::fromLatin1(f.table), QString::fromLatin1(f.record)))
            .toString();
    }
};

// First names of blanks alone are refused as erased ones are, once when the caret leaves them
// and once at Aceptar, and the record keeps its name.
TEST_P(NamePartsFormTest, FirstNamesOfBlanksAloneAreRefusedAsErasedOnes)
{
    const NameForm &f = GetParam();
    const QString before = storedName();
    const struct
    {
        const char *what;
        std::optional<QString> typed;   // none: what the field holds is erased
    } cases[] = {{"two blanks", QStringLiteral("  ")},
                 {"one blank", QStringLiteral(" ")},
                 {"a pasted no-break space", QString(QChar(0x00A0))},
                 {"a pasted zero-width space", QString(QChar(0x200B))},
                 {"a byte-order mark and a word joiner", QStringLiteral("\uFEFF\u2060")},
                 {"a soft hyphen", QString(QChar(0x00AD))},
                 {"a combining grapheme joiner", QString(QChar(0x034F))},
                 {"a Hangul filler", QString(QChar(0x3164))},
                 {"a braille blank", QString(QChar(0x2800))},
                 {"erased", std::nullopt}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<WindowDriver> form = openForm();
        ASSERT_TRUE(form);
        QPointer<rt::Window> window(form->window());
        {
            // any other box, or one of these twice, fails the test
            DialogScript script;
            script.expectMessage(QStringLiteral("Error"), QString::fromLatin1(f.caretBox));
            if (c.typed)
                intl::test::enterCell(*form, kRecord, kNombres, 1, *c.typed);
            else
                intl::test::eraseCell(*form, kRecord, kNombres, 1);
            script.verify();
            EXPECT_EQ(form->grid(kRecord)->GetColumnName().toStdString(), "nombres");
            script.expectMessage(QStringLiteral("Error"), QString::fromLatin1(f.acceptBox));
            form->click(QStringLiteral("cb_1"));
            script.verify();
        }
        WindowDriver::settle();
        EXPECT_FALSE(window.isNull());
        EXPECT_EQ(storedName().toStdString(), before.toStdString());
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    }
}

// A surname of blanks alone is no surname: left out of the name and stored null. Inner blanks
// are part of a name and kept as typed; outer blanks are left out of the composed name only.
TEST_P(NamePartsFormTest, SurnamesOfBlanksAloneAreStoredNullAndInnerBlanksKept)
{
    const struct
    {
        const char *nombres, *apellidos;
        const char *stored;   // nombres|apellidos|descripcion
    } cases[] = {
        {"Ana  María", "  ", "Ana  María|<null>|Ana  María"},
        {"Ana  María", " ", "Ana  María|<null>|Ana  María"},
        {" Ana", "Ruiz  Díaz ", " Ana|Ruiz  Díaz |Ruiz  Díaz, Ana"},
        // pasted no-break spaces (U+00A0) and a thin one (U+2009): blanks as the space is
        {"Ana Belén", "\u00A0", "Ana Belén|<null>|Ana Belén"},
        {"\u00A0Ana", "\u00A0López Fretes\u2009", "\u00A0Ana|\u00A0López Fretes\u2009|López Fretes, Ana"},
        // pasted invisible format characters (zero-width space, joiners, byte-order mark): blanks too
        {"Ana Belén", "\u200B", "Ana Belén|<null>|Ana Belén"},
        {"Ana Belén", "\u200C\u200D \u2060", "Ana Belén|<null>|Ana Belén"},
        {"\u200BAna", "López Fretes\uFEFF", "\u200BAna|López Fretes\uFEFF|López Fretes, Ana"},
        // what draws nothing is a blank whatever its class; a joiner or a mark inside a name is kept
        {"Ana Belén", "\u00AD\u3164", "Ana Belén|<null>|Ana Belén"},
        {"Ana\u034FBelén", "\u2800López", "Ana\u034FBelén|\u2800López|López, Ana\u034FBelén"},
        {"Jose\u0301", "Pen\u0303a\u034F", "Jose\u0301|Pen\u0303a\u034F|Pen\u0303a, Jose\u0301"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.nombres) + "/" + c.apellidos);
        std::unique_ptr<WindowDriver> form = openForm();
        ASSERT_TRUE(form);
        QPointer<rt::Window> window(form->window());
        intl::test::enterCell(*form, kRecord, kNombres, 1, QString::fromUtf8(c.nombres));
        intl::test::enterCell(*form, kRecord, kApellidos, 1, QString::fromUtf8(c.apellidos));
        form->click(QStringLiteral("cb_1"));
        WindowDriver::settle();
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(storedName().toStdString(), c.stored);
        rt::WindowRegistry::closeAll();
        WindowDriver::settle();
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, NamePartsFormTest, ::testing::ValuesIn(kNameForms),
                         [](const ::testing::TestParamInfo<NameForm> &info) { return std::string(info.param.name); });

} // namespace
