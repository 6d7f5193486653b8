#pragma once
// A fresh test database with the suite's schema and routines, on the engine under test.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <gtest/gtest.h>
#include "tests/support/TestDatabase.h"
#include "platform/data/EngineSetup.h"
#include "suite/SuiteRoutines.h"
#include "suite/SuiteSchema.h"

namespace zerva::test {

class SuiteDb {
public:
    // upTo: stop at this schema version (-1: the latest), for the upgrade tests.
    explicit SuiteDb(int upTo = -1)
    {
        QSqlDatabase db = m_tdb.qt();
        prepare(db);
        suite::createOrUpgrade(db, testDialect(), upTo);
    }
    QSqlDatabase db() const { return m_tdb.qt(); }
    TestDatabase &tdb() { return m_tdb; }
    // What a connection of the data layer gets: the routines (SQLite) and foreign keys.
    static void prepare(QSqlDatabase db)
    {
        suite::installRoutines();
        data::prepareConnection(db, testDialect());
    }
    // A second clerk's connection to the same database, prepared as the first.
    QSqlDatabase another()
    {
        QSqlDatabase db = QSqlDatabase::database(m_tdb.openAnotherConnection(), false);
        prepare(db);
        return db;
    }
    // The user name the statements' USER gives on this connection; the routines must agree.
    QString user()
    {
        QSqlQuery q(db());
        const QString sql = usingPostgres() ? QStringLiteral("select ora.db_user()") : QStringLiteral("SELECT ora_user()");
        if (!q.exec(sql) || !q.next()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return {};
        }
        return q.value(0).toString();
    }

private:
    TestDatabase m_tdb;
};

} // namespace zerva::test
