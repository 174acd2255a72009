#include "bench/support/search_comparison.h"

#include "bench/support/goals.h"
#include "bench/support/server_plan.h"

#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

namespace {

struct Figures
{
    double firstTotalMs = 0;
    double wholeTotalMs = 0;
    int runs = 0;
    bool usesIndex = true;
    double firstMs() const { return runs ? firstTotalMs / runs : 0; }
    double wholeMs() const { return runs ? wholeTotalMs / runs : 0; }
};

struct Run
{
    QSqlDatabase *db;
    SearchSide side;
    QString text;
    int firstRows;
    Figures *figures;
};

void timeSearch(benchmark::State &state, Run run)
{
    QSqlQuery around(*run.db);
    for (auto _ : state) {
        if (!run.side.before.isEmpty())
            around.exec(run.side.before);
        const ServerRun first = firstScreen(*run.db, run.side.statement, run.text, run.firstRows);
        const ServerRun whole = wholeThroughCursor(*run.db, run.side.statement, run.text);
        if (!run.side.after.isEmpty())
            around.exec(run.side.after);
        for (const ServerRun *outcome : {&first, &whole}) {
            if (!outcome->error.isEmpty()) {
                state.SkipWithError(outcome->error.toStdString().c_str());
                return;
            }
        }
        state.SetIterationTime(first.ms / 1000.0);
        run.figures->firstTotalMs += first.ms;
        run.figures->wholeTotalMs += whole.ms;
        ++run.figures->runs;
        run.figures->usesIndex = run.figures->usesIndex && whole.usesIndex;
    }
}

} // namespace

void runSearchComparison(QSqlDatabase &db, Goals &goals, const QString &title, const QStringList &texts,
                         const SearchSide &measured, const SearchSide &baseline, double goalMs, int iterations,
                         int firstRows)
{
    // side label -> text -> figures; std::map keeps the addresses the runs write to
    std::map<QString, std::map<QString, Figures>> results;
    for (const QString &text : texts) {
        for (const SearchSide *side : {&measured, &baseline}) {
            const std::string name = QStringLiteral("%1/%2/%3").arg(title, side->label, text).toStdString();
            benchmark::RegisterBenchmark(name.c_str(), timeSearch,
                                         Run{&db, *side, text, firstRows, &results[side->label][text]})
                ->UseManualTime()
                ->Iterations(iterations)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();

    const auto heading = [firstRows](const SearchSide &side, const char *what) {
        return QStringLiteral("%1 %2").arg(side.label, what == std::string("first") ? QStringLiteral("%1 rows").arg(firstRows)
                                                                                     : QStringLiteral("all rows"));
    };
    std::printf("\nserver ms, read from a cursor as the browse reads it\n%-22s %18s %18s %18s %18s  %s\n", "text",
                qPrintable(heading(measured, "first")), qPrintable(heading(measured, "whole")),
                qPrintable(heading(baseline, "first")), qPrintable(heading(baseline, "whole")), "index used");
    bool everyPlanIndexed = true;
    for (const QString &text : texts) {
        const Figures &m = results[measured.label][text];
        const Figures &b = results[baseline.label][text];
        if (m.runs == 0)
            continue;
        everyPlanIndexed = everyPlanIndexed && m.usesIndex;
        std::printf("%-22s %18.2f %18.2f %18.2f %18.2f  %s\n", qPrintable(text), m.firstMs(), m.wholeMs(), b.firstMs(),
                    b.wholeMs(), m.usesIndex ? "yes" : "no");
    }
    std::printf("\n");
    for (const QString &text : texts) {
        const Figures &m = results[measured.label][text];
        const Figures &b = results[baseline.label][text];
        goals.under(QStringLiteral("%1: primera pantalla en el servidor, \"%2\"").arg(title, text),
                    m.runs ? m.firstMs() : unmeasured(), goalMs, QStringLiteral("ms"),
                    Baseline{b.runs ? b.firstMs() : -1, QStringLiteral("ms (%1)").arg(baseline.label)});
    }
    goals.holds(QStringLiteral("%1: cada plan lee por un índice (%2)").arg(title, measured.label), everyPlanIndexed);
}

void firstScreensOverSamples(QSqlDatabase &db, Goals &goals, const QString &title, const QString &table,
                             const QString &statement, const QStringList &texts, int samples, int iterations,
                             double goalMs, int firstRows)
{
    std::map<QString, double> slowest;   // text -> the slowest sample's mean, ms
    std::map<QString, QString> failures;
    std::printf("\nfirst screen on the server after each fresh ANALYZE of %s, mean of %d runs, ms\n%-22s",
                qPrintable(table), iterations, "text");
    for (int sample = 1; sample <= samples; ++sample)
        std::printf(" %9s", qPrintable(QStringLiteral("sample %1").arg(sample)));
    std::printf("\n");
    std::map<QString, std::vector<double>> means;
    for (int sample = 1; sample <= samples; ++sample) {
        QSqlQuery analyze(db);
        if (!analyze.exec(QStringLiteral("ANALYZE %1").arg(table))) {
            failures[QString()] = analyze.lastError().text();
            break;
        }
        for (const QString &text : texts) {
            double total = 0;
            for (int run = 0; run < iterations; ++run) {
                const ServerRun first = firstScreen(db, statement, text, firstRows);
                if (!first.error.isEmpty())
                    failures[text] = first.error;
                total += first.ms;
            }
            means[text].push_back(total / iterations);
            slowest[text] = std::max(slowest[text], total / iterations);
        }
    }
    for (const QString &text : texts) {
        std::printf("%-22s", qPrintable(text));
        for (const double mean : means[text])
            std::printf(" %9.2f", mean);
        std::printf("\n");
    }
    for (const auto &[text, failure] : failures)
        std::fprintf(stderr, "%s \"%s\": %s\n", qPrintable(title), qPrintable(text), qPrintable(failure));
    for (const QString &text : texts) {
        const bool measured = means[text].size() == std::size_t(samples) && !failures.count(text) && !failures.count({});
        goals.under(QStringLiteral("%1: primera pantalla en el servidor, \"%2\", la más lenta de %3 muestras de ANALYZE")
                        .arg(title, text)
                        .arg(samples),
                    measured ? slowest[text] : -1, goalMs, QStringLiteral("ms"));
    }
}

} // namespace bench
