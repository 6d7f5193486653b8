// The dataset against the bare engine, in one run, on the engine of ZERVA_TEST_DATABASE
// (sqlite, the default, or postgresql on the server of ZERVA_TEST_PG_CONNINFO).
//   RATIO dataset_open         100,000 rows of 40 columns read by Query::open, divided by the
//                              same statement iterated with a bare forward-only QSqlQuery
//   VALUE dataset_bytes_per_row heap the open dataset holds per row
//   RATIO apply_inserts        10,000 cached inserts applied in one transaction, divided by
//                              the same prepared insert run bare 10,000 times in one
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include "platform/data/Database.h"
#include "platform/data/EngineSetup.h"
#include "platform/data/EngineTraits.h"
#include "platform/data/Query.h"
#include "platform/data/SqlTranslator.h"
#include "platform/data/UpdateSql.h"
#include "bench/BenchDatabase.h"

using namespace zerva::data;

using zerva::bench::die;
using zerva::bench::run;

namespace {

// Rows of bench_wide, filled by the statement from wideTableFill; the open's shape check expects
// exactly this many records.
constexpr int kRows = 100000;
// Rows appended to the cached dataset and, on the bare side, executions of the prepared insert;
// 515 checks the table holds exactly this many.
constexpr int kInserts = 10000;
constexpr int kRepeats = 5;   // the machine is shared: the best of several runs

using Clock = std::chrono::steady_clock;
// Elapsed wall time between two steady_clock points, in seconds as a double.
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Heap bytes handed out by glibc's allocator, as mallinfo2 reports them: the arena's blocks in use
// plus the separately mapped blocks, so large row buffers that bypass the arena are counted too.
size_t heapInUse()
{
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

// 40 columns: a key, 14 numbers, 15 texts, 10 dates.
QString wideTableDdl(bool pg)
{
    // One key column, then 14 numeric, 15 text and 10 date columns, which makes the 40 fields the
    // open's shape check expects.
    QStringList cols{QStringLiteral("id NUMERIC(10) PRIMARY KEY")};
    for (int i = 1; i <= 14; ++i)
        cols << QStringLiteral("n%1 NUMERIC(14,2)").arg(i);
    for (int i = 1; i <= 15; ++i)
        cols << QStringLiteral("t%1 VARCHAR(40)").arg(i);
    for (int i = 1; i <= 10; ++i)
        cols << QStringLiteral("d%1 %2").arg(i).arg(pg ? "timestamp(0)" : "DATE");
    return QStringLiteral("CREATE TABLE bench_wide (%1)").arg(cols.join(QStringLiteral(", ")));
}

// Builds one INSERT ... SELECT that fills bench_wide with kRows rows in a single statement:
// generate_series on PostgreSQL, a recursive CTE counting 1 to kRows on SQLite.
QString wideTableFill(bool pg)
{
    QStringList exprs{QStringLiteral("x")};
    // Odd columns get x times their number and even ones the remainder by 1000 plus 0.25; for x =
    // 1234, n1 = 1234, n2 = 234.25 and n3 = 3702.
    for (int i = 1; i <= 14; ++i)
        exprs << (i % 2 ? QStringLiteral("x * %1").arg(i) : QStringLiteral("(x %% 1000) + 0.25").replace("%%", "%"));
    for (int i = 1; i <= 15; ++i)
        exprs << QStringLiteral("'texto %1 ' || x").arg(i);
    // Every date column is 08:00 on 2024-01-01 plus x mod 900 days, so x = 901 gives 2024-01-02
    // 08:00.
    for (int i = 1; i <= 10; ++i)
        exprs << (pg ? QStringLiteral("timestamp '2024-01-01 08:00:00' + (x %% 900) * interval '1 day'").replace("%%", "%")
                     : QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', '2024-01-01 08:00:00', '+' || (x % 900) || ' days')"));
    // The joined expressions hold no % followed by a digit ('% 900', '%Y' and the texts already
    // filled in), so the last arg fills only %2 with kRows.
    if (pg)
        return QStringLiteral("INSERT INTO bench_wide SELECT %1 FROM generate_series(1, %2) x")
            .arg(exprs.join(QStringLiteral(", ")))
            .arg(kRows);
    return QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %2) "
                          "INSERT INTO bench_wide SELECT %1 FROM c")
        .arg(exprs.join(QStringLiteral(", ")))
        .arg(kRows);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Made first and destroyed last, so the database and its "bench" connection outlive everything
    // in the block below.
    const zerva::bench::BenchDatabase benchDb;
    const bool pg = benchDb.postgresql();

    {
        // The block ends before benchDb's destructor, which closes and removes the connection, and
        // db is detached at its end, as that destructor requires.
        Database db(QStringLiteral("Data_Base"));
        db.attach(QStringLiteral("bench"));
        QSqlDatabase qdb = db.qt();
        installCompatObjects(qdb, db.dialect());
        run(qdb, wideTableDdl(pg));
        run(qdb, wideTableFill(pg));

        // --- open: Query vs bare iteration of the same engine statement
        const QString select = QStringLiteral("SELECT W.* FROM bench_wide W ORDER BY W.id");
        // The bare side runs the engine's text of the same select, so both sides send the engine
        // the identical statement.
        const QString engineSelect = translate(select, db.dialect())->steps.value(0).sql;
        double bare = 1e9, module = 1e9;
        qint64 sink = 0;
        size_t bytesPerRow = 0;
        // Each measure keeps the fastest of kRepeats runs, so a slow run on a busy machine does
        // not raise the figure.
        for (int rep = 0; rep < kRepeats; ++rep) {
            {
                const auto t0 = Clock::now();
                QSqlQuery q(qdb);
                q.setForwardOnly(true);
                if (!q.exec(engineSelect))
                    die(q.lastError().text());
                const int n = q.record().count();
                while (q.next())
                    for (int i = 0; i < n; ++i) {
                        const QVariant v = q.value(i);
                        // Every value is read and counted into sink, which is printed at the end,
                        // so the bare side does as much reading as the dataset.
                        sink += v.isNull() ? 0 : 1;
                    }
                bare = std::min(bare, seconds(t0, Clock::now()));
            }
            {
                Query q;
                q.setSql({select});
                // Heap is measured just before the open; the dataset of the previous round was
                // destroyed at its block's end and is not counted.
                const size_t before = heapInUse();
                const auto t0 = Clock::now();
                q.open();
                module = std::min(module, seconds(t0, Clock::now()));
                // Integer division of the heap growth by the rows read, e.g. 40,000,000 bytes over
                // 100,000 rows gives 400; only the last round's figure is reported.
                bytesPerRow = (heapInUse() - before) / size_t(q.recordCount());
                if (q.recordCount() != kRows || q.fieldCount() != 40)
                    die(QStringLiteral("unexpected dataset shape"));
                // Reads one date field of the current record so the opened data is used.
                sink += q.fieldByName(QStringLiteral("D1")).asDateTime().isValid() ? 1 : 0;
            }
        }
        // Above 1 means the dataset is slower than the bare iteration; 0.9 s against 0.3 s prints
        // 3.000.
        std::printf("RATIO dataset_open %.3f\n", module / bare);
        std::printf("VALUE dataset_bytes_per_row %zu bytes\n", bytesPerRow);

        // --- apply: cached inserts vs the same prepared insert run bare
        run(qdb, QStringLiteral("CREATE TABLE bench_ins (id NUMERIC(10) PRIMARY KEY, qtd NUMERIC(10), valor NUMERIC(12,2), "
                                "peso NUMERIC(12,3), fator NUMERIC(8,4), nome VARCHAR(40), serie VARCHAR(2), "
                                "uf VARCHAR(2), obs VARCHAR(60), emissao %1)")
                     .arg(pg ? "timestamp(0)" : "DATE"));
        const QString insert = QStringLiteral(
            "INSERT INTO bench_ins (id, qtd, valor, peso, fator, nome, serie, uf, obs, emissao) "
            "VALUES (:ID, :QTD, :VALOR, :PESO, :FATOR, :NOME, :SERIE, :UF, :OBS, :EMISSAO)");
        // The insert is translated once; its occurrences give the parameter names in the order the
        // engine statement binds them by position.
        const auto tr = translate(insert, db.dialect());
        const EngineStatement &st = tr->steps.value(0);
        const QDateTime base(QDate(2024, 1, 1), QTime(8, 0));
        // The value of a named column for row i; any name not listed falls through to EMISSAO,
        // base plus i mod 300 days, so i = 301 gives 2024-01-02 08:00.
        auto valueOf = [&](const QString &name, int i) -> QVariant {
            if (name == QLatin1String("ID")) return qint64(i);
            if (name == QLatin1String("QTD")) return qint64(i % 100);
            if (name == QLatin1String("VALOR")) return 10.5 + i;
            if (name == QLatin1String("PESO")) return 1.125 * i;
            if (name == QLatin1String("FATOR")) return 0.5;
            if (name == QLatin1String("NOME")) return QStringLiteral("Pecuarista %1").arg(i);
            if (name == QLatin1String("SERIE")) return QStringLiteral("AB");
            if (name == QLatin1String("UF")) return QStringLiteral("MS");
            if (name == QLatin1String("OBS")) return QStringLiteral("observação %1").arg(i);
            return base.addDays(i % 300);
        };
        double bareApply = 1e9, moduleApply = 1e9;
        for (int rep = 0; rep < kRepeats; ++rep) {
            // The table is emptied before each side, so both insert the same ids 1 to kInserts
            // without meeting the primary key.
            run(qdb, QStringLiteral("DELETE FROM bench_ins"));
            {
                // Bare: the values prepared up front, as the dataset holds them before applying.
                std::vector<QVariantList> rows(kInserts);
                for (int i = 0; i < kInserts; ++i)
                    for (const QString &name : st.occurrences)
                        rows[size_t(i)] << bindValue(valueOf(name, i + 1), db.dialect());
                // Timing starts only after the values are built, at the engine's own begin
                // statement, and stops after COMMIT.
                const auto t0 = Clock::now();
                run(qdb, QString::fromLatin1(engineTraits(db.dialect()).beginStatement));
                QSqlQuery q(qdb);
                if (!q.prepare(st.sql))
                    die(q.lastError().text());
                for (const QVariantList &row : rows) {
                    for (int k = 0; k < row.size(); ++k)
                        q.bindValue(k, row[k]);
                    if (!q.exec())
                        die(q.lastError().text());
                }
                run(qdb, QStringLiteral("COMMIT"));
                bareApply = std::min(bareApply, seconds(t0, Clock::now()));
            }
            run(qdb, QStringLiteral("DELETE FROM bench_ins"));
            {
                Query q;
                // A select that matches no row opens an empty dataset with the table's ten
                // columns, so append has fields to fill.
                q.setSql({QStringLiteral("SELECT id, qtd, valor, peso, fator, nome, serie, uf, obs, emissao FROM bench_ins WHERE 1 = 0")});
                UpdateSql upd;
                upd.setInsertSql(insert);
                // With cached updates the posted rows stay in the dataset until applyUpdates sends
                // each through the update object's insert.
                q.setCachedUpdates(true);
                q.setUpdateObject(&upd);
                q.open();
                q.disableControls();
                // Appending and posting all rows happens before the clock starts; only the apply
                // inside one transaction is timed.
                for (int i = 1; i <= kInserts; ++i) {
                    q.append();
                    for (int f = 0; f < q.fieldCount(); ++f)
                        q.field(f).setValue(valueOf(q.field(f).fieldName(), i));
                    q.post();
                }
                const auto t0 = Clock::now();
                db.startTransaction();
                q.applyUpdates();
                db.commit();
                moduleApply = std::min(moduleApply, seconds(t0, Clock::now()));
                // Runs after the timing stops, so it is not part of the apply figure.
                q.commitUpdates();
            }
            // This count is taken after the module's side, whose rows are the only ones in the
            // table, because the bare rows were deleted before it ran.
            if (db.selectValue(QStringLiteral("SELECT COUNT(*) FROM bench_ins")).toLongLong() != kInserts)
                die(QStringLiteral("inserts missing"));
        }
        std::printf("RATIO apply_inserts %.3f\n", moduleApply / bareApply);
        std::fprintf(stderr, "dataset_bench: open bare %.3fs module %.3fs; apply bare %.3fs module %.3fs (%lld)\n",
                     bare, module, bareApply, moduleApply, static_cast<long long>(sink));
        // Detached here, inside the block, before benchDb's destructor closes the connection.
        db.detach();
    }
    return 0;
}
