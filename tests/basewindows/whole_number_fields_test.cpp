// A whole number typed into a plain edit (a zone, customer, contact or agent number, a code, a
// count of days) takes digits alone: "1.000" and "1,000" are refused at the field with one box,
// never read as 1 (or a thousand) and looked up, and the field keeps what it held.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include "basewindows/register.h"
#include "globals/globals.h"
#include "migration/register.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datagrid/typed_value_refusal.h"
#include "runtime/datastore/dataobject.h"
#include "runtime/format/format.h"
#include "runtime/value/decimal.h"
#include "runtime/window/masked_edit.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "shell/register.h"
#include "support/dialog_script.h"
#include "support/window_driver.h"
#include "support/windows/window_suite.h"

using intl::test::DialogScript;
using intl::test::WindowDriver;

namespace {

struct WholeNumberField
{
    const char *window;
    const char *grid;
    const char *column;
    const char *caption;   // how the refusal names the field; null: the zone forms' own box
};

// The zone and rate forms refuse a zone number with their own box, as every other number that
// cannot be a zone.
const QString kZoneRefusal = QStringLiteral("El número de zona debe ser un número entero entre 1 y 9999999999.");
const QString kZoneColumns[] = {QStringLiteral("dw_abm_zonas_int.zona"), QStringLiteral("dw_abm_zonas_exp.zona"),
                                QStringLiteral("dw_abm_zonas_imp.zona")};

const WholeNumberField kFields[] = {
    {"w_abm_zonas_int", "dw_datos", "zona", nullptr},
    {"w_abm_tarifas_exportacion", "dw_datos", "zona", nullptr},
    {"w_abm_tarifas_importacion", "dw_datos", "zona", nullptr},
    {"w_abm_clientes", "dw_datos", "clientes", "Cliente"},
    {"w_abm_clientes", "dw_datos", "ven_facturas_cred", "Vencimiento facturas (días)"},
    {"w_abm_contactos", "dw_datos", "contacto", "Contacto"},
    {"w_abm_agentes_int", "dw_datos", "agente", "Agente"},
    {"w_abm_tipo_envio", "dw_datos", "tipo", "Tipo"},
    {"w_abm_monedas", "dw_datos", "moneda", "Moneda"},
    {"w_rpt_guias_clientes", "dw_2", "clientes", "Clientes"},
    {"w_exp_clientes", "dw_1", "clientes", "Clientes"},
};

// The fields whose table keeps them in a numeric(10, 0) column and that would take more digits:
// a number of eleven is refused at the field, as the server would refuse it at the save. (The zone
// forms refuse such a zone number with their own box.)
const WholeNumberField kTenDigitFields[] = {
    {"w_abm_agentes_int", "dw_datos", "agente", "Agente"},
    {"w_abm_tipo_envio", "dw_datos", "tipo", "Tipo"},
    {"w_abm_monedas", "dw_datos", "moneda", "Moneda"},
    {"w_abm_guias_int", "dw_datos", "destino", "Destinatario"},
    {"w_abm_guias_int", "dw_datos", "piezas", "Piezas"},
};

class WholeNumberFieldTest : public intl::test::WindowSuite
{
protected:
    void SetUp() override
    {
        WindowSuite::SetUp();
        registerZevadizoduvov();
        registerBaseWindows();
        registerMigration();
        globals::usuario_tipo = QStringLiteral("A");
    }

