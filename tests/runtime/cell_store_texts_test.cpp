// Texts a server sent read back exactly as they were stored, each cell on its own: a U+FEFF that
// opens a text is one of its characters, in the first text beyond Latin-1 a program reads as in
// any later one.
#include "runtime/datastore/cell_store.h"
#include "runtime/sql/pgtext.h"
#include "runtime/value/value.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using rt::ValueType;

namespace {

constexpr unsigned int kTextOid = 25;
constexpr char kFreshProgramVariable[] = "INTL_TEST_FIRST_TEXT_READ";
constexpr char kReadLine[] = "read=";

const QChar kByteOrderMark(0xFEFF);

// QString::fromUtf8 would drop a U+FEFF that opens the text: it is put before it instead.
QString withMarkFirst(const char *utf8)
{
    return kByteOrderMark + QString::fromUtf8(utf8);
}

// A text's UTF-16 code units in hex ("feff 0041"): a failure shows the mark, and a fresh program
// prints what it read so, with no decoding on the way back.
std::string codeUnits(const QString &text)
{
    QStringList units;
    for (const QChar c : text)
        units.append(QString::number(c.unicode(), 16).rightJustified(4, QLatin1Char('0')));
    return units.join(QLatin1Char(' ')).toStdString();
}

std::vector<std::string> codeUnits(const QStringList &texts)
{
    std::vector<std::string> out;
    for (const QString &text : texts)
        out.push_back(codeUnits(text));
    return out;
}

// What a column of texts holds for the texts sent to it, a cell each, in order.
QStringList readBack(const QList<QByteArray> &sent)
{
    rt::CellStore cells({ValueType::String});
    for (const QByteArray &utf8 : sent) {
        cells.prepareText(0, ValueType::String, utf8.constData(), int(utf8.size()));
        cells.fetchPreparedTexts();
        if (!cells.appendText(0, ValueType::String, utf8.constData(), int(utf8.size())))
            return {};
        cells.finishRow();
    }
    QStringList read;
    for (rt::RowId row = 0; row < cells.rowCount(); ++row)
        read.append(cells.text(row, 0));
    return read;
}

QStringList readBack(const QStringList &sent)
{
    QList<QByteArray> utf8;
    for (const QString &text : sent)
        utf8.append(text.toUtf8());
    return readBack(utf8);
}

// Started again with the variable set, this program reads one text before anything else,
// prints what it read and ends: the first text beyond Latin-1 of a fresh program.
class FreshProgram : public ::testing::Environment
{
public:
    static QString firstText() { return withMarkFirst("Ana"); }

    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kFreshProgramVariable))
            return;
        const QStringList read = readBack({firstText()});
        std::printf("%s%s\n", kReadLine, codeUnits(read.value(0)).c_str());
        std::fflush(stdout);
        std::_Exit(EXIT_SUCCESS);
    }
};
[[maybe_unused]] ::testing::Environment *const freshProgram = ::testing::AddGlobalTestEnvironment(new FreshProgram);

} // namespace

TEST(CellTexts, TheFirstTextAFreshProgramReadsKeepsTheMarkThatOpensIt)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFreshProgramVariable), QStringLiteral("1"));
    program.setProcessEnvironment(environment);
    // the filter names a test so that the environment is set up; the program ends before it runs
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=CellTexts.TheFirstTextAFreshProgramReadsKeepsTheMarkThatOpensIt")});
    ASSERT_TRUE(program.waitForFinished(60000));
    std::string read = "<nothing>";
    for (const QByteArray &line : program.readAllStandardOutput().split('\n')) {
        if (line.startsWith(kReadLine))
            read = line.mid(qsizetype(sizeof kReadLine) - 1).toStdString();
    }
    EXPECT_EQ(read, codeUnits(FreshProgram::firstText()));
}

