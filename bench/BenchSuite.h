#pragma once
// The suite's database of a benchmark, as every benchmark of the module starts: its own
// database (BenchDatabase), the suite's routines installed, the module's connection
// "Data_Base" attached to it and the schema made. The data comes next, as the benchmark
// needs it: the demo's, the scale data set's, or rows of its own.
#include <QDate>
#include <QString>

#include "bench/BenchDatabase.h"
#include "platform/data/Database.h"
#include "platform/data/SqlTranslator.h"
#include "suite/SuiteRoutines.h"
#include "suite/SuiteSchema.h"
#include "suite/demo/DemoData.h"

namespace zerva::bench {

class BenchSuite {
public:
    // Throws EDatabaseError when the database cannot be made or the schema installed.
    BenchSuite()
    {
        suite::installRoutines();   // before the connection: it registers them on SQLite's
        m_db.attach(QString::fromLatin1(BenchDatabase::kConnection));
        suite::createOrUpgrade(m_db);
    }
    ~BenchSuite()
    {
        try {
            m_db.detach();
        } catch (...) {
            // the benchmark's figures are out already
        }
    }
    BenchSuite(const BenchSuite &) = delete;
    BenchSuite &operator=(const BenchSuite &) = delete;

    data::Database &db() { return m_db; }

    // The demo's data set.
    void seedDemo() { suite::seedDemo(m_db); }
    // The scale data set: `days` days of receipts from the server's today on. Returns that
    // today.
    QDate seedScale(int days)
    {
        const QDate today = suite::serverToday(m_db);
        suite::seedScale(m_db, qint64(days) * suite::kScaleReceiptsPerDay, today);
        return today;
    }
    // The engine's statistics, as a database in use has them.
    void updateStatistics() { suite::updateStatistics(m_db); }

    // A statement as the engine runs it, for the bare side of a measurement.
    QString engineSql(const QString &oracleSql) const
    {
        return data::translate(oracleSql, m_db.dialect())->steps.value(0).sql;
    }

private:
    BenchDatabase m_benchDb;   // first: made before the connection on it, removed after
    data::Database m_db{QStringLiteral("Data_Base")};
};

} // namespace zerva::bench
