#pragma once
// A fresh, empty database for one test, on the engine that ZERVA_TEST_DATABASE names:
// "sqlite" (default; a new file in a temporary folder) or "postgresql" (a new database on
// the server of ZERVA_TEST_PG_CONNINFO, dropped again at the end).
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include "platform/data/Dialect.h"

namespace zerva::test {

bool usingPostgres();
data::Dialect testDialect();

class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    // URL of the database, for tools and other processes ("sqlite:PATH"/"postgresql:...").
    const QString &url() const { return m_url; }
    // Name of an open Qt SQL connection to it, made by the constructor.
    const QString &connectionName() const { return m_connectionName; }
    QSqlDatabase qt() const { return QSqlDatabase::database(m_connectionName, false); }
    // Opens one more Qt connection to the same database (for two-clerk tests).
    QString openAnotherConnection();

private:
    QTemporaryDir m_dir;
    QString m_url;
    QString m_pgDatabase;
    QString m_connectionName;
    QStringList m_extraConnections;
};

} // namespace zerva::test
