// A whole number typed into a plain edit (a zone, customer, contact or agent number, a code, a
// count of days) takes digits alone: "1.000" and "1,000" are refused at the field with one box,
// never read as 1 (or a thousand) and looked up, and the field keeps what it held.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <memory>

#include "basewindows/register.h"
#include "globals/globals.h"
#include "migration/register.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datagrid/typed_value_refusal.h"
#include "runtime/datastore/dataobject.h"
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
};

TEST_F(WholeNumberFieldTest, AWholeNumberWithASeparatorIsRefusedAtTheField)
{
    for (const WholeNumberField &f : kFields) {
        const QString window = QString::fromLatin1(f.window);
        const QString grid = QString::fromLatin1(f.grid);
        const QString column = QString::fromLatin1(f.column);
        SCOPED_TRACE(f.window + std::string(" ") + f.column);
        std::unique_ptr<WindowDriver> driver = WindowDriver::open(window);
        ASSERT_TRUE(driver);
        rt::DataGrid *fields = driver->grid(grid);
        ASSERT_NE(fields, nullptr);
        const rt::Value held = fields->GetItem(1, column);
        for (const QString &typed : {QStringLiteral("1.000"), QStringLiteral("1,000")}) {
            SCOPED_TRACE(typed.toStdString());
            DialogScript script;
            if (f.caption)
                script.expectMessage(QStringLiteral("Error de validación"),
                                     QStringLiteral("El valor '%1' no es válido para %2: debe ser un número entero, "
                                                    "escrito solo con cifras.")
                                         .arg(typed, QString::fromUtf8(f.caption)));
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
        driver.reset();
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
    const rt::DataObjectRegistry &registry = rt::DataObjectRegistry::instance();
    for (const QString &name : registry.names()) {
        // the ancestors' own tests in this program register sample forms of their own
        if (name.startsWith(QLatin1String("d_abm_")))
            continue;
        const std::shared_ptr<const rt::DataObject> object = registry.find(name);
        for (const rt::LayoutObject &o : object->objects) {
            if (o.kind != rt::ObjectKind::Column || o.columnId < 1 || o.band != QLatin1String("detail"))
                continue;
            const rt::ColumnDef &column = object->columns[o.columnId - 1];
            const bool plainEdit = o.prop(QStringLiteral("edit.style")).compare(QLatin1String("edit"), Qt::CaseInsensitive) == 0;
            const bool typedInto = o.prop(QStringLiteral("tabsequence")).toInt() > 0
                                   && o.prop(QStringLiteral("edit.displayonly")).compare(QLatin1String("yes"), Qt::CaseInsensitive) != 0
                                   && o.prop(QStringLiteral("protect")) != QLatin1String("1");
            if (!plainEdit || !typedInto || !wholeType.match(column.typeText).hasMatch())
                continue;
            const QString field = name + QLatin1Char('.') + o.name;
            if (std::find(std::begin(kZoneColumns), std::end(kZoneColumns), field) != std::end(kZoneColumns))
                continue;
            if (rt::typedValueRefusal(o, QStringLiteral("1.000"), rt::Value(rt::Decimal(1))).isEmpty())
                unmarked.append(field);
        }
    }
    EXPECT_TRUE(unmarked.isEmpty()) << unmarked.join(QStringLiteral(", ")).toStdString();
}

} // namespace
