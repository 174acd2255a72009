/*
 * Checks how a database error text is cut down for the user and shown. Two text functions are
 * tried on tables of inputs: both drop a prefix of fixed length and trim blanks, and one also cuts
 * a trailing notice. The last test sends texts through the functions that open the box and reads
 * the boxes back from the dialog script.
 */
#include <gtest/gtest.h>

#include "runtime/window/dialogs.h"
#include "startup/f_captura_error.h"
#include "support/dialog_script.h"

using intl::test::DialogScript;

namespace {

// The shape a transaction's sqlerrtext has: 18 characters of state prefix, then the message.
QString errorText(const QString &message)
{
    // "SQLSTATE = 23505" is 16 characters and the line break adds two, which gives the 18 that are
    // dropped.
    return QStringLiteral("SQLSTATE = 23505\r\n") + message;
}

} // namespace

// The prefix goes by position, not by content: "corto", with 5 characters, has nothing after the
// 18th and gives an empty text.
TEST(CapturaError, DropsTheStatePrefixAndTrimsBlanksOnly)
{
    const struct { QString sqlerrtext; QString shown; } cases[] = {
        {errorText(QStringLiteral("ERROR: duplicate key")), QStringLiteral("ERROR: duplicate key")},
        {QStringLiteral("SQLSTATE = 23505\r\n"), QString()},               // exactly 18 characters
        {QStringLiteral("corto"), QString()},                               // fewer than 18
        {QString(), QString()},
        {errorText(QStringLiteral("  texto  ")), QStringLiteral("texto")},  // 19th is a blank
        {errorText(QStringLiteral("\ntexto\t")), QStringLiteral("\ntexto\t")},   // line breaks and tabs stay
        {errorText(QStringLiteral("ERROR: x\r\nNo changes made to database.")),
         QStringLiteral("ERROR: x\r\nNo changes made to database.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sqlerrtext.toStdString());
        EXPECT_EQ(captureErrorText(c.sqlerrtext), c.shown);
    }
}

// The cut comes before the trim. "a No change b No change c" is cut to "a " and then trimmed to
// "a", while the line break left after "ERROR: null value" stays, since only blanks are trimmed.
TEST(CapturaError, MaintenanceVariantCutsAtTheFirstNoChange)
{
    const struct { QString sqlerrtext; QString shown; } cases[] = {
        // the tail a failed grid update appends is dropped
        {errorText(QStringLiteral("ERROR: null value\r\nNo changes made to database.")),
         QStringLiteral("ERROR: null value\r\n")},
        {errorText(QStringLiteral("No changes made to database.")), QString()},   // right at position 19
        {errorText(QStringLiteral("a No change b No change c")), QStringLiteral("a")},   // only the first counts
        {errorText(QStringLiteral("a no change b ")), QStringLiteral("a no change b")},  // case matters
        {errorText(QStringLiteral(" sin marca ")), QStringLiteral("sin marca")},        // as f_captura_error
        {QStringLiteral("corto"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sqlerrtext.toStdString());
        EXPECT_EQ(captureErrorAbmText(c.sqlerrtext), c.shown);
    }
}

TEST(CapturaError, ShowsAStopBoxTitledSql)
{
    DialogScript script;
    script.expectMessage(QStringLiteral("SQL"), QStringLiteral("ERROR: relation \"x\" does not exist"));
    script.expectMessage(QStringLiteral("SQL"), QStringLiteral("ERROR: fallo"));
    f_captura_error(errorText(QStringLiteral("ERROR: relation \"x\" does not exist")));
    // The abm variant has to lose the notice as well: what is left after the cut, "ERROR: fallo ",
    // is shown without its last blank.
    f_captura_errorabm(errorText(QStringLiteral("ERROR: fallo No changes made to database.")));
    // Stops here if a box is missing, as the loop below would pass over an empty list without
    // checking anything.
    ASSERT_EQ(script.messages().size(), 2u);
    for (const rt::MessageBoxRequest &box : script.messages()) {
        EXPECT_EQ(box.icon, rt::MessageIcon::StopSign);
        EXPECT_EQ(box.buttons, rt::MessageButtons::OK);
    }
}
