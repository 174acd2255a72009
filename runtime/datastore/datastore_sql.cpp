// Retrieve and Update of a data store through its transaction.
#include "runtime/datastore/datastore.h"

#include "runtime/datastore/update_statements.h"
#include "runtime/sql/server_cursor.h"
#include "runtime/sql/transaction.h"

#include <QScopedValueRollback>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rt {

namespace {

// The rows after a read's first screen come in larger batches: paced on the event loop
// (BatchPacer), of this size when something waits for them.
constexpr int kBatchRows = 2000;
// A retrieve read whole comes in chunks of this many rows: the text of a chunk is a few MB, never
// the whole answer's, and a chunk costs one round trip more than reading the answer at once.
constexpr int kChunkRows = 10000;
// A read as needed makes room ahead for at most this many row ids (32 MB of address space).
constexpr double kMostRowsReservedAhead = 8 * 1024 * 1024;

// The tail every failed save carries; the maintenance windows' error function cuts the text there.
const QString noChangesMade = QStringLiteral("\r\nNo changes made to database.");

SqlFailure failureOf(const Transaction &t)
{
    // sqlerrtext is "SQLSTATE = sssss\r\nmessage": the message starts after those 18 characters
    return SqlFailure{t.sqlstate(), t.sqlerrtext().mid(18), t.sqldbcode()};
}

Binds bindsOf(const QVector<std::pair<QString, Value>> &values)
{
    Binds binds;
    binds.reserve(values.size());
    for (const auto &[name, value] : values)
        binds.append(Bind{name, value});
    return binds;
}

// The chunks' texts and the arrays' growth leave freed blocks in the heap: they go back to the
// system instead of staying with the process after a large retrieve.
void giveBackFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

int DataStore::SetTransObject(Transaction *transaction)
{
    if (!transaction)
        return -1;
    m_transaction = transaction;
    // the drop-down lists read through the same transaction; argument-free ones fill at once
    for (auto &[name, child] : m_children) {
        if (!child->transObject())
            child->SetTransObject(transaction);
    }
    retrieveChildren();
    return 1;
}

Transaction *DataStore::transObject() const
{
    return qobject_cast<Transaction *>(m_transaction.data());
}

int DataStore::SetSQLSelect(const QString &sql)
{
    if (sql.trimmed().isEmpty())
        return -1;
    m_object.select = sql;
    m_object.firstScreenSelect.clear();
    m_object.restSelect.clear();
    return 1;
}

int DataStore::SetSQLSelect(const QString &sql, const QVector<ArgumentDef> &arguments)
{
    if (SetSQLSelect(sql) != 1)
        return -1;
    m_object.arguments = arguments;
    propertiesChanged();
    return 1;
}

long DataStore::Retrieve(const QVector<Value> &arguments)
{
    Transaction *t = transObject();
    stopReading();
    // the rows go first: a failed retrieve leaves the store empty
    m_rows.clear();
    m_currentRow = 0;
    m_arguments.clear();
    Binds binds;
    for (int i = 0; i < m_object.arguments.size(); ++i) {
        const ArgumentDef &a = m_object.arguments[i];
        const Value given = arguments.value(i, Value::null(a.type));
        const Value v = given.isNull() ? Value::null(a.type) : given.convertedTo(a.type);
        m_arguments.append(v);
        binds.append(Bind{a.name, v});
    }
    touched();
    bool read = false;
    if (!t) {
        reportFailure(runtimeFailure(QStringLiteral("08003"), QStringLiteral("El objeto de datos %1 no tiene transacción")
                                                                  .arg(m_object.name)),
                      m_object.select, Buffer::Primary, 0);
    } else if (m_object.isExternal()) {
        reportFailure(runtimeFailure(QStringLiteral("42000"), QStringLiteral("El objeto de datos %1 no tiene sentencia SELECT")
                                                                  .arg(m_object.name)),
                      QString(), Buffer::Primary, 0);
    } else if (startReading(*t, binds)) {
        if (m_cursor->failed()) {
            m_cursor.reset();
            reportFailure(failureOf(*t), m_object.select, Buffer::Primary, 0, t);
            emit rowsChanged();
            return -1;
        }
        storeHeldRows();
        clampCurrentRow();
        touched();
        if (m_cursor->atEnd()) {
            stopReading();
            m_rows.cells().shrinkToFit();
            emit retrieveend(RowCount());
        } else {
            m_readTimer.start();
        }
        emit rowsChanged();
        return RowCount();
    } else {
        read = readWhole(*t, binds);
    }
    if (!read) {
        // as the rows of a failed chunk came after others: the store stays empty
        m_rows.clear();
        m_currentRow = 0;
        emit rowsChanged();
        return -1;
    }
    applyFilter();
    applySort();
    clampCurrentRow();
    retrieveChildren();
    touched();
    emit retrieveend(RowCount());
    emit rowsChanged();
    return RowCount();
}

bool DataStore::readWhole(Transaction &t, const Binds &binds)
{
    ServerCursor cursor(t, m_object.select, binds);
    switch (cursor.open(kChunkRows, ServerCursor::Plan::AllRows)) {
    case ServerCursor::Opened::Failed:
        reportFailure(failureOf(t), m_object.select, Buffer::Primary, 0, &t);
        return false;
    case ServerCursor::Opened::NotHere: {
        // a statement no cursor reads (several statements, a call, one that writes): at once
        std::optional<QueryResult> result = t.run(m_object.select, binds);
        if (!result) {
            reportFailure(failureOf(t), m_object.select, Buffer::Primary, 0, &t);
            return false;
        }
        appendRows(*result);
        break;
    }
    case ServerCursor::Opened::Yes:
        // each chunk's text is given back before the next one is read; the next one is asked
        // for before this one is stored, so the server reads it meanwhile
        for (bool more = true; more;) {
            cursor.askAhead(kChunkRows);
            while (std::optional<QueryResult> chunk = cursor.takeRows())
                appendRows(*chunk);
            more = !cursor.atEnd() && cursor.fetch(kChunkRows);
        }
        if (cursor.failed()) {
            reportFailure(cursor.failure(), m_object.select, Buffer::Primary, 0, &t);
            return false;
        }
        break;
    }
    m_rows.cells().shrinkToFit();
    if (m_rows.cells().rowCount() > RowId(kChunkRows))
        giveBackFreedMemory();
    return true;
}

bool DataStore::appendRows(QueryResult &result, std::optional<BatchPacer::Clock::time_point> deadline)
{
    const int columns = std::min(result.columnCount(), columnCount());
    CellStore &cells = m_rows.cells();
    const RowId first = cells.rowCount();
    // room for every row of a whole read at once: the arrays are neither moved while growing nor
    // copied to shrink. The batches after a first screen grow them as they come (doubling): room
    // made to fit each batch would copy every row held so far, once per batch.
    if (const int known = result.knownRowCount(); known > 0 && first == 0)
        cells.reserve(std::size_t(known));
    struct Cell
    {
        bool plain = false;   // the server's text is at hand
        ValueType type = ValueType::String;
        const char *text = nullptr;
        int length = 0;
    };
    std::vector<Cell> row(std::size_t(std::max(columns, 0)));
    // the clock is read every few rows: a row takes a microsecond or two
    constexpr unsigned kRowsBetweenClockReads = 16;
    unsigned sinceClockRead = 0;
    bool through = true;
    while (result.next()) {
        for (int c = 0; c < columns; ++c) {
            Cell &cell = row[std::size_t(c)];
            cell.plain = result.cellText(c, &cell.type, &cell.text, &cell.length);
            if (cell.plain)
                cells.prepareText(c, cell.type, cell.text, cell.length);
        }
        cells.fetchPreparedTexts();
        // the server's text parsed straight into the cells where it is in a plain form
        for (int c = 0; c < columns; ++c) {
            const Cell &cell = row[std::size_t(c)];
            if (!cell.plain || !cells.appendText(c, cell.type, cell.text, cell.length))
                cells.appendValue(c, result.value(c));
        }
        for (int c = columns; c < columnCount(); ++c)
            cells.appendValue(c, Value());
        cells.finishRow();
        if (deadline && ++sinceClockRead == kRowsBetweenClockReads) {
            sinceClockRead = 0;
            if (BatchPacer::Clock::now() >= *deadline) {
                through = false;
                break;
            }
        }
    }
    m_rows.adoptRetrieved(first);
    return through;
}

bool DataStore::retrievesAsNeeded() const
{
    // the store's own filter or sort needs every row before the first one can be shown
    return m_object.properties.value(QStringLiteral("retrieve.asneeded")).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0
        && !m_filterExpression && !m_sortSpec;
}

bool DataStore::startReading(Transaction &t, const Binds &binds)
{
    if (!retrievesAsNeeded())
        return false;
    // the lists read first: a statement of theirs would read the whole answer before they ran
    retrieveChildren();
    auto cursor = std::make_unique<ServerCursor>(t, m_object.select, binds);
    ServerCursor::Plan plan = ServerCursor::Plan::FirstRows;
    if (m_object.readsFirstScreenApart()) {
        cursor->readScreensApart(m_object.firstScreenSelect, kFirstScreenRows, m_object.restSelect);
        plan = ServerCursor::Plan::FirstScreenApart;
    }
    if (cursor->open(kFirstScreenRows, plan) == ServerCursor::Opened::NotHere)
        return false;
    m_cursor = std::move(cursor);
    makeRoomForExpectedRows();
    // read by another statement first: its rows wait in the cursor, and no answer wakes the store
    m_cursor->whenAnswerTaken([this] { m_readTimer.start(); });
    if (!m_readTimer.isSingleShot()) {
        m_readTimer.setSingleShot(true);
        m_readTimer.setInterval(0);
        connect(&m_readTimer, &QTimer::timeout, this, &DataStore::readPacedBatch);
    }
    m_pacer.restart();
    return true;
}

void DataStore::makeRoomForExpectedRows()
{
    // Room for twice the rows the server expects (its estimates are often short by a fifth or
    // more), made while the buffer holds a screen at most: doubling it later copies every row
    // id held into fresh memory, a pause of its own once the rows are many (10 ms at 800,000
    // rows). Room not used is address space, not memory.
    if (const std::optional<double> expected = m_cursor->expectedRows())
        m_rows.buffer(Buffer::Primary).reserve(std::size_t(std::clamp(2 * *expected, 0.0, kMostRowsReservedAhead)));
}

bool DataStore::storeHeldRows(std::optional<BatchPacer::Clock::time_point> deadline)
{
    for (;;) {
        if (!m_heldBatch) {
            m_heldBatch = m_cursor->takeRows();
            if (!m_heldBatch)
                return true;
        }
        if (!appendRows(*m_heldBatch, deadline))
            return false;
        m_heldBatch.reset();
    }
}

bool DataStore::holdsRowsToStore() const
{
    return m_heldBatch || (m_cursor && m_cursor->holdsRows());
}

void DataStore::readNextBatch(int rows, AskNext askNext, std::optional<BatchPacer::Clock::time_point> deadline)
{
    if (!m_cursor || m_readingBatch)
        return;
    m_readTimer.stop();
    if (m_answerNotifier)
        m_answerNotifier->setEnabled(false);
    const RowId before = m_rows.cells().rowCount();
    const long firstNew = RowCount() + 1;
    bool stored = true;
    {
        // a handler of the signals below may ask for rows again: it does after this batch is in
        const QScopedValueRollback reading(m_readingBatch, true);
        // rows held are stored before more are read: another statement on the transaction may
        // have read them all, or a batch was stored only in part
        bool ok = true;
        if (!holdsRowsToStore()) {
            ok = m_cursor->fetch(rows);
            // the server reads the next batch while this one is stored and shown
            if (ok && askNext == AskNext::Yes)
                m_cursor->askAhead(m_pacer.rows());
        }
        stored = storeHeldRows(deadline);
        if (!ok) {
            const SqlFailure failure = m_cursor->failure();
            stopReading();
            // as a failed retrieve: no rows, and the error told
            m_rows.clear();
            m_currentRow = 0;
            touched();
            reportFailure(failure, m_object.select, Buffer::Primary, 0, transObject());
            emit rowsChanged();
            return;
        }
    }
    const bool arrived = m_rows.cells().rowCount() != before;
    if (arrived) {
        clampCurrentRow();
        touched();
    }
    const bool last = stored && m_cursor->atEnd();
    if (last) {
        stopReading();
        m_rows.cells().shrinkToFit();
    } else {
        m_readTimer.start();
    }
    if (arrived)
        emit rowsAppended(firstNew);
    if (last)
        emit retrieveend(RowCount());
}

void DataStore::readPacedBatch()
{
    if (!m_cursor || m_readingBatch)
        return;
    // The loop never waits on the server: a batch is asked for ahead and stored once it is in.
    // Where the connection cannot ask ahead, the batch is read as it is stored.
    if (!holdsRowsToStore()) {
        if (!m_cursor->asking() && m_cursor->askAhead(m_pacer.rows())) {
            awaitBatch();
            return;
        }
        if (!m_cursor->answered()) {
            awaitBatch();
            return;
        }
        // the answer may be the rows expected rather than rows: room for them, the batch next turn
        if (m_cursor->takeStepBeforeRows()) {
            makeRoomForExpectedRows();
            m_readTimer.start();
            return;
        }
    }
    const int rows = m_cursor->asking() ? std::max(m_cursor->askedRows(), m_pacer.rows()) : m_pacer.rows();
    // the primary buffer grows in a turn of the loop of its own, the batch in the next
    if (m_rows.makeRoomToAdopt(std::size_t(rows))) {
        m_readTimer.start();
        return;
    }
    // A batch stores its rows for one slice and keeps the rest for the next turn: rows do not
    // all cost the same (a new chunk, a text pool's table moving on), and the pause is bounded
    // by the clock rather than by a guess of how many rows fit.
    const auto started = BatchPacer::Clock::now();
    const RowId before = m_rows.cells().rowCount();
    const QPointer<DataStore> alive(this);
    // timed up to the grid's refresh, which the signals of the batch run: the whole pause
    readNextBatch(rows, AskNext::Yes, started + m_pacer.slice());
    if (alive)
        m_pacer.took(int(m_rows.cells().rowCount() - before), BatchPacer::Clock::now() - started);
}

void DataStore::awaitBatch()
{
    const int socket = m_cursor->answerSocket();
    if (socket < 0) {
        m_readTimer.start();
        return;
    }
    // A new connection after a lost one answers on another socket. This may run in the old
    // notifier's own signal: it goes once that is over.
    if (!m_answerNotifier || m_answerNotifier->socket() != socket) {
        if (m_answerNotifier) {
            m_answerNotifier->setEnabled(false);
            m_answerNotifier->deleteLater();
        }
        m_answerNotifier = new QSocketNotifier(socket, QSocketNotifier::Read, this);
        connect(m_answerNotifier, &QSocketNotifier::activated, this, [this] {
            m_answerNotifier->setEnabled(false);
            readPacedBatch();
        });
    }
    m_answerNotifier->setEnabled(true);
}

void DataStore::ensureRows(long count)
{
    while (m_cursor && !m_readingBatch && RowCount() < count)
        readNextBatch(kBatchRows);
}

void DataStore::readAllRows()
{
    while (m_cursor && !m_readingBatch)
        readNextBatch(0);
}

void DataStore::stopReading()
{
    m_readTimer.stop();
    if (m_answerNotifier)
        m_answerNotifier->setEnabled(false);
    m_heldBatch.reset();
    // closes the cursor on the server when rows were still to come
    m_cursor.reset();
}

int DataStore::Update(bool accept, bool resetFlags)
{
    if (accept && m_acceptText && m_acceptText() != 1)
        return -1;
    readAllRows();
    Transaction *t = transObject();
    const std::vector<RowId> &deleted = m_rows.buffer(Buffer::Delete);
    const bool anyChange = !deleted.empty() || ModifiedCount() > 0;
    if (!anyChange)
        return 1;
    const UpdateStatements statements(m_object, m_rows);
    if (!t || !statements.problem().isEmpty()) {
        const QString why = t ? statements.problem() : QStringLiteral("El objeto de datos %1 no tiene transacción").arg(m_object.name);
        reportFailure(runtimeFailure(QStringLiteral("42000"), why + noChangesMade), QString(), Buffer::Primary, 0, t);
        return -1;
    }
    // deletes first, so that a row deleted and inserted again under the same key saves
    for (std::size_t i = 0; i < deleted.size(); ++i) {
        if (!execute(*t, statements.forDelete(deleted[i]), Buffer::Delete, long(i) + 1))
            return -1;
    }
    for (Buffer b : {Buffer::Primary, Buffer::Filter}) {
        const std::vector<RowId> &rows = m_rows.buffer(b);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const RowId row = rows[i];
            const ItemStatus status = m_rows.rowStatus(row);
            std::optional<SqlStatement> statement;
            if (status == ItemStatus::NewModified)
                statement = statements.forInsert(row);
            else if (status == ItemStatus::DataModified)
                statement = statements.forUpdate(row);
            if (statement && !execute(*t, *statement, b, long(i) + 1))
                return -1;
        }
    }
    if (resetFlags)
        m_rows.resetUpdate();
    return 1;
}

