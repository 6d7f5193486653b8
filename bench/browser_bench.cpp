// The tracked-lot browser's search against the bare engine, in one run, on the engine of
// ZERVA_TEST_DATABASE (sqlite, the default, or postgresql on the server of
// ZERVA_TEST_PG_CONNINFO), on the scale data set (2,000 receipts a slaughter day with GTAs).
//   RATIO browser_search        one day's search as the browser runs it: MainTable read from
//                               the window's statements, sections switched, parameters set,
//                               opened through Query, shown through a DatasetModel whose
//                               every cell is asked for its text; divided by the same
//                               translated statement run bare with a forward-only QSqlQuery
//                               reading every value
//   VALUE browser_search_ms     the browser's time for that search
//   VALUE browser_search_rows   rows of the day
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include "db/U_ZERVA.h"
#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/Errors.h"
#include "platform/data/Query.h"
#include "platform/data/SqlTranslator.h"
#include "framework/FormStatements.h"
#include "suite/SuiteRoutines.h"
#include "suite/SuiteSchema.h"
#include "suite/demo/DemoData.h"
#include "bench/BenchSuite.h"

using namespace zerva;
using namespace zerva::data;

using zerva::bench::die;
using zerva::bench::run;

namespace {

constexpr int kDays = 3;      // the searched day among others, as in a real database
constexpr int kRepeats = 7;   // the machine is shared: the best of several runs

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The browser's search (B_LocalizaClick): both sections off, the date's on, parameters.
void prepareSearch(Query &q, const QStringList &mainTable, const QDate &day)
{
    q.setSql(mainTable);
    db::AtivaTrechosSQL(q, {QStringLiteral("P_DATA_ABATE"), QStringLiteral("P_NUMERO_DIA")}, false);
    db::AtivaTrechosSQL(q, {QStringLiteral("P_DATA_ABATE")}, true);
    q.paramByName(QStringLiteral("EMPRESA")).setAsFloat(1);
    q.paramByName(QStringLiteral("DATA")).setAsDate(day);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int status = 0;
    try {
        zerva::bench::BenchSuite suiteDb;
        Database &db = suiteDb.db();
        const QDate today = suiteDb.seedScale(kDays);
        QSqlDatabase qdb = db.qt();
        suiteDb.updateStatistics();
        const QDate day = today.addDays(1);   // the first 2,000 receipts: the window's first search
        const QStringList mainTable = forms::formStatement(QStringLiteral("U_LotesRastreadosD7"), QStringLiteral("MainTable"));

        // The bare side runs exactly what the dataset sends to the engine.
        Query shape;
        prepareSearch(shape, mainTable, day);
        const auto tr = translate(shape.sqlText(), db.dialect());
        if (!tr || tr->steps.size() != 1)
            die(QStringLiteral("unexpected translation of MainTable"));
        const EngineStatement &st = tr->steps.first();
        QVariantList bound;
        for (const QString &name : st.occurrences)
            bound << bindValue(shape.paramByName(name).boundValue(), db.dialect());

        double bare = 1e9, module = 1e9, moduleOpen = 1e9;
        qint64 sink = 0;
        int bareRows = 0, moduleRows = 0;
        for (int rep = 0; rep < kRepeats; ++rep) {
            {
                const auto t0 = Clock::now();
                QSqlQuery q(qdb);
                q.setForwardOnly(true);
                if (!q.prepare(st.sql))
                    die(q.lastError().text());
                for (int k = 0; k < bound.size(); ++k)
                    q.bindValue(k, bound[k]);
                if (!q.exec())
                    die(q.lastError().text());
                const int n = q.record().count();
                int rows = 0;
                while (q.next()) {
                    ++rows;
                    for (int i = 0; i < n; ++i) {
                        const QVariant v = q.value(i);
                        sink += v.isNull() ? 0 : 1;
                    }
                }
                bare = std::min(bare, seconds(t0, Clock::now()));
                bareRows = rows;
            }
            {
                const auto t0 = Clock::now();
                Query q;
                prepareSearch(q, mainTable, day);
                q.open();
                moduleOpen = std::min(moduleOpen, seconds(t0, Clock::now()));
                DataSource ds(&q);
                DatasetModel model(&ds);
                const int rows = model.rowCount();
                const int cols = model.columnCount();
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < cols; ++c)
                        sink += model.data(model.index(r, c), Qt::DisplayRole).toString().size();
                module = std::min(module, seconds(t0, Clock::now()));
                moduleRows = rows;
            }
        }
        if (bareRows != moduleRows || moduleRows < suite::kScaleReceiptsPerDay)
            die(QStringLiteral("rows differ or are missing: bare %1, browser %2").arg(bareRows).arg(moduleRows));
        std::printf("RATIO browser_search %.3f\n", module / bare);
        std::printf("VALUE browser_search_ms %.1f ms\n", module * 1000);
        std::printf("VALUE browser_search_rows %d rows\n", moduleRows);
        std::fprintf(stderr, "browser_bench: bare %.3fs browser %.3fs, of which the open %.3fs (%lld)\n", bare, module, moduleOpen,
                     static_cast<long long>(sink));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "browser_bench: %s\n", e.what());
        status = 1;
    }
    return status;
}
