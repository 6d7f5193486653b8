#pragma once
// Oracle-dialect SQL to engine SQL, on tokens. See platform/data/README.md.
#include <memory>
#include <QString>
#include <QStringList>
#include <QVector>
#include "Dialect.h"

namespace zerva::data {

// Parameters found in a statement, with the classic rules: ':' followed by a name or a
// number, outside string literals and quoted identifiers; '::' is a literal colon.
// Comments are not special here (a ':X' in a comment is a parameter of the query).
struct ParamScan {
    QStringList names;        // unique names, upper case, in order of first appearance
    QStringList occurrences;  // one entry per placeholder, in text order (names repeat)
};
ParamScan scanParams(const QString &oracleSql);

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

// Names of the suite's schemas: a dotted name whose first part is one of these is a
// schema object (table, sequence or routine), not alias.column.
bool isKnownSchema(const QString &name);

// Registry of routines known to be functions/procedures (SCHEMA.ROUTINE or
// SCHEMA.PACKAGE.ROUTINE, any case), so that a call without parentheses is recognised.
// The result type matters where Oracle converts implicitly and the engines do not: a
// DECODE/NVL whose first result is a text routine turns its other results into text.
enum class RoutineResult { Unknown, Text, Number, Date };
void registerRoutine(const QString &qualifiedName, RoutineResult result = RoutineResult::Unknown);
bool isKnownRoutine(const QString &qualifiedName);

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
