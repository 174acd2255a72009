#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include "runtime/datastore/batch_pacer.h"
#include "runtime/datastore/dataobject.h"
#include "runtime/datastore/row_table.h"
#include "runtime/datastore/text_hash.h"
#include "runtime/sql/hostvariables.h"
#include "runtime/sql/queryresult.h"
#include "runtime/value/value.h"

namespace rt {

class Transaction;
class QueryResult;
class ServerCursor;
class DataStoreRows;
class SortKeys;
struct SqlFailure;
struct SqlStatement;

namespace expr {
class Expression;
class SortSpec;
}

// A column by 1-based number or by name (case-insensitive), as the legacy calls take it.
class ColumnRef
{
public:
    ColumnRef(int number) : m_number(number) {}                       // NOLINT: legacy calls
    ColumnRef(const QString &name) : m_name(name) {}                  // NOLINT
    ColumnRef(const char *name) : m_name(QString::fromUtf8(name)) {}  // NOLINT

    bool byName() const { return !m_name.isNull(); }
    int number() const { return m_number; }
    const QString &name() const { return m_name; }

private:
    int m_number = 0;
    QString m_name;
};

// What a dberror handler receives. A handler sets returnValue to 1 to keep the data store from
// showing its own message box (the legacy return value of the event); otherwise the store shows
// the error text in a box titled "Error de base de datos".
struct DbError
{
    long sqldbcode = 0;
    QString sqlerrtext;
    QString sqlsyntax;
    Buffer buffer = Buffer::Primary;
    long row = 0;
    long returnValue = 0;
};

// The non-visual engine of grids and data stores: the rows of one data object in a primary,
// a filter and a delete buffer, with row and item status, retrieve and update through a
// transaction, filter, sort, find, drop-down child lists, Describe and Modify. Rows and columns
// are numbered from 1. It raises no event for script changes (SetItem, InsertRow...); the
// signals below are the events the system's code handles and the notification a grid repaints on.
class DataStore : public QObject
{
    Q_OBJECT

public:
    explicit DataStore(QObject *parent = nullptr);
    explicit DataStore(const QString &dataObject, QObject *parent = nullptr);
    ~DataStore() override;

    // ---- data object ----
    // Takes the registered data object of that name (a copy: Modify changes only this store).
    // 1, or -1 when no data object has that name; an empty name leaves the store without one.
    int setDataObject(const QString &name);
    void setDataObject(const DataObject &declaration);
    QString dataObjectName() const { return m_object.name; }
    const DataObject &declaration() const { return m_object; }
    int columnCount() const { return int(m_object.columns.size()); }
    // 1-based number of a column, 0 when there is none.
    int columnNumber(const QString &name) const;

    // ---- transaction, retrieve, update ----
    int SetTransObject(Transaction *transaction);
    Transaction *transObject() const;

    // Replaces the rows with those the SELECT returns for the arguments (converted to the
    // declared argument types; a null keeps its type), clears the delete buffer, applies the
    // filter and the sort in force and raises retrieveend. Returns the row count (primary
    // buffer), or -1 after dberror when the database refuses.
    //
    // A data object with the property "retrieve.asneeded" set to "yes" and no filter or sort of
    // the store's own is read from a server cursor: Retrieve returns with the first screen of
    // rows, the rest arrive on the event loop batch by batch (or at once when something needs
    // them all: Filter, Sort, Find, InsertRow, Update, the XML export, another statement on the
    // transaction), and retrieveend is raised when the last one is in. RowCount is the rows held
    // so far. A batch that fails leaves the store empty after dberror, as a failed Retrieve does.
    long Retrieve(const QVector<Value> &arguments);
    template <typename... Args>
    long Retrieve(const Args &...arguments) { return Retrieve(QVector<Value>{asValue(arguments)...}); }

    // Saves the changes: deletes first, then updates and inserts in row order, keyed on the
    // original key values; untouched new rows are not written. Stops at the first failure
    // (dberror, -1). With resetFlags the status is reset after success; without, the changes
    // stay pending so that a retry after a rollback sends them all again.
    int Update(bool accept = true, bool resetFlags = true);
    int ResetUpdate();

    // Whether rows of the last Retrieve are still to come from the server.
    bool isRetrieving() const { return m_cursor != nullptr; }
    // Reads from the server until `count` rows are held or the last one is in.
    void ensureRows(long count);
    // Reads every row still to come.
    void readAllRows();
    // How the rows after a first screen come in the background (BatchPacer::kInteractive unless
    // set): tests set a slice of zero so that every batch is stored over many turns.
    void setReadPace(const BatchPacer::Limits &limits) { m_pacer = BatchPacer(limits); }

    int SetSQLSelect(const QString &sql);
    // A new SELECT with the `:name` arguments it takes, so that a search text reaches the
    // database as a bound value, never spliced into the statement.
    int SetSQLSelect(const QString &sql, const QVector<ArgumentDef> &arguments);
    QString GetSQLSelect() const { return m_object.select; }

