/*
 * Gives each test its own database: SQLite in a file in the object's temporary folder, or
 * PostgreSQL, where a short-lived admin connection to the server creates a uniquely named
 * database. The constructor opens the main Qt connection, openAnotherConnection adds more, and the
 * destructor closes and removes them all before dropping the PostgreSQL database.
 */
#include "tests/support/TestDatabase.h"

#include <atomic>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>
#include "platform/data/Database.h"

namespace zerva::test {

namespace {
QString pgServerConninfo()
{
    const QByteArray env = qgetenv("ZERVA_TEST_PG_CONNINFO");
    return env.isEmpty() ? QStringLiteral("host=/tmp dbname=postgres") : QString::fromLocal8Bit(env);
}

QString uniqueSuffix()
{
    // Shared by connection and database names, so each call in a process gives a new suffix, e.g.
    // pid 4200 gives "4200_1", then "4200_2".
    static std::atomic<int> counter{0};
    return QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

void adminExec(const QString &sql)
{
    const QString name = QStringLiteral("zerva_test_admin_") + uniqueSuffix();
    {
        QSqlDatabase admin = data::openQtConnection(QStringLiteral("postgresql:") + pgServerConninfo(), name);
        QSqlQuery q(admin);
        if (!q.exec(sql))
            ADD_FAILURE() << "admin statement failed: " << sql.toStdString() << ": "
                          << q.lastError().text().toStdString();
        admin.close();
    }
    QSqlDatabase::removeDatabase(name);
}
} // namespace

bool usingPostgres()
{
    // Only "postgresql", in any letter case, selects PostgreSQL; unset or any other value gives
    // SQLite.
    return qgetenv("ZERVA_TEST_DATABASE").toLower() == "postgresql";
}

data::Dialect testDialect()
{
    return usingPostgres() ? data::Dialect::PostgreSQL : data::Dialect::SQLite;
}

TestDatabase::TestDatabase()
{
    m_connectionName = QStringLiteral("zerva_test_") + uniqueSuffix();
    if (usingPostgres()) {
        m_pgDatabase = QStringLiteral("zerva_t_") + uniqueSuffix();
        // Encoding and collation are set explicitly instead of taken from the server's defaults.
        adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'").arg(m_pgDatabase));
        m_url = QStringLiteral("postgresql:") + data::conninfoWithDatabase(pgServerConninfo(), m_pgDatabase);
    } else {
        m_url = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("test.db"));
    }
    data::openQtConnection(m_url, m_connectionName);
}

QString TestDatabase::openAnotherConnection()
{
    const QString name = QStringLiteral("zerva_test_") + uniqueSuffix();
    data::openQtConnection(m_url, name);
    m_extraConnections << name;
    return name;
}

TestDatabase::~TestDatabase()
{
    // Each handle is scoped to its block so removeDatabase finds none still in use.
    QStringList names = m_extraConnections;
    names << m_connectionName;
    for (const QString &name : names) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    if (!m_pgDatabase.isEmpty())
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase));
}

} // namespace zerva::test
