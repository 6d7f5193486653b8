#pragma once
// What every benchmark needs around its measurement: a database of its own on the engine of
// ZERVA_TEST_DATABASE (a file in a temporary folder for sqlite, the default; for postgresql
// a fresh database on the server of ZERVA_TEST_PG_CONNINFO, dropped again at the end), open
// as the Qt connection "bench", and a way to stop with a message.
#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "platform/data/Database.h"
#include "platform/data/EngineTraits.h"

namespace zerva::bench {

// The engine ZERVA_TEST_DATABASE names by its URL scheme; SQLite when it names none.
inline const data::EngineTraits &benchEngine()
{
    const data::EngineTraits *engine =
        data::engineOfUrlScheme(QString::fromLocal8Bit(qgetenv("ZERVA_TEST_DATABASE")));
    return engine ? *engine : data::engineTraits(data::Dialect::SQLite);
}

// The benchmark's name (its executable's) before every line it writes to stderr.
inline QByteArray benchName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLocal8Bit();
}

[[noreturn]] inline void die(const QString &what)
{
    std::fprintf(stderr, "%s: %s\n", benchName().constData(), qPrintable(what));
    std::exit(1);
}

inline void run(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        die(q.lastError().text() + QStringLiteral(" in ") + sql);
}

class BenchDatabase {
public:
    static constexpr const char *kConnection = "bench";

    // Creates the database and opens the connection "bench" on it.
    BenchDatabase()
        : m_engine(benchEngine())
    {
        const QString scheme = QString::fromLatin1(m_engine.urlSchemes.front());
        QString url;
        if (!m_engine.databaseIsFile) {
            m_adminConninfo = QString::fromLocal8Bit(qgetenv("ZERVA_TEST_PG_CONNINFO"));
            if (m_adminConninfo.isEmpty())
                m_adminConninfo = QStringLiteral("host=/tmp dbname=postgres");
            m_pgDatabase = QStringLiteral("zerva_%1_%2")
                               .arg(QString::fromLocal8Bit(benchName()))
                               .arg(QCoreApplication::applicationPid());
            admin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_pgDatabase));
            admin(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(m_pgDatabase));
            url = scheme + QLatin1Char(':') + data::conninfoWithDatabase(m_adminConninfo, m_pgDatabase);
        } else {
            url = scheme + QLatin1Char(':') + m_dir.filePath(QStringLiteral("bench.db"));
        }
        data::openQtConnection(url, QString::fromLatin1(kConnection));
    }
    // The connection is closed and removed, and the server's database dropped. Whatever
    // attached to the connection must have detached by now.
    ~BenchDatabase()
    {
        {
            QSqlDatabase c = QSqlDatabase::database(QString::fromLatin1(kConnection), false);
            c.close();
        }
        QSqlDatabase::removeDatabase(QString::fromLatin1(kConnection));
        if (!m_engine.databaseIsFile)
            admin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_pgDatabase));
    }
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    // For the bare side's own statements (the benchmark's tables and their data).
    bool postgresql() const { return m_engine.dialect == data::Dialect::PostgreSQL; }

private:
    void admin(const QString &sql) const
    {
        const QString name = QStringLiteral("bench_admin");
        {
            QSqlDatabase a = data::openQtConnection(QString::fromLatin1(m_engine.urlSchemes.front())
                                                        + QLatin1Char(':') + m_adminConninfo, name);
            run(a, sql);
            a.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    const data::EngineTraits &m_engine;
    QTemporaryDir m_dir;
    QString m_adminConninfo;
    QString m_pgDatabase;
};

} // namespace zerva::bench
