#include "runtime/sql/server_cursor.h"

#include "runtime/sql/transaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <utility>

namespace rt {

namespace {

// One cursor at a time per transaction: a second one reads the first to its end before it opens.
const QString kCursorName = QStringLiteral("rt_rows");
// A first screen read apart comes from a cursor of its own, which the transaction's end closes.
const QString kScreenCursorName = QStringLiteral("rt_screen");

QString fetchCommand(int rows)
{
    return rows > 0 ? QStringLiteral("FETCH %1 FROM %2").arg(rows).arg(kCursorName)
                    : QStringLiteral("FETCH ALL FROM %1").arg(kCursorName);
}

// Whether a statement is a query, which a DECLARE can take.
bool isQuery(const HostSql &statement)
{
    static const QStringList queries = {QStringLiteral("select"), QStringLiteral("with"), QStringLiteral("values"),
                                        QStringLiteral("table")};
    return queries.contains(statement.firstKeyword());
}

// The statement without the blanks and semicolons that close it, or empty where it holds more
// than one.
QString singleStatement(const QString &sql)
{
    QString body = sql.trimmed();
    while (body.endsWith(QLatin1Char(';')))
        body = body.chopped(1).trimmed();
    return body.contains(QLatin1Char(';')) ? QString() : body;
}

} // namespace

std::optional<double> plannedRows(const QString &planJson)
{
    const QJsonValue rows = QJsonDocument::fromJson(planJson.toUtf8())
                                .array()
                                .at(0)
                                .toObject()
                                .value(QLatin1String("Plan"))
                                .toObject()
                                .value(QLatin1String("Plan Rows"));
    return rows.isDouble() ? std::optional<double>(rows.toDouble()) : std::nullopt;
}

double firstRowsShare(int rows, double expected)
{
    // The planner takes the rows a query matches as spread evenly along the order it would walk;
    // texts that share their first letters lie together in it, so a screen of them may lie a third
    // of the way in, and walking there costs what the rows before them number. Planned for sixteen
    // screens, a list still walks its order where matches are many (tens of thousands), and finds
    // a few thousand through their own index and sorts them: a sort of a few thousand rows is a
    // few milliseconds wherever they lie.
    constexpr double kScreensPlannedFor = 16.0;
    return std::clamp(kScreensPlannedFor * double(rows) / std::max(expected, 1.0), 1e-6, 1.0);
}

ServerCursor::ServerCursor(Transaction &transaction, const QString &sql, const Binds &binds)
    : m_transaction(&transaction), m_sql(sql), m_binds(binds)
{
}

ServerCursor::~ServerCursor()
{
    if (m_state == State::Open && m_transaction)
        close();
    if (m_transaction && m_transaction->m_serverCursor == this)
        m_transaction->m_serverCursor = nullptr;
}

void ServerCursor::readScreensApart(const QString &firstScreen, int screenRows, const QString &rest)
{
    m_firstScreen = firstScreen;
    m_screenRows = screenRows;
    m_rest = rest;
}

ServerCursor::Opened ServerCursor::open(int rows, Plan plan)
{
    Transaction *t = m_transaction.data();
    if (!t || m_state != State::New)
        return Opened::NotHere;
    t->finishServerCursor();
    t->clearStatus();
    const QString body = singleStatement(m_sql);
    if (!t->m_connection || !t->m_statementSavepoints || body.isEmpty())
        return Opened::NotHere;
    const HostSql statement = t->parsed(body, false);
    if (!isQuery(statement))
        return Opened::NotHere;
    if (plan == Plan::FirstScreenApart && !m_firstScreen.isEmpty() && !t->m_inTransaction) {
        if (const Opened opened = openScreensApart(); opened != Opened::NotHere)
            return opened;
    }
    // a query that locks opens the transaction the usual way: its locks outlive the read
    if (!t->m_inTransaction && !Transaction::onlyReads(statement))
        return Opened::NotHere;
    const HostSql declare = t->parsed(QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR ").arg(kCursorName) + body, false);
    const std::optional<QList<Value>> values = t->boundValues(declare, m_binds);
    if (!values) {
        m_state = State::Failed;
        return Opened::Failed;
    }
    const QString firstFetch = fetchCommand(std::max(rows, 1));
    // Where no transaction is open the cursor gets a read-only one: the server refuses whatever
    // in it would write, and the query is then read whole the usual way.
    m_ownTransaction = !t->m_inTransaction;
    QStringList before = m_ownTransaction ? QStringList{QStringLiteral("BEGIN READ ONLY")} : QStringList();
    if (const QString setting = planSetting(plan, std::max(rows, 1), body, *values); !setting.isEmpty())
        before << setting;
    return declareAndRead(before, declare, *values, firstFetch, std::max(rows, 1));
}

ServerCursor::Opened ServerCursor::declareAndRead(const QStringList &before, const HostSql &declare,
                                                  const QList<Value> &values, const QString &fetch, int rows)
{
    Transaction *t = m_transaction.data();
    const auto attempt = [&] { return t->m_connection->declareAndFetch(before, declare, values, fetch); };
    StatementOutcome outcome = attempt();
    if (!outcome.result && isStalePreparedStatement(outcome.failure)) {
        abandon(outcome.failure);
        m_state = State::New;
        if (m_ownTransaction || t->m_inTransaction)
            outcome = attempt();
    }
    if (!outcome.result) {
        abandon(outcome.failure);
        if (m_ownTransaction && isReadOnlyRefusal(outcome.failure)) {
            m_state = State::New;
            return Opened::NotHere;
        }
        t->fail(outcome.failure);
        return Opened::Failed;
    }
    m_state = State::Open;
    t->m_serverCursor = this;
    if (keep(std::move(*outcome.result), rows))
        close();
    if (m_state == State::Failed) {
        t->fail(m_failure);
        return Opened::Failed;
    }
    return Opened::Yes;
}

ServerCursor::Opened ServerCursor::openScreensApart()
{
    Transaction *t = m_transaction.data();
    const QString screenBody = readingBody(m_firstScreen);
    const QString restBody = readingBody(m_rest);
    if (screenBody.isEmpty() || restBody.isEmpty())
        return Opened::NotHere;
    const HostSql declare = t->parsed(QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR ").arg(kScreenCursorName) + screenBody, false);
    const HostSql declareRest = t->parsed(QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR ").arg(kCursorName) + restBody, false);
    const std::optional<QList<Value>> values = t->boundValues(declare, m_binds);
    const std::optional<QList<Value>> restValues = values ? t->boundValues(declareRest, m_binds) : std::nullopt;
    if (!values || !restValues) {
        m_state = State::Failed;
        return Opened::Failed;
    }
    // One snapshot for both statements, as one statement has: a row another user changes
    // between them is neither lost nor repeated at the seam. Planned for every row, as the
    // query read in one would be.
    m_ownTransaction = true;
    const QStringList before = {QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"),
                                QStringLiteral("SET LOCAL cursor_tuple_fraction = 1")};
    const Opened opened = declareAndRead(before, declare, *values,
                                         QStringLiteral("FETCH ALL FROM %1").arg(kScreenCursorName), m_screenRows);
    // less than a screen is the whole answer (the cursor is closed): the rest is never planned
    if (opened == Opened::Yes && m_state == State::Open) {
        m_stepsBeforeRows.push_back({StepBeforeRows::DeclareRest, declareRest, *restValues});
        m_stepsBeforeRows.push_back(
            {StepBeforeRows::Estimate, t->parsed(QStringLiteral("EXPLAIN (FORMAT JSON) ") + restBody, false), *restValues,
             double(m_screenRows)});
    }
    return opened;
}

QString ServerCursor::readingBody(const QString &sql)
{
    const QString body = singleStatement(sql);
    if (body.isEmpty())
        return QString();
    const HostSql statement = m_transaction->parsed(body, false);
    return isQuery(statement) && Transaction::onlyReads(statement) ? body : QString();
}

QString ServerCursor::planSetting(Plan plan, int rows, const QString &body, const QList<Value> &values)
{
    // The server plans a cursor for a fixed share of its rows: a first screen of a hundred rows
    // is a millionth of one answer and every row of another, and a share that fits one makes
    // the other walk a whole table or sort every match before its first row. The share is the
    // first screen's part of the rows the server expects, as a LIMIT would tell it; a reader of
    // every row wants the plan for the whole answer. Set for this transaction only, and set by
    // every cursor before it is declared.
    const QString setting = QStringLiteral("SET LOCAL cursor_tuple_fraction = %1");
    if (plan == Plan::AllRows)
        return setting.arg(1);
    Transaction *t = m_transaction.data();
    const HostSql explain = t->parsed(QStringLiteral("EXPLAIN (FORMAT JSON) ") + body, false);
    if (plan == Plan::FirstScreenApart) {
        // Its LIMIT plans the first screen; planning it again to learn the rows expected would
        // double the wait for it, so that is asked once the screen is out.
        m_stepsBeforeRows.push_back({StepBeforeRows::Estimate, explain, values});
        return setting.arg(1);
    }
    // Planned, never run: outside a transaction it needs none. A plan that cannot be made
    // leaves the share to the database's setting, and the declare tells the failure.
    StatementOutcome outcome = t->m_connection->run({}, explain, values, {}, ResultUse::Transient);
    std::optional<double> expected;
    if (outcome.result && outcome.result->next())
        expected = plannedRows(outcome.result->value(0).toString());
    else if (!outcome.result && t->m_inTransaction)
        t->undoToSavepointKeepingTransaction();
    if (!expected)
        return QString();
    m_expectedRows = expected;
    return setting.arg(firstRowsShare(rows, *expected), 0, 'g', 6);
}

bool ServerCursor::fetch(int rows)
{
    if (m_state != State::Open)
        return m_state != State::Failed;
    Transaction *t = m_transaction.data();
    if (!t || !t->m_connection) {
        abandon(runtimeFailure(QStringLiteral("08003"), QStringLiteral("La transacción del cursor ya no está conectada")));
        return false;
    }
    // the steps asked for come first, and those not asked run now: the batch is then read the
    // usual way
    if (!takeAskedStep() || !runStepsBeforeRows())
        return false;
    if (m_state != State::Open)
        return true;
    StatementOutcome outcome;
    if (m_askedRows > 0) {
        rows = std::exchange(m_askedRows, 0);
        outcome = t->m_connection->receive();
        if (m_answerTaken)
            m_answerTaken();
    } else {
        outcome = t->m_connection->run({}, HostSql(fetchCommand(rows)), {}, {}, ResultUse::Held);
    }
    if (!outcome.result) {
        abandon(outcome.failure);
        return false;
    }
    if (keep(std::move(*outcome.result), rows))
        close();
    return m_state != State::Failed;
}

bool ServerCursor::readToEnd()
{
    // the batch asked for comes first, then the rest
    return fetch(0) && fetch(0);
}

bool ServerCursor::askAhead(int rows)
{
    Transaction *t = m_transaction.data();
    if (m_state != State::Open || asking() || !t || !t->m_connection)
        return false;
    // where the connection cannot ask ahead, the steps run with the next fetch()
    if (!m_stepsBeforeRows.empty()) {
        const StepBeforeRows &step = m_stepsBeforeRows.front();
        if (!t->m_connection->send(step.statement, step.values))
            return false;
        m_askedStep = std::move(m_stepsBeforeRows.front());
        m_stepsBeforeRows.pop_front();
        return true;
    }
    rows = std::max(rows, 1);
    if (!t->m_connection->send(HostSql(fetchCommand(rows))))
        return false;
    m_askedRows = rows;
    return true;
}

bool ServerCursor::takeStepBeforeRows()
{
    if (!m_askedStep)
        return false;
    takeAskedStep();
    return true;
}

bool ServerCursor::takeAskedStep()
{
    Transaction *t = m_transaction.data();
    const std::optional<StepBeforeRows> step = std::exchange(m_askedStep, std::nullopt);
    if (!step || !t || !t->m_connection)
        return m_state != State::Failed;
    StatementOutcome outcome = t->m_connection->receive();
    if (m_answerTaken)
        m_answerTaken();
    if (!outcome.result) {
        abandon(outcome.failure);
        return false;
    }
    if (step->kind == StepBeforeRows::Estimate && outcome.result->next()) {
        if (const std::optional<double> rest = plannedRows(outcome.result->value(0).toString()))
            m_expectedRows = step->rowsBefore + *rest;
    }
    return true;
}

bool ServerCursor::runStepsBeforeRows()
{
    Transaction *t = m_transaction.data();
    while (!m_stepsBeforeRows.empty() && m_state == State::Open && t && t->m_connection) {
        const StepBeforeRows step = std::move(m_stepsBeforeRows.front());
        m_stepsBeforeRows.pop_front();
        if (step.kind == StepBeforeRows::Estimate)
            continue;
        StatementOutcome outcome = t->m_connection->run({}, step.statement, step.values, {}, ResultUse::Transient);
        if (!outcome.result) {
            abandon(outcome.failure);
            return false;
        }
    }
    return m_state != State::Failed;
}

bool ServerCursor::answered()
{
    Transaction *t = m_transaction.data();
    return !asking() || !t || !t->m_connection || t->m_connection->answered();
}

int ServerCursor::answerSocket() const
{
    Transaction *t = m_transaction.data();
    return asking() && t && t->m_connection ? t->m_connection->socket() : -1;
}

std::optional<SqlFailure> ServerCursor::dropAskedBatch()
{
    Transaction *t = m_transaction.data();
    const bool asked = asking();
    m_askedRows = 0;
    m_askedStep.reset();
    if (!asked || !t || !t->m_connection)
        return std::nullopt;
    // Nobody wants the batch: the server stops reading it rather than the next statement
    // waiting for it (a batch past a first screen may have to sort every row first).
    t->m_connection->cancelSent();
    StatementOutcome outcome = t->m_connection->receive();
    if (outcome.result)
        return std::nullopt;
    return outcome.failure;
}

bool ServerCursor::keep(QueryResult batch, int asked)
{
    const int count = batch.knownRowCount();
    // an interface that does not tell the count learns of the end from an empty batch
    const bool last = asked <= 0 || (count >= 0 && count < asked);
    if (count != 0)
        m_batches.push_back(std::move(batch));
    return last;
}

std::optional<QueryResult> ServerCursor::takeRows()
{
    if (m_batches.empty())
        return std::nullopt;
    QueryResult batch = std::move(m_batches.front());
    m_batches.pop_front();
    return batch;
}

void ServerCursor::close()
{
    // a batch stopped on its way failed the cursor's statements: they are undone instead
    if (const std::optional<SqlFailure> stopped = dropAskedBatch()) {
        abandon(*stopped);
        return;
    }
    Transaction *t = m_transaction.data();
    if (t && t->m_serverCursor == this)
        t->m_serverCursor = nullptr;
    if (!t || !t->m_connection) {
        m_state = State::Done;
        return;
    }
    // The cursor's own transaction ends with it. The server may take a while over that (the
    // files of a sort too large for memory to drop, after a large answer): where the connection
    // can, the end is sent and nobody waits for it; the next statement waits, if it comes first.
    // Read only, the transaction has nothing to lose if its end fails.
    if (m_ownTransaction && t->m_connection->send(HostSql(QStringLiteral("COMMIT")))) {
        m_state = State::Done;
        return;
    }
    // Inside another, the savepoint moves past it as past any statement that succeeded.
    const QString end = m_ownTransaction ? QStringLiteral("COMMIT")
                                         : QStringLiteral("CLOSE %1; RELEASE SAVEPOINT rt_statement; SAVEPOINT rt_statement")
                                               .arg(kCursorName);
    if (const std::optional<SqlFailure> failure = t->m_connection->control(end)) {
        abandon(*failure);
        return;
    }
    m_state = State::Done;
}

void ServerCursor::abandon(const SqlFailure &failure)
{
    dropAskedBatch();
    Transaction *t = m_transaction.data();
    if (t && t->m_serverCursor == this)
        t->m_serverCursor = nullptr;
    if (t && t->m_connection) {
        if (m_ownTransaction)
            t->m_connection->control(QStringLiteral("ROLLBACK"));
        else
            t->undoToSavepointKeepingTransaction();
    }
    m_state = State::Failed;
    m_failure = failure;
    if (t)
        m_failure.message = withoutSecrets(m_failure.message, t->m_secrets);
}

void ServerCursor::forgetTransaction()
{
    if (m_state == State::Open)
        abandon(runtimeFailure(QStringLiteral("08003"), QStringLiteral("La transacción del cursor ya no está conectada")));
    m_transaction = nullptr;
}

} // namespace rt
