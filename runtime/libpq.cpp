/*
 * Looks up the PostgreSQL client functions at run time and hands them out as one table, complete
 * or not at all; the first libPq() call does the lookup and later calls share its result.
 */
#include "runtime/libpq.h"

#include <QLibrary>

#include <optional>

namespace rt {

namespace {

template <typename Function>
bool resolve(QLibrary &library, const char *name, Function &target)
{
    target = reinterpret_cast<Function>(library.resolve(name));
    return target != nullptr;
}

std::optional<LibPq> load()
{
    // 5 is the library's major version. Destroying a QLibrary does not unload it, so the pointers
    // in f outlive this local.
    QLibrary library(QStringLiteral("pq"), 5);
    LibPq f;
    // The first missing name ends the chain, so a libpq without pipeline mode counts as absent.
    const bool complete = resolve(library, "PQexec", f.exec)
        && resolve(library, "PQsendQuery", f.sendQuery)
        && resolve(library, "PQsendPrepare", f.sendPrepare)
        && resolve(library, "PQsendQueryPrepared", f.sendQueryPrepared) && resolve(library, "PQgetResult", f.getResult) && resolve(library, "PQenterPipelineMode", f.enterPipelineMode)
        && resolve(library, "PQexitPipelineMode", f.exitPipelineMode)
        && resolve(library, "PQpipelineSync", f.pipelineSync) && resolve(library, "PQresultStatus", f.resultStatus)
        && resolve(library, "PQresultErrorField", f.resultErrorField)
        && resolve(library, "PQerrorMessage", f.errorMessage) && resolve(library, "PQntuples", f.ntuples)
        && resolve(library, "PQnfields", f.nfields) && resolve(library, "PQfname", f.fname)
        && resolve(library, "PQftype", f.ftype) && resolve(library, "PQgetvalue", f.getvalue)
        && resolve(library, "PQgetisnull", f.getisnull) && resolve(library, "PQgetlength", f.getlength)
        && resolve(library, "PQcmdTuples", f.cmdTuples) && resolve(library, "PQclear", f.clear);
    return complete ? std::optional<LibPq>(f) : std::nullopt;
}

} // namespace

const LibPq *libPq()
{
    // Runs once, even with concurrent first callers; a failure is kept too, so nullptr stays the
    // answer until the program restarts.
    static const std::optional<LibPq> loaded = load();
    return loaded ? &*loaded : nullptr;
}

} // namespace rt
