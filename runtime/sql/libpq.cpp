/*
 * Binds each slot of the LibPq table to the linked libpq function, so callers holding the table
 * need no libpq-fe.h; small lambdas adapt the calls whose signatures differ.
 */
#include "runtime/sql/libpq.h"

#include <libpq-fe.h>

namespace rt {

const LibPq *libPq()
{
    // Built once, on the first call, even if threads race for it; later calls return the same
    // address.
    static const LibPq table = [] {
        LibPq f;
        f.exec = &PQexec;
        f.sendQuery = &PQsendQuery;
        f.sendQueryParams = &PQsendQueryParams;
        f.sendPrepare = &PQsendPrepare;
        f.sendQueryPrepared = &PQsendQueryPrepared;
        f.getResult = &PQgetResult;
        f.enterPipelineMode = &PQenterPipelineMode;
        f.exitPipelineMode = &PQexitPipelineMode;
        f.pipelineSync = &PQpipelineSync;
        // The enum becomes a plain int, comparable with constants such as tuplesOk.
        f.resultStatus = [](const LibPq::Result *r) { return int(PQresultStatus(r)); };
        f.resultErrorField = &PQresultErrorField;
        f.errorMessage = &PQerrorMessage;
        f.ntuples = &PQntuples;
        f.nfields = &PQnfields;
        f.fname = &PQfname;
        f.ftype = &PQftype;
        f.getvalue = &PQgetvalue;
        f.getisnull = &PQgetisnull;
        f.getlength = &PQgetlength;
        f.cmdTuples = &PQcmdTuples;
        f.clear = &PQclear;
        f.socket = &PQsocket;
        f.consumeInput = &PQconsumeInput;
        f.isBusy = &PQisBusy;
        f.cancel = [](LibPq::Conn *conn) {
            // Null when the connection is null or already closed, so nothing is sent.
            PGcancel *request = PQgetCancel(conn);
            if (!request)
                return false;
            char error[256];
            // True means only that the request went out: the statement may still finish, and its
            // results must be read either way.
            const bool sent = PQcancel(request, error, int(sizeof error)) != 0;
            PQfreeCancel(request);
            return sent;
        };
        f.pingParams = [](const char *const *keywords, const char *const *values, int expandDbname) {
            return int(PQpingParams(keywords, values, expandDbname));
        };
        return f;
    }();
    return &table;
}

} // namespace rt
