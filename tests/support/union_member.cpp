/*
 * Runs statements under EXPLAIN ANALYZE and reads the JSON plan to tell which parts really ran and
 * gave rows. Both questions start from analyzedPlan(): one looks only at the top node's direct
 * children, the other walks the whole tree.
 */
#include "support/union_member.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

#include <gtest/gtest.h>

namespace intl::test {

QString sqlLiteral(const QString &text)
{
    // Doubles each quote: it's becomes 'it''s'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// ANALYZE really executes the statement, so one that writes would change data. After a failure the
// plan is an empty object, from which the callers get -1 or 0.
QJsonObject analyzedPlan(QSqlDatabase db, const QString &statement)
{
    QSqlQuery explain(db);
    EXPECT_TRUE(explain.exec(QStringLiteral("EXPLAIN (ANALYZE, FORMAT JSON) ") + statement) && explain.next())
        << explain.lastError().text().toStdString();
    return QJsonDocument::fromJson(explain.value(0).toString().toUtf8())
        .array().at(0).toObject().value(QStringLiteral("Plan")).toObject();
}

namespace {

int scansBy(const QJsonObject &node, const QStringList &marks)
{
    int scans = 0;
    // Zero loops marks a node that was planned but never run.
    if (node.value(QStringLiteral("Actual Loops")).toInt() > 0) {
        for (const char *condition : {"Filter", "Recheck Cond"}) {
            const QString text = node.value(QLatin1String(condition)).toString();
            if (std::any_of(marks.begin(), marks.end(), [&text](const QString &mark) { return text.contains(mark); })) {
                ++scans;
                // A node with a mark in both conditions counts once, as does one run in many
                // loops.
                break;
            }
        }
    }
    for (const QJsonValue child : node.value(QStringLiteral("Plans")).toArray())
        scans += scansBy(child.toObject(), marks);
    return scans;
}

} // namespace

int answeringUnionMember(QSqlDatabase db, const QString &statement)
{
    const QJsonArray parts = analyzedPlan(db, statement).value(QStringLiteral("Plans")).toArray();
    int answered = -1;
    int member = 0;
    for (const QJsonValue part : parts) {
        // Only an Append's own branches are "Member"; an init plan beside them takes no number.
        // With a Limit on top no child qualifies and the answer is -1.
        if (part.toObject().value(QStringLiteral("Parent Relationship")).toString() != QLatin1String("Member"))
            continue;
        // Later members overwrite earlier ones: row counts 0, 3, 0 give 1, and 2, 3, 0 give 1 as
        // well.
        if (part.toObject().value(QStringLiteral("Actual Rows")).toInt() > 0)
            answered = member;
        ++member;
    }
    return answered;
}

int executedScansBy(QSqlDatabase db, const QString &statement, const QStringList &marks)
{
    return scansBy(analyzedPlan(db, statement), marks);
}

} // namespace intl::test