    // Types each text into the field of a newly opened window and leaves it with Tab, as the
    // clerk does: the one box that refuses it (`reason` after the colon of the field's own box,
    // or the zone forms' box), the field left as it was and keeping the focus.
    static void expectRefusedAtTheField(const WholeNumberField &f, const QStringList &texts, const QString &reason)
    {
        const QString window = QString::fromLatin1(f.window);
        const QString grid = QString::fromLatin1(f.grid);
        const QString column = QString::fromLatin1(f.column);
        SCOPED_TRACE(f.window + std::string(" ") + f.column);
        std::unique_ptr<WindowDriver> driver = WindowDriver::open(window);
        ASSERT_TRUE(driver);
        rt::DataGrid *fields = driver->grid(grid);
        ASSERT_NE(fields, nullptr);
        const rt::Value held = fields->GetItem(1, column);
        for (const QString &typed : texts) {
            SCOPED_TRACE(typed.toStdString());
            DialogScript script;
            if (f.caption)
                script.expectMessage(QStringLiteral("Error de validación"),
                                     QStringLiteral("El valor '%1' no es válido para %2: %3.")
                                         .arg(typed, QString::fromUtf8(f.caption), reason));
            else
                script.expectMessage(QStringLiteral("Error"), kZoneRefusal);
            driver->clickCell(grid, column, 1);
            driver->typeInGrid(grid, typed);
            driver->pressInGrid(grid, rt::vk::Tab);
            WindowDriver::settle();
            script.verify();
            // nothing was looked up nor kept: the field holds what it held
            EXPECT_EQ(fields->GetItem(1, column), held);
            if (f.caption) {
                EXPECT_EQ(fields->GetColumnName(), column);
            }
        }
        DialogScript closing;
        driver->window()->closeWindow();
        WindowDriver::settle();
    }
};

TEST_F(WholeNumberFieldTest, AWholeNumberWithASeparatorIsRefusedAtTheField)
{
    for (const WholeNumberField &f : kFields)
        expectRefusedAtTheField(f, {QStringLiteral("1.000"), QStringLiteral("1,000")},
                                QStringLiteral("debe ser un número entero, escrito solo con cifras"));
}

TEST_F(WholeNumberFieldTest, AWholeNumberTooLongForItsColumnIsRefusedAtTheField)
{
    for (const WholeNumberField &f : kTenDigitFields)
        expectRefusedAtTheField(f, {QStringLiteral("10000000000"), QStringLiteral("123456789012")},
                                QStringLiteral("no puede tener más de 10 cifras"));
}

// Every column control the clerk types into, in every registered data object: in the detail band,
// in its form's tab order, neither display-only nor protected; with its data object's name, the
// data object, and the column it shows.
template <typename Visit>
void forEachTypedField(Visit visit)
{
    const rt::DataObjectRegistry &registry = rt::DataObjectRegistry::instance();
    for (const QString &name : registry.names()) {
        // the ancestors' own tests in this program register sample forms of their own
        if (name.startsWith(QLatin1String("d_abm_")))
            continue;
        const std::shared_ptr<const rt::DataObject> object = registry.find(name);
        for (const rt::LayoutObject &o : object->objects) {
            if (o.kind != rt::ObjectKind::Column || o.columnId < 1 || o.band != QLatin1String("detail"))
                continue;
            const bool typedInto = o.prop(QStringLiteral("tabsequence")).toInt() > 0
                                   && o.prop(QStringLiteral("edit.displayonly")).compare(QLatin1String("yes"), Qt::CaseInsensitive) != 0
                                   && o.prop(QStringLiteral("protect")) != QLatin1String("1");
            if (typedInto)
                visit(name, *object, o, object->columns[o.columnId - 1]);
        }
    }
}

// The rule holds for every field that takes a whole number typed as it stands: a column of a
// whole-number type, edited in a plain edit in its form's tab order, in every registered data
// object. (Lists and drop-downs declare no tab order: nobody types into them.)
TEST_F(WholeNumberFieldTest, EveryPlainEditOfAWholeNumberTakesDigitsAlone)
{
    static const QRegularExpression wholeType(QStringLiteral("^\\s*(decimal\\s*\\(\\s*0\\s*\\)|long|ulong|int|integer)\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList unmarked;
    forEachTypedField([&](const QString &name, const rt::DataObject &, const rt::LayoutObject &o, const rt::ColumnDef &column) {
        const bool plainEdit = o.prop(QStringLiteral("edit.style")).compare(QLatin1String("edit"), Qt::CaseInsensitive) == 0;
        if (!plainEdit || !wholeType.match(column.typeText).hasMatch())
            return;
        const QString field = name + QLatin1Char('.') + o.name;
        if (std::find(std::begin(kZoneColumns), std::end(kZoneColumns), field) != std::end(kZoneColumns))
            return;
        if (rt::typedValueRefusal(o, column, QStringLiteral("1.000"), rt::Value(rt::Decimal(1))).isEmpty())
            unmarked.append(field);
    });
    EXPECT_TRUE(unmarked.isEmpty()) << unmarked.join(QStringLiteral(", ")).toStdString();
}

// Where a column control keeps what is typed into it: its table and column, by the column's
// database name ("table.column") or the data object's update table. None for a column no table
// holds (an argument of a report, a computed one).
std::optional<std::pair<QString, QString>> storedIn(const rt::DataObject &object, const rt::ColumnDef &column)
{
    const auto withoutSchema = [](QString table) { return table.mid(table.lastIndexOf(QLatin1Char('.')) + 1); };
    const int dot = column.dbName.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        return std::pair(withoutSchema(column.dbName.left(dot)), column.dbName.mid(dot + 1));
    if (object.updateTable.isEmpty())
        return std::nullopt;
    return std::pair(withoutSchema(object.updateTable), column.dbName.isEmpty() ? column.name : column.dbName);
}

// A number typed into a field whose table stores it in a whole-number column (numeric(p, 0),
// integer, smallint) never reaches the save when the column cannot hold it: the field refuses it,
// or cannot take so many digits at all. For every field typed into, in every registered data
// object, the smallest number too long for its column is typed into the field's own editor and
// must be refused there.
TEST_F(WholeNumberFieldTest, NoFieldTakesAWholeNumberTooLongForItsColumn)
{
    QStringList tooNarrow;
    int checked = 0;
    forEachTypedField([&](const QString &name, const rt::DataObject &object, const rt::LayoutObject &o,
                          const rt::ColumnDef &column) {
        const QString style = o.prop(QStringLiteral("edit.style")).toLower();
        const std::optional<std::pair<QString, QString>> stored = storedIn(object, column);
        const QString field = name + QLatin1Char('.') + o.name;
        // the zone forms hold a zone number to what its column holds with their own rule
        if ((style != QLatin1String("edit") && style != QLatin1String("editmask")) || !stored
            || !rt::Value::null(column.type).isNumeric()
            || std::find(std::begin(kZoneColumns), std::end(kZoneColumns), field) != std::end(kZoneColumns))
            return;
        // the smallest whole number the column cannot hold, and the column's type to name it
        const QVariant tooLong = scalar(
            QStringLiteral("select case when data_type = 'numeric' and numeric_scale = 0 "
                           "then '1' || repeat('0', numeric_precision) when data_type = 'smallint' then '32768' "
                           "when data_type = 'integer' then '2147483648' "
                           "when data_type = 'bigint' then '9223372036854775808' end || ' ' || data_type "
                           "|| coalesce('(' || numeric_precision || ',' || numeric_scale || ')', '') "
                           "from information_schema.columns where table_schema = 'public' and table_name = ? "
                           "and column_name = ?"),
            {stored->first, stored->second});
        if (tooLong.isNull())
            return;
        const QString number = tooLong.toString().section(QLatin1Char(' '), 0, 0);
        ++checked;
        rt::MaskedEdit editor;
        std::optional<rt::Mask> mask;
        if (style == QLatin1String("editmask"))
            mask = rt::Mask(o.prop(QStringLiteral("editmask.mask")), column.type);
        editor.setMask(mask, o.prop(QStringLiteral("edit.limit")).toInt());
        QTest::keyClicks(&editor, number);
        const std::optional<rt::Value> typed = editor.value(column.type);
        rt::Decimal expected;
        rt::decimalFromPlainString(number, expected);
        const bool taken = typed && !typed->isNull() && typed->isNumeric() && typed->toDecimal() == expected
                           && rt::typedValueRefusal(o, column, editor.text(), *typed).isEmpty();
        if (taken)
            tooNarrow.append(field + QStringLiteral(" takes ") + number + QStringLiteral(" for ")
                             + stored->first + QLatin1Char('.') + stored->second + QLatin1Char(' ')
                             + tooLong.toString().section(QLatin1Char(' '), 1));
    });
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(tooNarrow.isEmpty()) << tooNarrow.join(QStringLiteral("\n")).toStdString();
}

} // namespace