TEST(CellTexts, EachTextIsReadAsStoredWhateverWasReadBefore)
{
    const struct
    {
        const char *what;
        QStringList sent;
    } cases[] = {
        {"a mark opening a text", {withMarkFirst("Eva")}},
        {"a mark in a later text", {QStringLiteral("Peña 😀"), withMarkFirst("Ana"), withMarkFirst("Ana")}},
        {"a mark opening a text beyond Latin-1 otherwise", {withMarkFirst("Łódź"), withMarkFirst("😀")}},
        {"two marks opening a text, marks inside and at the end",
         {kByteOrderMark + withMarkFirst("Eva"), QStringLiteral("Ana\uFEFFBelén\uFEFF")}},
        {"texts without a mark", {QStringLiteral("Łódź"), QStringLiteral("Núñez"), QStringLiteral("😀 envío")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codeUnits(readBack(c.sent)), codeUnits(c.sent));
        // the reads of single values (a singleton select, a column of another type)
        for (const QString &text : c.sent) {
            const QByteArray utf8 = text.toUtf8();
            EXPECT_EQ(codeUnits(rt::pgtext::decode(kTextOid, utf8.constData(), int(utf8.size())).toString()), codeUnits(text));
        }
    }
}

TEST(CellTexts, EveryTextIsReadAsAStatelessDecoderThatKeepsAnOpeningMarkReadsIt)
{
    // the bytes of a text without its last one, which stays in memory after them
    const auto cut = [](const char *bytes) { return QByteArray::fromRawData(bytes, qsizetype(std::strlen(bytes)) - 1); };
    // what the server could send, well formed or not (a client may store any bytes in a database
    // of another encoding), read a cell at a time: characters of one, two, three and four bytes on
    // either side of the eight bytes read at once, and the sequences that are no character, each
    // the first in its text after well-formed ones
    const struct
    {
        const char *what;
        QList<QByteArray> texts;
    } cases[] = {
        {"ASCII past eight bytes", {"Transportes del Este S.A."}},
        {"Latin-1 here and there", {"Comercial Gonz\xC3\xA1lez N\xC3\xBA\xC3\xB1""ez S.A."}},
        {"two bytes beyond Latin-1 and three", {"\xC5\x81\xC3\xB3""d\xC5\xBA \xE2\x82\xAC 100 \xE6\x97\xA5\xE6\x9C\xAC"}},
        {"four bytes where eight were read", {"1234567\xF0\x9F\x98\x80 envi\xC3\xB3 \xF4\x8F\xBF\xBF"}},
        {"marks inside and at the end, noncharacters",
         {"Ana\xEF\xBB\xBF""Bel\xC3\xA9n \xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBB\xBF"}},
        {"written too long", {"Pe\xC3\xB1""a \xC1\xBF", "Pe\xC3\xB1""a \xE0\x9F\xBF", "Pe\xC3\xB1""a \xF0\x8F\xBF\xBF"}},
        {"half a surrogate pair", {"Pe\xC3\xB1""a \xED\xA0\x80", "Pe\xC3\xB1""a \xED\xBF\xBF"}},
        {"past the last character", {"Pe\xC3\xB1""a \xF4\x90\x80\x80", "Pe\xC3\xB1""a \xF5\x80\x80\x80", "Pe\xC3\xB1""a \xFF"}},
        {"continuations alone", {"\x80\xBF Ana", "Ana \xC3\xA1\xA1"}},
        {"a character cut", {"\xE2\x82""A", "Ana \xF0\x9F\x98 B", "Ana \xC3", "Ana\xEF\xBB"}},
        // the cell ends inside a character whose bytes the buffer holds on: read to its end only
        {"a character cut at the end of the cell", {cut("Ana \xF0\x9F\x98\x80"), cut("Ana \xE2\x82\xAC"), cut("Ana \xC3\xB1")}},
        {"nothing", {""}},
    };
    const QByteArray mark("\xEF\xBB\xBF");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QList<QByteArray> sent;
        QStringList expected;
        for (const QByteArray &text : c.texts) {
            for (const QByteArray &bytes : {text, mark + text}) {
                QStringDecoder whole(QStringDecoder::Utf8,
                                     QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
                sent.append(bytes);
                expected.append(whole.decode(bytes));
            }
        }
        EXPECT_EQ(codeUnits(readBack(sent)), codeUnits(expected));
        for (qsizetype i = 0; i < sent.size(); ++i)
            EXPECT_EQ(codeUnits(rt::pgtext::decode(kTextOid, sent[i].constData(), int(sent[i].size())).toString()),
                      codeUnits(expected[i]));
    }
}
