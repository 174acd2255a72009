#pragma once

struct pg_conn;
struct pg_result;

namespace rt {

// The few libpq functions the native connection uses, as one table so the connection code reads
// the same whatever it calls. Connections and results are opaque here; only pointers pass through.
struct LibPq
{
    using Conn = pg_conn;
    using Result = pg_result;

    // ExecStatusType and the error fields used
    static constexpr int emptyQuery = 0;
    static constexpr int commandOk = 1;
    static constexpr int tuplesOk = 2;
    static constexpr int pipelineSyncReached = 10;
    static constexpr char fieldSeverity = 'V';
    static constexpr char fieldSqlState = 'C';
    static constexpr char fieldPrimary = 'M';
    static constexpr char fieldDetail = 'D';

    Result *(*exec)(Conn *, const char *) = nullptr;
    int (*sendQuery)(Conn *, const char *) = nullptr;
    int (*sendQueryParams)(Conn *, const char *query, int nParams, const unsigned int *paramTypes,
                           const char *const *paramValues, const int *paramLengths, const int *paramFormats,
                           int resultFormat) = nullptr;
    int (*sendPrepare)(Conn *, const char *name, const char *query, int nParams, const unsigned int *paramTypes) = nullptr;
    int (*sendQueryPrepared)(Conn *, const char *name, int nParams, const char *const *paramValues,
                             const int *paramLengths, const int *paramFormats, int resultFormat) = nullptr;
    Result *(*getResult)(Conn *) = nullptr;
    int (*enterPipelineMode)(Conn *) = nullptr;
    int (*exitPipelineMode)(Conn *) = nullptr;
    int (*pipelineSync)(Conn *) = nullptr;
    int (*resultStatus)(const Result *) = nullptr;
    char *(*resultErrorField)(const Result *, int fieldCode) = nullptr;
    char *(*errorMessage)(const Conn *) = nullptr;
    int (*ntuples)(const Result *) = nullptr;
    int (*nfields)(const Result *) = nullptr;
    char *(*fname)(const Result *, int column) = nullptr;
    unsigned int (*ftype)(const Result *, int column) = nullptr;
    char *(*getvalue)(const Result *, int row, int column) = nullptr;
    int (*getisnull)(const Result *, int row, int column) = nullptr;
    int (*getlength)(const Result *, int row, int column) = nullptr;
    char *(*cmdTuples)(Result *) = nullptr;
    void (*clear)(Result *) = nullptr;
    // waiting without blocking, and asking a server whether it answers
    int (*socket)(const Conn *) = nullptr;
    int (*consumeInput)(Conn *) = nullptr;
    int (*isBusy)(Conn *) = nullptr;
    // asks the server, on a connection of its own, to stop the statement the session runs
    bool (*cancel)(Conn *) = nullptr;
    int (*pingParams)(const char *const *keywords, const char *const *values, int expandDbname) = nullptr;
    static constexpr int pingNoResponse = 2;
};

// The function table (never null: libpq is linked in).
const LibPq *libPq();

} // namespace rt
