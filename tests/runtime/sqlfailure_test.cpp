/*
 * Checks how the text of a database failure becomes an SQLSTATE, a numeric code and a message fit
 * to show, using sample driver texts so that no server is needed. The tests cover the layout of
 * the final error text, the trimming of server messages, the codes read out of failed logins and
 * the masking of passwords.
 */
#include "runtime/sql/sqlfailure.h"

#include <gtest/gtest.h>

TEST(SqlFailure, ErrorTextHasTheShapeTheErrorFunctionsCut)
{
    const rt::SqlFailure failure{QStringLiteral("23505"), QStringLiteral("ERROR: duplicate key"), -1};
    const QString text = failure.errorText();
    // The prefix is 11 characters of label, 5 of state and 2 of line end, 18 in all, so the
    // message begins at offset 18. That holds for states of five characters.
    EXPECT_EQ(text.left(18), QStringLiteral("SQLSTATE = 23505\r\n"));
    EXPECT_EQ(text.mid(18), QStringLiteral("ERROR: duplicate key"));
}

TEST(SqlFailure, ServerMessagesLookAlikeFromEitherDriver)
{
    // The DETAIL line stays in the first case, while the semicolon before the driver's trailer
    // goes with it. In the last case the text is cut before the indented line.
    const struct {
        const char *driverText;
        const char *shown;
    } cases[] = {
        // the ODBC driver's trailer goes
        {"ERROR: duplicate key value violates unique constraint \"t_pkey\"\nDETAIL: Key (id)=(1) already exists.;\n"
         "Error while executing the query",
         "ERROR: duplicate key value violates unique constraint \"t_pkey\"\nDETAIL: Key (id)=(1) already exists."},
        {"ERROR: relation \"nope\" does not exist;\nError while preparing parameters",
         "ERROR: relation \"nope\" does not exist"},
        // statement excerpts, carets, hints and context go; the double blank after the label too
        {"ERROR:  syntax error at or near \"form\"\nLINE 1: select 1 form t\n                 ^\nHINT:  x",
         "ERROR: syntax error at or near \"form\""},
        {"server closed the connection unexpectedly\n\tThis probably means...",
         "server closed the connection unexpectedly"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rt::normalizedServerMessage(QString::fromUtf8(c.driverText)), QString::fromUtf8(c.shown))
            << c.driverText;
}

TEST(SqlFailure, ConnectMessagesGiveTheLoginCodes)
{
    // None of these texts carries an SQLSTATE, so the state has to come from the wording. Only the
    // two password failures get a code of their own, 210 and 112; the others answer -1.
    const struct {
        const char *driverText;
        const char *state;
        int dbcode;
    } cases[] = {
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  password authentication failed for user \"ana\"",
         "28P01", 210},
        {"connection to server at \"127.0.0.1\", port 5432 failed: fe_sendauth: no password supplied", "28000", 112},
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  database \"x\" does not exist", "3D000", -1},
        {"[unixODBC][Driver Manager]Can't open lib 'Nope' : file not found", "IM003", -1},
        {"connection to server at \"127.0.0.1\", port 1 failed: Connection refused\n\tIs the server running",
         "08001", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.driverText);
        const rt::SqlFailure f = rt::connectFailure(QString::fromUtf8(c.driverText));
        EXPECT_EQ(f.state, QString::fromUtf8(c.state));
        EXPECT_EQ(f.dbcode, c.dbcode);
        // The FATAL samples have two blanks after the label, so this shows that connect messages
        // are tidied too.
        EXPECT_FALSE(f.message.contains(QLatin1String("  "))) << f.message.toStdString();
    }
    EXPECT_EQ(rt::missingConnectData({QStringLiteral("servidor")}).dbcode, 100);
}

TEST(SqlFailure, SecretsAreMaskedInMessages)
{
    // The mask is four asterisks for a secret of nine characters, so it does not show the length.
    // Masking the single letter r below would turn "for user" into "fo**** use****".
    EXPECT_EQ(rt::withoutSecrets(QStringLiteral("bad pw Secreto99 here"), {QStringLiteral("Secreto99")}),
              QStringLiteral("bad pw **** here"));
    // too short to mask without garbling the text
    EXPECT_EQ(rt::withoutSecrets(QStringLiteral("for user"), {QStringLiteral("r")}), QStringLiteral("for user"));
}
