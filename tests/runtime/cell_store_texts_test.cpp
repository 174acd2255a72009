// Texts a server sent read back exactly as they were stored, each cell on its own: a U+FEFF that
// opens a text is one of its characters, in the first text beyond Latin-1 a program reads as in
// any later one.
#include "runtime/datastore/cell_store.h"
#include "runtime/sql/pgtext.h"
#include "runtime/value/value.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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
QStringList readBack(const QStringList &sent)
{
    rt::CellStore cells({ValueType::String});
    for (const QString &text : sent) {
        const QByteArray utf8 = text.toUtf8();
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
