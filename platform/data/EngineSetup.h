#pragma once
// Engine preparation so that Oracle-dialect statements behave as on Oracle.
#include <functional>
#include <QSqlDatabase>
#include <QString>
#include "platform/data/Dialect.h"
#include "platform/data/Errors.h"

struct sqlite3;

namespace zerva::data {

// Run on every connection the module attaches to or opens (Database::attach/open).
// SQLite: WAL, synchronous=FULL, foreign keys, busy timeout, case-sensitive LIKE, the
// Oracle-compatible functions (SqliteFunctions.h) and the TEMP session-state table.
// Then every preparer added below, in order. Throws EDatabaseError.
void prepareConnection(QSqlDatabase &db, Dialect dialect);

// Extra per-connection steps (the suite registers its SQLite routines this way, so the
// platform needs not know the suite). Returns an id for removeConnectionPreparer.
using ConnectionPreparer = std::function<void(QSqlDatabase &, Dialect)>;
int addConnectionPreparer(ConnectionPreparer preparer);
void removeConnectionPreparer(int id);

// Creates what translated statements need in the database itself: DUAL, the sequence
// table (SQLite), the schema "ora" of compatibility functions (PostgreSQL). Idempotent.
// Throws EDatabaseError.
void installCompatObjects(QSqlDatabase &db, Dialect dialect);

// Creates an Oracle-named sequence (SCHEMA.NAME) when missing. Idempotent.
void createSequence(QSqlDatabase &db, Dialect dialect, const QString &oracleName,
                    qint64 startWith = 1, qint64 incrementBy = 1);

// Runs one set-up statement as the engine's text; throws EDatabaseError with the engine's
// own message and code. setupErrorText is that message of a driver's error.
void execSetupStatement(QSqlDatabase &db, const QString &sql);
QString setupErrorText(const class QSqlError &error);

// The SQLite handle of a QSQLITE connection, or nullptr.
::sqlite3 *sqliteHandle(const QSqlDatabase &db);

} // namespace zerva::data