bool DataStore::execute(Transaction &t, const SqlStatement &statement, Buffer buffer, long row)
{
    std::optional<QueryResult> result = t.run(statement.sql, bindsOf(statement.binds));
    if (!result) {
        SqlFailure failure = failureOf(t);
        failure.message += noChangesMade;
        reportFailure(failure, statement.sql, buffer, row, &t);
        return false;
    }
    // an UPDATE or DELETE that finds no row: someone else changed or removed it meanwhile
    const bool found = statement.returned.isEmpty()
                         ? statement.sql.startsWith(QLatin1String("INSERT")) || result->rowsAffected() > 0
                         : result->next();
    if (!found) {
        reportFailure(runtimeFailure(QStringLiteral("02000"),
                                     QStringLiteral("La fila cambió entre la lectura y la actualización.") + noChangesMade),
                      statement.sql, buffer, row, &t);
        return false;
    }
    // the row holds what the server stored from now on, and the next save's check compares it
    const RowId stored = m_rows.buffer(buffer)[std::size_t(row - 1)];
    for (int i = 0; i < statement.returned.size(); ++i)
        m_rows.cells().setValue(stored, statement.returned[i], result->value(i));
    if (!statement.returned.isEmpty())
        touched();
    return true;
}

void DataStore::reportFailure(const SqlFailure &failure, const QString &sql, Buffer buffer, long row, Transaction *t)
{
    if (t)
        t->setFailure(failure);
    DbError error;
    error.sqldbcode = failure.dbcode;
    error.sqlerrtext = t ? t->sqlerrtext() : failure.errorText();
    error.sqlsyntax = sql;
    error.buffer = buffer;
    error.row = row;
    reportDbError(error);
}

} // namespace rt
