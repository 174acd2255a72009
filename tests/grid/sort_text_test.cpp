// The texts of the sort services: replacing, captions, reading sort specifications.
#include <gtest/gtest.h>

#include "grid/sort_text.h"
#include "support/qt_printers.h"

using namespace Qt::StringLiterals;

TEST(SortText, ReplaceAllReplacesEachOccurrenceOnce)
{
    const struct
    {
        QString text, find, replacement, expected;
    } cases[] = {
        {u"codigo_zona_int"_s, u"_"_s, u" "_s, u"codigo zona int"_s},
        {u"Pais:"_s, u":"_s, u" "_s, u"Pais "_s},
        {u"a_b"_s, u"_"_s, u"__"_s, u"a__b"_s},             // the inserted text is not searched again
        {u"aaa"_s, u"a"_s, u"aa"_s, u"aaaaaa"_s},
        {u"sin guion"_s, u"_"_s, u" "_s, u"sin guion"_s},
        {u"texto"_s, QString(), u"x"_s, u"texto"_s},        // an empty search text ends at once
        {u"texto"_s, u""_s, u"x"_s, u"texto"_s},
        {u"ab"_s, u"b"_s, QString(), u"a"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + c.find.toStdString());
        EXPECT_EQ(replaceAll(c.text, c.find, c.replacement), c.expected);
    }
    EXPECT_TRUE(replaceAll(QString(), u"_"_s, u" "_s).isNull());
}

TEST(SortText, CaptionsComeFromTheHeaderText)
{
    const struct
    {
        QString header, caption;
    } cases[] = {
        {u"Pais:"_s, u"Pais"_s},
        {u"Codigo_Zona"_s, u"Codigo Zona"_s},
        {u"zonas_int_zona"_s, u"Zonas Int Zona"_s},
        {u"FECHA_de_ingreso:"_s, u"Fecha De Ingreso"_s},
        {u"  Ciudad  "_s, u"Ciudad"_s},
        {u"!"_s, u"!"_s},   // the answer for a caption object that does not exist stays as it is
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        EXPECT_EQ(captionFromHeader(c.header), c.caption);
    }
}

TEST(SortText, SortItemsFollowTheSpecificationShape)
{
    using Items = QVector<SortItem>;
    const auto items = [](std::initializer_list<std::pair<const char *, const char *>> list) {
        Items out;
        for (const auto &[column, direction] : list)
            out.append({QString::fromUtf8(column), QString::fromUtf8(direction)});
        return out;
    };
    const struct
    {
        QString sort;
        Items expected;
    } cases[] = {
        {u"?"_s, {}},
        {u"   "_s, {}},
        {u"descripcion A"_s, items({{"descripcion", "A"}})},
        {u"paises_descripcion A, ciudades_int_descripcion D"_s,
         items({{"paises_descripcion", "A"}, {"ciudades_int_descripcion", "D"}})},
        {u"LookUpDisplay(estado) A, lookupdisplay(moneda) d"_s, items({{"estado", "A"}, {"moneda", "d"}})},
        {u"a A,b D"_s, items({{"a", "A"}, {"", "D"}})},   // no blank after the comma: its first character is lost
        {u"codigo"_s, items({{"codi", "o"}})},            // no direction: the last two characters go
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sort.toStdString());
        const Items got = sortItems(c.sort);
        ASSERT_EQ(got.size(), c.expected.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].column, c.expected[i].column);
            EXPECT_EQ(got[i].direction, c.expected[i].direction);
        }
    }
}
