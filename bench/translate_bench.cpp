// Cost of turning the module's Oracle SQL into the engine's dialect.
//   VALUE translate_cached_us  a translation found in the cache (the usual case: the same
//                              statement texts run again and again), text in a new buffer
//                              just built, as a dataset's open builds it
//   VALUE translate_cached_cold_memory_us  the same with the text's buffer out of the
//                              processor's caches
//   VALUE translate_cached_same_string_us  the same, asked with the very same string
//   VALUE translate_cold_us    the largest statement of the module, the tracked-lot browser's
//                              GTA query, translated from scratch (cache bypassed)
// The dialect follows ZERVA_TEST_DATABASE (sqlite, the default, or postgresql), as bench/run sets it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <QSet>
#include <QString>
#include <QStringList>
#include "platform/data/SqlTranslator.h"
#include "framework/FormStatements.h"
#include "suite/SuiteRoutines.h"
#include "bench/BenchDatabase.h"

namespace {

using zerva::data::Dialect;

// The tracked-lot browser's query (receipts of the company with their GTAs, three selects
// deep, both optional search sections on as stored), as the browser reads it.
QString readMainTable()
{
    try {
        return zerva::forms::formStatement(QStringLiteral("U_LotesRastreadosD7"), QStringLiteral("MainTable")).join(QLatin1Char('\n'));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "translate_bench: %s\n", e.what());
        std::exit(1);
    }
}

double microsecondsPerCall(int calls, const auto &fn)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        fn(i);
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / calls;
}

} // namespace

int main()
{
    const Dialect dialect = zerva::bench::benchEngine().dialect;
    zerva::suite::registerSchemas();
    const QString mainTable = readMainTable();

    // Sanity: the statement must come out whole, or the figures time an error path.
    const auto translation = zerva::data::translate(mainTable, dialect);
    if (!translation || translation->steps.size() != 1
        || QSet<QString>(translation->paramNames.begin(), translation->paramNames.end())
               != QSet<QString>{QStringLiteral("EMPRESA"), QStringLiteral("DATA"), QStringLiteral("NUMERO_DIA")}) {
        std::fprintf(stderr, "translate_bench: unexpected translation of the GTA query\n");
        return 1;
    }

    std::size_t sink = 0;
    // A dataset joins its SQL lines afresh for each open and hands the new text straight to
    // the translator: an equal text in a new buffer, just written. Each call gets such a
    // copy (made outside the timed part), so the per-buffer shortcut cannot answer.
    const QStringList lines = mainTable.split(QLatin1Char('\n'));
    double cached = 0;
    {
        constexpr int calls = 100000;
        std::chrono::duration<double, std::micro> total{0};
        for (int i = 0; i < calls; ++i) {
            const QString text = lines.join(QLatin1Char('\n'));
            const auto start = std::chrono::steady_clock::now();
            const auto t = zerva::data::translate(text, dialect);
            total += std::chrono::steady_clock::now() - start;
            sink += std::size_t(t->steps.size());
        }
        cached = total.count() / calls;
    }
    // Clock overhead of the timing above, taken out of the figure
    {
        constexpr int calls = 100000;
        std::chrono::duration<double, std::micro> total{0};
        for (int i = 0; i < calls; ++i) {
            const auto start = std::chrono::steady_clock::now();
            total += std::chrono::steady_clock::now() - start;
        }
        cached = std::max(0.0, cached - total.count() / calls);
    }
    // The same text in many old buffers used in turn: what a lookup costs when the text is
    // no longer in the processor's cache (reading it from memory dominates)
    QStringList copies;
    for (int i = 0; i < 512; ++i)
        copies << QString(mainTable.constData(), mainTable.size());
    const double cachedCold = microsecondsPerCall(20000, [&](int i) {
        sink += std::size_t(zerva::data::translate(copies[i % copies.size()], dialect)->steps.size());
    });
    // The same string object again (a statement kept and run repeatedly).
    const double cachedSameString = microsecondsPerCall(200000, [&](int) {
        sink += std::size_t(zerva::data::translate(mainTable, dialect)->steps.size());
    });

    // The translator's entry point without the cache: each call parses and rewrites the
    // whole statement, as the first use of a text does.
    const double cold = microsecondsPerCall(2000, [&](int) {
        sink += std::size_t(zerva::data::translateUncached(mainTable, dialect)->steps.size());
    });

    if (sink == 0)
        return 1;
    std::printf("VALUE translate_cached_us %.3f us\n", cached);
    std::printf("VALUE translate_cached_same_string_us %.3f us\n", cachedSameString);
    std::printf("VALUE translate_cached_cold_memory_us %.3f us\n", cachedCold);
    std::printf("VALUE translate_cold_us %.3f us\n", cold);
    return 0;
}