    // ---- rows ----
    long InsertRow(long row);              // 0 (or one past the end) appends; the new row's number or -1
    int DeleteRow(long row);               // 0 deletes the current row
    int Reset();
    long RowCount() const { return long(m_rows.buffer(Buffer::Primary).size()); }
    long FilteredCount() const { return long(m_rows.buffer(Buffer::Filter).size()); }
    long DeletedCount() const { return long(m_rows.buffer(Buffer::Delete).size()); }
    long ModifiedCount() const;

    long GetRow() const { return m_currentRow; }
    int SetRow(long row);
    int SelectRow(long row, bool select);  // row 0: every row
    bool IsSelected(long row) const;
    long GetSelectedRow(long after) const; // first selected row after `after`, 0 when none

    // ---- items ----
    // Each getter answers a value of its legacy type (null for a null cell or a bad row or column).
    Value GetItem(long row, const ColumnRef &column, Buffer buffer = Buffer::Primary, bool original = false) const;
    Value GetItemString(long row, const ColumnRef &column, Buffer buffer = Buffer::Primary, bool original = false) const;
    Value GetItemNumber(long row, const ColumnRef &column, Buffer buffer = Buffer::Primary, bool original = false) const;
    Value GetItemDecimal(long row, const ColumnRef &column, Buffer buffer = Buffer::Primary, bool original = false) const;
    Value GetItemDate(long row, const ColumnRef &column, Buffer buffer = Buffer::Primary, bool original = false) const;
    Value GetItemDateTime(long row, const ColumnRef &column, Buffer buffer = Buffer::Primary, bool original = false) const;
    Value GetItemTime(long row, const ColumnRef &column, Buffer buffer = Buffer::Primary, bool original = false) const;

    // Stores the value converted to the column's type and marks the status; raises no event.
    int SetItem(long row, const ColumnRef &column, const Value &value, Buffer buffer = Buffer::Primary);
    template <typename T>
        requires(std::is_same_v<T, long> || std::is_same_v<T, long long>)
    int SetItem(long row, const ColumnRef &column, T value) { return SetItem(row, column, Value::fromWholeNumber(value)); }

    // Column 0 stands for the row.
    ItemStatus GetItemStatus(long row, const ColumnRef &column, Buffer buffer = Buffer::Primary) const;
    int SetItemStatus(long row, const ColumnRef &column, Buffer buffer, ItemStatus status);
    ItemStatus GetRowStatus(long row, Buffer buffer = Buffer::Primary) const;

    // ---- filter, sort, find ----
    // A malformed expression returns -1 and changes nothing; a blank one means none.
    int SetFilter(const QString &expression);
    int Filter();
    int SetSort(const QString &spec);
    int Sort();
    // First row from start to end (end before start searches backwards) that the expression
    // holds for; 0 when none, -1 when the expression is malformed.
    long Find(const QString &expression, long start, long end);

    // ---- drop-down lists ----
    // The list of a drop-down column (by its control's name); null when the column has none.
    DataStore *GetChild(const QString &column);
    // The text a drop-down or code-table column shows for the row's value; the value itself
    // when the list does not hold it.
    QString LookUpDisplay(const ColumnRef &column, long row) const;

    // ---- properties ----
    QString Describe(const QString &paths) const;
    QString Modify(const QString &text);
    // The value a row shows for a layout property, evaluating its expression form; the
    // property's plain value otherwise.
    QString evaluateProperty(const QString &object, const QString &property, long row) const;
    // The value of a computed field for a row (row 0: the first row, for header bands).
    Value computedValue(const QString &name, long row) const;
    // The text a layout object shows in a row: a column's value through its drop-down list, code
    // table or display format; a computed field's value through its format; a text's text.
    QString cellText(long row, const QString &object) const;

    // The rows as XML by the data object's export template (each value escaped).
    QString exportXml() const;

    // The rows that "for page" aggregates cover while a page is painted or printed; none (0, 0)
    // makes them cover every row.
    void setPageRows(long first, long last);

    // The grid sets this so that Update(true, ...) accepts the pending edit first.
    void setAcceptTextHook(std::function<int()> hook) { m_acceptText = std::move(hook); }

    std::size_t memoryUsage() const { return m_rows.memoryUsage(); }

    // Counters that change with every change of rows or values, and with every Modify: a view
    // that caches what it painted compares them to know when to look again.
    quint64 contentVersion() const { return m_version; }
    quint64 propertiesVersion() const { return m_propertiesVersion; }

signals:
    void retrieveend(long rowCount);
    // Rows of a retrieve still reading arrived at the end of the primary buffer, from row `first` on.
    void rowsAppended(long first);
    void dberror(rt::DbError &error);
    // After every retrieve, filter, sort, insert, delete and reset: the legacy catch-all event.
    void rowsChanged();

private:
    friend class DataStoreRows;

    template <typename T>
    static Value asValue(const T &v)
    {
        if constexpr (std::is_same_v<T, Value>)
            return v;
        else if constexpr (std::is_same_v<T, long> || std::is_same_v<T, long long>)
            return Value::fromWholeNumber(v);
        else
            return Value(v);
    }

