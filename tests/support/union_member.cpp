#include "support/union_member.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace intl::test {

QString sqlLiteral(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

int answeringUnionMember(QSqlDatabase db, const QString &statement)
{
    QSqlQuery explain(db);
    EXPECT_TRUE(explain.exec(QStringLiteral("EXPLAIN (ANALYZE, FORMAT JSON) ") + statement) && explain.next())
        << explain.lastError().text().toStdString();
    const QJsonArray parts = QJsonDocument::fromJson(explain.value(0).toString().toUtf8())
                                 .array().at(0).toObject().value(QStringLiteral("Plan")).toObject()
                                 .value(QStringLiteral("Plans")).toArray();
    int answered = -1;
    int member = 0;
    for (const QJsonValue part : parts) {
        if (part.toObject().value(QStringLiteral("Parent Relationship")).toString() != QLatin1String("Member"))
            continue;
        if (part.toObject().value(QStringLiteral("Actual Rows")).toInt() > 0)
            answered = member;
        ++member;
    }
    return answered;
}

} // namespace intl::test
