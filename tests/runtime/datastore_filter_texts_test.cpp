// A data store's filter reads its text cells where the store keeps them (Latin-1 or UTF-16, in
// chunks) instead of making a value per row: it must keep exactly the rows the same expression
// keeps over the same values held plainly, whatever the texts' characters, lengths and places.
#include "runtime/datastore/datastore.h"
#include "support/memory_row_context.h"
#include "support/rows_kept.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using rt::Value;
using rt::ValueType;

namespace {

using Texts = std::function<std::optional<QString>(int row)>;   // nothing: a null cell

// The rows the store's filter keeps, by their number column.
QList<int> rowsKeptByTheStore(rt::DataStore &store, const QString &filter)
{
    // A refused filter would leave the previous one in force and make the comparison meaningless,
    // so the expression is added to the failure message.
    EXPECT_EQ(store.SetFilter(filter), 1) << filter.toStdString();
    store.Filter();
    QList<int> kept;
    for (long r = 1; r <= store.RowCount(); ++r)
        kept.append(store.GetItem(r, "numero").toLong());
    // Rows that return from an earlier filter are placed behind the others, so the order depends
    // on the filters run before. Sorting leaves only the question of which rows were kept.
    std::sort(kept.begin(), kept.end());
    return kept;
}

} // namespace

TEST(DataStoreFilterTexts, KeepsTheRowsTheExpressionKeepsOverTheSameValues)
{
    // The number column identifies a row wherever filtering moves it, the text column is the one
    // under test, and the amount lets a filter combine text with a number.
    rt::DataObjectBuilder b(QStringLiteral("test_filter_texts"), rt::Presentation::Grid);
    b.column(QStringLiteral("numero"), QStringLiteral("long"));
    b.column(QStringLiteral("texto"), QStringLiteral("char(2000)"));
    b.column(QStringLiteral("importe"), QStringLiteral("decimal(2)"));
    rt::registerDataObject(b.build());

    const QString longText = QString(1500, QLatin1Char('x'));
    const struct
    {
        const char *name;
        int rows;
        Texts text;
    } columns[] = {
        {"Latin-1: accents, Ñ, ß, ÿ, µ, empty texts and nulls", 60,
         [](int row) -> std::optional<QString> {
             const char *texts[] = {"Argentina peso", "arancel", "ÑANDÚ", "ñandú", "straße", "STRASSE",
                                    "ÿ", "µ", "", "Ar", "ARS cuenta", "Yen 99"};
             // This has to come before the lookup: the array has twelve entries, so index 12 would
             // read past its end.
             if (row % 13 == 12)
                 return std::nullopt;
             // Odd rows get their number appended, so each base text occurs both bare and
             // extended: row 8 stays empty while row 21 holds "21".
             return QString::fromUtf8(texts[row % 13]) + (row % 2 ? QString::number(row) : QString());
         }},
        {"beyond Latin-1 from the middle of the column on", 60,
         [](int row) {
             const char *texts[] = {"Argentina peso", "İstanbul", "istanbul", "€ ar", "ǆ", "ARS", "arancel", "straße"};
             // Rows 0 to 29 alternate between two Latin-1 texts. The first character beyond
             // Latin-1 comes at row 33 (33 % 8 = 1, "İstanbul"), when the column already holds
             // many narrow texts.
             return QString::fromUtf8(texts[row < 30 ? row % 2 * 6 : row % 8]);
         }},
        // chunks of 65,536 characters: every fortieth text or so lies across two of them
        {"long texts, some across the pool's chunks", 300,
         [longText](int row) {
             // The endings differ on purpose: "ss" and "ß" are told apart as stored but can meet
             // once upper-cased, and they lie at the far end of a text that may cross a chunk.
             return (row % 3 ? QStringLiteral("AR ") : QStringLiteral("Yen ")) + QString::number(row) + longText
                 + (row % 2 ? QStringLiteral("ss") : QStringLiteral("ß"));
         }},
    };
    // Case conversion can leave Latin-1 or change a text's length: in Unicode ÿ becomes Ÿ, µ
    // becomes the Greek capital mu, and ß becomes SS. No expected rows are written here; the plain
    // evaluation of the same expression supplies them.
    const char *const filters[] = {
        "upper(texto) like 'AR%'",
        "upper(texto) like 'YEN 9%'",
        "upper(texto) not like 'AR%'",
        "lower(texto) like 'ar%'",
        "lower(texto) like 'i%'",
        "upper(texto) like '%SS%'",
        "upper(texto) like 'STRA_SE%'",
        "upper(texto) like 'Ÿ%'",
        "upper(texto) like 'Μ'",
        "upper(texto) like 'Ǆ'",
        "upper(texto) like ''",
        "texto like 'Ar%'",
        "texto like '%ß'",
        "texto like '_ndú%'",
        "texto not like '%a%'",
        "(upper(texto) like 'AR%') and (importe > 20)",
        "importe like '1%'",
    };
    for (const auto &column : columns) {
        SCOPED_TRACE(column.name);
        // Each column gets a new store, but its filters run one after another on it, so later ones
        // also meet rows already moved by earlier ones.
        rt::DataStore store(QStringLiteral("test_filter_texts"));
        intl::test::MemoryRowContext plain({"numero", "texto", "importe"});
        for (int row = 0; row < column.rows; ++row) {
            const std::optional<QString> text = column.text(row);
            // The same Value goes into both sides, so a difference in the result comes from the
            // evaluation and not from the data.
            const Value cell = text ? Value(*text) : Value::null(ValueType::String);
            // The amount equals the row index, so "importe > 20" first holds at index 21, which is
            // number 22.
            const Value amount(rt::Decimal(std::to_string(row).c_str()));
            const long r = store.InsertRow(0);
            store.SetItem(r, "numero", std::int32_t(row + 1));
            store.SetItem(r, "texto", cell);
            store.SetItem(r, "importe", amount);
            // The values must follow the order of the column names given to the constructor above.
            plain.addRow({Value(std::int32_t(row + 1)), cell, amount});
        }
        for (const char *filter : filters) {
            SCOPED_TRACE(filter);
            EXPECT_EQ(rowsKeptByTheStore(store, QString::fromUtf8(filter)),
                      intl::test::rowsKeptBy(plain, QString::fromUtf8(filter)));
        }
    }
}