    int resolveColumn(const ColumnRef &column) const;     // 0-based, -1 when unknown
    const std::vector<RowId> *rowsOf(Buffer buffer) const;
    std::optional<RowId> rowId(long row, Buffer buffer) const;
    Value item(long row, const ColumnRef &column, Buffer buffer, bool original, ValueType as) const;
    Value initialValue(int column) const;
    void rebuildIndexes();
    void retrieveChildren();
    void clampCurrentRow();

    long reportDbError(const DbError &error);
    void touched() { ++m_version; }

    // Retrieve and Update (datastore_sql.cpp).
    // Reads the whole answer into the rows, in chunks where a cursor can read it; false, the
    // failure reported, when it failed.
    bool readWhole(Transaction &transaction, const Binds &binds);
    // Stores the result's rows from where it stands; with a deadline, stops once it has passed.
    // True when every row of the result is stored.
    bool appendRows(QueryResult &result, std::optional<BatchPacer::Clock::time_point> deadline = std::nullopt);
    bool retrievesAsNeeded() const;
    // Opens the cursor of a retrieve read as needed; false when this one is read whole.
    bool startReading(Transaction &transaction, const Binds &binds);
    // Whether a batch read asks the server for the next one before it stores its rows.
    enum class AskNext { No, Yes };
    // Stores the rows held, or reads `rows` more and stores them; with a deadline, what is not
    // stored by then is held for the next batch.
    void readNextBatch(int rows, AskNext askNext = AskNext::No,
                       std::optional<BatchPacer::Clock::time_point> deadline = std::nullopt);
    // The next batch in the background, sized to hold the event loop one slice.
    void readPacedBatch();
    // Lets the loop run until the batch asked for is in, then reads it.
    void awaitBatch();
    // Makes room in the primary buffer for the rows the cursor's server expects, once known.
    void makeRoomForExpectedRows();
    // Stores the rest of a batch begun, then the batches the cursor holds; true when all are in.
    bool storeHeldRows(std::optional<BatchPacer::Clock::time_point> deadline = std::nullopt);
    bool holdsRowsToStore() const;
    void stopReading();
    bool execute(Transaction &transaction, const SqlStatement &statement, Buffer buffer, long row);
    void reportFailure(const SqlFailure &failure, const QString &sql, Buffer buffer, long row,
                       Transaction *transaction = nullptr);

    // Describe and Modify (datastore_properties.cpp).
    std::optional<QString> describeStore(const QString &path) const;
    QString modifyStore(const QString &path, const QString &value);
    QString describeOne(const QString &path) const;
    QString assign(const QString &path, const QString &value);
    void propertiesChanged();

    // Expressions (datastore_expressions.cpp).
    std::shared_ptr<const expr::Expression> expressionOf(const QString &text) const;
    void applyFilter();
    void applySort();
    bool addTextSortKey(SortKeys &keys, const QString &expression, bool descending) const;
    bool checkSortSpec(const QString &spec) const;
    bool checkFilter(const QString &expression) const;
    bool checkPropertyExpression(const QString &value) const;

    // Drop-down lists and display texts (datastore_display.cpp).
    struct Lookup
    {
        enum class Source { None, DropDown, CodeTable };
        Source source = Source::None;
        DataStore *child = nullptr;              // the list of a drop-down
        quint64 version = ~quint64(0);          // of the list or the code table the texts came from
        ValueType keyType = ValueType::String;   // values are compared as this type
        std::unordered_map<QString, QString, TextHash, TextEqual> displayByKey;
    };
    static QString lookupKey(const Value &v);
    void prepareLookups();
    void syncChildren();
    const Lookup *lookupOf(int control) const;
    QString lookupText(RowId row, int column) const;

    DataObject m_object;
    QHash<QString, int> m_columnIndex;                    // lower-case name -> 0-based column
    RowTable m_rows;
    QPointer<QObject> m_transaction;
    QVector<int> m_computes;                              // layout objects that are computed fields
    QVector<Value> m_arguments;                           // of the last retrieve, converted
    QString m_sort;
    QString m_filter;
    std::shared_ptr<const expr::SortSpec> m_sortSpec;     // null: no sort
    std::shared_ptr<const expr::Expression> m_filterExpression;   // null: no filter
    mutable QHash<QString, std::shared_ptr<const expr::Expression>> m_expressions;   // by text; null when malformed
    long m_pageFirst = 0;
    long m_pageLast = 0;
    long m_currentRow = 0;
    quint64 m_version = 0;                                // changes with every change of rows or values
    quint64 m_propertiesVersion = 0;                      // changes with every Modify
    std::map<QString, std::unique_ptr<DataStore>> m_children;   // lower-case control name -> list
    QVector<int> m_columnControls;                        // the control of each column, -1 when none
    mutable std::vector<Lookup> m_lookups;                // by layout object
    std::function<int()> m_acceptText;
    std::unique_ptr<ServerCursor> m_cursor;               // open while a retrieve reads as needed
    QTimer m_readTimer;                                   // the next batch, once events are handled
    QPointer<QSocketNotifier> m_answerNotifier;           // the batch asked for has come
    BatchPacer m_pacer;                                   // the size of that batch
    std::optional<QueryResult> m_heldBatch;               // a batch stored in part, from its next row
    bool m_readingBatch = false;
};

} // namespace rt
