// Text sorts in the order a Spanish reader looks names up: accents and case do not move a name
// away from its letters, "Ñ" comes after "N". Every sort path of the data store takes it.
#include "runtime/datastore/dataobject.h"
#include "runtime/datastore/datastore.h"
#include "runtime/expr/sort_spec.h"
#include "support/memory_row_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// The names in the order they must come out, ascending.
const QStringList kSpanishOrder = {u"alvarez"_s, u"Baez"_s, u"Báez"_s,   u"Nuno"_s,  u"Nuñez"_s,
                                   u"Núñez"_s,   u"Ñandú"_s, u"Obregón"_s, u"Ortiz"_s, u"Zapata"_s};
// The same names in the order they are inserted.
const QStringList kInserted = {u"Zapata"_s, u"Ñandú"_s, u"Núñez"_s, u"Báez"_s, u"Ortiz"_s,
                               u"alvarez"_s, u"Nuno"_s, u"Obregón"_s, u"Nuñez"_s, u"Baez"_s};

void registerPeople()
{
    rt::DataObjectBuilder list(u"t_orden_codigos"_s);
    list.column(u"codigo"_s, u"long"_s);
    list.column(u"nombre"_s, u"char(40)"_s);
    rt::registerDataObject(list.build());

    rt::DataObjectBuilder b(u"t_orden_personas"_s);
    b.column(u"nombre"_s, u"char(40)"_s).at(0, 0, 400, 60);
    b.column(u"codigo"_s, u"long"_s).dddw(u"t_orden_codigos"_s, u"codigo"_s, u"nombre"_s).at(400, 0, 400, 60);
    rt::registerDataObject(b.build());
}

// `copies` rows per name (many copies make the store rank the few distinct names first).
void fill(rt::DataStore &ds, int copies)
{
    rt::DataStore *list = ds.GetChild(u"codigo"_s);
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < kInserted.size(); ++i) {
        const long r = list->InsertRow(0);
        list->SetItem(r, u"codigo"_s, rt::Value(std::int32_t(i + 1)));
        list->SetItem(r, u"nombre"_s, rt::Value(kInserted[i]));
    }
    for (int copy = 0; copy < copies; ++copy) {
        for (int i = 0; i < kInserted.size(); ++i) {
            const long r = ds.InsertRow(0);
            ds.SetItem(r, u"nombre"_s, rt::Value(kInserted[i]));
            ds.SetItem(r, u"codigo"_s, rt::Value(std::int32_t(i + 1)));
        }
    }
}

// The distinct names of the rows, in row order.
QStringList namesShown(const rt::DataStore &ds)
{
    QStringList names;
    for (long r = 1; r <= ds.RowCount(); ++r) {
        const QString name = ds.cellText(r, u"nombre"_s);
        if (names.isEmpty() || names.last() != name)
            names << name;
    }
    return names;
}

QStringList reversed(QStringList names)
{
    std::reverse(names.begin(), names.end());
    return names;
}

} // namespace

TEST(TextOrder, SortsPutAccentedNamesBesideTheirLettersAndEnyeAfterN)
{
    registerPeople();
    const struct
    {
        const char *spec;
        int copies;
        QStringList order;
    } cases[] = {
        {"nombre A", 1, kSpanishOrder},
        {"nombre D", 1, reversed(kSpanishOrder)},
        {"nombre A", 9, kSpanishOrder},               // few distinct names among many rows
        {"nombre D", 9, reversed(kSpanishOrder)},
        {"LookUpDisplay(codigo) A", 1, kSpanishOrder},   // a header click on a drop-down column
        {"LookUpDisplay(codigo) A", 9, kSpanishOrder},
        {"string(nombre) A", 1, kSpanishOrder},       // an expression, evaluated per row
        {"codigo D, nombre A", 1, reversed(kInserted)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.spec) + " x" + std::to_string(c.copies));
        rt::DataStore ds(u"t_orden_personas"_s);
        fill(ds, c.copies);
        ASSERT_EQ(ds.SetSort(QString::fromLatin1(c.spec)), 1);
        ASSERT_EQ(ds.Sort(), 1);
        EXPECT_EQ(namesShown(ds), c.order);
    }
}

TEST(TextOrder, RowComparisonsAgreeWithTheStoreSort)
{
    intl::test::MemoryRowContext rows({"nombre"});
    for (const QString &name : kInserted)
        rows.addRow({rt::Value(name)});
    const std::optional<rt::expr::SortSpec> spec = rt::expr::SortSpec::parse(u"nombre A"_s, nullptr, &rows);
    ASSERT_TRUE(spec);
    QList<int> order(rows.rowCount());
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return spec->compare(rows, a, b) < 0; });
    QStringList names;
    for (const int row : order)
        names << kInserted[row - 1];
    EXPECT_EQ(names, kSpanishOrder);
}
