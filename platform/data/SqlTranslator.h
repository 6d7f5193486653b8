#pragma once
// Oracle-dialect SQL to engine SQL, on tokens. See platform/data/README.md.
// The translator reads the engine's traits (EngineTraits.h) and the registered schemas and
// routines (RoutineRegistry.h); translate() keeps what it made (TranslationCache.cpp).
#include <memory>
#include <QString>
#include <QStringList>
#include <QVector>
#include "platform/data/Dialect.h"
#include "platform/data/ParamScan.h"
#include "platform/data/RoutineRegistry.h"

namespace zerva::data {

// One statement ready for the engine. Bind value i (positional, QSqlQuery::addBindValue
// or bindValue(i)) from the parameter named occurrences[i].
// SQLite/Oracle: one '?' per placeholder of the text, so a name may repeat.
// PostgreSQL: '$n' placeholders, $n bound from occurrences[n-1]. A repeated name is one
// '$n' (one value, so the server infers one type for it); a use that needs text of its own
// (joined by ||, tested with IS NULL) gets a place of its own, so a name may still repeat.
struct EngineStatement {
    QString sql;              // empty for a COMMIT/ROLLBACK step
    QStringList occurrences;
    bool isCommit = false;    // a COMMIT step of a block: the executor commits
    bool isRollback = false;  // a ROLLBACK step of a block
    // SQLite: the statement draws sequence values (a write from inside a read). Run it
    // in a write transaction (BEGIN IMMEDIATE) when none is open, so that two
    // connections wait for each other instead of failing with a stale snapshot.
    bool usesSequence = false;
};

// A translated Oracle statement: one engine statement, or the steps of an anonymous
// block (BEGIN ... END;) run one by one, in order, on the same connection.
struct Translation {
    QVector<EngineStatement> steps;
    QStringList paramNames;   // unique, upper case, first-appearance order (whole text)
    bool isBlock = false;
    // Quoted identifiers of the text that are not all upper case ("Data"), as spelled:
    // result columns with these names keep their case (see oracleColumnName).
    QStringList quotedNames;
};

// Name of a result column as Oracle gives it: a name quoted in mixed or lower case in the
// statement keeps its spelling, every other name is upper case (PostgreSQL hands back
// folded names in lower case, SQLite the text as written).
QString oracleColumnName(const Translation &translation, const QString &engineName);

// Translates Oracle SQL for the dialect. Oracle: text unchanged, placeholders still
// turned into '?'. Results are cached by (dialect, text); thread-safe.
// Never throws for malformed SQL: what cannot be understood passes through so the
// engine reports it.
// Comments: kept, except those holding characters that Qt's own placeholder parsing
// would misread (':', '?', quotes, '`', '['); those become a blank.
std::shared_ptr<const Translation> translate(const QString &oracleSql, Dialect dialect);

// Frees every cached translation, the per-thread caches included. For a library that is
// about to be unloaded: no other thread may be translating meanwhile.
void releaseTranslationCaches();

// Translation without the cache (for tests and measurements).
std::shared_ptr<const Translation> translateUncached(const QString &oracleSql, Dialect dialect);

} // namespace zerva::data
