#pragma once
// The suite's schema on SQLite and PostgreSQL: versioned scripts (suite/schema/<engine>/
// NNN_name.sql, compiled in) applied in order, each in its own transaction, and recorded in
// the table schema_version, so an existing database upgrades in place and keeps its rows.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include "platform/data/Dialect.h"

namespace zerva::data { class Database; }

namespace zerva::suite {

// Highest version the compiled-in scripts reach.
int latestSchemaVersion();

// Version recorded in the database; 0 when it holds no suite schema.
int schemaVersion(const QSqlDatabase &db, data::Dialect dialect);

// Applies the missing scripts up to upTo (the latest when negative), each in a transaction
// together with its schema_version row. Safe when two programs run it at once: the second
// waits and finds the work done. Throws EDatabaseError naming the script that failed; the
// versions applied before it stay. A database whose schema is newer than the scripts is
// refused with an EDatabaseError before anything is touched. Returns the version reached.
int createOrUpgrade(QSqlDatabase &db, data::Dialect dialect, int upTo = -1);
int createOrUpgrade(data::Database &db, int upTo = -1);

// Gathers the planner's statistics of every table. Run it after a bulk load: until the
// server's own analysis comes round, a freshly filled database is planned as if it were
// empty, and the browser's search on thousands of receipts can take minutes instead of a
// fraction of a second. Throws EDatabaseError.
void updateStatistics(data::Database &db);

// Splits a PostgreSQL script into statements (quotes, comments and $tag$ bodies respected).
QStringList splitPostgresScript(const QString &script);

} // namespace zerva::suite
