#include "bench/support/search_comparison.h"

#include "bench/support/server_plan.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace bench {

namespace {

struct Figures
{
    double totalMs = 0;
    int runs = 0;
    bool usesIndex = true;
    double meanMs() const { return runs ? totalMs / runs : 0; }
};

struct Run
{
    QSqlDatabase *db;
    SearchSide side;
    QString text;
    Figures *figures;
};

void timeSearch(benchmark::State &state, Run run)
{
    QSqlQuery around(*run.db);
    for (auto _ : state) {
        if (!run.side.before.isEmpty())
            around.exec(run.side.before);
        const ServerRun outcome = explainExecute(*run.db, run.side.statement, run.text);
        if (!run.side.after.isEmpty())
            around.exec(run.side.after);
        if (!outcome.error.isEmpty()) {
            state.SkipWithError(outcome.error.toStdString().c_str());
            return;
        }
        state.SetIterationTime(outcome.ms / 1000.0);
        run.figures->totalMs += outcome.ms;
        ++run.figures->runs;
        run.figures->usesIndex = run.figures->usesIndex && outcome.usesIndex;
    }
}

} // namespace

bool runSearchComparison(QSqlDatabase &db, const QString &title, const QStringList &texts, const SearchSide &measured,
                         const SearchSide &baseline, double goalMs, int iterations)
{
    // side label -> text -> figures; std::map keeps the addresses the runs write to
    std::map<QString, std::map<QString, Figures>> results;
    for (const QString &text : texts) {
        for (const SearchSide *side : {&measured, &baseline}) {
            const std::string name = QStringLiteral("%1/%2/%3").arg(title, side->label, text).toStdString();
            benchmark::RegisterBenchmark(name.c_str(), timeSearch, Run{&db, *side, text, &results[side->label][text]})
                ->UseManualTime()
                ->Iterations(iterations)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();

    bool met = true;
    std::printf("\n%-22s %12s %12s  %s\n", "text", qPrintable(measured.label + QStringLiteral(" ms")),
                qPrintable(baseline.label + QStringLiteral(" ms")), "index used");
    for (const QString &text : texts) {
        const Figures &m = results[measured.label][text];
        const Figures &b = results[baseline.label][text];
        if (m.runs == 0)
            continue;
        const bool ok = m.meanMs() < goalMs && m.usesIndex;
        met = met && ok;
        std::printf("%-22s %12.2f %12.2f  %s%s\n", qPrintable(text), m.meanMs(), b.meanMs(), m.usesIndex ? "yes" : "no",
                    ok ? "" : "   <- goal missed");
    }
    std::printf("every search under %.0f ms on the server with an index: %s\n", goalMs, met ? "yes" : "no");
    return met;
}

} // namespace bench
