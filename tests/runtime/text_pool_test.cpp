// A text column's pool as a retrieve fills it: the texts a server sends, each looked up in the
// pool's table (short ones held in the table itself, long ones by their hash and place), number
// every cell as the texts set one by one as values do, whatever their characters and lengths.
#include "runtime/datastore/cell_store.h"
#include "runtime/value/value.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

using rt::Value;
using rt::ValueType;

namespace {

using Texts = std::function<std::optional<QString>(int row)>;   // nothing: a null cell

// Decodes the pattern as UTF-8 and puts n in place of its %1, so that a case can produce many
// distinct texts from one pattern.
QString numbered(const char *pattern, int n)
{
    return QString::fromUtf8(pattern).arg(n);
}

} // namespace

// Fills two one-column stores row by row, one from UTF-8 bytes as a retrieve does and one from
// values, and compares both with a plain map that numbers each distinct text on its first
// appearance.
TEST(TextPool, TextsSentAreNumberedAsTheSameTextsSetAsValues)
{
    // Twelve characters, from which the case on lengths builds texts of 11, 12, 13 and 40
    // characters. Five of its six texts share their first 11 characters, so only the length or the
    // end tells them apart.
    const QString twelve = QStringLiteral("ABCDEFGHIJKL");
    const struct
    {
        const char *name;
        int rows;
        // Called once while filling and again while checking, so the text must depend on the row
        // alone.
        Texts text;
    } cases[] = {
        {"accents and Ñ, short and long", 3000,
         [](int row) {
             // Peña and PEÑA must stay two texts, and one long name is the other without its last
             // letter. The 3000 rows give six codes.
             const char *names[] = {"Ñu", "Peña", "PEÑA", "Núñez Peña, José María", "Núñez Peña, José Marí", "ÿ"};
             return QString::fromUtf8(names[row % 6]);
         }},
        {"beyond Latin-1 from the middle of the column, Latin-1 texts before and after", 3000,
         [](int row) {
             // The euro sign lies outside Latin-1 and first comes at row 1500, as "€ 20" (1500 %
             // 40), when the pool already holds many Latin-1 texts.
             if (row >= 1500 && row % 3 == 0)
                 return numbered("€ %1", row % 40);
             return row % 2 ? numbered("Asunción %1", row % 50) : numbered("Calle Estrella 1705, Asunción, casa %1", row % 50);
         }},
        {"outside the basic plane", 600,
         [](int row) {
             // The emoji takes two UTF-16 units and four UTF-8 bytes, so lengths counted in the
             // two encodings differ.
             const char *texts[] = {"😀", "a😀b", "envío 😀 fuera del plano", "😀😀", "a"};
             return QString::fromUtf8(texts[row % 5]);
         }},
        {"empty texts and nulls", 600,
         [](int row) -> std::optional<QString> {
             // Rows go x, null, empty, and so on: an empty text is a value with a code and must
             // not be taken for a null.
             if (row % 3 == 1)
                 return std::nullopt;
             return row % 3 ? QString(QLatin1StringView("")) : QStringLiteral("x");
         }},
        {"lengths about the table's own room, alike in their first characters", 2000,
         [twelve](int row) {
             const QString texts[] = {twelve.left(11), twelve, twelve + QLatin1Char('M'), twelve + QLatin1Char('N'),
                                      twelve.left(11) + QLatin1Char('Z'), QString(40, QLatin1Char('A'))};
             return texts[row % 6];
         }},
        {"NUL characters inside a text and at its end", 400,
         [](int row) {
             // The lengths are given because a plain char pointer would end at the first NUL. "A"
             // and "A" followed by a NUL must get different codes.
             const QString texts[] = {QStringLiteral("A"), QString(QLatin1StringView("A\0B", 3)),
                                      QString(QLatin1StringView("A\0", 2)), QString(QLatin1StringView("\0", 1))};
             return texts[row % 4];
         }},
        {"equal texts far apart, the table grown and its texts moved meanwhile", 90000,
         [](int row) {
             // The second half repeats the first: row 45001 gives "RUC 1" again and must get code
             // 1, as row 1 did, after 45000 distinct texts have gone in.
             const int n = row < 45000 ? row : row - 45000;
             return n % 2 ? numbered("RUC %1", n) : numbered("Razón social número %1 S.A.", n);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rt::CellStore sent({ValueType::String});
        rt::CellStore set({ValueType::String});
        std::map<QString, std::uint32_t> codes;   // each distinct text numbered as it first comes
        for (int row = 0; row < c.rows; ++row) {
            const std::optional<QString> text = c.text(row);
            const QByteArray utf8 = text ? text->toUtf8() : QByteArray();
            // A null pointer stands for a null cell, while an empty text has a pointer that is not
            // null and a size of 0. The pointer looks into utf8, which therefore has to live until
            // the row is finished.
            const char *bytes = text ? utf8.constData() : nullptr;
            // The order is prepare, fetch, append, with the same bytes each time. Each batch here
            // holds a single text.
            sent.prepareText(0, ValueType::String, bytes, int(utf8.size()));
            sent.fetchPreparedTexts();
            ASSERT_TRUE(sent.appendText(0, ValueType::String, bytes, int(utf8.size())));
            sent.finishRow();
            set.appendValue(0, text ? Value(*text) : Value());
            set.finishRow();
            if (text)
                codes.emplace(*text, std::uint32_t(codes.size()));
        }
        // Stops after five wrong cells, so that one fault in a case of 90000 rows does not flood
        // the output.
        int wrong = 0;
        for (int row = 0; row < c.rows && wrong < 5; ++row) {
            const std::optional<QString> text = c.text(row);
            const auto id = rt::RowId(row);
            for (const rt::CellStore *cells : {&sent, &set}) {
                // The text and its code are compared only for cells that should hold one, because
                // an empty optional has nothing to compare.
                const bool ok = cells->isNull(id, 0) == !text
                    && (!text || (cells->text(id, 0) == *text && cells->textCode(id, 0) == codes.at(*text)));
                if (!ok && wrong++ < 5)
                    ADD_FAILURE() << "row " << row << (cells == &sent ? " sent" : " set") << ": "
                                  << cells->text(id, 0).toStdString() << " as " << cells->textCode(id, 0);
            }
        }
        // Catches texts that were added to the pool but that no cell uses, which the check by cell
        // cannot see.
        EXPECT_EQ(sent.textCodeCount(0), codes.size());
        EXPECT_EQ(set.textCodeCount(0), codes.size());
    }
}
