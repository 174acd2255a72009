#include "support/database.h"

using intl::test::DatabaseSuite;

class Schema : public DatabaseSuite {};

TEST_F(Schema, ScratchCopyIsReachable)
{
    EXPECT_EQ(database().scalar(QStringLiteral("select 1")).toInt(), 1);
}
